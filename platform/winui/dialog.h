// Dialogs from templates: modal (DoModal returns the EndDialog code, IDOK 1,
// IDCANCEL 2) or modeless (OK and Cancel hide a modeless dialog), from a
// resource id or a template in memory, with data exchange.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/prompt.h"
#include "platform/winui/window.h"

namespace winui {

class Dialog;

// One pass of data exchange between a dialog's controls and its members.
// Loading fills the controls; saving reads them back and stops at the first
// text that is not a number, after telling the user and putting the focus
// on that control.
class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}
  bool saving() const { return saving_; }
  bool failed() const { return failed_; }

  // max_length > 0 limits what the edit accepts.
  void Text(int id, std::string& value, int max_length = 0);
  void Number(int id, int& value);
  void Number(int id, double& value);  // shown with 15 significant digits
  void Check(int id, int& value);      // BST_UNCHECKED 0, BST_CHECKED 1, BST_INDETERMINATE 2

 private:
  void Refuse(HWND control);
  Dialog& dialog_;
  bool saving_;
  bool failed_ = false;
};

// The refusal text of a number field.
inline constexpr const char* kNotANumber = "Please enter a number.";

class Dialog : public Window {
 public:
  Dialog() = default;
  explicit Dialog(int template_id, HINSTANCE module = nullptr) : template_id_(template_id), module_(module) {}
  // Destroys the window while the dialog's own parts still exist.
  ~Dialog() override;

  // Uses `tmpl` in place of the resource template.
  void SetTemplate(std::vector<uint8_t> tmpl) { template_ = std::move(tmpl); }
  // The template as it will be created: the in-memory one, else a copy of the resource.
  bool GetTemplate(std::vector<uint8_t>& out) const;

  INT_PTR DoModal(HWND parent);  // -1 when the template is missing
  bool Create(HWND parent);      // modeless
  bool Create(int template_id, HWND parent);
  void EndDialog(int code);
  bool modal() const { return modal_; }

  // Runs DoDataExchange; false when saving failed.
  bool UpdateData(bool save);
  virtual void DoDataExchange(DataExchange&) {}

  virtual BOOL OnInitDialog();  // loads the data; TRUE = focus the first control
  virtual void OnOK();          // saves the data, then ends (modal) or hides (modeless)
  virtual void OnCancel();      // ends (modal) or hides (modeless)

  // Tab navigation and mnemonics for modeless top-level dialogs.
  bool PreTranslateMessage(MSG* msg) override;

  // Questions asked by data exchange; null = message boxes owned by the dialog.
  void SetPrompt(fx::Prompt* prompt) { prompt_ = prompt; }
  fx::Prompt& prompt();

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnCommand(int id, int code, HWND control) override;
  LRESULT DefaultFor(UINT msg, WPARAM wp, LPARAM lp) override;
  // For dialogs a system function creates (common dialogs' child dialogs):
  // the next dialog this procedure sees on this thread binds to this object.
  void ExpectCreation();
  static DLGPROC Procedure();

 private:
  friend INT_PTR CALLBACK LayerDialogProc(HWND, UINT, WPARAM, LPARAM);
  HINSTANCE module() const { return module_ ? module_ : Window::Module(); }

  int template_id_ = 0;
  HINSTANCE module_ = nullptr;
  std::vector<uint8_t> template_;
  bool modal_ = false;
  bool unhandled_ = false;
  fx::Prompt* prompt_ = nullptr;
  std::unique_ptr<fx::Prompt> own_prompt_;
};

}  // namespace winui
