/*
 * Builds a frame's toolbar and status bar, fits a client window between them, and turns menu,
 * toolbar and tooltip messages into routed commands and prompt text. A size message leads to
 * RecalcLayout, which settles the bars before it measures what is left for the client. Commands
 * and state updates travel the same chain of targets, put together afresh for each use. The frame
 * holds plain pointers to its bars, client and targets and does not delete them, so they must stay
 * valid while they are set.
 */
#include "platform/winui/frame.h"

namespace winui {

// The rebar has to exist first because it becomes the toolbar's parent. CCS_NORESIZE and
// CCS_NOPARENTALIGN stop the toolbar from placing itself, which leaves its position and size to
// the rebar band.
bool ToolBar::CreateBars(HWND frame) {
  if (!rebar_.CreateEx(WS_EX_TOOLWINDOW, REBARCLASSNAMEA, nullptr,
                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT | RBS_BANDBORDERS |
                           CCS_NODIVIDER | CCS_TOP,
                       0, 0, 0, 0, frame, kIdReBar)) {
    return false;
  }
  REBARINFO ri{sizeof ri, 0, nullptr};
  rebar_.Send(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&ri));
  return CreateEx(0, TOOLBARCLASSNAMEA, nullptr,
                  WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NODIVIDER |
                      CCS_NOPARENTALIGN,
                  0, 0, 0, 0, rebar_.hwnd(), kIdToolBar);
}

// Run this after the buttons are added, since both size queries measure the toolbar's present
// contents. With an ideal width of 200 the band starts at 216 and keeps 200 as its ideal width.
bool ToolBar::AddBand() {
  const DWORD size = static_cast<DWORD>(Send(TB_GETBUTTONSIZE));
  SIZE ideal{};
  Send(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
  REBARBANDINFOA band{};
  // REBARBANDINFOA grows when building for newer Windows targets, and version 5 of the common
  // controls rejects the larger size. The V6 size covers the fields set here and is accepted by
  // old and new controls.
  band.cbSize = REBARBANDINFOA_V6_SIZE;
  band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_SIZE | RBBIM_IDEALSIZE;
  band.fStyle = RBBS_GRIPPERALWAYS | RBBS_CHILDEDGE;
  band.hwndChild = hwnd();
  band.cxMinChild = 0;
  band.cyMinChild = HIWORD(size);
  band.cx = ideal.cx + 16;
  band.cxIdeal = ideal.cx;
  return rebar_.Send(RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)) != 0;
}

namespace {
// Turns ids into button records, where id 0 becomes a separator. With no images, ids {101, 0, 102}
// get pictures 0 and 1, because a separator does not advance next_image.
std::vector<TBBUTTON> Buttons(const std::vector<UINT>& ids, const std::vector<int>& images) {
  std::vector<TBBUTTON> out;
  int next_image = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    TBBUTTON b{};
    if (ids[i] == 0) {
      b.fsStyle = BTNS_SEP;
    } else {
      // A given image list is indexed by position in ids, separators included: for ids {101, 0,
      // 102} and images {5, 9, 7}, command 102 gets 7 and the 9 is unused.
      b.iBitmap = i < images.size() ? images[i] : next_image++;
      b.idCommand = static_cast<int>(ids[i]);
      b.fsState = TBSTATE_ENABLED;
      b.fsStyle = BTNS_BUTTON;
    }
    out.push_back(b);
  }
  return out;
}
}  // namespace

bool ToolBar::Create(HWND frame, HINSTANCE module, int bitmap, int image_size, const std::vector<UINT>& ids) {
  if (!CreateBars(frame)) return false;
  ids_ = ids;
  // The control needs the record size before any bitmap or button is added, as it uses it to tell
  // which TBBUTTON layout the caller has.
  Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  // The image size must be set before the bitmap is added, because the control cuts the strip into
  // cells of this size.
  Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(image_size, image_size));
  int count = 0;
  for (UINT id : ids) count += id != 0;
  TBADDBITMAP ab{module, static_cast<UINT_PTR>(bitmap)};
  Send(TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&ab));
  std::vector<TBBUTTON> b = Buttons(ids, {});
  Send(TB_ADDBUTTONSA, b.size(), reinterpret_cast<LPARAM>(b.data()));
  return AddBand();
}

