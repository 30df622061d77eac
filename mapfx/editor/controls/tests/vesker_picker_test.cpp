/*
 * Exercises the picker's logic without windows, files dialogs or a real library program: services
 * are lambdas that log their calls, the link is a fake, and a spy parent collects messages. Input
 * goes in as chosen files, field text, switches, mouse points or library notices, and the results
 * are read from the bound variables. A change is announced under its parameter ID and a finished
 * action is committed under the control ID. Variables altered behind the model's back reach its
 * fields through UpdateValue. The last tests compare the drawn preview with a map requested
 * directly.
 */
#include "mapfx/editor/controls/vesker_picker_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "mapfx/core/vesker/vesker.h"
#include "mapfx/editor/controls/tests/control_spy.h"
#include "platform/picture/art_kit.h"

namespace fxeditor {
namespace {

using Sent = std::vector<SentMessage>;

// The values differ from each other and from kControl, so a message sent under the wrong ID fails
// the comparison. The names ending in ID are parameters; kFlipV, kOversize and the like are switch
// indices of the model.
enum ParamID { kPath = 20, kX, kY, kRot, kFlipHID, kFlipVID, kInvertID, kOversizeID, kAutoLevelID };
constexpr int kControl = 7;
constexpr char kFolder[] = "c:\\prog\\vedazaz";

// Stands in for the library program: it logs starts and exits, and keeps the handler so that a
// test can send notices itself by calling notice.
class FakeLink : public VeskerLibraryLink {
 public:
  bool StartOrShow(const std::string& path) override {
    started.push_back(path);
    return true;
  }
  void Exit() override { ++exits; }
  // The model also passes an empty handler here when it is destroyed, which the notice test
  // checks.
  void SetNoticeHandler(NoticeHandler n) override { notice = std::move(n); }
  std::vector<std::string> started;
  int exits = 0;
  NoticeHandler notice;
};

// A picker bound as the effects bind it: doubles for the position, ints for the switches.
struct Picker {
  // The definition and the lambdas hold addresses of members, so a Picker must not be copied or
  // moved. The model is declared last and thus destroyed first, while the link and the core it
  // uses still exist.
  explicit Picker(bool programThere = true, const char* folder = kFolder) {
    def.SetValues(&x, &y, &rotation, 8, &flipH, &flipV, &invert, &oversize, &autoLevel, 4, path, 260, 9);
    def.SetFullPath(fullPath);
    def.SetControlID(kControl);
    def.SetParamIDs(kPath, kX, kY, kRot, kFlipHID, kFlipVID, kInvertID, kOversizeID, kAutoLevelID);
    def.SetKeyStates(&keys[0], &keys[1], &keys[2]);
    VeskerPickerModel::Services s;
    // Logging the questions lets a test check which program path was looked for, or that nothing
    // was asked.
    s.fileExists = [this, programThere](const std::string& p) {
      asked.push_back(p);
      return programThere;
    };
    // Any path containing "gone" counts as a file that cannot be opened.
    s.canOpen = [this](const std::string& p) { return p.find("gone") == std::string::npos; };
    s.addRecent = [this](const std::string& p) { recent.push_back(p); };
    s.message = [this](const char* text) { messages.push_back(text); };
    model = std::make_unique<VeskerPickerModel>(core, def, folder, s, &link);
    // An area of 132 by 100 puts the preview at (2, 2), so its centre is (66, 50); the mouse tests
    // rely on that point.
    model->SetPreviewRect(PlacePreview(132, 100));
    model->UpdateValue();
  }
  void Clear() { parent.sent.clear(); }

