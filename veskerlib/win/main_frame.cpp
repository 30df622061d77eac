/*
 * Builds the main window and turns its commands, menu keys and mouse input into changes of the
 * library options, the bars, the left pane and the help viewer. The constructor only registers
 * command handlers; LoadFrame creates the window, then the bars, the splitter and the views inside
 * it, and InitialUpdate fills the views. The left pane width lives in the splitter, in the library
 * options and in the application, and ToggleLeftPane and TrackLeftPaneWidth keep the three in
 * step. Help arrives either from F1 in an open menu, through a message hook, or from a click in
 * context help mode.
 */
#include "veskerlib/win/main_frame.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "veskerlib/win/resource.h"
#include "veskerlib/win/vesker_app.h"
#include "veskerlib/win/vesker_doc.h"

namespace veskerlib {

namespace {

// Added to a command id, a resource id or a hit-test code. Ids fit in 16 bits, so commands lie in
// 0x10000 to 0x1FFFF and resources in 0x20000 to 0x2FFFF and never meet.
constexpr UINT kHelpBaseCommand = 0x10000;
constexpr UINT kHelpBaseResource = 0x20000;
constexpr UINT kHelpBaseNonClient = 0x40000;

// The toolbar resource: version, image width and height, item count, items.
struct ToolbarLayout {
  int width = 16, height = 15;
  std::vector<UINT> ids;
};

ToolbarLayout ReadToolbarLayout(HINSTANCE module) {
  ToolbarLayout out;
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDR_MAINFRAME), MAKEINTRESOURCEA(RT_TOOLBAR_DATA));
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const auto* words = loaded ? static_cast<const WORD*>(LockResource(loaded)) : nullptr;
  const DWORD bytes = found ? SizeofResource(module, found) : 0;
  // The header is four words, 8 bytes. Anything missing, too short or of another version gives an
  // empty id list, which CreateToolBar takes as failure.
  if (!words || bytes < 8 || words[0] != 1) return out;
  // The stated count is limited to the words that are really there: a resource of 28 bytes holds
  // at most 28 / 2 - 4 = 10 items.
  const size_t count = std::min<size_t>(words[3], bytes / 2 - 4);
  out.width = words[1];
  out.height = words[2];
  out.ids.assign(words + 4, words + 4 + count);
  return out;
}

// A hook procedure gets no user data, so the frame it serves is kept here; LoadFrame sets it and
// the destructor clears it.
CMainFrame* g_menu_frame = nullptr;
HHOOK g_menu_filter = nullptr;

// Messages of the menu loops of this thread: F1 asks for help on the item.
LRESULT CALLBACK MenuFilter(int code, WPARAM wp, LPARAM lp) {
  const auto* m = reinterpret_cast<const MSG*>(lp);
  // Menus run their own message loop, which does not pass through PreTranslateMessage, hence the
  // hook. Returning TRUE keeps the key from the menu.
  if (code == MSGF_MENU && g_menu_frame && m && m->message == WM_KEYDOWN && m->wParam == VK_F1) {
    g_menu_frame->OnMenuHelp();
    return TRUE;
  }
  return CallNextHookEx(g_menu_filter, code, wp, lp);
}

}  // namespace

CMainFrame::CMainFrame(CVeskerApp& app, CVeskerDoc& doc)
    : app_(app), doc_(doc), name_view_(doc, *this), vesker_view_(doc) {
  AddCommand(ID_LEFT_PANE, [this] { ToggleLeftPane(); });
  AddUpdate(ID_LEFT_PANE, [this](winui::CommandUI& ui) { ui.SetCheck(doc_.library().options.left_pane ? 1 : 0); });
  AddCommand(ID_VIEW_STATUS_BAR, [this] {
    uint32_t& flag = doc_.library().options.status_bar;
    flag = flag ? 0 : 1;
    SetOptionCheck(ID_VIEW_STATUS_BAR, flag != 0);
    ShowBar(&status_, flag != 0);
  });
  AddUpdate(ID_VIEW_STATUS_BAR, [this](winui::CommandUI& ui) {
    const bool on = doc_.library().options.status_bar != 0;
    ui.SetCheck(on ? 1 : 0);
    // The update handler also brings the bar itself into line, for instance after the option came
    // from another library and not from the command.
    if (status_.hwnd() && (IsWindowVisible(status_.hwnd()) != 0) != on) ShowBar(&status_, on);
  });
  AddCommand(ID_VIEW_TOOLBAR, [this] {
    uint32_t& flag = doc_.library().options.toolbar;
    flag = flag ? 0 : 1;
    SetOptionCheck(ID_VIEW_TOOLBAR, flag != 0);
    ShowBar(&toolbar_, flag != 0);
  });
  AddUpdate(ID_VIEW_TOOLBAR, [this](winui::CommandUI& ui) {
    ui.SetCheck(toolbar_.rebar() && IsWindowVisible(toolbar_.rebar()) ? 1 : 0);
  });
  AddCommand(ID_HELP_FINDER, [this] { app_.WinHelp(0, HELP_FINDER); });
  AddCommand(ID_HELP, [this] {
    // The menu's context serves for one help command and is cleared before use, so a later F1
    // outside a menu opens the general topic.
    const DWORD context = menu_help_context_ ? menu_help_context_ : kHelpBaseResource + IDR_MAINFRAME;
    menu_help_context_ = 0;
    app_.WinHelp(context, HELP_CONTEXT);
  });
  AddCommand(ID_DEFAULT_HELP, [this] { app_.WinHelp(kHelpBaseResource + IDR_MAINFRAME, HELP_CONTEXT); });
  AddCommand(ID_CONTEXT_HELP, [this] {
    context_help_ = true;
    // With the capture, clicks over child windows reach the frame too, where WM_LBUTTONDOWN looks
    // up the help topic.
    SetCapture(hwnd());
    SetCursor(LoadCursor(nullptr, IDC_HELP));
  });
}

