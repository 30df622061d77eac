// The document of the library program: one library at a time, read and
// written as a library file, saved whenever it has a path and is about to be
// replaced or closed. The commands of its life cycle and its view options.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <string>

#include "platform/winui/document.h"
#include "veskerlib/folder_ops.h"
#include "veskerlib/library.h"
#include "veskerlib/win/status_progress.h"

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
  LibraryFolders& folders() { return folders_; }
  CVeskerApp& app() { return app_; }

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
  // Makes a folder current, shows the highlighted vesker's path and builds
  // the icon view again.
  void SelectFolder(const std::string& name);
  void SetHighlightedVesker(const std::string& path);
  // Fills a new library (a new-document operation with both views, or
  // start-up), and start-up's "Your Custom Files".
  void FillDefaultLibrary();
  void AddCustomFiles();
  // Selects the folder a load or the default library left waiting, once the
  // tree exists (the icon view's timer asks at every tick).
  void ApplyPendingSelection();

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
  void AddFolderCommands();
  void AddFilterCommands();
  HWND Owner() const;
  // The delete question for a folder; true on OK.
  bool ConfirmDelete(const std::string& name);
  // The add-veskers file dialog for a folder; the number of veskers added.
  int AddVeskersByDialog(const std::string& folder_name);
  void OnAddSourceFolder();
  void OnRefreshFolder();
  void OnRenameFolder();
  // A new hidden-size mask, as the filter commands set it.
  void ApplySizeMask(uint32_t mask);

  // The folder operations' view of the program: the tree, the selection, the status bar.
  class Host : public FolderHost {
   public:
    explicit Host(CVeskerDoc& doc) : doc_(doc) {}
    void InsertNode(const std::string& name, int image) override;
    void RemoveNode(const std::string& name) override;
    void SetNodeText(const std::string& name, const std::string& text) override;
    void SelectFirstRootNode() override;
    void SelectFolder(const std::string& name) override { doc_.SelectFolder(name); }
    void BeginProgress(int range) override;
    void SetProgress(int position) override { progress_.Set(position); }
    void EndProgress() override { progress_.End(); }

   private:
    CVeskerDoc& doc_;
    StatusProgress progress_;
  };

  CVeskerApp& app_;
  VeskerLibrary library_;
  Host host_{*this};
  LibraryFolders folders_;
  std::string io_path_;  // the file being read or written
};

}  // namespace veskerlib
