// The wipe's drop-down list control: the map-driven one with the face and its
// popup in SimSun, a drop-down 128 pixels below the client, and with the own
// face a press anywhere on the control (either button may choose) opening the popup.
#pragma once

#include "mapfx/editor/controls/win/value_controls.h"
#include "mapwipe/controls/definitions.h"

namespace mapwipe {

class CFxCombo : public fxeditor::CFxCombo {
 public:
  CFxCombo() : fxeditor::CFxCombo(Variant{kWipeLabelFace, 128, true, true}) {}
};

}  // namespace mapwipe
