/*
 * Shows the library's folders as a tree and carries the user's selection, expansion and context
 * menu commands back to the document. Folder names are paths joined by backslashes, and a node is
 * found by walking the components, so no handle needs to be kept with a folder. OnUpdate rebuilds
 * the whole tree, while UpdateVisibility adds or removes single nodes when the hidden sizes
 * change; both end by reopening the nodes whose stored state says expanded. The image index also
 * tells the folder's kind, which decides whether a drop is taken and which menu opens.
 */
#include "veskerlib/win/name_view.h"

#include <windowsx.h>

#include <cstring>

#include "platform/winui/menu.h"
#include "veskerlib/library.h"
#include "veskerlib/win/main_frame.h"
#include "veskerlib/win/resource.h"
#include "veskerlib/win/vesker_doc.h"

namespace veskerlib {

namespace {

// Icons of images 0 to 11: source, virtual and demo folders, each without
// and with veskers, each normal and selected.
constexpr int kImageIcons[12] = {IDI_SOURCE_EMPTY,  IDI_SOURCE_EMPTY_SEL,  IDI_SOURCE_FULL,  IDI_SOURCE_FULL_SEL,
                                 IDI_VIRTUAL_EMPTY, IDI_VIRTUAL_EMPTY_SEL, IDI_VIRTUAL_FULL, IDI_VIRTUAL_FULL_SEL,
                                 IDI_DEMO_EMPTY,    IDI_DEMO_EMPTY_SEL,    IDI_DEMO_FULL,    IDI_DEMO_FULL_SEL};

// Images 4 to 7 are the virtual folders in the icon table; its order must not change without this
// test and the 6 set in Drop.
bool VirtualImage(int image) { return image >= 4 && image <= 7; }

}  // namespace

CFolderTreeCtrl::~CFolderTreeCtrl() {
  // The control does not own its image list, so it is detached before the list is destroyed.
  if (hwnd()) Send(TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
  if (images_) ImageList_Destroy(images_);
}

void CFolderTreeCtrl::EnsureImages() {
  // Safe to call again: it does nothing once the list exists, or as long as there is no window to
  // attach it to.
  if (images_ || !hwnd()) return;
  images_ = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 12, 0);
  if (!images_) return;
  for (int id : kImageIcons) {
    HICON icon = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, 0));
    ImageList_AddIcon(images_, icon);
    // The image list keeps its own copy of the picture.
    if (icon) DestroyIcon(icon);
  }
  Send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
}

HTREEITEM CFolderTreeCtrl::Child(HTREEITEM parent, const std::string& text) const {
  // A null parent stands for the top level. The comparison is exact, case included.
  for (HTREEITEM c = parent ? GetNext(parent, TVGN_CHILD) : GetNext(nullptr, TVGN_ROOT); c; c = GetNext(c, TVGN_NEXT)) {
    if (GetItemText(c) == text) return c;
  }
  return nullptr;
}

HTREEITEM CFolderTreeCtrl::InsertNode(const std::string& name, int image) {
  EnsureImages();
  HTREEITEM node = TVI_ROOT;
  // Missing parents are created on the way: "A\B" makes A if need be and then B below it. Existing
  // nodes are reused, so a second call with the same name changes only the image.
  for (const std::string& part : FolderNameComponents(name)) {
    HTREEITEM child = Child(node == TVI_ROOT ? nullptr : node, part);
    if (!child) {
      child = InsertItem(part, node);
      if (!child) return nullptr;
      SortChildren(node);
    }
    node = child;
  }
  SetNodeImage(node, image);
  return node;
}

std::string CFolderTreeCtrl::NodeName(HTREEITEM item) const {
  std::string name;
  // Puts each parent's text in front; the backslash is left out for the item itself, so B below A
  // gives "B" and then "A\B".
  for (HTREEITEM n = item; n; n = GetNext(n, TVGN_PARENT)) name = GetItemText(n) + (n == item ? "" : "\\") + name;
  return name;
}

HTREEITEM CFolderTreeCtrl::FindNode(const std::string& name) const {
  HTREEITEM node = nullptr;
  for (const std::string& part : FolderNameComponents(name)) {
    node = Child(node, part);
    if (!node) return nullptr;
  }
  return node;
}

void CFolderTreeCtrl::RemoveNode(const std::string& name) {
  // Deleting a node also deletes the nodes below it, so a later call for one of those finds
  // nothing and does no harm.
  if (HTREEITEM node = FindNode(name)) Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node));
}

void CFolderTreeCtrl::Highlight(HTREEITEM item) const {
  // the control takes no drop highlight on its selected node
  SelectDropTarget(item && item == Selected() ? nullptr : item);
}

void CFolderTreeCtrl::SetNodeImage(HTREEITEM item, int image) const {
  TVITEMA it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  it.hItem = item;
  it.iImage = image;
  // In the icon table each selected picture follows its normal one: image 4 goes with 5.
  it.iSelectedImage = image + 1;
  Send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it));
}

