// The wipe editor's frame transport bar (template 150), a strip of 244 x 18
// under the preview: the current time, first / previous / next / last frame,
// play and the length. The keyframe buttons, position track bar and key
// marker strip of the template are made hidden and stay so.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "mapfx/editor/controls/win/value_controls.h"
#include "mapfx/editor/navigator/win/time_fields.h"
#include "mapfx/editor/navigator/win/window_pacing.h"
#include "mapfx/editor/widgets/win/display_widgets.h"
#include "mapwipe/controls/win/repeat_button.h"
#include "mapwipe/editor/transport_rules.h"
#include "mapwipe/editor/win/panes.h"
#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"

namespace mapwipe {

class CFxKeyDlg : public winui::Dialog, public TransportPane, private TransportView {
 public:
  static constexpr int kTemplate = 150;
  enum : int {
    kIdTime = 1260, kIdDuration = 1262, kIdFirst = 1113, kIdPrevious = 1110, kIdNext = 1109, kIdPlay = 1115,
    kIdLast = 1114, kIdPlayShortcut = 1263, kIdSlider = 1111, kIdMarkers = 1112, kIdPreviousKey = 1084,
    kIdNextKey = 1085, kIdMoveKeyLeft = 1086, kIdAddKey = 1105, kIdDeleteKey = 1106, kIdMoveKeyRight = 1108,
    kIdLock = 1010, kIdAll = 1087, kIdSynchronize = 1120, kIdFreezeIn = 1124, kIdChangeSpeed = 1125,
    kIdFreezeOut = 1126,
  };

  CFxKeyDlg();
  ~CFxKeyDlg() override;

  // TransportPane
  void SetEffect(CFxEffect* effect) override;
  bool CreateIn(HWND editor) override;
  HWND Window() const override { return hwnd(); }
  void Refresh(int reason) override;
  void UpdateTimeText() override { model_.UpdateTimeText(); }
  // -1 toggles the play button, 0 or 1 sets it (nothing when unchanged); then plays or stops.
  void SetPlaying(int on) override;
  void SetTimeInFrames(int on) override;

  TransportModel& model() { return model_; }
  // Tests replace the performance counter, the play timer and the held keys.
  void SetClock(fxnavigator::Clock* clock) { pacing_.SetClock(clock); }
  void SetTimers(fxnavigator::Timers* timers) { pacing_.SetTimers(timers); }
  std::function<bool(int vk)> keyDown;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PreTranslateMessage(MSG* msg) override;
  bool OnCommand(int id, int code, HWND control) override;

 private:

  // TransportView
  void NotifyParent(unsigned msg, intptr_t wp, intptr_t lp) override;
  void SetSliderRange(int last) override;
  void MoveSlider(int frame) override;
  void SetTimeMode(bool timeCode, int rate) override;
  void ShowTimes(const std::string& time, const std::string& duration) override;

  void Play();
  void SyncTooltips();

  winui::Font fieldFont_;
  fxnavigator::TimeFields fields_;
  winui::BitmapButton last_, first_;
  CBitmapButtonR next_, previous_;
  fxeditor::CFxCheckBitmap play_;
  fxwidgets::CJSlider slider_;
  winui::Tooltip tooltips_;
  fxnavigator::WindowPacing pacing_{*this};
  TransportModel model_{*this, pacing_.clock(), pacing_.timers()};
  int altSuppression_ = 0;
};

std::unique_ptr<TransportPane> MakeWipeTransport();

}  // namespace mapwipe
