// Documents and the single-document template.
//
// A document holds the data of one file: a path, a title, a modified flag,
// and its contents through Load and Store. Saving writes a temporary file in
// the target's folder, flushes it and then replaces the target, so a failed
// save leaves the old file as it was.
//
// The template string has seven fields separated by new lines: window
// title, document name, new-file base name, filter name, filter extension,
// registry file type id, registry file type name.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/prompt.h"
#include "platform/winui/command.h"
#include "platform/winui/file.h"

namespace winui {

// Texts of the standard prompts.
inline constexpr const char* kUntitled = "Untitled";
inline constexpr const char* kOpenFailed = "Failed to open document.";
inline constexpr const char* kSaveFailed = "Failed to save document.";

class SingleDocTemplate;

class Document : public CommandTarget {
 public:
  virtual ~Document() = default;

  const std::string& path() const { return path_; }
  const std::string& title() const { return title_; }
  bool modified() const { return modified_; }
  void SetModified(bool on) { modified_ = on; }
  // Sets the path and takes the title from its file name.
  void SetPathName(const std::string& path);
  void SetTitle(const std::string& title);

  void SetTemplate(SingleDocTemplate* t) { template_ = t; }
  SingleDocTemplate* doc_template() const { return template_; }
  void SetPrompt(fx::Prompt* p) { prompt_ = p; }

  virtual bool OnNewDocument();
  virtual bool OnOpenDocument(const std::string& path);
  virtual bool OnSaveDocument(const std::string& path);
  virtual void OnCloseDocument();
  // When modified: asks "Save changes to <title>?" (Yes, No, Cancel); Yes
  // saves under the path (or asks for one when there is none). True = go on.
  virtual bool SaveModified();
  virtual void DeleteContents() {}

  // The file body. Load returns false for a file it cannot read.
  virtual bool Load(std::span<const uint8_t>) { return true; }
  virtual void Store(std::vector<uint8_t>&) {}
  // Asks for a path to save under; empty = cancelled. The default uses the
  // template's filter in a save dialog.
  virtual std::string AskSavePath();

  fx::Prompt& prompt();

 private:
  std::string path_, title_;
  bool modified_ = false;
  SingleDocTemplate* template_ = nullptr;
  fx::Prompt* prompt_ = nullptr;
  std::unique_ptr<fx::Prompt> own_prompt_;
};

class SingleDocTemplate {
 public:
  enum Field { WindowTitle = 0, DocName, FileNewName, FilterName, FilterExt, RegFileTypeId, RegFileTypeName };

  // From a string resource.
  bool LoadStrings(HINSTANCE module, UINT id);
  void SetStrings(const std::string& text);
  std::string field(Field f) const { return fields_[f]; }

  void SetDocument(Document* doc) {
    doc_ = doc;
    if (doc) doc->SetTemplate(this);
  }
  void SetFrame(HWND frame) { frame_ = frame; }
  Document* document() const { return doc_; }

  // "document title - window title"
  std::string Caption() const;
  void UpdateCaption() const;

  // The filter of the template's file type: "name|*ext||".
  std::string Filter() const;
  // The standard open prompt for the template's file type; empty = cancelled.
  virtual std::string AskOpenPath();

  // New and open through the one document; false when it refuses.
  bool NewDocument();
  bool OpenDocument(const std::string& path);

 private:
  std::string fields_[7];
  Document* doc_ = nullptr;
  HWND frame_ = nullptr;
};

}  // namespace winui
