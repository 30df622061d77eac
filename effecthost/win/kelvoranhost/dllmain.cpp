// KelvoranHost.dll: thirteen transforms over the Kelvoran transitions, each
// followed by its page in the class map (Twist first, BoxFold last), the
// library loaded beside this module at process attach.
#include <array>
#include <utility>

#include "effecthost/kelvoran_classes.h"
#include "effecthost/win/adapter_effect.h"
#include "effecthost/win/effect_library_loader.h"
#include "effecthost/win/panel_page.h"
#include "effecthost/win/kelvoranhost/ids.h"
#include "platform/com/server_exports.h"

namespace effecthost::kelvoran {

// The aliases below pick rows by position, so reordering kKelvoranClasses changes which class each
// name stands for.
template <int kRow>
using Effect = AdapterEffect<kKelvoranClasses, kRow, IPlugin>;
template <int kRow>
using Page = PanelPage<kKelvoranClasses, kRow>;

using BoxFold = Effect<0>;
using Checkerboard = Effect<1>;
using Comb = Effect<2>;
using Flip = Effect<3>;
using Flyaway = Effect<4>;
using Louvergrid = Effect<5>;
using Louvers = Effect<6>;
using Magiccarpet = Effect<7>;
using Pageturn = Effect<8>;
using Pizzaboxes = Effect<9>;
using Rotatingframes = Effect<10>;
using Spiralbounce = Effect<11>;
using Twist = Effect<12>;

constexpr int kRows = static_cast<int>(kKelvoranClasses.size());

// Expands to one effect and page pair per index, walking the rows backwards. With 13 rows, I = 0
// puts row 12 (Twist) in entries 0 and 1, and I = 12 puts row 0 (BoxFold) in entries 24 and 25.
// The comma fold runs left to right, so each k++ is finished before the next slot is chosen.
template <size_t... I>
std::array<fx::com::ObjectMapEntry, 2 * sizeof...(I)> ClassMap(std::index_sequence<I...>) {
  std::array<fx::com::ObjectMapEntry, 2 * sizeof...(I)> map{};
  size_t k = 0;
  ((map[k++] = fx::com::ObjectEntry<Effect<kRows - 1 - static_cast<int>(I)>>(),
    map[k++] = fx::com::ObjectEntry<Page<kRows - 1 - static_cast<int>(I)>>()),
   ...);
  return map;
}
// Built with the module's other statics, before DllMain passes a span over it.
const auto kClassMap = ClassMap(std::make_index_sequence<kRows>());

}  // namespace effecthost::kelvoran

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  using namespace effecthost;
  return AdapterDllMain(instance, reason, reserved, kelvoran::kClassMap, &kelvoran::LIBID_MAINLib, kKelvoranLibrary);
}

FX_COM_CLASS_EXPORTS()
