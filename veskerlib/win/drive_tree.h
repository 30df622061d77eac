// A tree of drives and folders with the system's own small icons, filled
// lazily: a node gets its children when it is expanded and keeps only a
// placeholder child (empty text, image 0) while collapsed.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/winui/controls.h"

namespace veskerlib {

// Failure texts recorded in `last_error`.
inline constexpr const char* kNoSystemImageList = "Cannot retrieve the Handle of SystemImageList!";
inline constexpr const char* kCannotAttachImageList = "Cannot Attach SystemImageList-Handle";
inline constexpr const char* kNoDriveStrings = "Error Getting Logical DriveStrings!";
inline constexpr const char* kNoFileInfo = "Error Gettting SystemFileInfo!";

class CDriveTreeCtrl : public winui::TreeCtrl {
 public:
  // With an empty path the drives (never A: or B:); otherwise `path` as the
  // one top node with its contents below it.
  bool Fill(const std::string& path, bool show_files);
  bool ListDrives();
  // A node for a drive or folder, inserted last under `parent`.
  HTREEITEM InsertNode(HTREEITEM parent, const std::string& path);
  bool HasSubItems(const std::string& path) const;
  // The node's children from the disk: sub-folders (and files, when shown),
  // each sorted without regard to case.
  void ListFolder(HTREEITEM node, const std::string& path);
  // Texts from the top node down joined by "\", without a trailing "\".
  std::string NodePath(HTREEITEM node) const;

  bool show_files = false;
  std::string root;        // with a trailing "\"; empty when listing drives
  std::string last_error;

  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void InsertPlaceholder(HTREEITEM node) const;
  void DeleteChildren(HTREEITEM node) const;
  HIMAGELIST images_ = nullptr;  // the system's, not owned
};

}  // namespace veskerlib
