#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "mapfx/editor/controls/tests/control_spy.h"
#include "mapwipe/controls/vesker_picker.h"

namespace mapwipe {
namespace {

using fxeditor::SpyParent;
using fxeditor::ValueChanged;

class FakeHost : public PickerHost {
 public:
  bool Exists(const std::string& p) override { return files.count(p) > 0; }
  bool CanRead(const std::string& p) override { return files.count(p) > 0; }
  void Tell(const std::string& text) override { told.push_back(text); }
  std::set<std::string> files;
  std::vector<std::string> told;
};

class FakeLink : public LibraryLink {
 public:
  void StartLibrary(const std::string& path) override {
    started.push_back(path);
    current = path;
  }
  std::string CurrentPath() const override { return current; }
  std::vector<std::string> started;
  std::string current;
};

constexpr char kFolder[] = "c:\\wipe";

// The wipe's binding: parameters 5 (path), 6..8 as doubles, 9..13 as ints, 54 (full path).
struct Picker {
  explicit Picker(const char* path = "") {
    std::strcpy(pathBuffer, path);
    def.SetValues(&x, &y, &r, 8, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], 4, pathBuffer, 260, 0);
    def.SetParamIDs(5, 6, 7, 8, 9, 10, 11, 12, 13);
    def.SetFullPathBuffer(fullBuffer);
    def.SetControlID(5);
    model = std::make_unique<VeskerPickerModel>(core, def, host, &link, kFolder, "");
    model->UpdateValue();
  }
  double x = 0.5, y = 0.5, r = 0;
  int flags[5] = {};
  char pathBuffer[262] = {};
  char fullBuffer[262] = {};
  CFxVeskerPickerDef def;
  SpyParent parent;
  ControlBase core{&parent, nullptr};
  FakeHost host;
  FakeLink link;
  std::unique_ptr<VeskerPickerModel> model;
};

TEST(VeskerPicker, NumberFieldsBindOffsetPlusAHalf) {
  struct Case {
    VeskerPickerModel::Field field;
    const char* text;
    double bound;
  } cases[] = {{VeskerPickerModel::kFieldX, "0.75", 0.75}, {VeskerPickerModel::kFieldX, "2", 1.0},
               {VeskerPickerModel::kFieldX, "", 0.0},      {VeskerPickerModel::kFieldY, "-1", 0.0},
               {VeskerPickerModel::kFieldRotation, "40000", 36000}, {VeskerPickerModel::kFieldRotation, "-90", -90}};
  for (const Case& c : cases) {
    Picker p;
    EXPECT_EQ(p.model->OnFieldChange(c.field, c.text), VeskerPickerModel::Typed::Taken) << c.text;
    const double bound = c.field == VeskerPickerModel::kFieldX ? p.x : c.field == VeskerPickerModel::kFieldY ? p.y : p.r;
    EXPECT_EQ(bound, c.bound) << c.text;
    EXPECT_EQ(p.parent.sent.back(), ValueChanged(6 + c.field)) << c.text;
  }
  Picker p;
  p.model->OnFieldChange(VeskerPickerModel::kFieldX, "0.75");
  EXPECT_EQ(p.model->X(), 0.25);
  EXPECT_EQ(p.model->Text(VeskerPickerModel::kFieldX), "0.75");
  EXPECT_EQ(p.model->OnFieldChange(VeskerPickerModel::kFieldX, "1e-1"), VeskerPickerModel::Typed::NotANumber);
  EXPECT_EQ(p.host.told, std::vector<std::string>{kPleaseEnterANumber});
  EXPECT_EQ(p.x, 0.75);
}

TEST(VeskerPicker, PressesOnThePreview) {
  Picker p;  // centred: (64, 48) in a 128 x 96 preview at the origin
  ASSERT_EQ(p.model->CentreX(), 64);
  ASSERT_EQ(p.model->CentreY(), 48);
  // 3 pixels off the centre grabs it without moving it.
  EXPECT_TRUE(p.model->OnLButtonDown(67, 45));
  EXPECT_EQ(p.model->Drag(), VeskerPickerModel::kMoveDrag);
  EXPECT_EQ(p.model->X(), 0);
  EXPECT_TRUE(p.parent.sent.empty());
  p.model->OnLButtonUp();
  // The ring (21..27 pixels out) starts a rotation.
  for (int d : {21, 27}) {
    EXPECT_TRUE(p.model->OnLButtonDown(64 + d, 48));
    EXPECT_EQ(p.model->Drag(), VeskerPickerModel::kRotateDrag) << d;
    p.model->OnLButtonUp();
  }
  // Anywhere else inside: the centre jumps there; the edge gives -0.5.
  EXPECT_TRUE(p.model->OnLButtonDown(0, 72));
  EXPECT_EQ(p.model->X(), -0.5);
  EXPECT_EQ(p.model->Y(), 0.25);
  EXPECT_EQ(p.x, 0);
  p.model->OnLButtonUp();
  EXPECT_FALSE(p.model->OnLButtonDown(200, 200));
}

TEST(VeskerPicker, RotateDragFollowsThePointerAndSnapsWithShift) {
  Picker p;
  ASSERT_TRUE(p.model->OnLButtonDown(64, 48 - 24));  // straight above: angle 0
  p.model->OnMouseMove(64 + 24, 48, false);          // to the right: 90 degrees
  EXPECT_EQ(p.r, 90);
  p.model->OnMouseMove(64 + 24, 48 + 10, true);      // 112.6 snapped to 105
  EXPECT_EQ(p.r, 105);
  EXPECT_EQ(p.model->HoverCursor(64 + 17, 48 - 17), VeskerPickerModel::Cursor::Rotate);
  EXPECT_EQ(p.model->HoverCursor(64 + 24, 48), VeskerPickerModel::Cursor::Normal);  // the centre's row
  EXPECT_EQ(p.model->HoverCursor(64, 48 + 24), VeskerPickerModel::Cursor::Normal);  // the centre's column
  EXPECT_EQ(p.model->HoverCursor(66, 50), VeskerPickerModel::Cursor::Move);
}

TEST(VeskerPicker, MissingTokenPathLoadsFromTheSampleFolder) {
  const std::string sample = std::string(kFolder) + "\\Veskers\\- Try These Veskers\\rings";
  for (const char* ext : {".bmp", ".vkg", ".jpg"}) {
    Picker p;
    p.host.files.insert(sample + ext);
    std::strcpy(p.pathBuffer, "<RAVodira>\\Veskers\\Mine\\rings.bmp");
    p.model->UpdateValue();
    EXPECT_EQ(p.model->CurrentPath(), sample + ext) << ext;
    EXPECT_EQ(p.model->NameText(), "rings.bmp");  // the bound text until the next store
    p.model->StoreValues(5);
    EXPECT_EQ(std::string(p.pathBuffer), std::string("<RAVodira>\\Veskers\\- Try These Veskers\\rings") + ext);
    EXPECT_EQ(std::string(p.fullBuffer), sample + ext);
  }
}

TEST(VeskerPicker, PathsAreBoundedAndLongOnesRefused) {
  Picker p;
  const std::string longPath = "d:\\" + std::string(257, 'a');  // 260 characters
  p.host.files.insert(longPath);
  EXPECT_FALSE(p.model->OnFileChosen(longPath));
  EXPECT_EQ(p.host.told, std::vector<std::string>{kCannotOpenFile});
  EXPECT_TRUE(p.parent.sent.empty());
  EXPECT_FALSE(p.model->OnFileChosen("d:\\missing.bmp"));
  EXPECT_EQ(p.host.told.size(), 2u);
  const std::string ok = "d:\\" + std::string(255, 'b');  // 258 characters fit a 260-byte buffer
  p.host.files.insert(ok);
  EXPECT_TRUE(p.model->OnFileChosen(ok));
  EXPECT_EQ(std::string(p.pathBuffer), ok);
  // A smaller buffer gets what fits and its terminator.
  char small[8];
  std::memset(small, 'x', sizeof small);
  Picker q;
  q.def.pathBuffer = small;
  q.def.fullPathBuffer = nullptr;
  q.def.capacity = 8;
  VeskerPickerModel narrow(q.core, q.def, q.host, nullptr, "", "");
  q.host.files.insert("d:\\vesker.bmp");
  narrow.OnFileChosen("d:\\vesker.bmp");
  EXPECT_STREQ(small, "d:\\vesk");
}

TEST(VeskerPicker, RecentMenuNeverListsTheCurrentVesker) {
  const std::vector<std::string> only{"d:\\a\\current.bmp"};
  const auto none = RecentMenuItems(only, "d:\\a\\current.bmp");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].command, 0);
  EXPECT_EQ(none[0].text, kNoPriorChoices);
  const std::vector<std::string> list{"d:\\a\\current.bmp", "", "d:\\b\\spiral.vkg",
                                      "d:\\c\\a very long vesker name indeed.png", "d:\\.x"};
  const auto items = RecentMenuItems(list, "d:\\a\\current.bmp");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "spiral");
  EXPECT_EQ(items[0].command, 3);
  EXPECT_EQ(items[1].text, "a very long vesker na..");
  EXPECT_EQ(items[2].text, ".x");
}

