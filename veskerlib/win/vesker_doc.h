// The document of the library program: one library at a time, read and
// written as a library file, saved whenever it has a path and is about to be
// replaced or closed. The commands of its life cycle and its view options.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <string>

#include "platform/winui/document.h"
#include "veskerlib/library.h"

namespace veskerlib {

class CVeskerApp;
class CNameView;
class CVeskerView;

// Texts of the document's questions.
inline constexpr const char* kSaveUntitledQuestion = "Save changes to Untitled?";
inline constexpr const char* kNewQuestion =
    "The New command will create a new vesker collection. Your current vesker collection will be saved as:";

// A file dialog the document asks for; the answer is a path or empty.
struct FileRequest {
  bool open;
  std::string default_ext;
  std::string filter;  // "label|pattern|...|"
  DWORD flags;
  std::string folder;  // initial folder
};

class CVeskerDoc : public winui::Document {
 public:
  explicit CVeskerDoc(CVeskerApp& app);

  VeskerLibrary& library() { return library_; }

  // The document's operations.
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  void OnCloseDocument() override;
  bool SaveModified() override;
  void DeleteContents() override;
  bool Load(std::span<const uint8_t> bytes) override;
  void Store(std::vector<uint8_t>& bytes) override;
  std::string AskSavePath() override;

  // Shows or hides the toolbar and the status bar by the library's flags,
  // sets the option check marks and the icon geometry.
  void ApplyViewOptions();
  // Rebuilds the views from the library.
  void UpdateAllViews();
  // Makes a folder current and shows the highlighted vesker's path.
  void SelectFolder(const std::string& name);
  void SetHighlightedVesker(const std::string& path);

  // "Save As": true when the library was saved under the chosen name.
  bool SaveAs();
  // The file dialogs, replaceable by tests.
  std::function<std::string(const FileRequest&)> choose_file;

  // The folder a context menu of the tree was opened on.
  std::string clicked_folder_name;
  CNameView* tree_view = nullptr;
  CVeskerView* icon_view = nullptr;

 private:
  void OnNewCommand();
  void OnOpenCommand();
  void OnSaveCommand();
  void AddOption(UINT id, uint32_t LibraryOptions::*flag);
  void ShowVeskerPath();

  CVeskerApp& app_;
  VeskerLibrary library_;
  std::string io_path_;  // the file being read or written
};

}  // namespace veskerlib
