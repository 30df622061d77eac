/*
 * Puts the hidden link dialog at its parent's bottom edge, names the one program file to start,
 * and gives a picker a link that makes this dialog on the first StartOrShow and reuses it
 * afterwards. Until then Exit does nothing and a notice handler is only stored.
 */
#include "mapfx/editor/link/win/ckh_dialog.h"

#include "mapfx/core/effect/app.h"

namespace fxlink {

BOOL CKHDialog::OnInitDialog() {
  LinkDialog::OnInitDialog();
  int y = 0;
  if (HWND parent = GetParent(hwnd())) {
    RECT r{};
    GetWindowRect(parent, &r);
    y = r.bottom;
  }
  Move(0, y, 1, 1);
  return TRUE;
}

std::vector<std::string> CKHDialog::Programs() const { return {ProgramInFolder(FxProgramFolder)}; }

namespace {

class PickerLink final : public VeskerLibrary {
 public:
  explicit PickerLink(HWND picker) : picker_(picker) {}
  bool StartOrShow(const std::string& path) override {
    if (!dialog_) {
      auto dialog = std::make_unique<CKHDialog>();
      // On failure dialog_ stays empty, so the next StartOrShow tries again.
      if (!dialog->Create(picker_)) return false;
      // The handler may have been set before there was a dialog to take it.
      dialog->SetNoticeHandler(handler_);
      dialog_ = std::move(dialog);
    }
    return dialog_->StartOrShow(path);
  }
  void Exit() override {
    if (dialog_) dialog_->Exit();
  }
  void SetNoticeHandler(NoticeHandler handler) override {
    handler_ = handler;
    if (dialog_) dialog_->SetNoticeHandler(std::move(handler));
  }

 private:
  HWND picker_;
  NoticeHandler handler_;
  std::unique_ptr<CKHDialog> dialog_;
};

}  // namespace

std::unique_ptr<VeskerLibrary> MakePickerLink(HWND picker) { return std::make_unique<PickerLink>(picker); }

}  // namespace fxlink