bool ToolBar::CreateStandard(HWND frame, const std::vector<UINT>& ids, const std::vector<int>& images) {
  if (!CreateBars(frame)) return false;
  ids_ = ids;
  Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  // With HINST_COMMCTRL the pictures come from the common controls library itself, so neither a
  // bitmap resource nor an image size is needed.
  Send(TB_LOADIMAGES, IDB_STD_SMALL_COLOR, reinterpret_cast<LPARAM>(HINST_COMMCTRL));
  std::vector<TBBUTTON> b = Buttons(ids, images);
  Send(TB_ADDBUTTONSA, b.size(), reinterpret_cast<LPARAM>(b.data()));
  return AddBand();
}

// Measures the rebar, which encloses the toolbar and its band. A missing or hidden rebar counts as
// 0, so FreeArea gives its strip to the client; IsWindowVisible also reports false while a parent
// is hidden.
int ToolBar::Height() const {
  if (!rebar_.hwnd() || !IsWindowVisible(rebar_.hwnd())) return 0;
  RECT r = rebar_.WindowRect();
  return r.bottom - r.top;
}

bool StatusBar::Create(HWND frame) {
  return CreateEx(0, STATUSCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SBARS_SIZEGRIP, 0, 0, 0, 0, frame,
                  kIdStatusBar);
}

void StatusBar::SetPanes(const std::vector<Pane>& panes) {
  panes_ = panes;
  Layout();
}

