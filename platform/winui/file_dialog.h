// The explorer-style file dialog, optionally with a child template of our
// own. The child dialog is this object's window; the system dialog around it
// is Explorer(). Filters are written "label|pattern|label|pattern|" and may
// end in an extra "|".
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "platform/winui/dialog.h"

namespace winui {

class FileDialog : public Dialog {
 public:
  // flags: OFN_* (explorer style and the hook are always added).
  FileDialog(bool open, std::string default_ext, std::string file_name, DWORD flags, std::string filter,
             HWND parent = nullptr);

  void SetInitialFolder(std::string folder) { folder_ = std::move(folder); }
  void SetTitle(std::string title) { title_ = std::move(title); }
  void SetChildTemplate(HINSTANCE module, int id);
  // Characters of the name buffer (multi-select asks for more).
  void SetBufferSize(size_t chars) { buffer_chars_ = chars < MAX_PATH ? MAX_PATH : chars; }

  INT_PTR DoModal();  // IDOK or IDCANCEL

  // After OK.
  std::string PathName() const;   // full path of the (first) file
  std::string FileName() const;   // name and extension
  std::vector<std::string> PathNames() const;  // every file of a multi-selection
  int filter_index() const { return filter_index_; }

  // While open.
  HWND Explorer() const { return GetParent(hwnd()); }
  std::string CurrentFilePath() const;
  std::string CurrentFolder() const;

  // Notifications of the system dialog.
  virtual void OnInitDone() {}
  virtual void OnFileNameChange() {}  // the selection changed
  virtual void OnFolderChange() {}
  virtual bool OnFileNameOK() { return false; }  // true refuses the name

  // "a|b|" to "a\0b\0\0".
  static std::string FilterToNulls(const std::string& filter);
  // Paths of a result buffer: one full path, or a folder followed by names
  // (each NUL-terminated, the list ending in an empty string). Reads at
  // most `size` bytes.
  static std::vector<std::string> SplitSelection(const char* buffer, size_t size);

 protected:
  bool OnNotify(int id, NMHDR* hdr, LRESULT& result) override;

 private:
  std::string Query(UINT msg) const;
  bool open_;
  std::string ext_, name_, filter_, folder_, title_;
  DWORD flags_;
  HWND parent_;
  HINSTANCE child_module_ = nullptr;
  int child_id_ = 0;
  size_t buffer_chars_ = MAX_PATH;
  std::vector<char> buffer_;
  int filter_index_ = 0;
  WORD file_offset_ = 0;
};

// The system colour chooser with the full dialog shown.
class ColorChooser {
 public:
  explicit ColorChooser(COLORREF initial, HWND parent = nullptr);
  // True on OK; the choice is color().
  bool DoModal();
  COLORREF color() const { return color_; }
  COLORREF custom[16] = {};

 private:
  COLORREF color_;
  HWND parent_;
};

}  // namespace winui
