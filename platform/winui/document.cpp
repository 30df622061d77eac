#include "platform/winui/document.h"

#include <memory>

#include "platform/picture/picture.h"
#include "platform/winui/file_dialog.h"
#include "platform/winui/message_box_prompt.h"

namespace winui {

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes) {
  const size_t slash = path.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  char temp[MAX_PATH];
  if (!GetTempFileNameA(folder.c_str(), "sav", 0, temp)) return false;
  HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DeleteFileA(temp);
    return false;
  }
  bool ok = true;
  size_t at = 0;
  while (ok && at < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(bytes.size() - at > (1u << 20) ? (1u << 20) : bytes.size() - at);
    DWORD written = 0;
    ok = WriteFile(h, bytes.data() + at, chunk, &written, nullptr) && written == chunk;
    at += written;
  }
  ok = ok && FlushFileBuffers(h);
  CloseHandle(h);
  ok = ok && MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileA(temp);
  return ok;
}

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
  SetModified(false);
  return true;
}

void Document::OnCloseDocument() {
  DeleteContents();
  path_.clear();
  SetModified(false);
}

std::string Document::AskSavePath() {
  std::string filter, ext;
  if (template_) {
    ext = template_->field(SingleDocTemplate::FilterExt);
    filter = template_->field(SingleDocTemplate::FilterName) + "|*" + ext + "||";
  }
  FileDialog d(false, ext.empty() ? "" : ext.substr(ext[0] == '.' ? 1 : 0), title_, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
               filter);
  return d.DoModal() == IDOK ? d.PathName() : std::string();
}

bool Document::SaveModified() {
  if (!modified_) return true;
  switch (prompt().Ask("Save changes to " + title_ + "?", "", fx::PromptButtons::YesNoCancel)) {
    case fx::PromptAnswer::Yes: {
      std::string p = path_.empty() ? AskSavePath() : path_;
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
  doc_->SetPathName(path);
  return true;
}

}  // namespace winui
