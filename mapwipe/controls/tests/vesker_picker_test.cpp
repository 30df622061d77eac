/*
 * Drives the vesker picker's model without a window and checks the values written into the bound
 * buffers, the messages sent to the parent and the texts told to the host. A Picker owns those
 * buffers and the model bound to them; the tests set files, the library's path or the buffers,
 * call a handler, then read the results back. A buffer changed from outside reaches the model
 * through UpdateValue, and a drag runs as press, moves, release. The model's position is an offset
 * from the preview's middle, while the bound doubles hold that offset plus a half.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "mapfx/editor/controls/tests/control_spy.h"
#include "mapwipe/controls/vesker_picker.h"

namespace mapwipe {
namespace {

using fxeditor::SpyParent;
using fxeditor::ValueChanged;

// One set of names answers both Exists and CanRead, so a file here is either present and readable
// or absent. The texts pile up in told, so a test can check their number as well as their wording.
class FakeHost : public PickerHost {
 public:
  bool Exists(const std::string& p) override { return files.count(p) > 0; }
  bool CanRead(const std::string& p) override { return files.count(p) > 0; }
  void Tell(const std::string& text) override { told.push_back(text); }
  std::set<std::string> files;
  std::vector<std::string> told;
};

// Starting the library also makes the started path the current one, until a test overwrites
// current to act as a choice made in the library.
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
  // The path goes into the buffer before the model exists, and the UpdateValue at the end reads it
  // from there. The definition gets the addresses of this object's own members, so a Picker must
  // stay where it was built.
  explicit Picker(const char* path = "") {
    std::strcpy(pathBuffer, path);
    // The 8 and 4 are the byte sizes of the doubles and ints. The path capacity given is 260,
    // although the arrays have 262 bytes.
    def.SetValues(&x, &y, &r, 8, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], 4, pathBuffer, 260, 0);
    def.SetParamIDs(5, 6, 7, 8, 9, 10, 11, 12, 13);
    def.SetFullPathBuffer(fullBuffer);
    def.SetControlID(5);
    model = std::make_unique<VeskerPickerModel>(core, def, host, &link, kFolder, "");
    model->UpdateValue();
  }
  // A half in both means offset 0, so a fresh Picker has its centre in the middle of the preview.
  double x = 0.5, y = 0.5, r = 0;
  int flags[5] = {};
  char pathBuffer[262] = {};
  char fullBuffer[262] = {};
  CFxVeskerPickerDef def;
  SpyParent parent;
  ControlBase core{&parent, nullptr};
  FakeHost host;
  FakeLink link;
  // Declared last and so destroyed first, while the core, host and link handed to it still exist.
  std::unique_ptr<VeskerPickerModel> model;
};

// The typed text is the bound value, not the offset. Positions are held to 0..1 (so "2" stores
// 1.0) and an empty text counts as 0; the rotation has no half added and stops at 36000.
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
    // The field numbers run in the order of the ids 6, 7 and 8, so the id to expect is 6 plus the
    // field.
    EXPECT_EQ(p.parent.sent.back(), ValueChanged(6 + c.field)) << c.text;
  }
  Picker p;
  p.model->OnFieldChange(VeskerPickerModel::kFieldX, "0.75");
  EXPECT_EQ(p.model->X(), 0.25);
  EXPECT_EQ(p.model->Text(VeskerPickerModel::kFieldX), "0.75");
  // An exponent is not accepted as a number: the host is told once and the 0.75 stored before
  // stays.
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
    // Each press needs its release before the next one, because a press during a drag is refused.
    // A rotation press leaves the centre at (64, 48), so the second distance is measured from the
    // same point.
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
  // The pointer is 24 right and 10 below the centre: 90 + atan(10 / 24) = 112.6 degrees. The snap
  // goes down to 105; the nearest multiple of 15 would be 120.
  p.model->OnMouseMove(64 + 24, 48 + 10, true);      // 112.6 snapped to 105
  EXPECT_EQ(p.r, 105);
  // This point is 17 away on both axes, about 24 pixels from the centre and so on the ring. The
  // next two are also 24 away, but sharing the centre's row or column gives the normal cursor.
  EXPECT_EQ(p.model->HoverCursor(64 + 17, 48 - 17), VeskerPickerModel::Cursor::Rotate);
  EXPECT_EQ(p.model->HoverCursor(64 + 24, 48), VeskerPickerModel::Cursor::Normal);  // the centre's row
  EXPECT_EQ(p.model->HoverCursor(64, 48 + 24), VeskerPickerModel::Cursor::Normal);  // the centre's column
  EXPECT_EQ(p.model->HoverCursor(66, 50), VeskerPickerModel::Cursor::Move);
}

// The bound path names a file the host does not have. The model then looks in the sample folder
// for the same base name, and finds it under another extension too: rings.bmp is served by
// rings.jpg when only that exists.
TEST(VeskerPicker, MissingTokenPathLoadsFromTheSampleFolder) {
  const std::string sample = std::string(kFolder) + "\\Veskers\\- Try These Veskers\\rings";
  for (const char* ext : {".bmp", ".vkg", ".jpg"}) {
    Picker p;
    p.host.files.insert(sample + ext);
    std::strcpy(p.pathBuffer, "<RAVodira>\\Veskers\\Mine\\rings.bmp");
    p.model->UpdateValue();
    EXPECT_EQ(p.model->CurrentPath(), sample + ext) << ext;
    EXPECT_EQ(p.model->NameText(), "rings.bmp");  // the bound text until the next store
    // Storing writes the found file over the bound text, with the program folder turned back into
    // its token in the path buffer and spelled out in the full path buffer.
    p.model->StoreValues(5);
    EXPECT_EQ(std::string(p.pathBuffer), std::string("<RAVodira>\\Veskers\\- Try These Veskers\\rings") + ext);
    EXPECT_EQ(std::string(p.fullBuffer), sample + ext);
  }
}

TEST(VeskerPicker, PathsAreBoundedAndLongOnesRefused) {
  Picker p;
  const std::string longPath = "d:\\" + std::string(257, 'a');  // 260 characters
  p.host.files.insert(longPath);
  // At 260 characters the path has no room for its terminator in 260 bytes. A refusal tells the
  // host and sends nothing to the parent; the absent file below is refused the same way.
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
  // Filling with x makes a terminator that was not written show up in the string comparison below.
  std::memset(small, 'x', sizeof small);
  Picker q;
  q.def.pathBuffer = small;
  q.def.fullPathBuffer = nullptr;
  // Eight bytes hold seven characters and the terminator, so the 13 character path is cut to
  // "d:\vesk". It is cut and not refused, so the refusal above does not depend on this capacity.
  q.def.capacity = 8;
  VeskerPickerModel narrow(q.core, q.def, q.host, nullptr, "", "");
  q.host.files.insert("d:\\vesker.bmp");
  narrow.OnFileChosen("d:\\vesker.bmp");
  EXPECT_STREQ(small, "d:\\vesk");
}

TEST(VeskerPicker, RecentMenuNeverListsTheCurrentVesker) {
  const std::vector<std::string> only{"d:\\a\\current.bmp"};
  // With nothing left to offer, the menu still gets one entry; its command 0 cannot be mistaken
  // for a recent entry, as those count from 1.
  const auto none = RecentMenuItems(only, "d:\\a\\current.bmp");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].command, 0);
  EXPECT_EQ(none[0].text, kNoPriorChoices);
  const std::vector<std::string> list{"d:\\a\\current.bmp", "", "d:\\b\\spiral.vkg",
                                      "d:\\c\\a very long vesker name indeed.png", "d:\\.x"};
  // The current path and the empty entry are dropped, but a command keeps the place in the full
  // list: spiral is third there and gets 3. Texts lose folder and extension, a long one is cut to
  // 21 characters and two dots, and the leading dot of ".x" does not start an extension.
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
  // The program is now present, so only the held Ctrl can lead to the file dialog here.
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
  // Message 0 writes the reported path to the buffer without a commit; the commit comes with
  // message 2. The reported file is not in the host's set, yet it is taken, unlike a path given to
  // OnFileChosen.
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
  // The second argument is the size of a map sample in bytes. A one byte sample is repeated
  // through all four bytes of the pixel.
  p.model->FillPreview(map.data(), 1, pixels);
  EXPECT_EQ(pixels[0], 0x40404040u);
  EXPECT_EQ(pixels[48 * 128 + 64], 0xFF8000u);      // the 3 x 3 mark at (64, 48)
  EXPECT_EQ(pixels[49 * 128 + 66], 0xFF8000u);
  EXPECT_NE(pixels[49 * 128 + 65], 0xFF8000u);      // but not its middle
  // 0x0FF0 comes out as full 0xFF, which is what dropping its low four bits gives; its high byte
  // alone would be 0x0F.
  std::vector<uint16_t> deep(128 * 96, 0x0FF0);
  p.model->FillPreview(deep.data(), 2, pixels);
  EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
}

TEST(VeskerPicker, FlagsAreReadStoredAndStartFromTheRecord) {
  Picker p;
  const int stored[5] = {1, 0, 7, 0, 1};
  std::copy(std::begin(stored), std::end(stored), p.flags);
  p.model->UpdateValue();
  const int shown[5] = {1, 0, 1, 0, 1};
  for (int f = 0; f < 5; ++f) EXPECT_EQ(p.model->FlagState(VeskerPickerModel::Flag(f)), shown[f]) << f;
  // One change of a flag stores all five, which turns the 7 in flags[2] into 1, but reports only
  // the changed one: id 9 + 1 = 10, followed by the control's commit.
  p.model->OnFlag(VeskerPickerModel::kFlipV, 1);
  EXPECT_EQ(p.flags[1], 1);
  EXPECT_EQ(p.flags[2], 1);  // every flag is written back as 0 or 1
  EXPECT_EQ(p.parent.sent, (std::vector<fxeditor::SentMessage>{ValueChanged(10), fxeditor::Commit(5)}));
  p.model->OnFlag(VeskerPickerModel::kFlipV, 3);  // bit 0 unchanged: nothing
  EXPECT_EQ(p.parent.sent.size(), 2u);

  // Without bound buffers the starting state comes from the definition, with a position out of
  // range held at the edge.
  CFxVeskerPickerDef unbound;
  for (int& f : unbound.initialSwitches) f = 1;
  unbound.initialY = -0.7;
  VeskerPickerModel fresh(p.core, unbound, p.host, nullptr, "", "");
  for (int f = 0; f < 5; ++f) EXPECT_EQ(fresh.FlagState(VeskerPickerModel::Flag(f)), 1) << f;
  EXPECT_EQ(fresh.Y(), -0.5);
  EXPECT_EQ(fresh.NameText(), "Choose Zadure File");
}

TEST(VeskerPicker, MoveDragStepsByThePreviewAndStopsAtItsEdges) {
  Picker p;
  ASSERT_TRUE(p.model->OnLButtonDown(64, 48));
  EXPECT_FALSE(p.model->OnLButtonDown(10, 10));  // one drag at a time
  p.model->OnMouseMove(96, 48, false);            // a quarter of the width
  EXPECT_EQ(p.model->X(), 0.25);
  EXPECT_EQ(p.x, 0.75);
  // The offset stops at 0.5 and the drag goes on from the edge at 128, not from 200. The way back
  // to 64 is thus 64 / 128 = 0.5, which gives 0 again.
  p.model->OnMouseMove(200, 48, false);  // past the edge: held, the last point at the edge
  EXPECT_EQ(p.model->X(), 0.5);
  p.model->OnMouseMove(64, 48, false);   // back from the edge by half the width
  EXPECT_EQ(p.model->X(), 0);
  // 16 pixels across beat 12 down, so only X moves, by 16 / 128 = 0.125.
  p.model->OnMouseMove(80, 60, true);    // Shift: along the larger travel from the start only
  EXPECT_EQ(p.model->X(), 0.125);
  EXPECT_EQ(p.model->Y(), 0);
  EXPECT_EQ(p.parent.sent.back(), ValueChanged(6));
  EXPECT_TRUE(p.model->OnLButtonUp());
  EXPECT_EQ(p.parent.sent.back(), fxeditor::Commit(5));
  EXPECT_FALSE(p.model->OnLButtonUp());
}

TEST(VeskerPicker, RotateDragKeepsTheTurnsAcrossStraightUp) {
  Picker p;
  ASSERT_TRUE(p.model->OnLButtonDown(64, 24));  // on the ring, straight above
  // The pointer is 7 left and 23 above the centre, atan(7 / 23) = 16.93 degrees short of straight
  // up. The drag takes the short way round, so the rotation is -16.93 and not 343.07.
  p.model->OnMouseMove(57, 25, false);          // just left of straight up: 343 degrees, one turn back
  EXPECT_NEAR(p.r, -16.93, 0.01);
  EXPECT_EQ(p.parent.sent.back(), ValueChanged(8));
  p.model->OnMouseMove(71, 25, false);  // and forward across it again
  EXPECT_NEAR(p.r, 16.93, 0.01);
  p.model->OnLButtonUp();
  // A turn that starts at 350 goes on past 360.
  Picker q;
  q.model->OnFieldChange(VeskerPickerModel::kFieldRotation, "350");
  ASSERT_TRUE(q.model->OnLButtonDown(64, 24));
  // The pointer turned from 0 to atan(23 / 8) = 70.82 degrees, which is added to the 350 the drag
  // began with. The field shows the sum rounded to a whole number.
  q.model->OnMouseMove(87, 40, false);
  EXPECT_NEAR(q.r, 420.82, 0.01);
  EXPECT_EQ(q.model->Text(VeskerPickerModel::kFieldRotation), "421");
}

TEST(VeskerPicker, HoverCursorNearTheCentre) {
  Picker p;
  struct Case {
    int x, y;
    VeskerPickerModel::Cursor cursor;
  } cases[] = {{67, 51, VeskerPickerModel::Cursor::Move},   {68, 48, VeskerPickerModel::Cursor::Normal},
               {64, 52, VeskerPickerModel::Cursor::Normal}, {61, 45, VeskerPickerModel::Cursor::Move},
               {64 + 15, 48 + 15, VeskerPickerModel::Cursor::Rotate}, {64 + 20, 48 + 20, VeskerPickerModel::Cursor::Normal}};
  for (const Case& c : cases) EXPECT_EQ(p.model->HoverCursor(c.x, c.y), c.cursor) << c.x << "," << c.y;
}

TEST(VeskerPicker, RecentEntriesAreChosenByNumber) {
  Picker p;
  p.host.files = {"d:\\one.bmp", "d:\\two.bmp"};
  ASSERT_TRUE(p.model->OnFileChosen("d:\\one.bmp"));
  ASSERT_TRUE(p.model->OnFileChosen("d:\\two.bmp"));
  EXPECT_EQ(p.model->Recent().entries, (std::vector<std::string>{"d:\\two.bmp", "d:\\one.bmp"}));
  // Numbers count from 1 with the newest first. The current vesker and a number past the end are
  // both refused.
  EXPECT_FALSE(p.model->OnRecentChosen(1));  // the current vesker
  EXPECT_TRUE(p.model->OnRecentChosen(2));
  EXPECT_EQ(p.model->CurrentPath(), "d:\\one.bmp");
  EXPECT_EQ(p.model->Recent().entries[0], "d:\\one.bmp");
  EXPECT_FALSE(p.model->OnRecentChosen(3));
  p.model->Recent().Add("D:\\ONE.BMP");  // the same path in other letters moves, not doubles
  EXPECT_EQ(p.model->Recent().entries.size(), 2u);
}

TEST(VeskerPicker, PreviewCrossAndRingFollowTheRotationAndStayInside) {
  Picker p;  // centre (64, 48): the cross's middle at (65, 49)
  std::vector<uint8_t> map(128 * 96, 0x40);
  std::array<uint32_t, 128 * 96> px{};
  // Reads px by reference, so it shows the latest fill. The index is not checked: column 128 would
  // be column 0 of the next row.
  auto at = [&](int col, int row) { return px[row * 128 + col]; };
  p.model->FillPreview(map.data(), 1, px);
  EXPECT_EQ(at(88, 49), 0xC06000u);  // the level stroke, v = -24
  EXPECT_EQ(at(65, 72), 0xC06000u);  // the upright stroke
  EXPECT_EQ(at(49, 33), 0xC06000u);  // ring points at 45 and 135 degrees
  EXPECT_EQ(at(81, 33), 0xC06000u);
  EXPECT_EQ(at(66, 48), 0xFF8000u);  // the centre mark's right column
  EXPECT_NE(at(67, 48), 0xFF8000u);
  EXPECT_EQ(at(40, 49), 0x40404040u);
  p.model->OnFieldChange(VeskerPickerModel::kFieldRotation, "90");
  p.model->FillPreview(map.data(), 1, px);
  EXPECT_EQ(at(64, 25), 0xC06000u);  // turned a quarter: the first stroke upright
  EXPECT_EQ(at(89, 48), 0xC06000u);  // and the second level
  // After the turn the level stroke lies on row 48, so this pixel of row 49 shows the map again.
  EXPECT_EQ(at(88, 49), 0x40404040u);
  // At the right edge the strokes are cut, not wrapped into the next row.
  p.model->OnFieldChange(VeskerPickerModel::kFieldX, "1");
  p.model->OnFieldChange(VeskerPickerModel::kFieldRotation, "0");
  p.model->FillPreview(map.data(), 1, px);
  EXPECT_EQ(at(125, 48), 0xFF8000u);
  // A stroke running past column 127 of row 49 would continue at column 0 of row 50, so that is
  // where a wrap would show.
  for (int col = 0; col < 30; ++col) EXPECT_EQ(at(col, 50), 0x40404040u) << col;
}

TEST(VeskerPicker, PreviewRectangleAwayFromTheOrigin) {
  Picker p;
  p.model->SetPreviewRect(10, 20, 138, 116);
  p.model->OnFieldChange(VeskerPickerModel::kFieldX, "0.75");
  EXPECT_EQ(p.model->CentreX(), 10 + 64 + 32);
  EXPECT_EQ(p.model->CentreY(), 20 + 48);
  p.model->OnCentre();
  EXPECT_EQ(p.x, 0.5);
  EXPECT_EQ(p.parent.sent.back(), fxeditor::Commit(5));
  EXPECT_EQ(p.parent.sent[p.parent.sent.size() - 2], ValueChanged(6));
  // The rectangle's corner comes off first: (42 - 10) / 128 and (44 - 20) / 96 are both 0.25, less
  // a half.
  ASSERT_TRUE(p.model->OnLButtonDown(42, 44));  // a quarter in from the left, a quarter down
  EXPECT_EQ(p.model->X(), -0.25);
  EXPECT_EQ(p.model->Y(), -0.25);
  p.model->OnMouseMove(74, 44, false);  // a quarter of this preview's width
  EXPECT_EQ(p.model->X(), 0);
}

TEST(VeskerPicker, RecentFirstEntryWhenItIsNotCurrent) {
  const auto items = RecentMenuItems({"d:\\a\\first.bmp", "d:\\b\\second.bmp"}, "d:\\c\\other.bmp");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "first");
  EXPECT_EQ(items[0].command, 1);
  Picker p;
  p.host.files = {"d:\\a\\first.bmp"};
  // The list is filled directly, so its first entry is not the current vesker. Number 1 is then
  // accepted, which shows that the refusal depends on the path and not on the number.
  p.model->Recent().entries = {"d:\\a\\first.bmp"};
  EXPECT_TRUE(p.model->OnRecentChosen(1));
  EXPECT_EQ(p.model->CurrentPath(), "d:\\a\\first.bmp");
}

}  // namespace
}  // namespace mapwipe