// Turns pane widths into the right edges that SB_SETPARTS expects. For widths {-1, 80, 40} in a
// bar 400 wide, the fixed sum is 120, the first pane gets 280, and the edges are 280, 360 and 400,
// the last then replaced by -1.
void StatusBar::Layout() {
  // Makes the bar dock itself to the parent's new size, so that the client rectangle read below is
  // current.
  Send(WM_SIZE);
  // edges.back() further down needs at least one pane.
  if (panes_.empty()) return;
  const RECT c = ClientRect();
  const int total = c.right - c.left;
  int fixed = 0;
  for (const Pane& p : panes_) fixed += p.width > 0 ? p.width : 0;
  std::vector<int> edges;
  int x = 0;
  for (const Pane& p : panes_) {
    // When the fixed panes alone fill the bar, a stretching pane shrinks to 0 instead of moving
    // the edge backwards.
    x += p.width >= 0 ? p.width : (total - fixed > 0 ? total - fixed : 0);
    edges.push_back(x);
  }
  edges.back() = -1;  // the last pane reaches the right edge
  Send(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  // Has to follow SB_SETPARTS, because PaneRect asks the control for the rectangles it has just
  // been given.
  for (const auto& [child, pane] : placed_) {
    const RECT r = PaneRect(pane);
    MoveWindow(child, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  for (size_t i = 0; i < panes_.size(); ++i) {
    // keep the text, set the border style
    const std::string t = PaneText(static_cast<int>(i));
    Send(SB_SETTEXTA, i | (panes_[i].no_border ? SBT_NOBORDERS : 0), reinterpret_cast<LPARAM>(t.c_str()));
  }
}

void StatusBar::SetPaneText(int pane, const std::string& text) const {
  WPARAM flags = static_cast<WPARAM>(pane);
  if (pane >= 0 && static_cast<size_t>(pane) < panes_.size() && panes_[static_cast<size_t>(pane)].no_border) {
    // The low byte of wParam is the pane index and the drawing flags lie above it, so pane 2
    // without a border is sent as 0x0102.
    flags |= SBT_NOBORDERS;
  }
  Send(SB_SETTEXTA, flags, reinterpret_cast<LPARAM>(text.c_str()));
}

// The low word of the reply is the length without the terminator, the high word the drawing type.
// For "abc" the buffer is 4 bytes, then trimmed to 3.
std::string StatusBar::PaneText(int pane) const {
  const LRESULT len = Send(SB_GETTEXTLENGTHA, static_cast<WPARAM>(pane));
  std::string s(LOWORD(len) + 1u, '\0');
  Send(SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(s.data()));
  s.resize(LOWORD(len));
  return s;
}

// The pair is kept so that every later Layout with panes moves the child again. Pane rectangles
// are in status bar coordinates and MoveWindow uses the parent's, so the child should be a child
// of this bar.
void StatusBar::PlaceInPane(HWND child, int pane) {
  placed_.emplace_back(child, pane);
  Layout();
}

RECT StatusBar::PaneRect(int pane) const {
  RECT r{};
  Send(SB_GETRECT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(&r));
  return r;
}

int StatusBar::Height() const {
  if (!hwnd() || !IsWindowVisible(hwnd())) return 0;
  RECT r = WindowRect();
  return r.bottom - r.top;
}

// PreCreateWindow may change styles, position and size before they are used. A rectangle from (10,
// 20) to (310, 220) reaches it as x 10, y 20, cx 300, cy 200.
bool FrameWindow::Create(const std::string& title, DWORD style, const RECT& r, HWND parent, HMENU menu) {
  CreateParams cp{0, style, r.left, r.top, r.right - r.left, r.bottom - r.top};
  PreCreateWindow(cp);
  // The menu travels in the id argument, as CreateWindowEx shares one parameter between a child id
  // and a menu. Narrowing works because Windows handles have 32 significant bits.
  return CreateEx(cp.ex_style, nullptr, title.c_str(), cp.style, cp.x, cp.y, cp.cx, cp.cy, parent,
                  static_cast<UINT>(reinterpret_cast<UINT_PTR>(menu)));
}

void FrameWindow::OnDestroyed() {
  // Turn auto-delete on only for a frame made with new. No member may be touched after this
  // statement.
  if (auto_delete_) delete this;
}

void FrameWindow::SetRoute(std::vector<CommandTarget*> before, std::vector<CommandTarget*> after) {
  before_ = std::move(before);
  after_ = std::move(after);
}

// Returns a copy, so a handler that calls SetRoute does not alter the list being walked. The
// targets themselves are not copied and must outlive the walk.
std::vector<CommandTarget*> FrameWindow::Chain() {
  std::vector<CommandTarget*> chain = before_;
  chain.push_back(this);
  chain.insert(chain.end(), after_.begin(), after_.end());
  return chain;
}

// A client area 300 high with bars of 28 and 20 leaves 28 to 280. At a height of 30 the bottom
// would be 10, so it is raised to 28 and the area is empty rather than inverted.
RECT FrameWindow::FreeArea() const {
  RECT r = ClientRect();
  if (toolbar_) r.top += toolbar_->Height();
  if (status_) r.bottom -= status_->Height();
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void FrameWindow::RecalcLayout() {
  if (toolbar_ && toolbar_->rebar()) {
    const RECT c = ClientRect();
    // the rebar takes its own height from its bands
    SendMessageA(toolbar_->rebar(), WM_SIZE, 0, MAKELPARAM(c.right - c.left, c.bottom - c.top));
  }
  if (status_ && status_->hwnd()) status_->Layout();
  if (client_ && client_->hwnd()) {
    const RECT f = FreeArea();
    client_->Move(f.left, f.top, f.right - f.left, f.bottom - f.top);
  }
}

void FrameWindow::ShowBar(Window* bar, bool show) {
  if (!bar || !bar->hwnd()) return;
  HWND h = bar->hwnd();
  // The rebar is hidden in place of the toolbar, or its empty band would stay on screen.
  if (toolbar_ && bar == toolbar_) h = toolbar_->rebar();
  ShowWindow(h, show ? SW_SHOW : SW_HIDE);
  RecalcLayout();
}

// The module also acts as a switch: while it is null, WindowProc leaves menu prompts and tooltips
// to the base class. Call this once the status bar exists if the idle text should appear at once.
void FrameWindow::SetPrompts(HINSTANCE module, std::string idle_text) {
  prompt_module_ = module;
  idle_text_ = std::move(idle_text);
  if (status_ && status_->hwnd()) status_->SetPaneText(0, idle_text_);
}

// "Open a file\nOpen" gives "Open a file" as the prompt and "Open" as the tooltip. Without a
// newline the whole text is the prompt and the tooltip is empty; a missing string gives empty text
// for both.
std::string FrameWindow::CommandString(UINT id, bool tooltip) const {
  if (!prompt_module_) return {};
  char buf[512] = {};
  const int n = LoadStringA(prompt_module_, id, buf, sizeof buf);
  const std::string s(buf, n > 0 ? static_cast<size_t>(n) : 0);
  const size_t nl = s.find('\n');
  if (tooltip) return nl == std::string::npos ? std::string() : s.substr(nl + 1);
  return s.substr(0, nl);
}

// Popup menus are updated as they open, but WindowProc has no such moment for the toolbar, so the
// caller decides when to run this.
void FrameWindow::UpdateToolBar() {
  if (!toolbar_ || !toolbar_->hwnd()) return;
  const std::vector<CommandTarget*> chain = Chain();
  for (UINT id : toolbar_->ids()) {
    if (id == 0) continue;
    CommandUI ui(id, nullptr, toolbar_->hwnd());
    RouteUpdate(chain, ui);
  }
}

LRESULT FrameWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      RecalcLayout();
      return 0;
    case WM_COMMAND:
      // menus and accelerators (no control) and the toolbar
      if (lp == 0 || (toolbar_ && reinterpret_cast<HWND>(lp) == toolbar_->hwnd())) {
        // A command that no target takes goes on to the base class.
        if (RouteCommand(Chain(), LOWORD(wp))) return 0;
      }
      break;
    case WM_MENUSELECT: {
      if (!status_ || !status_->hwnd() || !prompt_module_) break;
      const UINT flags = HIWORD(wp);
      // Windows reports a closed menu as flags 0xFFFF with a null menu handle.
      if (flags == 0xFFFF && lp == 0) {
        status_->SetPaneText(0, idle_text_);  // the menu closed
      } else if (!(flags & (MF_POPUP | MF_SEPARATOR))) {
        status_->SetPaneText(0, CommandString(LOWORD(wp), false));
      }
      return 0;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (!hdr || !prompt_module_ || SentWithForeignPointer(msg)) break;
      if (hdr->code == TBN_HOTITEMCHANGE && status_ && status_->hwnd()) {
        const auto* hot = reinterpret_cast<const NMTBHOTITEM*>(lp);
        // When the pointer leaves the toolbar idNew names no button, so the idle text returns.
        // Returning 0 lets the control go on with the highlight change.
        status_->SetPaneText(0, hot->dwFlags & HICF_LEAVING ? idle_text_ : CommandString(hot->idNew, false));
        return 0;
      }
      if (hdr->code != TTN_NEEDTEXTA && hdr->code != TTN_NEEDTEXTW) break;
      // This window's own tooltips name a command by id; window tools are not ours.
      auto* a = reinterpret_cast<NMTTDISPINFOA*>(lp);
      if (a->uFlags & TTF_IDISHWND) break;
      const std::string tip = CommandString(static_cast<UINT>(hdr->idFrom), true);
      if (hdr->code == TTN_NEEDTEXTA) {
        lstrcpynA(a->szText, tip.c_str(), sizeof a->szText);
        a->lpszText = a->szText;
      } else {
        auto* w = reinterpret_cast<NMTTDISPINFOW*>(lp);
        w->szText[0] = 0;
        // The capacity is counted in characters: 160 bytes divided by 2 gives 80.
        MultiByteToWideChar(CP_ACP, 0, tip.c_str(), -1, w->szText, sizeof w->szText / sizeof w->szText[0]);
        // A conversion that runs out of room need not leave a terminator, so the last element is
        // forced to zero.
        w->szText[sizeof w->szText / sizeof w->szText[0] - 1] = 0;
        w->lpszText = w->szText;
      }
      return 0;
    }
    case WM_INITMENUPOPUP: {
      HMENU menu = reinterpret_cast<HMENU>(wp);
      // One chain serves all items of this popup. Nested popups send their own message when they
      // open.
      const std::vector<CommandTarget*> chain = Chain();
      // A failed count is -1, which runs the loop zero times.
      const int n = GetMenuItemCount(menu);
      for (int i = 0; i < n; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and submenus
        CommandUI ui(id, menu, nullptr);
        RouteUpdate(chain, ui);
      }
      return 0;
    }
    default:
      break;
  }
  return Window::WindowProc(msg, wp, lp);
}

}  // namespace winui