  double x = 0.5, y = 0.5, rotation = 0;
  int flipH = 0, flipV = 0, invert = 0, oversize = 0, autoLevel = 0;
  int keys[3] = {};
  char path[260] = {};
  char fullPath[260] = {};
  CFxVeskerPickerDef def;
  SpyParent parent;
  ControlCore core{&parent, nullptr};
  FakeLink link;
  std::vector<std::string> asked, recent, messages;
  std::unique_ptr<VeskerPickerModel> model;
};

TEST(VeskerPicker, AbbreviatesPathsInsideTheProgramFolder) {
  struct Case {
    const char* folder;
    const char* path;
    const char* stored;
  } cases[] = {
      {kFolder, "c:\\prog\\vedazaz\\veskers\\a.bmp", "<RAVodira>\\veskers\\a.bmp"},
      {kFolder, "C:\\Prog\\VEDAZAZ\\veskers\\a.bmp", "<RAVodira>\\veskers\\a.bmp"},  // case of the folder's start
      {"C:\\Program Files\\Vedazaz", "c:\\program files\\vedazaz\\b.jpg", "<RAVodira>\\b.jpg"},
      {kFolder, "c:\\prog\\vedazaz", "c:\\prog\\vedazaz"},  // the folder itself is not longer than it
      {kFolder, "d:\\mine\\a.bmp", "d:\\mine\\a.bmp"},
      {"", "c:\\prog\\vedazaz\\a.bmp", "c:\\prog\\vedazaz\\a.bmp"},
  };
  // The folder is matched without regard to case and the rest of the path is kept as given. An
  // empty folder must match nothing, or each path would be shortened.
  for (const Case& c : cases) EXPECT_EQ(AbbreviateVeskerPath(c.path, c.folder), c.stored) << c.path;

  Picker p;
  // Choosing a file fills two buffers: the bound path gets the short form, while the full path and
  // the recent list get the name as chosen.
  ASSERT_TRUE(p.model->OnFileChosen("C:\\PROG\\vedazaz\\veskers\\wave.vkg"));
  EXPECT_STREQ(p.path, "<RAVodira>\\veskers\\wave.vkg");
  EXPECT_STREQ(p.fullPath, "C:\\PROG\\vedazaz\\veskers\\wave.vkg");
  EXPECT_EQ(p.parent.sent, (Sent{ValueChanged(kPath), Commit(kControl)}));
  EXPECT_EQ(p.recent, std::vector<std::string>{"C:\\PROG\\vedazaz\\veskers\\wave.vkg"});
}

TEST(VeskerPicker, PathBuffersHoldAtMostTheirCapacity) {
  Picker p;
  // The capacity has to be changed before the second model is built from the definition. This
  // model also runs with no services and no link.
  p.def.capacity = 8;
  VeskerPickerModel small(p.core, p.def, "", {}, nullptr);
  // Without a terminating zero at index 7 the comparison would run on into the x characters.
  std::memset(p.path, 'x', sizeof p.path);
  small.OnLibraryNotice(0, "d:\\abcdefghij.bmp");
  EXPECT_STREQ(p.path, "d:\\abcd");  // 7 characters and the zero
  // The one capacity limits the full path too, although its array is larger here.
  EXPECT_STREQ(p.fullPath, "d:\\abcd");
}

TEST(VeskerPicker, CaptionIsTheFileNameOrDefault) {
  struct Case {
    bool bound;
    const char* text;
    const char* label;
    const char* caption;
  } cases[] = {
      {true, "", "Choose Zadure File", "Default"},
      {true, "<RAVodira>\\veskers\\wave.vkg", nullptr, "wave.vkg"},
      {true, "plain.bmp", nullptr, "plain.bmp"},
      {false, "c:\\a.bmp", "Choose Zadure File", "Choose Zadure File"},
      {false, "", "", "Default"},
  };
  // A bound picker ignores the label and shows "Default" for an empty path. An unbound one ignores
  // the text and shows its label, or "Default" if that is empty.
  for (const Case& c : cases) EXPECT_EQ(VeskerCaption(c.bound, c.text, c.label), c.caption) << c.text;

  Picker p;
  EXPECT_EQ(p.model->ButtonText(), "Default");
  // The caption follows the bound buffer at once, with no UpdateValue in between.
  std::strcpy(p.path, "c:\\v\\ripples.bmp");
  EXPECT_EQ(p.model->ButtonText(), "ripples.bmp");
}

TEST(VeskerPicker, RecentMenuLeavesOutTheCurrentAndEmptyEntries) {
  struct Case {
    const char* path;
    const char* name;
  } names[] = {
      {"c:\\v\\wave.vkg", "wave"},
      {"c:\\v\\.hidden", ".hidden"},  // a "." only at the start stays
      {"c:\\v\\a.bm", "a.bm"},        // 4 characters are not cut
      {"c:\\v\\abcde", "abcde"},
      {"c:\\v\\a.b.c.jpg", "a.b.c"},
      {"c:\\v\\abcdefghijklmnopqrstuvwxyz.bmp", "abcdefghijklmnopqrstu.."},
      {"c:\\v\\abcdefghijklmnopqrstuvw.bmp", "abcdefghijklmnopqrstuvw"},  // 23 stay
  };
  // The ending is removed before the length is checked. The 26 letters are still over 23, so 21
  // stay and two dots bring the name back to 23 characters.
  for (const auto& c : names) EXPECT_EQ(RecentMenuName(c.path), c.name) << c.path;

  std::vector<std::string> entries(10);
  entries[0] = "c:\\v\\now.bmp";
  entries[3] = "c:\\v\\old.bmp";
  std::vector<RecentItem> items = RecentMenuItems(entries, "c:\\v\\now.bmp");
  ASSERT_EQ(items.size(), 1u);
  // The command is the entry's index plus one, here 3 + 1. Skipped entries do not shift it, so a
  // command still finds its entry; 0 is kept for the placeholder row.
  EXPECT_EQ(items[0].command, 4);
  EXPECT_EQ(items[0].text, "old");
  EXPECT_TRUE(items[0].enabled);

  entries.push_back("c:\\v\\eleventh.bmp");  // only ten entries exist
  EXPECT_EQ(RecentMenuItems(entries, "c:\\v\\now.bmp").size(), 1u);
  // With the last usable entry gone, the menu gets a disabled row instead of being empty.
  entries[3].clear();
  items = RecentMenuItems(entries, "c:\\v\\now.bmp");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].command, 0);
  EXPECT_EQ(items[0].text, "No prior choices");
  EXPECT_FALSE(items[0].enabled);
}

