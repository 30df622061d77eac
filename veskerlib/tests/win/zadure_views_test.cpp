// The icon view, its icons and the folder commands, driven inside the test
// process on a library of the sample veskers.
#include <windows.h>
#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "platform/winui/window_picture.h"
#include "testhost/veskerlib/sample_veskers.h"
#include "veskerlib/folder_ops.h"
#include "veskerlib/tests/win/program_fixture.h"
#include "veskerlib/win/resource.h"

namespace veskerlib {
namespace {

// A started program showing the sample folder of a library of the sample veskers.
class SampleLibrary : public testing::Test {
 protected:
  // The selection comes last because it builds the icons that the tests read, and it needs the
  // folders and the frame's size to be in place. The veskers are written to a subfolder of the
  // temporary folder, so TearDown cuts the last path part off to remove the whole of it. A failed
  // start ends SetUp here, and the test body is then skipped.
  void SetUp() override {
    ASSERT_TRUE(p.Start());
    samples = MakeTempFolder("samples") + "\\Sample Veskers";
    veskers = WriteSamples(samples);
    const LibraryBody body = fxhost::zadure::SampleLibrary(samples, veskers);
    p.SetFolders(body.folders);
    p.frame().Move(40, 40, 860, 560);
    SelectNode("Sample Veskers");
  }
  void TearDown() override { RemoveFolder(samples.substr(0, samples.rfind('\\'))); }

  // A child folder is named by its path in the tree, such as "Sample Veskers\\Soft". Selecting
  // replaces the view's icons, so a reference from Icon() must not be kept across this call.
  void SelectNode(const std::string& name) {
    p.tree().Select(p.tree().FindNode(name));
    Pump();
  }
  CVeskerView& view() { return p.frame().vesker_view(); }
  CVeskerIcon& Icon(size_t i) { return *view().icon(i); }
  // The reference is to the folder that is current now. Call this again after SelectNode rather
  // than keeping the result.
  const CPageData& Shown() { return *p.library().current_folder; }
  // A point of a tree node's label, in screen coordinates.
  POINT NodePoint(const std::string& name) {
    HTREEITEM node = p.tree().FindNode(name);
    RECT r{};
    // TVM_GETITEMRECT reads the item's handle from the first bytes of the same RECT it then fills,
    // so the handle is copied in beforehand. TRUE asks for the label's rectangle only, not the
    // whole row.
    std::memcpy(&r, &node, sizeof node);
    p.tree().Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    POINT at{r.left + 3, (r.top + r.bottom) / 2};
    ClientToScreen(p.tree().hwnd(), &at);
    return at;
  }
  // Mouse messages carry client coordinates of the window that gets them, even for a point outside
  // it. The tree may lie to the left of the icon, which makes x negative: -100 is packed as 0xFF9C
  // and reads back as -100 when taken as a signed 16-bit value.
  static LPARAM ClientPoint(const CVeskerIcon& icon, POINT screen) {
    ScreenToClient(icon.hwnd(), &screen);
    return MAKELPARAM(screen.x, screen.y);
  }

