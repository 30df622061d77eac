// PictovaHost.dll: ten one-input transforms over the Pictova filters, each
// followed by its page in the class map; the library loaded beside this
// module at process attach. Colormelt, Ghost and Handdrawn describe their
// parameters and presets from the library; the other seven are template
// classes with records and presets of their own.
#include <array>

#include "effecthost/pictova_classes.h"
#include "effecthost/win/adapter_effect.h"
#include "effecthost/win/pictovahost/ids.h"
#include "effecthost/win/template_effect.h"
#include "platform/com/server_exports.h"

namespace effecthost::pictova {

// One input, required; the plug-in information flags of the row.
template <int kRow>
inline constexpr AdapterTraits kFilterTraits{
    {.inputs = 1, .duration = 0.5f, .kind = 2, .flags = kPictovaClasses[kRow].host_flags}};

template <int kRow>
using Panel = AdapterEffect<kPictovaClasses, kRow, IPlugin, kFilterTraits<kRow>>;
template <int kRow, class Record>
using Template = TemplateEffect<kPictovaClasses, kRow, IPlugin, Record, kFilterTraits<kRow>>;
template <class Effect>
using Page = AdapterPage<kPictovaClasses, Effect::kRowOf, typename Effect::PropsOf>;

namespace rows = pictova_rows;
using AirBrush = Template<rows::AirBrush, tAIRBRUSHPROPS>;
using Colorize = Template<rows::Colorize, tCOLORIZEPROPS>;
using DreamGlow = Template<rows::DreamGlow, tDREAMGLOWPROPS>;
using DuoChrome = Template<rows::DuoChrome, tDUOCHROMEPROPS>;
using LineDrawing = Template<rows::LineDrawing, tLINEDRAWINGPROPS>;
using Metallic = Template<rows::Metallic, tMETALLICPROPS>;
using PastelSketch = Template<rows::PastelSketch, tPASTELSKETCHPROPS>;
using Colormelt = Panel<rows::Colormelt>;
using Ghost = Panel<rows::Ghost>;
using Handdrawn = Panel<rows::Handdrawn>;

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
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    fx::com::ThisModule().Term();
    TheLoader().AtProcessDetach(reserved != nullptr);
  }
  return TRUE;
}

FX_COM_CLASS_EXPORTS()