TEST(VeskerPicker, ChoosingFilesChecksThatTheyOpen) {
  Picker p;
  p.model->OnFileChosen("c:\\v\\a.bmp");
  // The first choice sent messages and added a recent entry; both logs are emptied so that the
  // refusals below can be shown to add nothing.
  p.Clear();
  p.recent.clear();
  // A file that does not open is refused before anything is stored, so the earlier path remains
  // current.
  EXPECT_FALSE(p.model->OnFileChosen("c:\\v\\gone.bmp"));
  EXPECT_EQ(p.messages, std::vector<std::string>{"File not found!"});
  EXPECT_EQ(p.model->CurrentPath(), "c:\\v\\a.bmp");
  EXPECT_FALSE(p.model->OnRecentChosen("c:\\v\\gone.bmp"));
  EXPECT_FALSE(p.model->OnRecentChosen("c:\\v\\a.bmp"));  // the current one
  EXPECT_FALSE(p.model->OnRecentChosen(""));
  EXPECT_TRUE(p.parent.sent.empty());
  EXPECT_TRUE(p.recent.empty());
  // A choice from the menu takes the same route as a new file: it is stored and reported to the
  // recent list again.
  EXPECT_TRUE(p.model->OnRecentChosen("c:\\v\\b.bmp"));
  EXPECT_EQ(p.recent, std::vector<std::string>{"c:\\v\\b.bmp"});
  EXPECT_STREQ(p.path, "c:\\v\\b.bmp");
}

TEST(VeskerPicker, FieldsClampAndRewriteOnLeaving) {
  Picker p;
  EXPECT_EQ(p.model->FieldText(kFieldX), "0.50");
  EXPECT_TRUE(p.model->OnFieldChanged(kFieldX, "0"));
  // The model holds the position as an offset from the centre, -0.5 to 0.5, while the bound
  // parameter runs from 0 to 1. A typed 0 is therefore offset -0.5.
  EXPECT_EQ(p.model->X(), -0.5);
  EXPECT_EQ(p.x, 0.0);
  EXPECT_TRUE(p.model->OnFieldChanged(kFieldX, "2"));
  EXPECT_EQ(p.x, 1.0);
  // The clamped 1.0 is already stored, but the text stays as typed, so the field is not rewritten
  // under the user's cursor. Leaving it brings "1.00" and the one commit.
  EXPECT_EQ(p.model->FieldText(kFieldX), "2");
  p.model->OnFieldLeft(kFieldX);
  EXPECT_EQ(p.model->FieldText(kFieldX), "1.00");
  EXPECT_EQ(p.parent.sent, (Sent{ValueChanged(kX), ValueChanged(kX), Commit(kControl)}));

  p.Clear();
  // Text that is not a number is refused with a message and leaves the value alone.
  EXPECT_FALSE(p.model->OnFieldChanged(kFieldY, "1a"));
  EXPECT_EQ(p.messages, std::vector<std::string>{"Please enter a number."});
  EXPECT_TRUE(p.model->OnFieldChanged(kFieldY, "0.5"));  // the value it holds: nothing stored
  EXPECT_TRUE(p.parent.sent.empty());
  EXPECT_TRUE(p.model->OnFieldChanged(kFieldY, ""));  // empty reads 0
  EXPECT_EQ(p.y, 0.0);

  struct Case {
    const char* text;
    double rotation;
  } turns[] = {{"99999", 36000}, {"-99999", -36000}, {"370", 370}, {"-45.5", -45.5}};
  // The rotation is limited to 100 turns each way but not reduced to one turn: 370 stays 370.
  for (const Case& c : turns) {
    p.model->OnFieldChanged(kFieldRotation, c.text);
    EXPECT_EQ(p.rotation, c.rotation) << c.text;
  }
  p.model->OnFieldLeft(kFieldRotation);
  EXPECT_EQ(p.model->FieldText(kFieldRotation), "-46");  // "%.0lf" rounds half to even on the exact value
}