CMainFrame::~CMainFrame() {
  if (menu_filter_) UnhookWindowsHookEx(menu_filter_);
  if (g_menu_frame == this) g_menu_frame = nullptr;
  // A toolbar does not own the image list it was given, so the frame destroys it.
  if (toolbar_images_) ImageList_Destroy(toolbar_images_);
  for (HICON icon : icons_) {
    if (icon) DestroyIcon(icon);
  }
}

void CMainFrame::PreCreateWindow(CreateParams& cp) {
  // off the screen until start-up places the window
  cp.x = 2000;
  cp.y = 2000;
  // Keeps the window above the others when a plug-in started the program.
  if (app_.started_by_plugin) cp.ex_style |= WS_EX_TOPMOST;
}

bool CMainFrame::CreateToolBar() {
  const ToolbarLayout layout = ReadToolbarLayout(Module());
  if (layout.ids.empty()) return false;
  std::vector<int> images;
  int next = 0;
  // Id 0 is a separator and uses up no picture: ids 100, 0, 101 get images 0, 0, 1.
  for (UINT id : layout.ids) images.push_back(id ? next++ : 0);
  if (!toolbar_.CreateStandard(hwnd(), layout.ids, images)) return false;
  // Our own pictures in place of the standard ones, at the resource's image size.
  toolbar_images_ = ImageList_LoadImageA(Module(), MAKEINTRESOURCEA(IDR_MAINFRAME), layout.width, 0,
                                         RGB(192, 192, 192), IMAGE_BITMAP, LR_CREATEDIBSECTION);
  if (!toolbar_images_) return false;
  toolbar_.Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(toolbar_images_));
  toolbar_.Send(TB_AUTOSIZE);
  // The button size can only be read after the new images and TB_AUTOSIZE have taken effect; its
  // high word is the height the band needs.
  const DWORD button = static_cast<DWORD>(toolbar_.Send(TB_GETBUTTONSIZE));
  SIZE ideal{};
  toolbar_.Send(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
  REBARBANDINFOA band{};
  // The control checks this size; the constant leaves out the newest fields, so that older common
  // controls accept the structure too.
  band.cbSize = REBARBANDINFOA_V6_SIZE;
  band.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE | RBBIM_SIZE;
  band.cyMinChild = HIWORD(button);
  band.cxIdeal = static_cast<UINT>(ideal.cx);
  band.cx = static_cast<UINT>(ideal.cx + 16);
  SendMessageA(toolbar_.rebar(), RB_SETBANDINFOA, 0, reinterpret_cast<LPARAM>(&band));
  return true;
}

