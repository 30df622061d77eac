/*
 * Fills a tree control with drives and folders straight from the disk, one level at a time. Fill
 * attaches the system image list and then inserts either the drives or one top folder with its
 * contents. A node that has something below it gets an empty placeholder child, so that the
 * control offers to expand it. OnReflected swaps that placeholder for the real children just
 * before an expansion and puts it back after a collapse, so each expansion reads the disk anew.
 * Paths are not stored in the nodes: NodePath rebuilds them from the item texts, which InsertNode
 * must therefore keep exact.
 */
#include "veskerlib/win/drive_tree.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "platform/base/ascii.h"

namespace veskerlib {

namespace {

// Adds the backslash only where it is missing. For a drive it matters: "C:" would mean the current
// folder of that drive, "C:\" means its root.
std::string WithSlash(const std::string& path) {
  return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

// Drives the program never lists: the floppy drives.
bool Floppy(const std::string& drive) {
  return drive == "a:\\" || drive == "A:\\" || drive == "b:\\" || drive == "B:\\";
}

// The lists hold full paths, but those of one folder share the same beginning, so the order is
// that of the names.
void SortNoCase(std::vector<std::string>& v) {
  std::sort(v.begin(), v.end(),
            [](const std::string& a, const std::string& b) { return fx::AsciiLower(a) < fx::AsciiLower(b); });
}

// Calls `each` for every entry of the listing `pattern` but "." and ".."; it
// returns false to stop.
template <typename F>
void ListEntries(const std::string& pattern, F each) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
  // A folder that cannot be read, such as an empty drive, counts as having no entries.
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    if (!each(fd)) break;
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

}  // namespace

bool CDriveTreeCtrl::Fill(const std::string& path, bool files) {
  show_files = files;
  const LONG style = GetWindowLongA(hwnd(), GWL_STYLE);
  // Labels must not be edited, because NodePath builds real paths from them.
  if (style & TVS_EDITLABELS) SetWindowLongA(hwnd(), GWL_STYLE, style & ~TVS_EDITLABELS);
  DeleteAllItems();
  SHFILEINFOA fi{};
  // With SHGFI_SYSICONINDEX the call returns the system's shared image list; it must not be
  // destroyed here. The icon indexes that InsertNode asks for refer to this same list.
  images_ = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA("C:\\", 0, &fi, sizeof fi, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (!images_) {
    last_error = kNoSystemImageList;
    return false;
  }
  Send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
  // TVM_SETIMAGELIST returns the previous list, not success, so the list is read back to check
  // that it was taken.
  if (reinterpret_cast<HIMAGELIST>(Send(TVM_GETIMAGELIST, TVSIL_NORMAL)) != images_) {
    last_error = kCannotAttachImageList;
    return false;
  }
  if (path.empty()) {
    root.clear();
    return ListDrives();
  }
  root = WithSlash(path);
  HTREEITEM top = InsertNode(TVI_ROOT, root);
  if (!top) return false;
  ListFolder(top, root);
  return true;
}

bool CDriveTreeCtrl::ListDrives() {
  char buf[128] = {};
  const DWORD n = GetLogicalDriveStringsA(sizeof buf, buf);
  // A result larger than the buffer is the size that would have been needed, and the buffer then
  // holds no usable list.
  if (n == 0 || n > sizeof buf) {
    last_error = kNoDriveStrings;
    return false;
  }
  // The buffer holds strings one after the other, ended by an empty one: for "C:\" and "D:\" each
  // step is 3 characters plus the null, 4 in all.
  for (const char* d = buf; *d && d < buf + n; d += lstrlenA(d) + 1) {
    const std::string drive = d;
    if (Floppy(drive)) continue;
    HTREEITEM node = InsertNode(TVI_ROOT, drive);
    if (node && HasSubItems(drive)) InsertPlaceholder(node);
  }
  return true;
}

HTREEITEM CDriveTreeCtrl::InsertNode(HTREEITEM parent, const std::string& path) {
  // Two queries give the normal and the opened icon; if either fails, nothing is inserted and the
  // caller gets null.
  SHFILEINFOA fi{}, open{};
  const std::string query = WithSlash(path);
  if (!SHGetFileInfoA(query.c_str(), 0, &fi, sizeof fi, SHGFI_SYSICONINDEX | SHGFI_SMALLICON) ||
      !SHGetFileInfoA(query.c_str(), 0, &open, sizeof open, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON)) {
    last_error = kNoFileInfo;
    return nullptr;
  }
  std::string text;
  if (parent == TVI_ROOT) {
    // A top node shows its whole path without the final backslash, "C:" or "C:\Pictures", so that
    // NodePath can start from it.
    text = path.size() > 1 && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
  } else {
    // The search starts before a possible final backslash. In "C:\a\b\" it starts at index 5 and
    // finds the one at 4, which leaves "b\" and, after the next step, "b".
    const size_t slash = path.find_last_of('\\', path.size() > 1 ? path.size() - 2 : 0);
    text = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!text.empty() && text.back() == '\\') text.pop_back();
  }
  TVINSERTSTRUCTA is{};
  is.hParent = parent;
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  is.item.pszText = const_cast<char*>(text.c_str());
  is.item.iImage = fi.iIcon;
  is.item.iSelectedImage = open.iIcon;
  return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&is)));
}