TEST(VeskerPicker, CentreAndClearRotationOnlyWhenSomethingChanges) {
  Picker p;
  // The picker starts centred and unturned, so both commands report false and send nothing.
  EXPECT_FALSE(p.model->Centre());
  EXPECT_FALSE(p.model->ClearRotation());
  EXPECT_TRUE(p.parent.sent.empty());

  p.x = 0.25;
  p.rotation = 90;
  // The model works on its own copy of the values, so without this call it would still see the
  // centre and no rotation.
  p.model->UpdateValue();
  EXPECT_TRUE(p.model->Centre());
  EXPECT_EQ(p.x, 0.5);
  EXPECT_EQ(p.model->FieldText(kFieldX), "0.50");
  EXPECT_TRUE(p.model->ClearRotation());
  EXPECT_EQ(p.rotation, 0.0);
  EXPECT_EQ(p.model->FieldText(kFieldRotation), "0");
  // Y was already centred, so X alone is announced. Each command ends with a commit of its own.
  EXPECT_EQ(p.parent.sent, (Sent{ValueChanged(kX), Commit(kControl), ValueChanged(kRot), Commit(kControl)}));
}

TEST(VeskerPicker, SwitchesStoreOnlyAChangedState) {
  Picker p;
  p.flipV = 3;  // bit 0 is what counts
  p.model->UpdateValue();
  // 3 has bit 0 set, so the switch already counts as on and pressing it on changes nothing.
  EXPECT_FALSE(p.model->OnSwitchButton(kFlipV, true));
  EXPECT_TRUE(p.model->OnSwitchButton(kOversize, true));
  EXPECT_EQ(p.oversize, 1);
  EXPECT_TRUE(p.model->OnSwitchButton(kFlipV, false));
  // Switching off writes a plain 0; clearing just bit 0 of the 3 would have left 2.
  EXPECT_EQ(p.flipV, 0);
  EXPECT_EQ(p.parent.sent,
            (Sent{ValueChanged(kOversizeID), Commit(kControl), ValueChanged(kFlipVID), Commit(kControl)}));
}

TEST(VeskerPicker, PreviewPlacementAndBearing) {
  // With d = height - 96, the top edge goes from 20 - 2 = 18 at d = 20 to (22 - 10) / 2 + 10 = 16
  // at d = 22, because 22 / 2 is above 10. Sideways the spare width is halved and cut, so 129
  // gives 0. An area smaller than 128 by 96 is filled from its corner.
  struct Place {
    int w, h;
    PixelRect r;
  } places[] = {
      {132, 100, {2, 2, 128, 96}},   // d = 4: d - 2
      {128, 96, {0, 0, 128, 96}},
      {100, 80, {0, 0, 100, 80}},
      {129, 98, {0, 1, 128, 96}},    // d = 2: d / 2
      {140, 130, {6, 22, 128, 96}},  // d = 34: (d - 10) / 2 + 10
      {128, 116, {0, 18, 128, 96}},  // d = 20: d / 2 is not above 10
      {128, 118, {0, 16, 128, 96}},  // d = 22
  };
  for (const Place& c : places) {
    const PixelRect r = PlacePreview(c.w, c.h);
    EXPECT_EQ(std::vector<int>({r.x, r.y, r.w, r.h}), std::vector<int>({c.r.x, c.r.y, c.r.w, c.r.h})) << c.w;
  }
  struct Way {
    double dx, dy, bearing;
  } ways[] = {{0, -5, 0}, {5, 0, 90}, {0, 5, 180}, {-5, 0, 270}, {3, -3, 45}, {-3, -3, 315}, {0, 0, 180}};
  // Bearings start at the top and run clockwise, with y growing downwards. A zero vector has no
  // direction, yet must give a fixed number, 180.
  for (const Way& w : ways) EXPECT_NEAR(Bearing(w.dx, w.dy), w.bearing, 1e-9) << w.dx << "," << w.dy;
}