TEST(VeskerPicker, NameButtonStartsTheLibraryUnlessCtrlIsHeld) {
  Picker p;
  EXPECT_EQ(p.model->OnNameButton(false), VeskerPickerModel::NameAction::FileDialog);  // no program found
  p.host.files.insert(std::string(kFolder) + "\\Zadure.exe");
  EXPECT_EQ(p.model->OnNameButton(true), VeskerPickerModel::NameAction::FileDialog);
  EXPECT_TRUE(p.link.started.empty());
  EXPECT_EQ(p.model->OnNameButton(false), VeskerPickerModel::NameAction::Library);
  EXPECT_EQ(p.link.started.size(), 1u);
  // The registered program path serves when the folder has none.
  Picker q;
  q.host.files.insert("e:\\lib\\Zadure.exe");
  VeskerPickerModel registered(q.core, q.def, q.host, &q.link, kFolder, "e:\\lib\\Zadure.exe");
  EXPECT_EQ(registered.OnNameButton(false), VeskerPickerModel::NameAction::Library);
}

TEST(VeskerPicker, LibraryReportsTakeThePathAndCommitOnlyAChange) {
  Picker p;
  p.host.files.insert(std::string(kFolder) + "\\Zadure.exe");
  p.model->OnNameButton(false);
  p.link.current = "c:\\wipe\\veskers\\wave.vkg";
  p.model->OnLibraryMessage(0);
  EXPECT_STREQ(p.pathBuffer, "<RAVodira>\\veskers\\wave.vkg");
  EXPECT_EQ(p.parent.Count(fxeditor::kMsgCommit), 0);
  p.model->OnLibraryMessage(2);
  EXPECT_EQ(p.parent.Count(fxeditor::kMsgCommit), 1);
  ASSERT_FALSE(p.model->Recent().entries.empty());
  EXPECT_EQ(p.model->Recent().entries[0], "c:\\wipe\\veskers\\wave.vkg");
  p.link.current = std::string(300, 'z');  // too long: refused
  p.model->OnLibraryMessage(0);
  EXPECT_EQ(p.model->CurrentPath(), "c:\\wipe\\veskers\\wave.vkg");
  EXPECT_EQ(p.host.told, std::vector<std::string>{kCannotOpenFile});
}

TEST(VeskerPicker, PreviewMarksTheCentre) {
  Picker p;
  std::vector<uint8_t> map(128 * 96, 0x40);
  std::array<uint32_t, 128 * 96> pixels{};
  p.model->FillPreview(map.data(), 1, pixels);
  EXPECT_EQ(pixels[0], 0x40404040u);
  EXPECT_EQ(pixels[48 * 128 + 64], 0xFF8000u);      // the 3 x 3 mark at (64, 48)
  EXPECT_EQ(pixels[49 * 128 + 66], 0xFF8000u);
  EXPECT_NE(pixels[49 * 128 + 65], 0xFF8000u);      // but not its middle
  std::vector<uint16_t> deep(128 * 96, 0x0FF0);
  p.model->FillPreview(deep.data(), 2, pixels);
  EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace mapwipe
