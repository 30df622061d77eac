// PictovaHost.dll: ten one-input transforms over the Pictova filters, each
// followed by its page in the class map; the library loaded beside this
// module at process attach. Colormelt, Ghost and Handdrawn describe their
// parameters and presets from the library; the other seven are template
// classes with records and presets of their own.
#include <array>

#include "effecthost/win/pictovahost/classes.h"
#include "effecthost/win/control_kit.h"
#include "platform/com/server_exports.h"

namespace effecthost::pictova {

template <class... Effects>
std::array<fx::com::ObjectMapEntry, 2 * sizeof...(Effects)> ClassMap() {
  std::array<fx::com::ObjectMapEntry, 2 * sizeof...(Effects)> map{};
  size_t k = 0;
  ((map[k++] = fx::com::ObjectEntry<Effects>(), map[k++] = fx::com::ObjectEntry<Page<Effects>>()), ...);
  return map;
}
// Registration walks it in this order: DuoChrome's pair holds the shared ProgIDs.
const auto kClassMap =
    ClassMap<Handdrawn, Ghost, Colormelt, AirBrush, PastelSketch, Colorize, DreamGlow, LineDrawing, Metallic, DuoChrome>();

}  // namespace effecthost::pictova

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  using namespace effecthost;
  if (reason == DLL_PROCESS_ATTACH) {
    fx::com::ThisModule().Init(pictova::kClassMap, instance, &pictova::LIBID_MAINLib);
    fx::com::ThisModule().SetScriptCodePage(936);
    TheLoader().LoadBesideModule(instance, kPictovaLibrary);
    RegisterControls(instance);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    fx::com::ThisModule().Term();
    if (!reserved) UnregisterControls();
    TheLoader().AtProcessDetach(reserved != nullptr);
  }
  return TRUE;
}

FX_COM_CLASS_EXPORTS()