TEST(VeskerPicker, PressStartsADragOnlyOnTheCentreOrTheRing) {
  Picker p;  // centre at (2 + 64, 2 + 48)
  // The centre is hit by distance per axis: (69, 53) is 3 off on both and counts, though it lies
  // farther away than (70, 50), which is 4 off on one. The ring is hit by straight distance, above
  // 20 and below 28.
  struct Case {
    int x, y;
    VeskerPickerModel::DragMode mode;
  } cases[] = {
      {66, 50, VeskerPickerModel::kMoving},  {69, 53, VeskerPickerModel::kMoving},
      {70, 50, VeskerPickerModel::kNoDrag},  // 4 away
      {66 + 14, 50 + 14, VeskerPickerModel::kNoDrag},  // 19.8
      {86, 50, VeskerPickerModel::kNoDrag},  // 20
      {90, 50, VeskerPickerModel::kTurning}, {66, 26, VeskerPickerModel::kTurning},
      {93, 50, VeskerPickerModel::kTurning},  // 27
      {94, 50, VeskerPickerModel::kNoDrag},  // 28
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.model->Press(c.x, c.y), c.mode) << c.x << "," << c.y;
    EXPECT_EQ(p.model->Press(c.x, c.y), VeskerPickerModel::kNoDrag);  // one drag at a time
    // Release is called after misses too, and since no drag changed a value, no commit may follow.
    p.model->Release();
  }
  EXPECT_TRUE(p.parent.sent.empty());
  EXPECT_EQ(p.model->CursorAt(90, 50), VeskerPickerModel::kNoDrag);  // on the centre's row
  // 16 pixels off on both axes is a distance of 22.6, inside the ring.
  EXPECT_EQ(p.model->CursorAt(82, 66), VeskerPickerModel::kTurning);
  EXPECT_EQ(p.model->CursorAt(67, 51), VeskerPickerModel::kMoving);

  // A drag turns pixels into fractions of the preview's size, which a zero width or height does
  // not allow, so even a press right on the centre must not start one.
  for (PixelRect empty : {PixelRect{2, 70, 0, 96}, PixelRect{2, 70, 128, 0}}) {  // a preview of no width or height
    p.model->SetPreviewRect(empty);
    int px, py;
    p.model->HandleCentre(px, py);
    EXPECT_EQ(p.model->Press(px, py), VeskerPickerModel::kNoDrag);
    EXPECT_EQ(p.model->CursorAt(px, py), VeskerPickerModel::kNoDrag);
    EXPECT_FALSE(p.model->Drag(px + 5, py, false));
  }
  EXPECT_TRUE(p.parent.sent.empty());
}

TEST(VeskerPicker, MovingTheCentreStopsAtTheEdgeAndComesBackFromIt) {
  Picker p;
  ASSERT_EQ(p.model->Press(66, 50), VeskerPickerModel::kMoving);
  EXPECT_TRUE(p.model->Drag(67, 50, false));
  // The preview is 128 pixels wide, so one pixel is 2048 / 128 = 16 steps of 1/2048. These
  // fractions are exact in a double, which allows an exact comparison.
  EXPECT_EQ(p.model->X(), 16.0 / 2048);
  EXPECT_EQ(p.x, 0.5 + 0.0078125);
  EXPECT_EQ(p.model->FieldText(kFieldX), "0.51");
  p.model->Drag(400, 50, false);
  EXPECT_EQ(p.model->X(), 0.5);
  EXPECT_EQ(p.model->FieldText(kFieldX), "1.00");
  // The overshoot to 400 must not be carried along: 129 is 63 pixels from the centre and 63 * 16 =
  // 1008, as if the mouse had never left the preview.
  p.model->Drag(129, 50, false);  // one pixel back from the right edge (130)
  EXPECT_EQ(p.model->X(), 1008.0 / 2048);
  p.model->Drag(-400, -400, false);
  EXPECT_EQ(p.model->X(), -0.5);
  EXPECT_EQ(p.model->Y(), -0.5);
  EXPECT_EQ(p.model->FieldText(kFieldY), "0.00");
  p.model->Release();
  // The count is 4 although the last of the four drags changes both X and Y.
  EXPECT_EQ(p.parent.Count(kMsgValueChanged), 4);
  EXPECT_EQ(p.parent.sent.back(), Commit(kControl));
  EXPECT_EQ(p.parent.Count(kMsgCommit), 1);

  Picker axis;  // with Shift the larger distance from the start decides the axis
  axis.model->Press(66, 50);
  // The mouse moved 10 across and 5 down, so X wins with 10 * 16 = 160 steps and Y stays at its
  // start.
  axis.model->Drag(76, 55, true);
  EXPECT_EQ(axis.model->X(), 160.0 / 2048);
  EXPECT_EQ(axis.model->Y(), 0.0);
}

TEST(VeskerPicker, TurningAcrossTheTopKeepsWholeTurns) {
  Picker p;
  p.rotation = 350;
  p.model->UpdateValue();
  ASSERT_EQ(p.model->Press(66, 26), VeskerPickerModel::kTurning);  // the ring's top
  // The point is 8 right of and 22 above the centre, a bearing of about 20 degrees. Added to 350
  // that must give 370; a jump to 10 would lose a turn in an animated rotation.
  p.model->Drag(66 + 8, 50 - 22, false);                            // 20 degrees clockwise
  EXPECT_NEAR(p.rotation, 370, 0.5);
  p.model->Drag(66, 26, false);
  EXPECT_NEAR(p.rotation, 350, 0.5);  // the turned vector is truncated to whole pixels
  // With the last argument true the angle lands on a multiple of 15, so the remainder is exactly
  // 0.
  p.model->Drag(66 + 8, 50 - 22, true);
  EXPECT_EQ(std::fmod(p.rotation, 15), 0);
  // This point lies left of the top, so the turn crosses zero the other way and must still snap.
  p.model->Drag(66 - 20, 50 - 14, true);
  EXPECT_EQ(std::fmod(p.rotation, 15), 0);
  p.model->Release();
  EXPECT_EQ(p.parent.sent.front(), ValueChanged(kRot));
}

