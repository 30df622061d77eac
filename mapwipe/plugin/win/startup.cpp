/*
 * Ties the wipe to Windows by handing it callbacks instead of doing the work at attach.
 * AttachModule stores the module handle, then installs the registry backend, the description
 * lookup, the user interface, the Facts function and the makers of controls and panes. Facts and
 * the description lookup both read resources through ModuleResource, which depends on that stored
 * handle. WindowsInterface answers prompts and file picks with system dialogs that block until the
 * user closes them.
 */
#include "mapwipe/plugin/win/startup.h"

#include <commdlg.h>

#include <cstring>
#include <string>

#include "mapwipe/controls/win/control_windows.h"
#include "mapwipe/core/default_vkg.h"
#include "mapwipe/editor/win/graph_pane.h"
#include "mapwipe/editor/win/panes.h"
#include "mapwipe/editor/win/preview_pane.h"
#include "mapwipe/editor/win/tab_dialog.h"
#include "mapwipe/editor/win/transport_bar.h"
#include "mapwipe/editor/win/panel.h"
#include "mapwipe/effect/services.h"
#include "mapwipe/effect/wipe.h"
#include "mapwipe/plugin/app.h"
#include "mapwipe/plugin/texture_mask.h"
#include "platform/regvalues/win/hklm_backend.h"

namespace mapwipe {
namespace {

HMODULE g_module = nullptr;

// A resource's bytes, found, loaded and locked; null when missing.
const uint8_t* ModuleResource(const char* type, int id, size_t* size) {
  // Each step runs only if the one before it succeeded, and on failure *size is left untouched.
  // The bytes belong to the loaded module: callers must not free them or use them after it
  // unloads.
  HRSRC info = FindResourceA(g_module, MAKEINTRESOURCEA(id), type);
  HGLOBAL data = info ? LoadResource(g_module, info) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return nullptr;
  if (size) *size = SizeofResource(g_module, info);
  return static_cast<const uint8_t*>(bytes);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

StartUpFacts Facts() {
  StartUpFacts f;
  char path[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameA(g_module, path, MAX_PATH);
  // A truncated path returns the full buffer size, so n == MAX_PATH is refused like a failure (0).
  std::string module = n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
  const size_t dot = module.rfind('.');
  // A dot followed by a backslash belongs to a folder: C:\fx\a.dll becomes C:\fx\a, but C:\fx.1\a
  // stays whole.
  if (dot != std::string::npos && module.find('\\', dot) == std::string::npos) module.resize(dot);
  f.helpPath = module.empty() ? module : module + ".HLP";
  HKEY key = nullptr;
  f.keyOpens = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kWipeRegistryKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
  if (key) RegCloseKey(key);
  f.exists = Exists;
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  f.processors = static_cast<long>(info.dwNumberOfProcessors);
  size_t size = 0;
  const uint8_t* mask = ModuleResource("TEXTURE", 395, &size);
  // A resource shorter than the 44,278 bytes of the built-in picture counts as missing.
  f.mask = mask && size >= kMaskFileSize ? mask : nullptr;
  return f;
}

class WindowsInterface : public UserInterface {
 public:
  fx::PromptAnswer Ask(const std::string& text, const std::string& caption, fx::PromptButtons buttons,
                       Alert style) override {
    UINT type = buttons == fx::PromptButtons::YesNo ? MB_YESNO : MB_OK;
    type |= style == Alert::Warning ? MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL : MB_ICONERROR;
    return static_cast<fx::PromptAnswer>(MessageBoxA(nullptr, text.c_str(), caption.c_str(), type));
  }

  bool PickVesker(const std::string& folder, std::string& path) override {
    // Label and pattern pairs, each ended by a null; the literal's own terminator adds the second
    // null that closes the list.
    static const char kFilter[] =
        "All Format Types\0*.bmp; *.dib; *.jpg; *.tga; *.tif; *.png; *.pct; *.vkg\0"
        "Bitmap Files (*.bmp;*.dib)\0*.bmp; *.dib\0"
        "JPEG Files (*.jpg;*.jpeg)\0*.jpg; *.jpeg\0"
        "TIFF Files (*.tif)\0*.tif\0"
        "PNG Files (*.png)\0*.png\0"
        "PICT Files (*.pct)\0*.pct\0"
        "TGA Files (*.tga)\0*.tga\0"
        "VKG Files (*.vkg)\0*.vkg\0";
    // Must start empty, since the dialog takes its contents as the initial file name.
    char file[MAX_PATH] = {};
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrDefExt = "bmp";
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // Cancel and a dialog error both land here, leaving path unchanged.
    if (!GetOpenFileNameA(&ofn)) return false;
    path = file;
    return true;
  }
};

}  // namespace

void AttachModule(HMODULE module) {
  // Static because their addresses are handed on and must outlast this call.
  static fx::regvalues::HklmBackend registry;
  static WindowsInterface ui;
  g_module = module;
  fx::regvalues::Configure(kWipeRegistryKey, &registry);
  SetDefaultDescriptionLookup([](size_t* size) { return ModuleResource("VKG", 429, size); });
  SetUserInterface(&ui);
  SetStartUpFacts(Facts);
  InstallWipeControls();  // the wipe's parameters edit through its control windows
  InstallWipeTabDialog();
  SetPaneMakers({MakeWipePreview, MakeWipeTransport, MakeWipeGraph});  // the editor's three views
  SetExtPanelMaker(MakeWipePanel);
}

}  // namespace mapwipe
