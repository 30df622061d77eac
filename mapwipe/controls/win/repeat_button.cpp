/*
 * Runs a timer from the press and posts the button's command to the parent on the ticks that the
 * ticker marks as repeats.
 */
#include "mapwipe/controls/win/repeat_button.h"

namespace mapwipe {

LRESULT CBitmapButtonR::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_LBUTTONDOWN) {
    SetTimer(hwnd(), RepeatTicker::kTimerID, RepeatTicker::kPeriodMs, nullptr);
  } else if (msg == WM_TIMER && wp == RepeatTicker::kTimerID) {
    // Holding the capture means the button is still pressed. The posted notification code 0 is
    // BN_CLICKED, an ordinary click.
    switch (ticker_.OnTick(GetCapture() == hwnd())) {
      case RepeatTicker::Tick::Repeat:
        PostMessageA(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd()), 0),
                     reinterpret_cast<LPARAM>(hwnd()));
        break;
      case RepeatTicker::Tick::Stop: KillTimer(hwnd(), RepeatTicker::kTimerID); break;
      case RepeatTicker::Tick::Wait: break;
    }
    return 0;
  }
  return BitmapButton::WindowProc(msg, wp, lp);
}

}  // namespace mapwipe