bool CMainFrame::LoadFrame() {
  HMENU menu = LoadMenuA(Module(), MAKEINTRESOURCEA(IDR_MAINFRAME));
  if (!Create("", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, RECT{0, 0, 768, 512}, nullptr, menu)) {
    // A menu belongs to the window only once the window exists; until then it must be destroyed by
    // hand.
    if (menu) DestroyMenu(menu);
    return false;
  }
  SetAutoDelete(true);  // from here on the object goes with its window
  // The first frame installs the hook, for this thread only; a further frame would leave it alone.
  if (!g_menu_frame) {
    menu_filter_ = SetWindowsHookExA(WH_MSGFILTER, MenuFilter, nullptr, GetCurrentThreadId());
    g_menu_filter = menu_filter_;
    g_menu_frame = this;
  }
  accelerators_ = LoadAcceleratorsA(Module(), MAKEINTRESOURCEA(IDR_MAINFRAME));
  icons_[0] = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, 32, 32, 0));
  icons_[1] = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, 16, 16, 0));
  Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons_[0]));
  Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons_[1]));
  if (!CreateToolBar() || !status_.Create(hwnd())) return false;
  status_.SetPanes({{-1, true}, {128, false}, {512, false}});
  char text[64];
  // LoadString returns 0 for a missing string; the pane is then left empty.
  status_.SetPaneText(1, LoadStringA(Module(), ID_INDICATOR_PROGRESS, text, sizeof text) > 0 ? text : "");
  status_.SetPaneText(2, LoadStringA(Module(), ID_INDICATOR_VESKER, text, sizeof text) > 0 ? text : "");
  SetToolBar(&toolbar_);
  SetStatusBar(&status_);
  SetPrompts(Module(), LoadStringA(Module(), IDS_IDLE_MESSAGE, text, sizeof text) > 0 ? text : "");
  // The splitter's window must exist before the views, which are created as its children.
  if (!splitter_.Create(hwnd())) return false;
  if (!name_view_.CreateView(splitter_.hwnd(), winui::kIdFirstPane) ||
      !vesker_view_.CreateView(splitter_.hwnd(), winui::kIdFirstPane + 1)) {
    return false;
  }
  splitter_.SetPanes(&name_view_, &vesker_view_);
  // The remembered width is brought into range: 500 becomes 360, a negative one 0, which starts
  // with the pane closed.
  splitter_.SetColumnInfo(0, std::clamp(app_.left_pane_width, 0, kMaxLeftPane), 0);
  splitter_.SetColumnInfo(1, 260, 0);
  SetClient(&splitter_);
  SetRoute({&doc_}, {&app_});
  RecalcLayout();
  return true;
}

void CMainFrame::InitialUpdate() {
  name_view_.OnInitialUpdate();
  vesker_view_.OnInitialUpdate();
  RecalcLayout();
}

