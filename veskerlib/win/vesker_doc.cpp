/*
 * Carries out the library's commands and keeps the folder tree, the icon view, the status bar and
 * the library data in step. Menu handlers registered in the constructor ask the user through the
 * application's choices, change the data through the folder operations and then refresh what is
 * shown; the folder operations reach the tree and the progress bar through Host. Opening, saving
 * and closing first write a library that has a path, so the save has to come before the contents
 * are cleared or replaced. The views and the frame may be null, and code here tests them before
 * use.
 */
#include "veskerlib/win/vesker_doc.h"

#include "platform/winui/file_dialog.h"
#include "veskerlib/default_library.h"
#include "veskerlib/startup.h"
#include "veskerlib/win/dialogs.h"
#include "veskerlib/win/main_frame.h"
#include "veskerlib/win/name_view.h"
#include "veskerlib/win/resource.h"
#include "veskerlib/win/vesker_app.h"

namespace veskerlib {

namespace {

constexpr DWORD kLibraryDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT;

std::string RunFileDialog(const FileRequest& r) {
  winui::FileDialog d(r.open, r.default_ext, "", r.flags, r.filter);
  if (!r.folder.empty()) d.SetInitialFolder(r.folder);
  return d.DoModal() == IDOK ? d.PathName() : std::string();
}

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::char_traits<char>::length(tail);
  // The size test comes first because the unsigned subtraction would wrap for a shorter string.
  // For "a.khf" and ".khf" the comparison starts at index 1.
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

CVeskerDoc::CVeskerDoc(CVeskerApp& app)
    : choose_file(RunFileDialog),
      app_(app),
      library_(app.install_location_found),
      folders_(library_, app.files(), app.prompt(), host_) {
  SetPrompt(&app.prompt());
  library_.options.hidden_size_mask = app.hidden_size_mask;
  AddCommand(ID_FILE_NEW, [this] { OnNewCommand(); });
  AddCommand(ID_OPEN_LIBRARY, [this] { OnOpenCommand(); });
  AddCommand(ID_FILE_SAVE_AS, [this] { SaveAs(); });
  AddCommand(ID_FILE_SAVE, [this] { OnSaveCommand(); });
  AddOption(ID_ANIMATED_PREVIEW, &LibraryOptions::animated_preview);
  AddOption(ID_DOUBLE_SPEED, &LibraryOptions::double_speed);
  AddOption(ID_REVERSE_PREVIEW, &LibraryOptions::reverse_preview);
  AddOption(ID_SOFT_EDGES, &LibraryOptions::soft_edges);
  AddOption(ID_LARGE_ICONS, &LibraryOptions::large_icons);
  AddFolderCommands();
  AddFilterCommands();
}

HWND CVeskerDoc::Owner() const { return app_.frame() ? app_.frame()->hwnd() : nullptr; }

bool CVeskerDoc::ConfirmDelete(const std::string& name) {
  return app_.prompt().AskWarning(DeleteFolderQuestion(name), "Delete Selected Folder") == fx::PromptAnswer::Ok;
}

void CVeskerDoc::AddFolderCommands() {
  AddCommand(ID_ADD_SOURCE_FOLDER, [this] { OnAddSourceFolder(); });
  AddCommand(ID_ADD_VIRTUAL_FOLDER, [this] {
    std::string name;
    if (app_.choices().FolderName(Owner(), "Add Virtual Folder", name)) folders_.AddVirtualFolder(name);
  });
  AddCommand(ID_DELETE_SELECTED_FOLDER, [this] {
    // A copy is needed: the current name is cleared before DeleteFolder runs, and a reference
    // would then be empty.
    const std::string name = library_.current_folder_name;
    if (!library_.current_folder || !ConfirmDelete(name) || name.empty()) return;
    // The pointer is cleared before the folder goes, so nothing called during the deletion can
    // follow it to a removed folder.
    library_.current_folder = nullptr;
    library_.current_folder_name.clear();
    folders_.DeleteFolder(name, true);
  });
  AddUpdate(ID_DELETE_SELECTED_FOLDER, [this](winui::CommandUI& ui) { ui.Enable(library_.current_folder != nullptr); });
  AddCommand(ID_ADD_VESKERS, [this] {
    // Zero means that no file was added, for instance after a cancelled dialog, and then neither
    // the node's image nor the icons need a change.
    if (AddVeskersByDialog(library_.current_folder_name) == 0 || !tree_view) return;
    CFolderTreeCtrl& tree = tree_view->tree();
    if (HTREEITEM selected = tree.Selected()) tree.SetNodeImage(selected, 6);
    SelectFolder(library_.current_folder_name);
  });
  AddUpdate(ID_ADD_VESKERS, [this](winui::CommandUI& ui) {
    HTREEITEM selected = tree_view ? tree_view->tree().Selected() : nullptr;
    const int image = selected ? tree_view->tree().NodeImage(selected) : -1;
    // Only nodes showing images 4 to 7 take veskers; with no selection the image is -1 and the
    // command is disabled.
    ui.Enable(image >= 4 && image <= 7);
  });
  AddCommand(ID_DELETE_FOLDER, [this] {
    const std::string name = clicked_folder_name;
    if (ConfirmDelete(name)) folders_.DeleteFolder(name, true);
  });
  AddCommand(ID_REFRESH_FOLDER, [this] { OnRefreshFolder(); });
  AddCommand(ID_ADD_VESKERS_TO_FOLDER, [this] {
    const std::string name = clicked_folder_name;
    if (AddVeskersByDialog(name) == 0 || !tree_view) return;
    CFolderTreeCtrl& tree = tree_view->tree();
    HTREEITEM node = tree.FindNode(name);
    if (node) tree.SetNodeImage(node, 6);
    // The icon view shows the selected folder, so it is rebuilt only when the clicked node is that
    // one.
    if (node && node == tree.Selected()) SelectFolder(library_.current_folder_name);
  });
  AddCommand(ID_ADD_SUBFOLDER, [this] {
    std::string text;
    if (app_.choices().FolderName(Owner(), "Add Virtual Folder", text)) folders_.AddSubfolder(clicked_folder_name, text);
  });
  AddCommand(ID_RENAME_FOLDER, [this] { OnRenameFolder(); });
}

void CVeskerDoc::OnAddSourceFolder() {
  const std::string path = app_.choices().AddSourceFolder(Owner());
  if (path.empty()) return;
  // A path already in the library is added again only after the user agrees.
  if (folders_.FindSourceFolderByPath(path) &&
      prompt().Ask(kAddAnywayQuestion, "", fx::PromptButtons::OkCancel) != fx::PromptAnswer::Ok) {
    return;
  }
  folders_.AddSourceFolderWithProgress(path, path);
}

void CVeskerDoc::OnRefreshFolder() {
  const std::string name = clicked_folder_name;
  HTREEITEM selected = tree_view ? tree_view->tree().Selected() : nullptr;
  // Both the selection and the current name are noted before the refresh, which may change them.
  // Afterwards the folder is selected again only if it was selected before and still exists.
  const bool was_selected = selected && selected == tree_view->tree().FindNode(name);
  const std::string previous = library_.current_folder_name;
  folders_.RefreshFolder(name);
  if (was_selected && library_.FindFolder(previous)) SelectFolder(previous);
}

void CVeskerDoc::OnRenameFolder() {
  const std::string name = clicked_folder_name;
  // The dialog opens with the last component of the name, and only that component is edited; the
  // full old name identifies the folder to rename.
  std::string text = LastComponent(name);
  if (!app_.choices().FolderName(Owner(), "", text)) return;
  folders_.RenameFolder(name, text);
}

int CVeskerDoc::AddVeskersByDialog(const std::string& folder_name) {
  return folders_.AddFiles(app_.choices().Veskers(Owner()), folder_name);
}

void CVeskerDoc::AddFilterCommands() {
  AddCommand(ID_HIDE_FOLDERS, [this] {
    int checks[5];
    // The shift binds tighter than the AND, so each entry becomes 0 or 1. A mask of 5 gives 1, 0,
    // 1, 0, 0, and the loop below turns these back into 1 + 4 = 5.
    for (int bit = 0; bit < 5; ++bit) checks[bit] = library_.options.hidden_size_mask >> bit & 1;
    if (!app_.choices().HideFolders(Owner(), checks)) return;
    uint32_t mask = 0;
    for (int bit = 0; bit < 5; ++bit) mask |= checks[bit] ? 1u << bit : 0;
    ApplySizeMask(mask);
  });
  for (const SizeFilterCommand& c : kSizeFilterCommands) {
    // The mask and size are captured by value, since the handlers run long after the loop variable
    // is gone.
    AddCommand(c.id, [this, mask = c.mask] { ApplySizeMask(mask); });
    AddUpdate(c.id, [this, size = c.size](winui::CommandUI& ui) { ui.Enable(AnyFolderNameContains(library_, size)); });
  }
}

void CVeskerDoc::ApplySizeMask(uint32_t mask) {
  library_.options.hidden_size_mask = mask;
  // The application keeps a copy because a new document takes its filter from there; without it
  // the choice would be lost with the old library.
  app_.hidden_size_mask = mask;
  // A folder that the new mask hides must not stay current: it is deselected before
  // UpdateVisibility removes its node.
  if (!IsFolderVisible(library_.current_folder_name, mask)) {
    if (tree_view) tree_view->tree().Select(nullptr);
    SelectFolder("");
  }
  if (tree_view) tree_view->UpdateVisibility();
  if (icon_view) icon_view->OnUpdate();
}

void CVeskerDoc::FillDefaultLibrary() {
  std::string library_path = path();
  // The qualified name reaches the free function, as this member hides it inside the class. The
  // path is handed over as a variable and compared afterwards, so a path changed by the call
  // becomes the document's. When nothing could be filled in, the user is asked for a source folder
  // instead.
  if (!veskerlib::FillDefaultLibrary(folders_, library_, app_.vesker_folder, app_.try_these_folder_name,
                                     library_path)) {
    OnAddSourceFolder();
    return;
  }
  if (library_path != path()) SetPathName(library_path);
}

void CVeskerDoc::AddCustomFiles() { veskerlib::AddCustomFiles(folders_, app_.program_folder()); }

void CVeskerDoc::ApplyPendingSelection() {
  const std::string name = TakePendingSelection(library_);
  if (name.empty() || !tree_view) return;
  CFolderTreeCtrl& tree = tree_view->tree();
  HTREEITEM node = tree.FindNode(name);
  if (!node) return;
  HTREEITEM previous = tree.Selected();
  tree.Select(node);
  // Selecting the node that is already selected raises no selection change from the tree control,
  // so the icons are loaded directly in that case.
  if (node == previous) SelectFolder(library_.current_folder_name);
}

// The Host methods do nothing without a tree view, so folders can be changed before the views
// exist.
void CVeskerDoc::Host::InsertNode(const std::string& name, int image) {
  if (doc_.tree_view) doc_.tree_view->tree().InsertNode(name, image);
}

void CVeskerDoc::Host::RemoveNode(const std::string& name) {
  if (doc_.tree_view) doc_.tree_view->tree().RemoveNode(name);
}

void CVeskerDoc::Host::SetNodeText(const std::string& name, const std::string& text) {
  if (!doc_.tree_view) return;
  CFolderTreeCtrl& tree = doc_.tree_view->tree();
  if (HTREEITEM node = tree.FindNode(name)) tree.SetNodeText(node, text);
}

void CVeskerDoc::Host::SelectFirstRootNode() {
  if (!doc_.tree_view) return;
  CFolderTreeCtrl& tree = doc_.tree_view->tree();
  if (HTREEITEM first = tree.GetNext(nullptr, TVGN_ROOT)) tree.Select(first);
}

void CVeskerDoc::Host::BeginProgress(int range) {
  CMainFrame* f = doc_.app_.frame();
  // Without a frame a null status bar is passed, which removes an earlier progress bar and shows
  // no new one.
  progress_.Begin(f ? &f->status_bar() : nullptr, range);
}

void CVeskerDoc::AddOption(UINT id, uint32_t LibraryOptions::*flag) {
  AddCommand(id, [this, id, flag] {
    uint32_t& v = library_.options.*flag;
    // Any nonzero value counts as on and becomes 0, so a stored 2 is switched off by one click.
    v = v ? 0 : 1;
    if (id == ID_LARGE_ICONS) {
      // The geometry must be set before SelectFolder, which deletes the icons and makes them
      // again.
      library_.ApplyIconGeometry();
      SelectFolder(library_.current_folder_name);
    }
  });
  AddUpdate(id, [this, flag](winui::CommandUI& ui) { ui.SetCheck(library_.options.*flag ? 1 : 0); });
}

void CVeskerDoc::DeleteContents() {
  library_.Clear();
  if (icon_view) icon_view->DeleteIcons();
}

// Load and Store are given only the bytes; the file's path reaches them through io_path_, which
// the open and save methods set before they call the base class.
bool CVeskerDoc::Load(std::span<const uint8_t> bytes) { return library_.Read(bytes, io_path_); }

void CVeskerDoc::Store(std::vector<uint8_t>& bytes) { bytes = library_.Write(io_path_); }

bool CVeskerDoc::OnNewDocument() {
  // A library with a path is saved without asking before its contents are dropped.
  if (!path().empty()) OnSaveDocument(path());
  winui::Document::OnNewDocument();
  SetModified(true);
  library_.pending_selection = false;
  library_.options.hidden_size_mask = app_.hidden_size_mask;
  if (tree_view && icon_view) FillDefaultLibrary();
  return true;
}

bool CVeskerDoc::OnOpenDocument(const std::string& file) {
  // The old library is saved first because OnSaveDocument puts its own target into io_path_; in
  // the other order the new file would be read with the old path.
  if (!path().empty()) OnSaveDocument(path());
  io_path_ = file;
  const bool ok = winui::Document::OnOpenDocument(file);
  library_.current_folder = nullptr;
  if (!ok) {
    // The library is empty now: it must not be saved over the file it came from.
    SetPathName("");
    SetTitle(winui::kUntitled);
    return false;
  }
  ApplyViewOptions();
  // With no folders, or no folder named for selection, there is nothing for ApplyPendingSelection
  // to select.
  if (library_.folders.empty() || library_.folder_to_select.empty()) library_.pending_selection = false;
  return true;
}

bool CVeskerDoc::OnSaveDocument(const std::string& file) {
  const std::string target = SavePathFor(file);
  // The menu checks are copied into the options so that the file holds what is on the screen. Once
  // the window is gone, the last known options are written instead.
  if (CMainFrame* f = app_.frame(); f && f->hwnd()) {
    LibraryOptions& o = library_.options;
    o.status_bar = f->OptionChecked(ID_VIEW_STATUS_BAR) ? 1 : 0;
    o.toolbar = f->OptionChecked(ID_VIEW_TOOLBAR) ? 1 : 0;
    o.left_pane = f->OptionChecked(ID_LEFT_PANE) ? 1 : 0;
  }
  io_path_ = target;
  if (!winui::Document::OnSaveDocument(target)) return false;
  // only a library that was written becomes the one to open next time
  RecordLastLibrary(target, app_.install_folder, app_.files());
  return true;
}

void CVeskerDoc::OnCloseDocument() {
  // Saving comes before the base class closes the document, while the library still has its
  // contents.
  if (!path().empty()) OnSaveDocument(path());
  winui::Document::OnCloseDocument();
  library_.current_folder = nullptr;
}

// Returns whether the caller may go on. Only an untitled library raises the question, and Yes
// counts only if SaveAs gave the library a path, so cancelling the file dialog also stops the
// caller.
bool CVeskerDoc::SaveModified() {
  if (!path().empty()) {
    OnSaveDocument(path());
    return true;
  }
  switch (prompt().Ask(kSaveUntitledQuestion, "", fx::PromptButtons::YesNoCancel)) {
    case fx::PromptAnswer::Yes:
      SaveAs();
      return !path().empty();
    case fx::PromptAnswer::No:
      return true;
    default:
      return false;
  }
}

std::string CVeskerDoc::AskSavePath() {
  std::string ext = doc_template() ? doc_template()->field(winui::SingleDocTemplate::FilterExt) : std::string();
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  const std::string filter = doc_template() ? doc_template()->Filter() : std::string();
  return choose_file({false, ext, filter, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ""});
}

bool CVeskerDoc::SaveAs() {
  const std::string chosen = choose_file(
      {false, "khf", "Vuriroz Zadure Library (*.khf)|*.khf||", kLibraryDialogFlags, app_.program_folder()});
  if (chosen.empty()) return false;
  // The chosen name goes through SaveAsPath first, and the document takes the resulting path only
  // after the write succeeded.
  const std::string target = SaveAsPath(chosen);
  if (!OnSaveDocument(target)) return false;
  SetPathName(target);
  return true;
}

void CVeskerDoc::OnSaveCommand() {
  std::string target = path();
  const DWORD attributes = target.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(target.c_str());
  // Asks for a name when there is none or the file is read-only. A file that does not exist yields
  // INVALID_FILE_ATTRIBUTES, whose bits are all set, so it is excluded before the read-only bit is
  // tested.
  if (target.empty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))) {
    target = AskSavePath();
    if (target.empty()) return;
  }
  if (OnSaveDocument(target)) SetPathName(target);
}

