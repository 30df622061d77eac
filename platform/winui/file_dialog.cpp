/*
 * Wraps the system file and colour dialogs as modal objects. FileDialog::DoModal fills a buffer
 * that the system overwrites with the selection, and the path getters split that buffer on demand.
 * While the dialog is open, its notifications reach OnNotify, which passes them to the virtual
 * handlers. ColorChooser carries its colour in and out of a single call.
 */
#include "platform/winui/file_dialog.h"

#include <cstring>

namespace winui {

FileDialog::FileDialog(bool open, std::string default_ext, std::string file_name, DWORD flags, std::string filter,
                       HWND parent)
    : open_(open),
      ext_(std::move(default_ext)),
      name_(std::move(file_name)),
      filter_(FilterToNulls(filter)),
      flags_(flags),
      parent_(parent) {}

std::string FileDialog::FilterToNulls(const std::string& filter) {
  std::string out = filter;
  for (char& c : out) {
    if (c == '|') c = '\0';
  }
  // An empty filter becomes one NUL, which is why DoModal passes a filter only when the size is
  // above 1.
  out.push_back('\0');  // a list ends with an empty string
  return out;
}

void FileDialog::SetChildTemplate(HINSTANCE module, int id) {
  child_module_ = module;
  child_id_ = id;
}

INT_PTR FileDialog::DoModal() {
  buffer_.assign(buffer_chars_, '\0');
  // Cuts a long name so that a NUL remains. SetBufferSize keeps the buffer at MAX_PATH or more, so
  // the subtraction cannot wrap.
  const size_t n = name_.size() < buffer_chars_ - 1 ? name_.size() : buffer_chars_ - 1;
  std::copy(name_.begin(), name_.begin() + static_cast<ptrdiff_t>(n), buffer_.begin());
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = parent_;
  ofn.lpstrFilter = filter_.size() > 1 ? filter_.c_str() : nullptr;
  ofn.lpstrFile = buffer_.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer_.size());
  ofn.lpstrInitialDir = folder_.empty() ? nullptr : folder_.c_str();
  ofn.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
  ofn.lpstrDefExt = ext_.empty() ? nullptr : ext_.c_str();
  ofn.Flags = flags_ | OFN_EXPLORER | OFN_ENABLEHOOK;
  ofn.lpfnHook = reinterpret_cast<LPOFNHOOKPROC>(Procedure());
  if (child_id_) {
    ofn.Flags |= OFN_ENABLETEMPLATE;
    ofn.hInstance = child_module_ ? child_module_ : Window::Module();
    ofn.lpTemplateName = MAKEINTRESOURCEA(child_id_);
  }
  // Must come before the system call, since the child dialog is created inside it.
  ExpectCreation();
  const BOOL ok = open_ ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
  if (hwnd()) Detach();
  filter_index_ = static_cast<int>(ofn.nFilterIndex);
  file_offset_ = ok ? ofn.nFileOffset : 0;
  // After a cancel the buffer would still hold the suggested name, so it is cleared and PathName
  // returns an empty string.
  if (!ok) buffer_.assign(buffer_chars_, '\0');
  return ok ? IDOK : IDCANCEL;
}

std::string FileDialog::PathName() const {
  const std::vector<std::string> all = PathNames();
  return all.empty() ? std::string() : all.front();
}

std::string FileDialog::FileName() const {
  const std::string p = PathName();
  const size_t slash = p.find_last_of("\\/");
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::vector<std::string> FileDialog::PathNames() const { return SplitSelection(buffer_.data(), buffer_.size()); }

std::vector<std::string> FileDialog::SplitSelection(const char* p, size_t size) {
  std::vector<std::string> out;
  if (!p || size == 0 || !p[0]) return out;
  const char* end = p + size;
  const std::string first(p, strnlen(p, static_cast<size_t>(end - p)));
  const char* next = p + first.size() + 1;
  // Nothing follows the first string, so it is a full path and not a folder.
  if (next >= end || !*next) {
    out.push_back(first);
    return out;
  }
  while (next < end && *next) {
    const std::string name(next, strnlen(next, static_cast<size_t>(end - next)));
    // "C:\docs" followed by "a" and "b" gives "C:\docs\a" and "C:\docs\b". A root such as "C:\"
    // already ends in a backslash and gets no second one.
    out.push_back(first + (first.empty() || first.back() == '\\' ? "" : "\\") + name);
    next += name.size() + 1;
  }
  return out;
}

std::string FileDialog::Query(UINT msg) const {
  char buf[MAX_PATH * 2] = {};
  // The CDM messages are answered by the system dialog, the parent of this child window. A result
  // of zero or less means no text, and the caller gets an empty string.
  const LRESULT n = SendMessageA(Explorer(), msg, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return n > 0 ? std::string(buf) : std::string();
}

std::string FileDialog::CurrentFilePath() const { return Query(CDM_GETFILEPATH); }
std::string FileDialog::CurrentFolder() const { return Query(CDM_GETFOLDERPATH); }

bool FileDialog::OnNotify(int id, NMHDR* hdr, LRESULT& result) {
  switch (hdr->code) {
    case CDN_INITDONE:
      OnInitDone();
      break;
    case CDN_SELCHANGE:
      OnFileNameChange();
      break;
    case CDN_FOLDERCHANGE:
      OnFolderChange();
      break;
    case CDN_FILEOK:
      // A nonzero result keeps the dialog open, so OnFileNameOK returns true to refuse the name.
      result = OnFileNameOK() ? 1 : 0;
      return true;
    default:
      return Dialog::OnNotify(id, hdr, result);
  }
  result = 0;
  return true;
}

ColorChooser::ColorChooser(COLORREF initial, HWND parent) : color_(initial), parent_(parent) {}

bool ColorChooser::DoModal() {
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = parent_;
  cc.rgbResult = color_;
  // The dialog reads and updates these 16 colours in place, so they carry over to the next DoModal
  // of the same object.
  cc.lpCustColors = custom;
  cc.Flags = CC_FULLOPEN | CC_RGBINIT;
  if (!ChooseColorA(&cc)) return false;
  color_ = cc.rgbResult;
  return true;
}

}  // namespace winui
