// Vedazaz.dll: the exported functions come from mapfx_vedazaz (see Vedazaz.def).
#include <windows.h>

#include "mapfx/core/vesker/win/vesker_resource.h"
#include "mapfx/editor/controls/win/control_window.h"
#include "mapfx/editor/controls/win/vesker_picker.h"
#include "mapfx/editor/dialogs/win/editor_services_win.h"
#include "mapfx/editor/link/win/ckh_dialog.h"
#include "mapfx/vedazaz/effect_types.h"
#include "mapfx/vedazaz/win/companions.h"
#include "mapfx/vedazaz/win/startup.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    FxStartUp(instance);
    FxInstallVeskerResource(instance, 497);
    fxeditor::InstallWindowControls();  // CFxEffect::CreateControl makes the control windows
    // The tab dialog and the dialogs the effects open; the settings-file dialog previews effects by type.
    fxdialogs::InstallEditorDialogs(
        [](int type) -> CFxEffect* { return type >= 0 ? FxCreateEffect(static_cast<unsigned>(type)) : nullptr; });
    FxInstallEditorCompanions();  // the editor's preview, navigator and graph
    // The vesker picker's link to the library program.
    fxeditor::SetVeskerLinkFactory(fxlink::MakePickerLink);
  }
  return TRUE;
}