void CVeskerDoc::OnNewCommand() {
  if (!path().empty()) {
    if (prompt().Ask(std::string(kNewQuestion) + "\n" + path(), "", fx::PromptButtons::OkCancel) !=
        fx::PromptAnswer::Ok) {
      return;
    }
    OnSaveDocument(path());
  } else if (!library_.folders.empty() && !SaveModified()) {
    // an untitled library with folders is not dropped without asking
    return;
  }
  // The base class is called directly: this class's own OnNewDocument would save again and fill in
  // the default library, whereas this command starts an empty one.
  winui::Document::OnNewDocument();
  library_.current_folder = nullptr;
  SetModified(true);
  library_.pending_selection = false;
  SetTitle(winui::kUntitled);
  UpdateAllViews();
  if (CMainFrame* f = app_.frame()) InvalidateRect(f->hwnd(), nullptr, TRUE);
}

void CVeskerDoc::OnOpenCommand() {
  const std::string chosen =
      choose_file({true, "vjc", "Zadure Library Files (*.khf)|*.khf|Old Zadure Library Files (*.vjc)|*.vjc|",
                   kLibraryDialogFlags, app_.program_folder()});
  if (EndsWith(chosen, ".khf") || EndsWith(chosen, ".vjc")) {
    if (!path().empty()) OnSaveDocument(path());
    library_.Clear();
    io_path_ = chosen;
    // The base class is called here too. The library is already cleared while path() still names
    // the old file, so this class's OnOpenDocument would save the empty library over it.
    if (!winui::Document::OnOpenDocument(chosen)) {
      SetPathName("");
      SetTitle(winui::kUntitled);
      UpdateAllViews();
      return;
    }
    ApplyViewOptions();
    SetPathName(chosen);
  }
  SetModified(true);
  library_.pending_selection = false;
  if (CMainFrame* f = app_.frame()) f->InitialUpdate();
}