TEST(VeskerPicker, LibraryProgramOrFileDialog) {
  Picker p;
  std::strcpy(p.path, "<RAVodira>\\v\\start.bmp");
  p.model->UpdateValue();
  // False tells the caller to show the file dialog itself; true means the library program has been
  // started or shown.
  EXPECT_FALSE(p.model->OnFileButton(true));  // Control held: the file dialog
  EXPECT_TRUE(p.link.started.empty());
  EXPECT_TRUE(p.model->OnFileButton(false));
  EXPECT_EQ(p.asked.back(), "c:\\prog\\vedazaz\\Zadure.exe");
  // The fixture supplies no resolver, so the current path keeps its short form and is passed on
  // like that.
  EXPECT_EQ(p.link.started, std::vector<std::string>{"<RAVodira>\\v\\start.bmp"});

  Picker none(false);
  EXPECT_FALSE(none.model->OnFileButton(false));
  Picker noFolder(true, "");
  // Without a folder there is no program path to build, so the existence check is skipped
  // altogether.
  EXPECT_FALSE(noFolder.model->OnFileButton(false));
  EXPECT_TRUE(noFolder.asked.empty());
}

TEST(VeskerPicker, LibraryNoticesPreviewThenChooseOrLeave) {
  Picker p;
  p.model->OnFileChosen("c:\\v\\start.bmp");
  p.Clear();
  p.recent.clear();
  // The path that is current when the button is pressed is the one the closing notice gets
  // compared with.
  p.model->OnFileButton(false);
  // Notice 0 is a preview: the buffers change and the change is announced, but there is no commit
  // and no recent entry, so browsing leaves no trace there.
  for (const char* f : {"c:\\v\\1.bmp", "c:\\v\\2.bmp", "c:\\v\\3.bmp"}) p.link.notice(0, f);
  EXPECT_STREQ(p.fullPath, "c:\\v\\3.bmp");
  EXPECT_EQ(p.parent.sent, (Sent{ValueChanged(kPath), ValueChanged(kPath), ValueChanged(kPath)}));
  EXPECT_TRUE(p.recent.empty());
  p.link.notice(1, "c:\\v\\start.bmp");  // left without changes
  p.link.notice(2, "c:\\v\\start.bmp");
  EXPECT_STREQ(p.fullPath, "c:\\v\\start.bmp");
  EXPECT_TRUE(p.recent.empty());
  EXPECT_EQ(p.parent.Count(kMsgCommit), 0);

  p.Clear();
  p.model->OnFileButton(false);
  p.link.notice(0, "c:\\v\\1.bmp");
  // Closing with a path other than the one at the start counts as a choice and brings the recent
  // entry and the commit.
  p.link.notice(1, "c:\\v\\2.bmp");
  EXPECT_EQ(p.recent, std::vector<std::string>{"c:\\v\\2.bmp"});
  EXPECT_EQ(p.parent.sent, (Sent{ValueChanged(kPath), ValueChanged(kPath), Commit(kControl)}));
  // Destroying the model has to remove its handler as well, or a late notice would call into a
  // deleted object.
  p.model.reset();
  EXPECT_EQ(p.link.exits, 1);
  EXPECT_FALSE(p.link.notice);
}

TEST(VeskerPicker, UpdateValueReadsAndResolvesTheBuffers) {
  Picker p;
  std::strcpy(p.path, "<RAVodira>\\v\\a.bmp");
  std::strcpy(p.fullPath, "e:\\a.bmp");
  p.x = 0.75;
  p.y = 0;
  p.rotation = -720;
  p.invert = 1;
  std::string hint;
  VeskerPickerModel::Services s;
  // The resolver gets the stored path in a buffer that it overwrites with the result, and the full
  // path as a hint to where the file was last found.
  s.resolve = [&hint](char* path, const char* h) {
    hint = h;
    std::strcpy(path, "c:\\prog\\vedazaz\\v\\a.bmp");
  };
  VeskerPickerModel m(p.core, p.def, kFolder, s, nullptr);
  EXPECT_EQ(m.FieldText(kFieldX), "0.50");  // the definition's initial values first
  m.UpdateValue();
  EXPECT_EQ(hint, "e:\\a.bmp");
  EXPECT_EQ(m.CurrentPath(), "c:\\prog\\vedazaz\\v\\a.bmp");
  EXPECT_EQ(m.FieldText(kFieldX), "0.75");
  EXPECT_EQ(m.FieldText(kFieldY), "0.00");
  // Two whole turns backwards survive the reading; the angle is not reduced to 0.
  EXPECT_EQ(m.FieldText(kFieldRotation), "-720");
  EXPECT_EQ(m.Switch(kInvert), 1);

  // A stored path longer than the resolver's buffer reaches it cut to 261 characters.
  char longPath[400];
  // The 399 characters exceed what the resolver can be given, so the copy has to be cut and still
  // end with a zero.
  std::memset(longPath, 'a', sizeof longPath - 1);
  longPath[sizeof longPath - 1] = 0;
  p.def.pathBuffer = longPath;
  p.def.capacity = sizeof longPath;
  size_t seen = 0;
  s.resolve = [&seen](char* path, const char*) { seen = std::strlen(path); };
  VeskerPickerModel cut(p.core, p.def, kFolder, s, nullptr);
  cut.UpdateValue();
  EXPECT_EQ(seen, 261u);
}

