#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/host/frame.h"

namespace {

struct View {
  int w = -1, h = -1, s = -1;
  uint8_t* row = nullptr;
};

View Field(const CFxFrame& f, int mode) {
  View v;
  f.GetFieldView(mode, v.w, v.h, v.s, v.row);
  return v;
}

TEST(FrameView, FieldsOfAnInterlacedFrame) {
  std::vector<uint8_t> px(2880 * 486);
  CFxFrame f;
  f.Init(720, 486, 2880, px.data(), 3);
  int w, h, s;
  uint8_t* row;
  EXPECT_TRUE(f.GetFieldView(3, w, h, s, row));
  EXPECT_EQ(h, 486);
  EXPECT_FALSE(f.GetFieldView(1, w, h, s, row));  // filled, answered false
  View f1 = Field(f, 1), f2 = Field(f, 2);
  EXPECT_EQ(f1.row, px.data());
  EXPECT_EQ(f2.row, px.data() + 2880);
  for (const View& v : {f1, f2}) {
    EXPECT_EQ(v.w, 720);
    EXPECT_EQ(v.h, 243);
    EXPECT_EQ(v.s, 5760);
  }
  f.Init(720, 486, 2880, px.data(), 0x10003);  // lower field first swaps the row sets
  EXPECT_EQ(Field(f, 1).row, px.data() + 2880);
  EXPECT_EQ(Field(f, 2).row, px.data());
  f.Init(720, 5, 2880, px.data(), 3);
  EXPECT_EQ(Field(f, 1).h, 2);
}

TEST(FrameView, ValidityNeedsEveryModeBit) {
  std::vector<uint8_t> px(64 * 10);
  CFxFrame f;
  EXPECT_FALSE(f.IsValid(0));  // a new view is empty
  f.Init(16, 10, 64, px.data(), 1);
  EXPECT_TRUE(f.IsValid(1));
  EXPECT_FALSE(f.IsValid(2));
  EXPECT_FALSE(f.IsValid(3));
  EXPECT_FALSE(f.IsValid(0x10001));
  View v = Field(f, 1);
  EXPECT_EQ(v.h, 5);
  EXPECT_EQ(v.s, 64);
  View none = Field(f, 2);
  EXPECT_EQ(none.h, -1);  // invalid: outputs untouched
  for (auto [stride, pixels] : {std::pair{0, px.data()}, std::pair{64, static_cast<uint8_t*>(nullptr)}}) {
    f.Init(16, 10, stride, pixels, 3);
    EXPECT_FALSE(f.IsValid(0));
  }
}

TEST(FieldMode, TableOfOptions) {
  struct Case {
    int fieldFlags, lower, options;
    int wantFlags, wantFrame;
  } cases[] = {
      {1, 0, 0, 1, 6},             // not field-aware: field 1
      {2, 0, 0, 1, 6},
      {1, 0, 3, 1, 7},             // swap order: frame index ^ 1
      {1, 0, 6, 2, 6},             // render the other field
      {2, 0, 6, 1, 6},
      {2, 0, 2, 2, 6},             // field-aware: flags unchanged
      {3, 1, 0, 0x10003, 6},       // whole frame, lower field first
      {0x103, 1, 7, 0x10103, 6},   // whole frame carries bit 8, options unused
      {0x101, 0, 0, 0x101, 6},     // bit 8 reaches field views too
  };
  for (const Case& c : cases) {
    int flags = 0, frame = 6;
    FxFieldViewFlags(c.fieldFlags, c.lower, (c.fieldFlags & 3) == 3 ? 0 : c.options, flags, frame);
    EXPECT_EQ(flags, c.wantFlags) << c.fieldFlags << " " << c.options;
    EXPECT_EQ(frame, c.wantFrame) << c.fieldFlags << " " << c.options;
  }
}

}  // namespace