bool CDriveTreeCtrl::HasSubItems(const std::string& path) const {
  bool found = false;
  // The listing stops at the first entry that counts, so a large folder is not read to its end.
  ListEntries(WithSlash(path) + "*.*", [&](const WIN32_FIND_DATAA& fd) {
    const bool folder = fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    found = folder || (show_files && !(fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN));
    return !found;
  });
  return found;
}

void CDriveTreeCtrl::ListFolder(HTREEITEM node, const std::string& path) {
  const std::string folder = WithSlash(path);
  std::vector<std::string> folders, files;
  ListEntries(folder + "*.*", [&](const WIN32_FIND_DATAA& fd) {
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      folders.push_back(folder + fd.cFileName);
    } else if (show_files) {
      files.push_back(folder + fd.cFileName);
    }
    return true;
  });
  SortNoCase(folders);
  SortNoCase(files);
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // Redrawing is held back while the children go in, so a long folder does not repaint for each
  // one.
  Send(WM_SETREDRAW, FALSE);
  for (const std::string& f : folders) {
    HTREEITEM child = InsertNode(node, f);
    if (child && HasSubItems(f)) InsertPlaceholder(child);
  }
  for (const std::string& f : files) InsertNode(node, f);
  Send(WM_SETREDRAW, TRUE);
  SetCursor(old);
}

std::string CDriveTreeCtrl::NodePath(HTREEITEM node) const {
  std::string path;
  // Climbs from the node to the top and puts each text in front: "Trees", then "Pictures\Trees",
  // then "C:\Pictures\Trees". A null node gives an empty path.
  for (HTREEITEM n = node; n; n = GetNext(n, TVGN_PARENT)) {
    std::string text = GetItemText(n);
    if (!text.empty() && text.back() == '\\') text.pop_back();
    path = path.empty() ? text : text + "\\" + path;
  }
  return path;
}

void CDriveTreeCtrl::InsertPlaceholder(HTREEITEM node) const {
  TVINSERTSTRUCTA is{};
  is.hParent = node;
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  is.item.pszText = const_cast<char*>("");
  Send(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&is));
}

void CDriveTreeCtrl::DeleteChildren(HTREEITEM node) const {
  for (HTREEITEM c = GetNext(node, TVGN_CHILD); c;) {
    // The next sibling is fetched first, because the handle of a deleted item can no longer be
    // asked for it.
    HTREEITEM next = GetNext(c, TVGN_NEXT);
    Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(c));
    c = next;
  }
}

bool CDriveTreeCtrl::OnReflected(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  if (msg != WM_NOTIFY) return false;
  const auto* nm = reinterpret_cast<const NMTREEVIEWA*>(lp);
  const UINT code = nm->hdr.code;
  // The children are replaced before an expansion shows them, and after a
  // collapse has hidden them (the control keeps using the items it shows).
  const bool expanding = (code == TVN_ITEMEXPANDINGA || code == TVN_ITEMEXPANDINGW) && (nm->action & TVE_EXPAND);
  const bool collapsed = (code == TVN_ITEMEXPANDEDA || code == TVN_ITEMEXPANDEDW) && (nm->action & TVE_COLLAPSE);
  if (!expanding && !collapsed) return false;
  HTREEITEM node = nm->itemNew.hItem;
  // Before an expansion this removes the placeholder, after a collapse the real children, so the
  // two never stand side by side.
  DeleteChildren(node);
  if (expanding) {
    ListFolder(node, NodePath(node));
  } else {
    // Without a child the control would drop the expand button and the node could not be opened
    // again.
    InsertPlaceholder(node);
  }
  result = 0;
  return true;
}

}  // namespace veskerlib
