/*
 * Shows the current folder's veskers as a grid of icon windows and turns presses, double clicks,
 * menu choices and drops into changes of the library or messages to the plugin. OnInitialUpdate
 * builds the icons with their picture buffers and starts the timer; LayOut afterwards only moves,
 * renumbers and repaints what exists. Each timer tick renders the next animation frame into the
 * buffers. icons_ and buffers_ share one index, which EntryOf also applies to the folder's
 * entries, so a removal must be made in all three.
 */
#include "veskerlib/win/vesker_view.h"

#include <algorithm>
#include <cstring>

#include "platform/winui/menu.h"
#include "veskerlib/folder_ops.h"
#include "veskerlib/win/dialogs.h"
#include "veskerlib/win/main_frame.h"
#include "veskerlib/win/resource.h"
#include "veskerlib/win/status_progress.h"
#include "veskerlib/win/vesker_app.h"
#include "veskerlib/win/vesker_doc.h"

namespace veskerlib {

namespace {

// Cells fill rows from the left; a row ends where the next cell would pass
// the width. Calls place(i, x, y) for each cell; the bottom of the last one.
template <typename F>
int PlaceCells(size_t count, int cell, int width, F place) {
  // With 3 cells of 100 and a width of 250, the cells go to (0, 0), (100, 0) and (0, 100), and the
  // result is 200. A width smaller than one cell still gives one cell to a row, and no cells give
  // 0.
  int x = 0, y = 0, bottom = 0;
  for (size_t i = 0; i < count; ++i) {
    place(i, x, y);
    bottom = y + cell;
    x += cell;
    if (x + cell > width) {
      x = 0;
      y += cell;
    }
  }
  return bottom;
}

// The icon menu's colours.
struct MenuColour {
  UINT id;
  COLORREF colour;
};
// A COLORREF holds blue, green and red from the high byte down, so 0x0000FF is red. The value for
// ID_COLOUR_BLACK is also the frame colour a new icon starts with.
constexpr MenuColour kMenuColours[] = {{ID_COLOUR_RED, 0x0000FF},    {ID_COLOUR_GREEN, 0x00FF00},
                                       {ID_COLOUR_BLUE, 0xFF0000},   {ID_COLOUR_PURPLE, 0xFF00FF},
                                       {ID_COLOUR_BLACK, 0x004000}};

bool CopyToClipboard(HWND owner, const std::string& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  // CF_TEXT needs the closing zero, hence one byte more than the text, and the clipboard takes
  // only movable memory.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
  if (void* p = block ? GlobalLock(block) : nullptr) {
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
    // failure.
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  }
  CloseClipboard();
  return true;
}

}  // namespace

CVeskerView::CVeskerView(CVeskerDoc& doc) : winui::ScrollFormView(IDD_ICON_VIEW), doc_(doc) {}

int CVeskerView::image_width() const { return doc_.library().icon_geometry.image_width; }
int CVeskerView::image_height() const { return doc_.library().icon_geometry.image_height; }
int CVeskerView::highlighted_index() const { return doc_.library().highlighted_index; }

// Null when no folder is current or the icon's index lies outside its entries. The pointer goes
// straight into the entries vector, so adding or erasing entries can leave it dangling.
CVeskerData* CVeskerView::EntryOf(const CVeskerIcon& icon) const {
  CPageData* folder = doc_.library().current_folder;
  const int i = icon.index();
  return folder && i >= 0 && static_cast<size_t>(i) < folder->entries.size() ? &folder->entries[i] : nullptr;
}

// Setting the scroll sizes can bring the horizontal bar back, so it is hidden again each time.
void CVeskerView::SetSizes(int cx, int cy) {
  SetScrollSizes(cx, cy);
  ShowScrollBar(hwnd(), SB_HORZ, FALSE);
}

void CVeskerView::KillAnimationTimer() {
  if (timer_ && hwnd()) KillTimer(hwnd(), IDT_ANIMATION);
  timer_ = false;
}

void CVeskerView::DeleteIcons() {
  // The list is emptied before the first window is destroyed, so no message handled meanwhile can
  // reach a deleted icon through icons_. Each icon deletes itself with its window.
  const std::vector<CVeskerIcon*> icons = std::move(icons_);
  icons_.clear();
  buffers_.clear();
  for (CVeskerIcon* icon : icons) {
    if (icon->hwnd()) DestroyWindow(icon->hwnd());
  }
}

void CVeskerView::OnInitialUpdate() {
  if (!hwnd()) return;
  // Holds LayOut off until every icon and buffer is in place, as creating windows and setting
  // scroll sizes can send WM_SIZE.
  built_ = false;
  KillAnimationTimer();
  const IconGeometry g = doc_.library().icon_geometry;
  // Rows are rounded up to a multiple of 8 bytes, so an image 100 wide takes 104 per row. The two
  // gray images are the start and end that the preview blends with.
  const size_t pixels = static_cast<size_t>(g.image_width + 7) / 8 * 8 * g.image_height;
  start_.assign(pixels, kStartGray);
  end_.assign(pixels, kEndGray);
  DeleteIcons();
  SetSizes(0, 0);  // to the origin
  doc_.icon_view = this;

  VeskerLibrary& lib = doc_.library();
  // While a selection is pending the view stays empty; the timer started below applies it and the
  // folder is built then.
  if (lib.current_folder && !lib.pending_selection) {
    const std::vector<CVeskerData>& entries = lib.current_folder->entries;
    StatusProgress progress;
    CMainFrame* frame = doc_.app().frame();
    progress.Begin(frame ? &frame->status_bar() : nullptr, static_cast<int>(entries.size()));
    const RECT client = ClientRect();
    content_height_ = PlaceCells(entries.size(), g.cell, client.right, [&](size_t i, int x, int y) {
      progress.Set(static_cast<int>(i));
      auto* icon = new CVeskerIcon(*this, static_cast<int>(i));
      if (!icon->CreateIcon(hwnd(), g.cell)) {
        delete icon;
        return;
      }
      icons_.push_back(icon);
      std::optional<PreviewBuffer> buffer;
      CPreviewImage picture;
      if (!entries[i].path.empty() && picture.Load(entries[i].path, doc_.app().files())) {
        buffer = picture.MakeGrayMap(g.image_width, g.image_height);
      }
      // The output starts as a copy of the still picture, so it has something to show before the
      // first tick renders into it.
      if (buffer) std::memcpy(buffer->output(), buffer->map(), static_cast<size_t>(buffer->step) * buffer->height);
      // Pushed even when empty, to keep buffers_ in step with icons_ for entries whose picture
      // could not be loaded.
      buffers_.push_back(std::move(buffer));
      const std::optional<PreviewBuffer>& b = buffers_.back();
      icon->SetLabel(FileTitle(entries[i].path));
      icon->SetFrameColour(entries[i].colour);
      icon->Move(x, y, g.cell, g.cell, false);
      if (b) icon->SetPicture(b->map(), b->width, b->height, b->step);
      icon->Show(SW_SHOW);
      SetSizes(10, y + g.cell);
    });
    progress.End();
  }
  timer_ = SetTimer(hwnd(), IDT_ANIMATION, kAnimationTickMs, nullptr) != 0;
  built_ = true;
}

// Entries added since the last build get no icon here; that takes OnInitialUpdate.
void CVeskerView::OnUpdate() { LayOut(); }

void CVeskerView::LayOut() {
  // SetSizes can change the client area and so send WM_SIZE, which calls LayOut again; laying_out_
  // stops that recursion.
  if (!built_ || laying_out_ || !hwnd()) return;
  laying_out_ = true;
  const IconGeometry g = doc_.library().icon_geometry;
  const bool animated = doc_.library().options.animated_preview != 0;
  const POINT pos = ScrollPosition();
  const RECT client = ClientRect();
  content_height_ = PlaceCells(icons_.size(), g.cell, client.right, [&](size_t i, int x, int y) {
    CVeskerIcon* icon = icons_[i];
    // Cells are placed in content coordinates but windows in client coordinates: a cell at 200 in
    // a view scrolled by 150 belongs at 50.
    icon->Move(x - pos.x, y - pos.y, g.cell, g.cell, false);
    icon->SetIndex(static_cast<int>(i));
    const CVeskerData* e = EntryOf(*icon);
    icon->SetLabel(e ? FileTitle(e->path) : std::string());
    if (std::optional<PreviewBuffer>& b = buffers_[i]) {
      // Keeps the animated image for an icon already showing it, so a new layout does not flash
      // the still picture between ticks.
      uint8_t* shown = animated || icon->animated_frame_shown ? b->output() : b->map();
      icon->SetPicture(shown, b->width, b->height, b->step);
    }
    icon->Redraw();
  });
  SetSizes(g.cell, content_height_);
  laying_out_ = false;
}

void CVeskerView::AnimationStep() {
  const LibraryOptions& o = doc_.library().options;
  clock_.Tick(o.double_speed != 0);
  // This can build the icon view again, so it has to come before the loop takes any icon or
  // buffer.
  doc_.ApplyPendingSelection();
  const PreviewFrame frame = clock_.Frame(o.reverse_preview != 0);
  for (size_t i = 0; i < icons_.size(); ++i) {
    std::optional<PreviewBuffer>& b = buffers_[i];
    if (!b) continue;
    CVeskerIcon* icon = icons_[i];
    if (!o.animated_preview && !icon->own_animation) {
      // When animation is switched off the still picture is put back once; clearing the flag
      // spares idle icons a repaint at every tick.
      if (icon->animated_frame_shown) {
        icon->SetPicture(b->map(), b->width, b->height, b->step);
        icon->animated_frame_shown = false;
        icon->RedrawPicture();
      }
      continue;
    }
    // The limit keeps the rendering from reading past the gray images, which were sized for the
    // geometry at build time.
    const size_t count = std::min(static_cast<size_t>(b->step) * b->height, start_.size());
    RenderPreview(b->map(), start_.data(), end_.data(), b->output(), count, frame, o.soft_edges != 0);
    icon->SetPicture(b->output(), b->width, b->height, b->step);
    icon->animated_frame_shown = true;
    icon->RedrawPicture();
  }
}

void CVeskerView::IconPressed(CVeskerIcon& icon) {
  VeskerLibrary& lib = doc_.library();
  const CVeskerData* e = EntryOf(icon);
  // Copied, because the calls below may change the entries that e points into.
  const std::string path = e ? e->path : std::string();
  lib.clicked_icon_index = icon.index();
  lib.highlighted_index = icon.index();
  doc_.SetHighlightedVesker(path);
  // Repaints every icon, so the previously highlighted label loses its colour as the new one gains
  // it.
  LayOut();
  CVeskerApp& app = doc_.app();
  if (app.started_by_plugin && app.tiling == 1) app.NotifyPlugin(kLinkPreview, path);
}

// Started by the plugin, the program hands over the path and quits; otherwise it copies the path
// to the clipboard and minimizes. The exit is posted, so it runs only after this handler has
// returned.
void CVeskerView::IconDoubleClicked(CVeskerIcon& icon) {
  const CVeskerData* e = EntryOf(icon);
  const std::string path = e ? e->path : std::string();
  CVeskerApp& app = doc_.app();
  HWND main = app.frame() ? app.frame()->hwnd() : nullptr;
  if (app.started_by_plugin) {
    app.NotifyPlugin(kLinkApply, path);
    if (main) PostMessageA(main, WM_COMMAND, ID_APP_EXIT, 0);
    return;
  }
  if (!CopyToClipboard(main, path)) app.prompt().Ask(kClipboardFailedMessage, "", fx::PromptButtons::Ok);
  if (main) ShowWindow(main, SW_MINIMIZE);
}

void CVeskerView::IconMenu(CVeskerIcon& icon, POINT screen) {
  VeskerLibrary& lib = doc_.library();
  lib.clicked_icon_index = icon.index();
  winui::Menu menu;
  if (!menu.Load(Module(), IDR_ICON_MENU)) return;
  HMENU popup = GetSubMenu(menu.handle(), 0);
  const bool animated = lib.options.animated_preview != 0;
  // While the library animates all previews, the icon's own switch has no effect and is grayed.
  EnableMenuItem(popup, ID_ANIMATE_ICON, MF_BYCOMMAND | (animated ? MF_GRAYED : MF_ENABLED));
  CheckMenuItem(popup, ID_ANIMATE_ICON, MF_BYCOMMAND | (icon.own_animation ? MF_CHECKED : MF_UNCHECKED));
  const int command = doc_.app().choices().IconMenu(popup, screen, hwnd());
  // the icons may have been made again while the menu was open
  if (!icon.hwnd()) return;
  if (command == ID_DELETE_ICON) {
    const std::string label = icon.label();
    if (doc_.app().prompt().AskWarning(DeleteIconQuestion(label), "Delete Icon") != fx::PromptAnswer::Ok) return;
    if (icon.hwnd()) DeleteIcon(static_cast<size_t>(icon.index()));
  } else if (command == ID_ANIMATE_ICON) {
    if (!lib.options.animated_preview) icon.own_animation = !icon.own_animation;
  } else {
    // The colour goes both to the entry, which keeps it for the next build, and to the icon, which
    // paints from its own copy that LayOut does not refresh. A command matching no colour changes
    // nothing.
    for (const MenuColour& c : kMenuColours) {
      if (static_cast<int>(c.id) != command) continue;
      if (CVeskerData* e = EntryOf(icon)) e->colour = c.colour;
      icon.SetFrameColour(c.colour);
      icon.Redraw();
    }
  }
}

// Entry, icon and buffer go together before the window is destroyed, so the indices agree whenever
// a message arrives. LayOut then closes the gap and renumbers the rest.
void CVeskerView::DeleteIcon(size_t index) {
  VeskerLibrary& lib = doc_.library();
  CPageData* folder = lib.current_folder;
  if (!folder || index >= icons_.size() || index >= folder->entries.size()) return;
  folder->entries.erase(folder->entries.begin() + static_cast<ptrdiff_t>(index));
  CVeskerIcon* icon = icons_[index];
  icons_.erase(icons_.begin() + static_cast<ptrdiff_t>(index));
  buffers_.erase(buffers_.begin() + static_cast<ptrdiff_t>(index));
  // the highlight stays on its vesker
  const int i = static_cast<int>(index);
  // With the highlight at 5, deleting 2 moves it to 4, deleting 5 clears it to -1 and deleting 7
  // leaves it.
  if (lib.highlighted_index == i) {
    lib.highlighted_index = -1;
  } else if (lib.highlighted_index > i) {
    --lib.highlighted_index;
  }
  if (icon->hwnd()) DestroyWindow(icon->hwnd());
  LayOut();
}

bool CVeskerView::DragOver(POINT screen) { return doc_.tree_view && doc_.tree_view->tree().DragOver(screen); }

void CVeskerView::IconDropped(CVeskerIcon& icon, POINT screen) {
  std::string target;
  // Drop fills in the target folder's name; without a tree or a valid target the drag has no
  // effect.
  if (!doc_.tree_view || !doc_.tree_view->tree().Drop(screen, target)) return;
  if (const CVeskerData* e = EntryOf(icon)) doc_.folders().AddEntry(e->path, target);
}

LRESULT CVeskerView::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (wp == IDT_ANIMATION) {
        AnimationStep();
        return 0;
      }
      break;
    case WM_SIZE: {
      LayOut();
      const LRESULT r = winui::ScrollFormView::WindowProc(msg, wp, lp);
      // The base class may show the horizontal bar again while handling the new size.
      ShowScrollBar(hwnd(), SB_HORZ, FALSE);
      return r;
    }
    case WM_PAINT:
      LayOut();
      break;
    case WM_DESTROY:
      // The parent gets WM_DESTROY before its children do, so the timer and the lists are dealt
      // with while the icons still exist.
      KillAnimationTimer();
      built_ = false;
      icons_.clear();  // the windows go with this one and delete themselves
      buffers_.clear();
      break;
    default:
      break;
  }
  return winui::ScrollFormView::WindowProc(msg, wp, lp);
}

}  // namespace veskerlib
