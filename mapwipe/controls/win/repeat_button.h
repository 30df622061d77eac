// A bitmap button that repeats its command while it is held (the key
// dialog's step buttons): RepeatTicker's rule on timer 1.
#pragma once

#include "mapwipe/controls/buttons.h"
#include "platform/winui/controls.h"

namespace mapwipe {

class CBitmapButtonR : public winui::BitmapButton {
 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  RepeatTicker ticker_;
};

}  // namespace mapwipe
