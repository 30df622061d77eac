#include "mapwipe/editor/win/panes.h"

namespace mapwipe {
namespace {
PaneMakers g_makers;
}  // namespace

void SetPaneMakers(const PaneMakers& makers) { g_makers = makers; }
const PaneMakers& GetPaneMakers() { return g_makers; }

}  // namespace mapwipe
