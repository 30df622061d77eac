// The settings file dialogs: the system's Explorer-style file dialog with a
// template of the wipe's own beside it. CFileDialogCheck (template 5101)
// adds the Include Zadure and Choose Settings switches; CPreviewFileDlg
// (template 169) adds them with the animated preview of the file under the
// cursor (SettingsPreview). The callers read the switches and the path after
// DoModal.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "mapwipe/editor/settings_preview.h"

namespace mapwipe {

class CFileDialogCheck {
 public:
  // The arguments of the file dialog: open (or save), default extension, initial file name, flags, filter
  // ("label|patterns|...|"), owner.
  CFileDialogCheck(bool open, const char* defaultExtension, const char* fileName, DWORD flags, const char* filter,
                   HWND owner);
  virtual ~CFileDialogCheck();
  // IDOK or IDCANCEL.
  int DoModal();

  FileDialogSwitches switches;
  std::string initialFolder;
  std::string path;  // the chosen file after IDOK

 protected:
  explicit CFileDialogCheck(int templateID, bool open, const char* defaultExtension, const char* fileName, DWORD flags,
                            const char* filter, HWND owner);
  // The template's initialisation and its messages; true when handled.
  virtual void OnInit(HWND child);
  virtual bool OnMessage(HWND child, UINT msg, WPARAM wp, LPARAM lp);

 private:
  static UINT_PTR CALLBACK Hook(HWND child, UINT msg, WPARAM wp, LPARAM lp);
  int template_;
  bool open_;
  std::string extension_, fileName_, filter_;
  DWORD flags_;
  HWND owner_;
};

class CPreviewFileDlg : public CFileDialogCheck {
 public:
  CPreviewFileDlg(bool open, const char* defaultExtension, const char* fileName, DWORD flags, const char* filter,
                  HWND owner);
  ~CPreviewFileDlg() override;
  SettingsPreview& Preview() { return *preview_; }
  // Where the picture is drawn in the preview area (client pixels), after the initialisation.
  ChildBox PicturePlace() const { return picture_; }

 protected:
  void OnInit(HWND child) override;
  bool OnMessage(HWND child, UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Draw(HWND child);
  void Blit(HWND child);
  void LoadUnderCursor(HWND child);
  std::unique_ptr<SettingsPreview> preview_;
  ChildBox picture_{};
};

}  // namespace mapwipe
