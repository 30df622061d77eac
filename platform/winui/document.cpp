/*
 * Runs the life of a single open document: new, open, save, close, and the window caption that
 * follows its title. SingleDocTemplate drives it: NewDocument and OpenDocument first let
 * SaveModified settle unsaved changes, then call the document's own handlers. The two point at
 * each other, and a title change goes back through the template to the frame window. SetDocument
 * must link them before either command can work.
 */
#include "platform/winui/document.h"

#include <memory>

#include "platform/picture/picture.h"
#include "platform/winui/file.h"
#include "platform/winui/file_dialog.h"
#include "platform/winui/message_box_prompt.h"

namespace winui {

void Document::SetPathName(const std::string& path) {
  path_ = path;
  const size_t slash = path.find_last_of("\\/");
  SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
}

void Document::SetTitle(const std::string& title) {
  title_ = title;
  if (template_) template_->UpdateCaption();
}

fx::Prompt& Document::prompt() {
  if (prompt_) return *prompt_;
  // Built on first use and kept, so the returned reference lives as long as the document. A prompt
  // given to SetPrompt takes precedence and is not owned.
  if (!own_prompt_) own_prompt_ = std::make_unique<MessageBoxPrompt>(nullptr);
  return *own_prompt_;
}

bool Document::OnNewDocument() {
  DeleteContents();
  path_.clear();
  SetModified(false);
  SetTitle(kUntitled);
  return true;
}

bool Document::OnOpenDocument(const std::string& path) {
  std::vector<uint8_t> bytes;
  DeleteContents();
  // Load runs only after a successful read. The second DeleteContents drops whatever a failing
  // Load had already put in.
  if (fx::picture::ReadFileBytes(path, bytes) != fx::picture::Result::Ok || !Load(bytes)) {
    DeleteContents();
    prompt().Ask(kOpenFailed, "", fx::PromptButtons::Ok);
    return false;
  }
  SetModified(false);
  return true;
}

bool Document::OnSaveDocument(const std::string& path) {
  std::vector<uint8_t> bytes;
  Store(bytes);
  if (!WriteFileReplacing(path, bytes)) {
    prompt().Ask(kSaveFailed, "", fx::PromptButtons::Ok);
    return false;
  }
  // Cleared only after the file was replaced, so a failed save still counts as modified.
  SetModified(false);
  return true;
}

void Document::OnCloseDocument() {
  DeleteContents();
  path_.clear();
  SetModified(false);
}

namespace {
std::string AskPath(bool open, const SingleDocTemplate* t, const std::string& name) {
  std::string ext = t ? t->field(SingleDocTemplate::FilterExt) : std::string();
  // The dialog's default extension is written without its dot, while Filter needs the dot: ".txt"
  // becomes "txt" here but "*.txt" there.
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  const DWORD flags = OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
  FileDialog d(open, ext, name, flags, t ? t->Filter() : std::string());
  return d.DoModal() == IDOK ? d.PathName() : std::string();
}
}  // namespace

std::string Document::AskSavePath() { return AskPath(false, template_, title_); }

std::string SingleDocTemplate::AskOpenPath() { return AskPath(true, this, ""); }

std::string SingleDocTemplate::Filter() const {
  if (fields_[FilterName].empty()) return {};
  return fields_[FilterName] + "|*" + fields_[FilterExt] + "||";
}

bool Document::SaveModified() {
  if (!modified_) return true;
  switch (prompt().Ask("Save changes to " + title_ + "?", "", fx::PromptButtons::YesNoCancel)) {
    case fx::PromptAnswer::Yes: {
      std::string p = path_.empty() ? AskSavePath() : path_;
      // A cancelled path prompt or a failed save returns false, which stops the new or open
      // command and keeps the contents.
      if (p.empty() || !OnSaveDocument(p)) return false;
      SetPathName(p);
      return true;
    }
    case fx::PromptAnswer::No:
      return true;
    default:
      return false;
  }
}

bool SingleDocTemplate::LoadStrings(HINSTANCE module, UINT id) {
  char buf[1024] = {};
  const int n = LoadStringA(module, id, buf, sizeof buf);
  if (n <= 0) return false;
  SetStrings(std::string(buf, static_cast<size_t>(n)));
  return true;
}

void SingleDocTemplate::SetStrings(const std::string& text) {
  size_t at = 0;
  for (std::string& f : fields_) {
    f.clear();
    // Fields past the end of the text become empty: "A\n\nB" fills the first three with "A", ""
    // and "B" and clears the rest. The value size() + 1 marks the text as used up, since size()
    // itself is still a valid start for an empty last field.
    if (at > text.size()) continue;
    const size_t nl = text.find('\n', at);
    f = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    at = nl == std::string::npos ? text.size() + 1 : nl + 1;
  }
}

std::string SingleDocTemplate::Caption() const {
  const std::string title = doc_ ? doc_->title() : std::string();
  if (title.empty()) return fields_[WindowTitle];
  return title + " - " + fields_[WindowTitle];
}

void SingleDocTemplate::UpdateCaption() const {
  if (frame_) SetWindowTextA(frame_, Caption().c_str());
}

bool SingleDocTemplate::NewDocument() {
  if (!doc_ || !doc_->SaveModified()) return false;
  return doc_->OnNewDocument();
}

bool SingleDocTemplate::OpenDocument(const std::string& path) {
  if (!doc_ || !doc_->SaveModified()) return false;
  if (!doc_->OnOpenDocument(path)) return false;
  // Set only after the load succeeded, so the caption changes to the new file name once its
  // contents are in.
  doc_->SetPathName(path);
  return true;
}

}  // namespace winui
