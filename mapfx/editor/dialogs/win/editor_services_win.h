// The editor services over this module's windows: the section tab dialog,
// the import / export dialog, the section-preset file menu, the open-file
// dialog, control rectangles and message-box prompts.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "mapfx/editor/dialogs/win/preview_file_dialog.h"
#include "mapfx/effects/editor_services.h"
#include "platform/winui/message_box_prompt.h"

namespace fxdialogs {

class WindowEditorServices : public fxeffects::EditorServices {
 public:
  std::unique_ptr<fxeffects::TabDialog> MakeTabDialog() override;
  bool RunSettingsDialog(fxeditor::FxSettingsItem* items, int count, HWND parent) override;
  bool TrackFileMenu(const fxeffects::FileMenuRequest& request, std::string& chosen) override;
  bool ControlScreenRect(CFxControl* control, int& left, int& top, int& right, int& bottom) override;
  bool ChooseFile(const fxeffects::OpenFileRequest& request, std::string& chosen) override;
  fx::Prompt* RenderPrompt() override { return &prompt_; }

 private:
  winui::MessageBoxPrompt prompt_;
};

// "label|pattern|..." of a file dialog's filter rows.
std::string FilterText(const fxeffects::FileFilterRow* rows, int count);

// Installs the services for the effects and the maker of the settings-file dialog's preview effects.
void InstallEditorDialogs(PreviewEffectMaker maker);

}  // namespace fxdialogs
