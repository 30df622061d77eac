// PictovaHost.dll: ten one-input transforms over the Pictova filters, each
// followed by its page in the class map; the library loaded beside this
// module at process attach. Colormelt, Ghost and Handdrawn describe their
// parameters and presets from the library; the other seven are template
// classes with records and presets of their own.
#include <array>

#include "effecthost/win/pictovahost/classes.h"
#include "effecthost/win/effect_library_loader.h"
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
  return AdapterDllMain(instance, reason, reserved, pictova::kClassMap, &pictova::LIBID_MAINLib, kPictovaLibrary);
}

FX_COM_CLASS_EXPORTS()