  Program p;
  std::string samples;
  std::vector<std::string> veskers;
};

TEST_F(SampleLibrary, IconViewShowsOneIconPerVeskerInRowsAndAnimatesThem) {
  ASSERT_EQ(Shown().name, "Sample Veskers");
  const size_t n = Shown().entries.size();
  ASSERT_EQ(view().icon_count(), n);
  EXPECT_TRUE(view().timer_running());
  const RECT client = view().ClientRect();
  // The maximum keeps the divisions below from dividing by zero in a view narrower than one cell.
  // A client width of 620 gives 8 cells per row, so icon 10 belongs at left 144, top 72.
  const int per_row = std::max(1, static_cast<int>(client.right) / 72);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(Icon(i).label(), FileTitle(Shown().entries[i].path));
    EXPECT_TRUE(view().buffer(i)) << Icon(i).label();  // pictures and descriptions alike
    RECT r = Icon(i).WindowRect();
    // A RECT is two POINTs in a row, so a count of 2 maps both corners from the screen to the
    // view.
    MapWindowPoints(nullptr, view().hwnd(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, static_cast<int>(i % per_row) * 72) << i;
    EXPECT_EQ(r.top, static_cast<int>(i / per_row) * 72) << i;
    EXPECT_EQ(r.right - r.left, 72);
  }
  // The division rounds up so that a part-filled last row counts: 17 icons at 8 per row need 3
  // rows, 216 pixels.
  EXPECT_EQ(view().content_height(), static_cast<int>((n + per_row - 1) / per_row) * 72);

  // a tick renders every map into its output and shows it
  view().AnimationStep();  // at double speed from here on
  view().clock().SetPhase(20);
  view().AnimationStep();
  // A separate clock drives the reference rendering. It stands at 21 because a step from phase 20
  // is expected to render the next phase.
  PreviewClock expected;
  expected.Tick(true);
  expected.SetPhase(21);
  const std::optional<PreviewBuffer>& b = view().buffer(2);
  std::vector<uint8_t> out(64 * 48), start(64 * 48, kStartGray), end(64 * 48, kEndGray);
  RenderPreview(b->map(), start.data(), end.data(), out.data(), out.size(), expected.Frame(true), true);
  // The buffer holds the map in its first 64 * 48 bytes and the rendered output in the bytes after
  // it, one byte per pixel.
  EXPECT_EQ(std::vector<uint8_t>(b->bytes.begin() + 64 * 48, b->bytes.end()), out);
  // Comparing addresses shows that the icon paints straight from the buffer's output half, not
  // from a copy.
  EXPECT_EQ(Icon(2).picture(), b->bytes.data() + 64 * 48);
  EXPECT_TRUE(Icon(2).animated_frame_shown);
  // a picture with the wipes half way (level 130), the clock stopped
  KillTimer(view().hwnd(), IDT_ANIMATION);
  view().clock().SetPhase(12);
  view().AnimationStep();
  p.tree().Highlight(p.tree().Selected());
  Icon(6).Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  Icon(6).Send(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  // The step above moved the clock on, so the phase is set again before the step that the picture
  // shows.
  view().clock().SetPhase(12);
  view().AnimationStep();
  EXPECT_TRUE(SavePaintedPicture(p.frame().hwnd(), "zadure_icon_view.png"));

  // "Animated Preview" off: the maps come back, except where an icon animates itself
  Icon(0).own_animation = true;
  p.frame().RunCommand(ID_ANIMATED_PREVIEW);
  view().AnimationStep();
  EXPECT_EQ(Icon(2).picture(), view().buffer(2)->map());
  EXPECT_FALSE(Icon(2).animated_frame_shown);
  EXPECT_EQ(Icon(0).picture(), view().buffer(0)->output());

  // large icons: the folder is made again in 88-pixel cells of 80 x 60 maps
  p.frame().RunCommand(ID_LARGE_ICONS);
  ASSERT_EQ(view().icon_count(), n);
  const RECT big = Icon(0).ClientRect();
  EXPECT_EQ(big.right, 88);
  EXPECT_EQ(view().buffer(0)->width, 80);
  EXPECT_EQ(view().buffer(0)->height, 60);
  // The icons were made anew, and the flag set on the old icon 0 went with it.
  EXPECT_FALSE(Icon(0).own_animation);
}

TEST_F(SampleLibrary, MissingAndBrokenVeskersShowNotAccessible) {
  // Three ways to fail: a file with senseless contents, a picture that starts well but ends half
  // way, and a path where no file exists.
  const std::string bad_header = samples + "\\Bad.vkg", cut = samples + "\\Cut.png";
  WriteText(bad_header, std::string(4440, 'x'));
  const std::string png = ReadText(veskers[0]);
  WriteText(cut, png.substr(0, png.size() / 2));
  for (const std::string& v : {bad_header, cut, samples + "\\Gone.bmp"}) p.doc().folders().AddEntry(v, " Favorites");
  SelectNode(" Favorites");
  // The three entries added here join the one that the folder already had.
  ASSERT_EQ(view().icon_count(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const std::string& path = Shown().entries[i].path;
    // The expectation is worked out from each path, so the test does not depend on where the
    // folder places new entries.
    const bool good = path != bad_header && path != cut && path.find("Gone") == std::string::npos;
    EXPECT_EQ(view().buffer(i).has_value(), good) << Shown().entries[i].path;
    EXPECT_EQ(Icon(i).picture() != nullptr, good);
  }
  view().AnimationStep();  // icons without a buffer are skipped
  EXPECT_FALSE(Icon(0).animated_frame_shown);
  KillTimer(view().hwnd(), IDT_ANIMATION);
  EXPECT_TRUE(SavePaintedPicture(view().hwnd(), "zadure_not_accessible.png"));
}

TEST_F(SampleLibrary, ClickHighlightsAndDoubleClickPutsThePathOnTheClipboardAndMinimises) {
  CVeskerIcon& icon = Icon(3);
  // Press and release at the same point make a click. The press alone already starts a drag, so
  // the test also checks that the release ended it.
  icon.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  icon.Send(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_EQ(p.library().highlighted_index, 3);
  EXPECT_EQ(p.library().clicked_icon_index, 3);
  EXPECT_EQ(p.library().highlighted_path, Shown().entries[3].path);
  EXPECT_EQ(p.frame().status_bar().PaneText(2), p.library().StatusPath());
  EXPECT_FALSE(icon.dragging());

  icon.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE text = GetClipboardData(CF_TEXT);
  ASSERT_TRUE(text);
  // The clipboard owns the memory behind the handle: it is copied into a string while locked, then
  // unlocked but not freed.
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(text))), Shown().entries[3].path);
  GlobalUnlock(text);
  CloseClipboard();
  EXPECT_TRUE(IsIconic(p.frame().hwnd()));
}

TEST_F(SampleLibrary, IconMenuDeletesAnimatesAndColoursAndTheColourIsSaved) {
  TestChoices& c = p.choices;
  // "Animate" is greyed while every preview animates
  c.icon_commands = {ID_COLOUR_RED};
  Icon(1).Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  EXPECT_TRUE(c.MenuState(ID_ANIMATE_ICON) & MF_GRAYED);
  EXPECT_EQ(p.library().clicked_icon_index, 1);
  // Colours are COLORREF values with red in the lowest byte, so 0x0000FF is pure red and 0xFF00FF
  // is red with blue.
  EXPECT_EQ(Shown().entries[1].colour, 0x0000FFu);
  EXPECT_EQ(Icon(1).frame_colour(), 0x0000FFu);
  c.icon_commands = {ID_COLOUR_PURPLE, ID_COLOUR_BLACK};
  Icon(2).Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  EXPECT_EQ(Shown().entries[2].colour, 0xFF00FFu);
  Icon(2).Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  EXPECT_EQ(Shown().entries[2].colour, 0x004000u);

  p.frame().RunCommand(ID_ANIMATED_PREVIEW);
  // The 0 makes the second menu close without a command. It is opened just to read the item's
  // state after the first choice took effect.
  c.icon_commands = {ID_ANIMATE_ICON, 0};
  Icon(4).Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  EXPECT_TRUE(Icon(4).own_animation);
  Icon(4).Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  EXPECT_FALSE(c.MenuState(ID_ANIMATE_ICON) & MF_GRAYED);
  EXPECT_TRUE(c.MenuState(ID_ANIMATE_ICON) & MF_CHECKED);

  // "Delete Icon" asks; Cancel keeps the icon, OK removes entry, icon and buffer
  const size_t n = Shown().entries.size();
  // Both strings are copies taken before the deletion, since index 0 stands for another vesker
  // afterwards.
  const std::string label = Icon(0).label(), next = Shown().entries[1].path;
  fx::FixedPrompt cancel(fx::PromptAnswer::Cancel), ok(fx::PromptAnswer::Ok);
  p.app().SetPrompt(&cancel);
  c.icon_commands = {ID_DELETE_ICON};
  Icon(0).Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  EXPECT_EQ(cancel.last_text, DeleteIconQuestion(label));
  EXPECT_EQ(cancel.last_caption, "Delete Icon");
  EXPECT_EQ(Shown().entries.size(), n);
  p.app().SetPrompt(&ok);
  c.icon_commands = {ID_DELETE_ICON};
  Icon(0).Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  Pump();
  ASSERT_EQ(Shown().entries.size(), n - 1);
  ASSERT_EQ(view().icon_count(), n - 1);
  EXPECT_EQ(Shown().entries[0].path, next);
  EXPECT_EQ(Icon(0).index(), 0);
  EXPECT_EQ(Icon(0).label(), FileTitle(next));
  EXPECT_EQ(Icon(0).frame_colour(), 0x0000FFu);  // the red one moved up
  // The two prompts are locals of this test, so the program must let go of them before they are
  // destroyed.
  p.app().SetPrompt(&p.answers);

  // the colour is saved with the library
  const std::string file = p.folder + "coloured.khf";
  ASSERT_TRUE(p.doc().OnSaveDocument(file));
  LibraryBody saved;
  const std::string bytes = ReadText(file);
  ASSERT_EQ(ReadLibrary(std::vector<uint8_t>(bytes.begin(), bytes.end()), LibraryFormat::Current, saved),
            ArchiveError::None);
  // Entry 0 of the saved folder is the vesker coloured red as entry 1, which moved up when the
  // first was deleted.
  EXPECT_EQ(saved.folders[1].entries[0].colour, 0x0000FFu);
}

TEST_F(SampleLibrary, DraggingAnIconOntoAVirtualFolderAddsItThere) {
  CVeskerIcon& icon = Icon(5);
  // LoadCursor gives the same shared handle each time for one resource, which is why these can be
  // compared with GetCursor below.
  const HCURSOR drop = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_DROP));
  const HCURSOR no_drop = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_NO_DROP));
  ASSERT_TRUE(drop && no_drop);
  icon.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  EXPECT_TRUE(icon.dragging());
  EXPECT_EQ(GetCapture(), icon.hwnd());
  // over the selected folder's own node: no target
  icon.Send(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(icon, NodePoint("Sample Veskers")));
  EXPECT_EQ(GetCursor(), no_drop);
  const POINT favourites = NodePoint(" Favorites");
  icon.Send(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(icon, favourites));
  EXPECT_EQ(GetCursor(), drop);
  EXPECT_EQ(p.tree().Highlighted(), p.tree().FindNode(" Favorites"));
  icon.Send(WM_LBUTTONUP, 0, ClientPoint(icon, favourites));
  EXPECT_FALSE(icon.dragging());
  EXPECT_NE(GetCapture(), icon.hwnd());
  const CPageData* fav = p.library().FindFolder(" Favorites");
  ASSERT_EQ(fav->entries.size(), 2u);
  // The new entry may stand before or after the old one, so both places are accepted.
  EXPECT_TRUE(fav->entries[0].path == Shown().entries[5].path || fav->entries[1].path == Shown().entries[5].path);
  EXPECT_EQ(p.tree().NodeImage(p.tree().FindNode(" Favorites")), 6);
  EXPECT_EQ(p.tree().Highlighted(), p.tree().Selected());
}

TEST_F(SampleLibrary, ChangingFoldersLeaksNoWindowOrGdiObject) {
  auto cycle = [&] {
    SelectNode("Sample Veskers\\Soft");
    view().AnimationStep();
    // RDW_UPDATENOW paints the icons before the call returns, so that objects made while painting
    // fall within the counted cycle.
    RedrawWindow(view().hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SelectNode("Sample Veskers");
    Pump();
  };
  // One cycle runs before the first count, so that things created once and then kept are not taken
  // for leaks. Each cycle ends in the folder it began with, which makes the counts comparable.
  cycle();
  const winui::LiveCounts before = winui::GetLiveCounts();
  for (int i = 0; i < 3; ++i) cycle();
  const winui::LiveCounts after = winui::GetLiveCounts();
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
}

}  // namespace
}  // namespace veskerlib
