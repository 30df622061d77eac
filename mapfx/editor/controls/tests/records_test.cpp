/*
 * Checks the typed value readers and writers, the control definition records and the recorder that
 * logs created controls. The value tests write into raw bytes under a type number and read them
 * back as the matching C++ type, so that size, sign, truncation and saturation show up. The
 * definition tests call setters, look at the fields these derive, and copy records by kind number.
 * The last test lets an effect create and delete a control and follows its row in the recorder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "mapfx/core/effect/effect.h"
#include "mapfx/editor/controls/definitions.h"
#include "mapfx/editor/controls/recording_factory.h"
#include "mapfx/editor/controls/typed_value.h"

namespace fxeditor {
namespace {

// Eight bytes of storage read back as the type's bytes.
struct Slot {
  uint8_t b[8];
  // The filler shows how far a write reached: a boolean stored as a single byte would read back as
  // 0xCCCCCC01 instead of 1.
  Slot() { std::memset(b, 0xCC, sizeof b); }
  template <typename T>
  T As() const {
    T v;
    std::memcpy(&v, b, sizeof v);
    return v;
  }
};

TEST(TypedValue, WritesFromDoublesByType) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // For type 1, 300.7 truncates to 300 = 0x12C, of which the low byte 0x2C = 44 is kept.
  struct Case {
    int type;
    double value;
    int64_t stored;  // the bytes of the type, as an integer
  } cases[] = {
      {0, 0.5, 1},        {0, 0.0, 0},           {0, nan, 1},             // boolean: not equal to 0.0
      {1, 300.7, 44},     {1, -1.9, 0xFF},       {1, nan, 0},             // low byte of the truncation
      {2, -1.9, 0xFF},    {4, -1.9, -1},         {4, 1e20, INT32_MAX},    // saturated
      {4, nan, INT32_MIN}, {3, -5.0, 0},         {5, 4294967295.9, 4294967295},
  };
  for (const Case& c : cases) {
    Slot s;
    WriteTypedDouble(s.b, c.type, c.value);
    int64_t got = s.As<int32_t>();
    // One-byte types leave the other three bytes at 0xCC, so just the first byte may be compared.
    if (c.type == 1 || c.type == 2) got = s.As<uint8_t>();
    // Read as signed, 4294967295 would widen to -1 and not match the expected number.
    if (c.type == 3 || c.type == 5) got = s.As<uint32_t>();
    EXPECT_EQ(got, c.stored) << "type " << c.type << " value " << c.value;
  }
  Slot f, d;
  WriteTypedDouble(f.b, 7, 0.1);
  WriteTypedDouble(d.b, 8, 0.1);
  EXPECT_EQ(f.As<float>(), 0.1f);
  EXPECT_EQ(d.As<double>(), 0.1);
}

TEST(TypedValue, ReadsAndIntegerWrites) {
  Slot s;
  // -3 is stored as the byte 0xFD, which is 253 when read without a sign.
  WriteTypedInt(s.b, 2, -3);
  EXPECT_EQ(ReadTypedValue(s.b, 2), -3);
  EXPECT_EQ(ReadTypedValue(s.b, 1), 253);  // the same byte zero-extended
  // A float has 24 significant bits, so 4294967295 rounds up to 2 to the power 32. Going through a
  // signed int would give -1.
  WriteTypedUnsigned(s.b, 7, 0xFFFFFFFFu);
  EXPECT_EQ(s.As<float>(), 4294967296.0f);  // an unsigned source converts as unsigned
  WriteTypedUnsigned(s.b, 3, 0xFFFFFFFFu);
  EXPECT_EQ(ReadTypedValue(s.b, 3), 4294967295.0);
  EXPECT_EQ(ReadTypedInt(s.b, 3), -1);
  WriteTypedInt(s.b, 0, 7);
  EXPECT_EQ(s.As<int32_t>(), 1);
  EXPECT_EQ(ReadTypedValue(s.b, 0), 0);  // a boolean is not readable as a number
  // Reading as an integer cuts toward zero, so -2.75 gives -2 and not -3, and 1e300 stops at
  // INT32_MAX.
  WriteTypedDouble(s.b, 8, -2.75);
  EXPECT_EQ(ReadTypedInt(s.b, 8), -2);
  WriteTypedDouble(s.b, 8, 1e300);
  EXPECT_EQ(ReadTypedInt(s.b, 8), INT32_MAX);
}

TEST(TypedValue, UnknownTypesAndNullPointers) {
  for (int type : {9, 12, -1}) {
    Slot s;
    WriteTypedDouble(s.b, type, 5);
    WriteTypedInt(s.b, type, 5);
    WriteTypedUnsigned(s.b, type, 5);
    EXPECT_EQ(s.b[0], 0xCC) << type;
    EXPECT_EQ(ReadTypedValue(s.b, type), 0);
    EXPECT_EQ(ReadTypedInt(s.b, type), 0);
  }
  EXPECT_EQ(ReadTypedValue(nullptr, 8), 0);
  WriteTypedDouble(nullptr, 8, 1);  // nothing happens
}

TEST(Definitions, SettersAndDefaults) {
  int v = 0;
  const char* items[65] = {};
  for (auto& t : items) t = "x";
  CFxComboDef combo;
  // An oversized list is refused whole, not cut to 64, and the value pointer passed with it is
  // dropped too.
  combo.SetItems(items, 65, &v, 4, 0);  // more than 64: ignored
  EXPECT_EQ(combo.itemCount, 0);
  EXPECT_EQ(combo.valuePtr, nullptr);
  EXPECT_EQ(combo.labelWidth, -1);
  const char* three[] = {"two", "one", "zero"};
  combo.SetItems(three, 3, &v, 4, 5);
  EXPECT_EQ(combo.itemCount, 3);
  EXPECT_STREQ(combo.items[combo.itemCount - 1 - 0], "zero");  // list position 0 shows the last text

  double d = 0;
  CFxSliderDef slider;
  EXPECT_EQ(slider.trackMax, 1.0);
  slider.SetValue(" Original", &d, 8);
  EXPECT_EQ(slider.trackMax, 100);
  EXPECT_EQ(slider.changeThreshold, 0.1);
  EXPECT_EQ(slider.decimals, 10);
  // The form with a range replaces the threshold and decimals that SetValue left. The decimals
  // field is a factor: 100 means two places.
  slider.SetValueAndRange(" Displace", &d, 8, 0, 10, 0, 10);
  EXPECT_EQ(slider.changeThreshold, 0.001);
  EXPECT_EQ(slider.decimals, 100);
  EXPECT_STREQ(slider.fontFace, "Arial");
  // The LED flag is set even for a null key state, so the flag alone does not prove that there is
  // a state to read.
  slider.SetKeyState(nullptr);
  EXPECT_EQ(slider.keyLed, 1);

  CFxVeskerPickerDef picker;
  EXPECT_STREQ(picker.labelText, "Choose Zadure File");
  picker.SetValues(&d, &d, &d, 8, &v, &v, &v, &v, &v, 4, nullptr, 260, 9);
  EXPECT_EQ(picker.rotationMin, -36000);
  EXPECT_EQ(picker.rotationMax, 36000);

  CFxColorPickerDef colour;
  uint32_t c = 0;
  colour.SetValue(&c, 3);
  EXPECT_EQ(colour.packed, 1);
  EXPECT_EQ(colour.value3, &c);
}

TEST(Definitions, CopiesByKind) {
  CFxOptionDef option;
  option.SetControlID(42);
  option.SetRect(1, 2, 3, 4);
  ControlDefinition d = CopyDefinition(9, &option);
  ASSERT_NE(std::get_if<CFxOptionDef>(&d), nullptr);
  EXPECT_EQ(std::get<CFxOptionDef>(d).rect.top, 2);
  EXPECT_EQ(DefinitionControlID(d), 42);
  EXPECT_EQ(d.index(), 9u - 1);  // the alternative of a kind is kind - 1
  CFxSSliderDef small;
  EXPECT_NE(std::get_if<CFxSSliderDef>(&(d = CopyDefinition(10, &small))), nullptr);
  // An unmatched kind and a null record both fall back to alternative 0, which by the kind - 1
  // rule is also the place of kind 1.
  EXPECT_EQ(CopyDefinition(13, &option).index(), 0u);
  EXPECT_EQ(CopyDefinition(2, nullptr).index(), 0u);
}

TEST(Recorder, KeepsRowsOfTheControlsItMakes) {
  // The recorder is not passed to the effect, so it has to exist before CreateControl runs.
  // Declared first, it also outlives the effect.
  ControlRecorder recorder;
  CFxEffect e;
  CFxBitmapDef picture;
  // The top bit makes this ID negative as an int (-2147483642), so lookups must not take negative
  // IDs for "none".
  picture.SetControlID(static_cast<int>(0x80000006u));
  HWND pane = reinterpret_cast<HWND>(uintptr_t{7});
  ASSERT_TRUE(e.CreateControl(8, 0, &picture, pane));
  ASSERT_EQ(recorder.Rows().size(), 1u);
  EXPECT_EQ(recorder.Rows()[0].kind, 8);
  EXPECT_EQ(recorder.Rows()[0].parent, pane);
  CFxControl* c = e.FindControl(static_cast<int>(0x80000006u));
  ASSERT_NE(c, nullptr);
  c->SetBitmap(440);
  EXPECT_EQ(recorder.Find(static_cast<int>(0x80000006u))->picture, 440);
  // Deleting marks the row as dead but keeps it, so a test can still inspect controls that are
  // gone.
  e.DeleteControls();
  EXPECT_TRUE(recorder.Alive().empty());
  EXPECT_FALSE(recorder.Rows()[0].alive);
}

}  // namespace
}  // namespace fxeditor