TEST(VeskerPicker, InitialSwitchesShowBitZero) {
  Picker p;
  // Both 2 and 3 are nonzero but differ in bit 0, so a mere test for nonzero would fail here.
  // UpdateValue is left out because it would replace the initial states with the bound ones.
  for (int s = 0; s < 5; ++s) p.def.initialSwitches[s] = s % 2 ? 2 : 3;
  VeskerPickerModel m(p.core, p.def, kFolder, {}, nullptr);
  for (int s = 0; s < 5; ++s) EXPECT_EQ(m.Switch(s), s % 2 ? 0 : 1) << s;
}

TEST(VeskerPicker, PreviewDrawsTheMapAndTheHandle) {
  Picker p;
  // The filler makes it visible that a refused drawing leaves the buffer untouched.
  std::vector<uint32_t> pixels(kPreviewWidth * kPreviewHeight, 0xDEADBEEF);
  CFxVesker preview;
  EXPECT_FALSE(p.model->DrawPreview(preview, pixels.data()));  // no effect vesker bound
  EXPECT_EQ(pixels[0], 0xDEADBEEFu);

  CFxVesker effect;
  effect.SetDepth(2);
  p.def.SetVesker(&effect);
  VeskerPickerModel m(p.core, p.def, kFolder, {}, nullptr);
  ASSERT_TRUE(m.DrawPreview(preview, pixels.data()));
  // The preview takes over the depth of the effect's vesker, so both produce the same kind of
  // samples.
  EXPECT_EQ(preview.GetDepth(), 2);
  for (uint32_t v : {pixels[0], pixels[kPreviewWidth * kPreviewHeight - 1]}) {
    EXPECT_EQ(v >> 24, 0u);
    EXPECT_EQ(v & 0xFF, (v >> 8) & 0xFF);  // gray
    EXPECT_EQ(v & 0xFF, (v >> 16) & 0xFF);
  }
  // Centred: the marker's eight pixels around (65, 49), the middle one is the map's.
  for (int y = 48; y <= 50; ++y) {
    // The marker is three by three pixels with its top left corner at the picture's middle (64,
    // 48), hence the centre pixel (65, 49).
    for (int x = 64; x <= 66; ++x) {
      if (x != 65 || y != 49) {
        EXPECT_EQ(pixels[y * kPreviewWidth + x], 0x00FF8000u) << x << "," << y;
      }
    }
  }
  EXPECT_NE(pixels[49 * kPreviewWidth + 65], 0x00FF8000u);
  // This pixel is 16 left of and 16 above the marker's middle, about 22.6 away.
  EXPECT_EQ(pixels[33 * kPreviewWidth + 49], 0x00C06000u);  // the ring at j = 8
  EXPECT_EQ(pixels[38 * kPreviewWidth + 65], 0x00C06000u);  // the upright bar of the cross
  // The next column must be free: the bar is one pixel wide.
  EXPECT_NE(pixels[38 * kPreviewWidth + 66], 0x00C06000u);

  // Rows run bottom-up, so the map is asked for with the vertical flag set when flip V is off.
  CFxVesker direct;
  direct.SetDepth(2);
  int error = 0;
  const auto* map = static_cast<const uint16_t*>(direct.GetMap("", kPreviewWidth, kPreviewHeight, 2, 0, 0, 0, 1.0, 0,
                                                               0, 0, &error));
  ASSERT_NE(map, nullptr);
  // The three places lie away from the handle. A 16-bit sample is shifted down by 4 and capped, so
  // 4095 gives 255, and 4096 would give 256 and is held at 255.
  for (int at : {0, 5 * kPreviewWidth + 7, 90 * kPreviewWidth + 120})
    EXPECT_EQ(pixels[at] & 0xFF, std::min(map[at] >> 4, 255)) << at;
}