void CVeskerDoc::ApplyViewOptions() {
  // The icon geometry is set even without a window; the bars and menu checks need one. Bars and
  // checks are set together because the next save reads the checks back into the options.
  library_.ApplyIconGeometry();
  CMainFrame* f = app_.frame();
  if (!f || !f->hwnd()) return;
  const LibraryOptions& o = library_.options;
  f->ShowBar(&f->toolbar(), o.toolbar != 0);
  f->ShowBar(&f->status_bar(), o.status_bar != 0);
  f->SetOptionCheck(ID_VIEW_TOOLBAR, o.toolbar != 0);
  f->SetOptionCheck(ID_VIEW_STATUS_BAR, o.status_bar != 0);
  f->SetOptionCheck(ID_LEFT_PANE, o.left_pane != 0);
  f->RecalcLayout();
}

void CVeskerDoc::UpdateAllViews() {
  if (tree_view) tree_view->OnUpdate();
  if (icon_view) icon_view->OnUpdate();
}

void CVeskerDoc::ShowVeskerPath() {
  if (CMainFrame* f = app_.frame(); f && f->status_bar().hwnd()) f->status_bar().SetPaneText(2, library_.StatusPath());
}

void CVeskerDoc::SelectFolder(const std::string& name) {
  // The icons of the old folder are removed before the library switches folders, and new ones are
  // made only after it has. The highlight index belongs to the old folder, so it is reset to -1,
  // meaning none.
  if (icon_view) icon_view->DeleteIcons();
  library_.highlighted_index = -1;
  ShowVeskerPath();
  library_.SelectFolder(name);
  if (icon_view) icon_view->OnInitialUpdate();
}

void CVeskerDoc::SetHighlightedVesker(const std::string& vesker) {
  library_.highlighted_path = vesker;
  ShowVeskerPath();
}

}  // namespace veskerlib