bool CMainFrame::PreTranslateMessage(MSG* msg) {
  // Escape is taken before the accelerators so that it ends the help mode whatever the table says.
  if (context_help_ && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    EndContextHelp();
    return true;
  }
  if (!accelerators_ || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
  return TranslateAcceleratorA(hwnd(), accelerators_, msg) != 0;
}

HMENU CMainFrame::OptionsMenu() const {
  HMENU bar = GetMenu(hwnd());
  const int n = bar ? GetMenuItemCount(bar) : 0;
  for (int i = 0; i < n; ++i) {
    char text[32] = {};
    GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    // The submenu has no id and is found by its text, ampersand included; a changed label in the
    // resource would leave the options without check marks.
    if (lstrcmpA(text, "&Options") == 0) return GetSubMenu(bar, i);
  }
  return nullptr;
}

bool CMainFrame::OptionChecked(UINT id) const {
  HMENU m = OptionsMenu();
  return m && (GetMenuState(m, id, MF_BYCOMMAND) & MF_CHECKED);
}

void CMainFrame::SetOptionCheck(UINT id, bool on) {
  if (HMENU m = OptionsMenu()) CheckMenuItem(m, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void CMainFrame::SetColumnZero(int width) {
  int ideal = 0, minimum = 0;
  // Read only to pass the minimum on unchanged, since SetColumnInfo sets both values.
  splitter_.GetColumnInfo(0, ideal, minimum);
  splitter_.SetColumnInfo(0, width, minimum);
  splitter_.RecalcLayout();
}

void CMainFrame::ToggleLeftPane() {
  LibraryOptions& o = doc_.library().options;
  // The splitter's real width decides, not the stored flag. Closing leaves the option's width
  // alone, so the next call can open the pane as wide as before.
  if (splitter_.LeftWidth() > 0) {
    SetColumnZero(0);
    o.left_pane = 0;
    app_.left_pane_width = 0;
  } else {
    // Compared as unsigned, so that even a huge stored value ends up as 360 and not as a negative
    // width.
    const int width = static_cast<int>(std::min<uint32_t>(o.left_pane_width, kMaxLeftPane));
    SetColumnZero(width);
    o.left_pane = 1;
    app_.left_pane_width = width;
  }
  SetOptionCheck(ID_LEFT_PANE, o.left_pane != 0);
}

void CMainFrame::TrackLeftPaneWidth(int width) {
  // CNameView calls this from its WM_SIZE. SetColumnZero below can resize that view and so call
  // back in here; the flag stops the second round. Sizes that come before the splitter exists are
  // ignored.
  if (tracking_ || !splitter_.hwnd()) return;
  tracking_ = true;
  LibraryOptions& o = doc_.library().options;
  // A width of 200 is kept as it is and 500 is stored as 360. At 20 the pane snaps shut, and the
  // stored width stays for ToggleLeftPane.
  if (width >= kMinLeftPane) {
    const int kept = std::min(width, kMaxLeftPane);
    o.left_pane_width = static_cast<uint32_t>(kept);
    app_.left_pane_width = kept;
    o.left_pane = 1;
  } else {
    SetColumnZero(0);
    o.left_pane = 0;
    app_.left_pane_width = 0;
  }
  SetOptionCheck(ID_LEFT_PANE, o.left_pane != 0);
  tracking_ = false;
}

bool CMainFrame::RunCommand(UINT id) { return winui::RouteCommand(Chain(), id); }

DWORD CMainFrame::HelpContextAt(POINT screen) const {
  HWND w = WindowFromPoint(screen);
  if (w == toolbar_.hwnd()) {
    POINT p = screen;
    ScreenToClient(w, &p);
    const int index = static_cast<int>(toolbar_.Send(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)));
    TBBUTTON b{};
    // A negative index means no button was hit, and a separator has command 0; both fall through
    // to the general topic.
    if (index >= 0 && toolbar_.Send(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b)) &&
        b.idCommand > 0) {
      return kHelpBaseCommand + static_cast<DWORD>(b.idCommand);
    }
  }
  // The point usually lies on a control inside a view, so the parents are climbed until one of the
  // two views is met.
  for (HWND h = w; h; h = GetParent(h)) {
    if (h == name_view_.hwnd()) return kHelpBaseResource + IDD_NAME_VIEW;
    if (h == vesker_view_.hwnd()) return kHelpBaseResource + IDD_ICON_VIEW;
  }
  if (w == hwnd()) {
    const LRESULT hit = SendMessageA(hwnd(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    // Border, caption and menu parts have codes of their own: the caption, HTCAPTION = 2, gives
    // 0x40002.
    if (hit != HTCLIENT && hit > 0) return kHelpBaseNonClient + static_cast<DWORD>(hit);
  }
  return kHelpBaseResource + IDR_MAINFRAME;
}

void CMainFrame::OnMenuHelp() {
  // The context is fixed before EndMenu closes the menu. The command is posted, not sent, so that
  // help opens after the menu loop has ended.
  menu_help_context_ = menu_item_ ? kHelpBaseCommand + menu_item_ : kHelpBaseResource + IDR_MAINFRAME;
  EndMenu();
  PostMessageA(hwnd(), WM_COMMAND, ID_HELP, 0);
}

void CMainFrame::EndContextHelp() {
  // The flag is cleared first: ReleaseCapture sends WM_CAPTURECHANGED, whose handler would
  // otherwise call this method again.
  context_help_ = false;
  if (GetCapture() == hwnd()) ReleaseCapture();
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      // If SaveModified returns false, the message is swallowed and the window stays open.
      if (!doc_.SaveModified()) return 0;
      doc_.OnCloseDocument();
      DestroyWindow(hwnd());
      return 0;
    case WM_DESTROY: {
      WINDOWPLACEMENT wpl{};
      wpl.length = sizeof wpl;
      // The normal position is that of the restored window, even while it is maximised or
      // minimised. The window still exists during WM_DESTROY, so it can be asked here.
      GetWindowPlacement(hwnd(), &wpl);
      const RECT& n = wpl.rcNormalPosition;
      app_.OnMainFrameDestroyed({n.left, n.top, n.right, n.bottom});
      break;
    }
    case WM_SETCURSOR:
      if (context_help_) {
        SetCursor(LoadCursor(nullptr, IDC_HELP));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      if (context_help_) {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(hwnd(), &p);
        // The mode ends before help opens, so the capture is not held while another window comes
        // up.
        EndContextHelp();
        app_.WinHelp(HelpContextAt(p), HELP_CONTEXT);
        return 0;
      }
      break;
    case WM_MENUSELECT:
      // High word 0xFFFF with a null menu only reports that the menu closed, and the last item is
      // kept. For a popup the low word is a position and not an id, so it is stored as 0.
      if (!(HIWORD(wp) == 0xFFFF && lp == 0)) {
        menu_item_ = HIWORD(wp) & (MF_POPUP | MF_SEPARATOR) ? 0 : LOWORD(wp);
      }
      break;
    case WM_RBUTTONDOWN:
    case WM_CAPTURECHANGED:
      if (context_help_) EndContextHelp();
      break;
    default:
      break;
  }
  return winui::FrameWindow::WindowProc(msg, wp, lp);
}

}  // namespace veskerlib