TEST(VeskerPicker, PreviewAsksForTheMapAsTheEffectPlacesIt) {
  // A picture that differs along both axes, so that every flip and offset shows.
  fxart::Canvas c(40, 30, {0, 0, 0});
  // The factors keep the colours within a byte: the largest are 39 * 6 = 234 and 29 * 8 = 232.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) c.Put(x, y, {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), 0});
  const std::string file = testing::TempDir() + "vesker_preview.bmp";
  ASSERT_TRUE(fxart::WriteFile(file, fxart::BmpFile(c)));
  struct Case {
    int flipH, flipV, invert, oversize, autoLevel;
    double x, y, rotation;  // parameter values
    // The flags are 2 with flip V off and 0 with it on, plus 1 for flip H, so both flips together
    // give 1.
    int flags;
    // The offset is twice the distance from 0.5, with Y negated: 0.7 gives 0.4 and 0.6 gives -0.2.
    // Out of range, 2.0 is first held to 1 and gives 1.0, and -1.0 is held to 0, which also gives
    // 1.0.
    double offsetX, offsetY;
  } cases[] = {
      {0, 0, 0, 0, 0, 0.5, 0.5, 0, 2, 0, 0},      {1, 0, 0, 0, 0, 0.5, 0.5, 0, 3, 0, 0},
      {0, 1, 0, 0, 0, 0.5, 0.5, 0, 0, 0, 0},      {1, 1, 1, 0, 0, 0.5, 0.5, 0, 1, 0, 0},
      {0, 0, 0, 1, 1, 0.7, 0.6, 30, 2, 0.4, -0.2}, {0, 0, 0, 0, 0, 2.0, -1.0, 0, 2, 1.0, 1.0},  // held to the edges
  };
  for (const Case& k : cases) {
    Picker p;
    CFxVesker effect;
    p.def.SetVesker(&effect);
    std::strcpy(p.path, file.c_str());
    p.flipH = k.flipH, p.flipV = k.flipV, p.invert = k.invert, p.oversize = k.oversize, p.autoLevel = k.autoLevel;
    p.x = k.x, p.y = k.y, p.rotation = k.rotation;
    // A new model is needed because the one inside the Picker was built before the vesker was set.
    VeskerPickerModel m(p.core, p.def, "", {}, nullptr);
    m.UpdateValue();
    std::vector<uint32_t> pixels(kPreviewWidth * kPreviewHeight);
    // Separate objects keep the reference map independent of the one the preview asks for.
    CFxVesker preview, direct;
    ASSERT_TRUE(m.DrawPreview(preview, pixels.data()));
    int error = 0;
    const auto* map = static_cast<const uint8_t*>(direct.GetMap(file, kPreviewWidth, kPreviewHeight, k.flags, k.offsetX,
                                                                k.offsetY, k.rotation, 1.0, k.oversize, k.autoLevel,
                                                                k.invert, &error));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(error, 0);
    int compared = 0;
    for (int i = 0; i < kPreviewWidth * kPreviewHeight; ++i) {
      // Map pixels are gray with three equal channels, so they can't be mistaken for these two
      // colours.
      if (pixels[i] == 0x00C06000u || pixels[i] == 0x00FF8000u) continue;  // the handle
      // Multiplying by 0x010101 repeats the sample in the three channels: 0x7F becomes 0x7F7F7F.
      ASSERT_EQ(pixels[i], map[i] * 0x010101u) << "flags " << k.flags << " at " << i;
      ++compared;
    }
    // The picture has 128 * 96 = 12288 pixels. The lower bound makes sure that the loop did not
    // skip most of them as handle.
    EXPECT_GT(compared, 10000);
  }
  std::remove(file.c_str());
}

TEST(VeskerPicker, HandleStaysInsideThePicture) {
  // The buffer is exactly as large as the picture, so parts of the ring and the cross beyond the
  // edge must be left out, not written.
  std::vector<uint32_t> pixels(kPreviewWidth * kPreviewHeight, 0);
  VeskerPickerModel::DrawHandle(pixels.data(), 0.5, -0.5, 33);  // centre clamped to (125, 93)
  EXPECT_EQ(pixels[93 * kPreviewWidth + 125], 0x00FF8000u);
  // The marker reaches two pixels right and down from the clamped point: 125 + 2 = 127 and 93 + 2
  // = 95 are the last column and row.
  EXPECT_EQ(pixels[95 * kPreviewWidth + 127], 0x00FF8000u);
  // The opposite corner: the Y offset 0.5 belongs to row 0 because rows run bottom-up.
  VeskerPickerModel::DrawHandle(pixels.data(), -0.5, 0.5, -33);
  EXPECT_EQ(pixels[0], 0x00FF8000u);
}

}  // namespace
}  // namespace fxeditor