void CFolderTreeCtrl::SetNodeText(HTREEITEM item, const std::string& text) const {
  TVITEMA it{};
  it.mask = TVIF_TEXT;
  it.hItem = item;
  it.pszText = const_cast<char*>(text.c_str());
  Send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it));
}

int CFolderTreeCtrl::NodeImage(HTREEITEM item) const {
  TVITEMA it{};
  it.mask = TVIF_IMAGE;
  it.hItem = item;
  Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
  return it.iImage;
}

HTREEITEM CFolderTreeCtrl::NodeAt(POINT client) const {
  UINT flags = 0;
  HTREEITEM item = HitTest(client, &flags);
  // The expand button, the indent and the empty space beside a label do not count as the node.
  return item && (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) ? item : nullptr;
}

bool CFolderTreeCtrl::DragOver(POINT screen) {
  ScreenToClient(hwnd(), &screen);
  HTREEITEM item = NodeAt(screen);
  // Only virtual folders take a drop, and not the selected one.
  if (!item || !VirtualImage(NodeImage(item)) || item == Selected()) return false;
  Highlight(item);
  return true;
}

bool CFolderTreeCtrl::Drop(POINT screen, std::string& name) {
  // Highlight turns the selected node into null, so this call clears the highlight that DragOver
  // left.
  Highlight(Selected());
  ScreenToClient(hwnd(), &screen);
  HTREEITEM item = NodeAt(screen);
  if (!item || !VirtualImage(NodeImage(item)) || item == Selected()) return false;
  name = NodeName(item);
  // The folder now holds something: 6 is the full virtual folder, and SetNodeImage adds 7 for its
  // selected state.
  SetNodeImage(item, 6);
  return true;
}

LRESULT CFolderTreeCtrl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
    HTREEITEM item = NodeAt(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    if (item && msg == WM_LBUTTONDOWN) {
      // The node is selected on the press itself, before the control's own handling of the click,
      // which follows below.
      Select(item);
      Highlight(item);
    } else if (item) {
      // A right click only highlights; the selection is noted so that ContextMenu can return to
      // it.
      view_.RememberSelection();
      Highlight(item);
    }
  }
  return winui::TreeCtrl::WindowProc(msg, wp, lp);
}

CNameView::CNameView(CVeskerDoc& doc, CMainFrame& frame)
    : winui::ScrollFormView(IDD_NAME_VIEW), doc_(doc), frame_(frame) {}

BOOL CNameView::OnInitDialog() {
  tree_.AttachChild(hwnd(), IDC_FOLDER_TREE);
  return winui::ScrollFormView::OnInitDialog();
}

void CNameView::OnInitialUpdate() {
  OnUpdate();
  SetScaleToFit();
  // Registered after the first fill, so the document does not see the view before its tree is
  // built.
  doc_.tree_view = this;
}

void CNameView::OnUpdate() {
  if (!tree_.hwnd()) return;
  VeskerLibrary& lib = doc_.library();
  // Clearing and filling can move the selection. While the flag is set, OnNotify ignores this,
  // which would otherwise overwrite the library's current folder name.
  rebuilding_ = true;
  tree_.EnsureImages();
  tree_.DeleteAllItems();
  for (const CPageData& f : lib.folders) {
    if (IsFolderVisible(f.name, lib.options.hidden_size_mask)) tree_.InsertNode(f.name, FolderImage(f, true));
  }
  rebuilding_ = false;
  // Comes after all insertions, because a node without children cannot be expanded.
  ExpandStoredNodes();
}

void CNameView::ExpandStoredNodes() {
  const VeskerLibrary& lib = doc_.library();
  for (const CPageData& f : lib.folders) {
    // The state holds several bits as SetTreeState got them from the control; only the expanded
    // one matters here.
    if (!(f.tree_state & TVIS_EXPANDED) || !IsFolderVisible(f.name, lib.options.hidden_size_mask)) continue;
    if (HTREEITEM node = tree_.FindNode(f.name)) tree_.Expand(node, TVE_EXPAND);
  }
}

void CNameView::UpdateVisibility() {
  if (!tree_.hwnd()) return;
  const VeskerLibrary& lib = doc_.library();
  for (const CPageData& f : lib.folders) {
    const bool visible = IsFolderVisible(f.name, lib.options.hidden_size_mask);
    // Nodes already present are left alone, so their expansion and the selection survive, unlike
    // in OnUpdate.
    if (visible && !tree_.FindNode(f.name)) {
      tree_.InsertNode(f.name, FolderImage(f, false));
    } else if (!visible) {
      tree_.RemoveNode(f.name);
    }
  }
  ExpandStoredNodes();
}

void CNameView::RememberSelection() {
  HTREEITEM selected = tree_.Selected();
  remembered_ = selected ? tree_.NodeName(selected) : std::string();
}

