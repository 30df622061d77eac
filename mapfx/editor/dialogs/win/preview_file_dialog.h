// The open dialog for an effect's settings files: the system's explorer
// dialog with a panel of ours (template 169) beside it, where a second effect
// of the caller's type, loaded with the selected file, renders over the
// caller's source frames (or the sample picture) into a 240 x 180 buffer of
// its own and may play as a 30-frame animation; plus the check boxes
// "Choose Settings" and "&Include Zadure".
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "mapfx/core/effect/effect.h"
#include "mapfx/editor/dialogs/dialog_rules.h"
#include "mapfx/editor/dialogs/win/preview_pane.h"
#include "platform/winui/file_dialog.h"

namespace fxdialogs {

// Makes the effect of a type 0..12 (with its defaults), or null.
using PreviewEffectMaker = CFxEffect* (*)(int type);
void SetPreviewEffectMaker(PreviewEffectMaker maker);

class CPreviewFileDlg : public winui::FileDialog {
 public:
  static constexpr int kTemplate = 169;
  enum : int {
    kPlaceholder = 1119, kFrame = 1146, kPreviewBox = 1145, kAnimateBox = 1123, kChooseBox = 1249, kVeskerBox = 1154
  };
  CPreviewFileDlg(bool open, const char* defaultExt, const char* fileName, DWORD flags, const char* filter,
                  HWND parent);
  ~CPreviewFileDlg() override;

  void SetEffect(CFxEffect* calling) { calling_ = calling; }
  void SetEffectType(int type) { type_ = type; }
  void SetShowIncludeVesker(int on) { showVesker_ = on; }
  void SetShowChooseSettings(int on) { showChoose_ = on; }

  // After OK.
  int includeVesker() const { return includeVesker_; }
  int chooseSettings() const { return chooseSettings_; }

  // While open.
  int frameCounter() const { return counter_; }
  const std::string& loadedFile() const { return loaded_; }
  CFxEffect* previewEffect() const { return preview_.get(); }
  // The three 240 x 180 frames (source A, source B, destination), or empty.
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  void DrawPreview();

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnFileNameChange() override;
  void OnFolderChange() override;

 private:
  void SetUpPreview();
  void FillSources();
  void ClearPreview();
  void LoadSelected();
  void Layout();
  // Draws the destination into the preview frame, inside its black border.
  void Blit();
  uint32_t* Frame(int i) { return pixels_.data() + static_cast<size_t>(i) * kPreviewWidth * kPreviewHeight; }

  int includeVesker_ = 0;
  int chooseSettings_ = 0;
  std::unique_ptr<CFxEffect> preview_;
  CFxEffect* calling_ = nullptr;
  int previewOn_ = 1;
  int animate_ = 1;
  UINT_PTR timer_ = 0;
  int counter_ = 0;
  std::vector<uint32_t> pixels_;
  CFxFrame frames_[3];
  CStaticNP frame_;
  Box drawRect_;
  int type_ = -1;
  std::string loaded_;
  int showVesker_ = 0;
  int showChoose_ = 0;
};

}  // namespace fxdialogs
