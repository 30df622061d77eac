#include "mapwipe/editor/win/panes.h"

#include "mapwipe/editor/win/stand_in_panes.h"

namespace mapwipe {
namespace {

PaneMakers g_makers;

template <class Pane, class StandIn>
std::unique_ptr<Pane> Make(std::unique_ptr<Pane> (*maker)()) {
  std::unique_ptr<Pane> pane = maker ? maker() : nullptr;
  // A maker that returns null is treated just like a maker that was never set.
  if (!pane) pane = std::make_unique<StandIn>();
  return pane;
}

}  // namespace

void SetPaneMakers(const PaneMakers& makers) { g_makers = makers; }
const PaneMakers& GetPaneMakers() { return g_makers; }

std::unique_ptr<PreviewPane> MakePreviewPane() { return Make<PreviewPane, StandInPreview>(g_makers.preview); }
std::unique_ptr<TransportPane> MakeTransportPane() {
  return Make<TransportPane, StandInTransport>(g_makers.transport);
}
std::unique_ptr<GraphPane> MakeGraphPane() { return Make<GraphPane, StandInGraph>(g_makers.graph); }

}  // namespace mapwipe