void CNameView::LayOut(int cx, int cy) {
  if (!tree_.hwnd()) return;
  RECT r = tree_.WindowRect();
  // Converts both corners from screen to view coordinates.
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
  const int top = r.top;
  int height = r.bottom - r.top;
  // The tree is stretched down to 8 pixels above the edge only if it gets more than 96 that way.
  // With top 40 and cy 400 the height becomes 352; with cy 120 the old height stays.
  if (top + 96 < cy - 8) height = cy - 8 - top;
  // A view 200 wide gives a tree of 192; at 64 or less it stays at 56, so it never shrinks to
  // nothing.
  const int width = cx <= 64 ? 60 - 4 : cx - 8;
  tree_.Move(4, top, width, height);
}

bool CNameView::ContextMenu(POINT screen) {
  if (!tree_.hwnd()) return false;
  POINT client = screen;
  // The position -1, -1 means that the menu was asked for by keyboard.
  if (screen.x == -1 && screen.y == -1) {
    // the menu key: the selected node's label
    RECT label{};
    HTREEITEM sel = tree_.Selected();
    std::memcpy(&label, &sel, sizeof sel);  // the message takes the item in the rectangle
    if (!sel || !tree_.Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label))) return false;
    client = {label.left + 1, label.top + 1};
    screen = client;
    ClientToScreen(tree_.hwnd(), &screen);
  } else {
    ScreenToClient(tree_.hwnd(), &client);
  }
  HTREEITEM item = tree_.NodeAt(client);
  if (!item) return false;
  // Taken before the menu runs, since the command may rebuild the tree.
  RememberSelection();
  if (item != tree_.Selected()) tree_.Highlight(item);
  const std::string clicked = tree_.NodeName(item);
  winui::Menu menu;
  if (!menu.Load(Module(), VirtualImage(tree_.NodeImage(item)) ? IDR_VIRTUAL_FOLDER_MENU : IDR_SOURCE_FOLDER_MENU)) {
    return false;
  }
  // The choice is returned instead of sent, which leaves time to store the clicked folder's name
  // before the command that reads it runs.
  const int command = TrackPopupMenu(GetSubMenu(menu.handle(), 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                     screen.x, screen.y, 0, hwnd(), nullptr);
  bool deleted = false;
  if (command) {
    doc_.clicked_folder_name = clicked;
    frame_.RunCommand(static_cast<UINT>(command));
    // Choosing the command is not enough: it counts as deleted only if the library no longer has
    // the folder.
    deleted = command == ID_DELETE_FOLDER && !doc_.library().FindFolder(clicked);
  }
  // Looked up by name, because the old handle may be invalid once the command has changed the
  // tree.
  HTREEITEM again = tree_.FindNode(remembered_);
  if (again) {
    tree_.Highlight(again);
    // After a deletion the selection stays as the command left it.
    if (!deleted) tree_.Select(again);
  } else {
    tree_.Highlight(tree_.Selected());
    tree_.Select(tree_.Selected());
  }
  return true;
}

LRESULT CNameView::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE: {
      const LRESULT r = winui::ScrollFormView::WindowProc(msg, wp, lp);
      LayOut(LOWORD(lp), HIWORD(lp));
      // Reports each new width to the frame, which stores it or closes a pane that has become too
      // narrow.
      frame_.TrackLeftPaneWidth(LOWORD(lp));
      return r;
    }
    case WM_CONTEXTMENU:
      if (ContextMenu(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) return 0;
      break;
    case WM_LBUTTONDOWN:
      if (tree_.hwnd()) {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        MapWindowPoints(hwnd(), tree_.hwnd(), &p, 1);
        UINT flags = 0;
        // A click on the form beside the tree hits no item, and the null then clears the
        // highlight.
        tree_.Highlight(tree_.HitTest(p, &flags));
      }
      break;
    default:
      break;
  }
  return winui::ScrollFormView::WindowProc(msg, wp, lp);
}

bool CNameView::OnNotify(int id, NMHDR* hdr, LRESULT& result) {
  if (id != IDC_FOLDER_TREE) return winui::ScrollFormView::OnNotify(id, hdr, result);
  const auto* nm = reinterpret_cast<const NMTREEVIEWA*>(hdr);
  switch (hdr->code) {
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW: {
      if (rebuilding_) break;
      HTREEITEM item = nm->itemNew.hItem;
      const std::string name = item ? tree_.NodeName(item) : std::string();
      // The name is stored first, so the library already agrees when the document switches
      // folders.
      doc_.library().current_folder_name = name;
      tree_.Highlight(item);
      doc_.SelectFolder(name);
      break;
    }
    case TVN_ITEMEXPANDEDA:
    case TVN_ITEMEXPANDEDW: {
      HTREEITEM item = nm->itemNew.hItem;
      // Stores the state after the change, for collapsing as well as expanding, so that
      // ExpandStoredNodes can restore it.
      const UINT state = static_cast<UINT>(tree_.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), 0xFFFF));
      doc_.library().SetTreeState(tree_.NodeName(item), state);
      break;
    }
    default:
      return winui::ScrollFormView::OnNotify(id, hdr, result);
  }
  result = 0;
  return true;
}

}  // namespace veskerlib
