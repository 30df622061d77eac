// The keyframe navigator of the editor window (template 150): time field,
// first/previous/next/last frame and play buttons, duration, a position
// slider and the button that shows the keyframe graph; and the two small
// key dialogs the graph's commands open.
#pragma once

#include <windows.h>

#include <functional>

#include "mapfx/core/win/editor_dialog.h"
#include "mapfx/editor/controls/win/value_controls.h"
#include "mapfx/editor/navigator/navigator_model.h"
#include "mapfx/editor/navigator/win/time_fields.h"
#include "mapfx/editor/navigator/win/window_pacing.h"
#include "mapfx/editor/widgets/win/display_widgets.h"
#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"

class CFxKeyDlg : public CFxCompanion, private fxnavigator::NavigatorView {
 public:
  static constexpr int kTemplate = 150;
  enum : int {
    kIdTime = 1260, kIdDuration = 1262, kIdFirst = 1113, kIdPrevious = 1110, kIdNext = 1109, kIdPlay = 1115,
    kIdLast = 1114, kIdSlider = 1111, kIdKeyframes = 1116, kIdPlayShortcut = 1263, kIdPreviousKey = 1084,
    kIdNextKey = 1085, kIdStatic = 1112, kIdSynchronize = 1120, kIdChangeSpeed = 1125, kIdMoveKeyLeft = 1086,
    kIdAddKey = 1105, kIdDeleteKey = 1106, kIdMoveKeyRight = 1108, kIdAll = 1087, kIdLock = 1010,
    kIdFreezeIn = 1124, kIdFreezeOut = 1126,
  };

  CFxKeyDlg();
  ~CFxKeyDlg() override;

  // Creates the navigator as a child of `parent`: 1, 0 when the window
  // fails, -1 when the template cannot be loaded. Without an effect of its
  // own it takes the editor window's.
  virtual int Create(HWND parent);
  bool CreateIn(HWND editor) override { return Create(editor) == 1; }
  void SetEffect(CFxEffect* effect);
  void Refresh(int code) override;
  void UpdateTimeText() override { model_.UpdateTimeText(); }
  // -1 toggles the play button, 0 or 1 sets it (nothing when unchanged); then plays or stops.
  void SetPlaying(int state) override;
  // Sets the keyframes button; returns its old state.
  int SetKeyframerCheck(int state) override;

  fxnavigator::NavigatorModel& model() { return model_; }
  // Tests replace the performance counter, the play timer and the held keys.
  void SetClock(fxnavigator::Clock* clock) { pacing_.SetClock(clock); }
  void SetTimers(fxnavigator::Timers* timers) { pacing_.SetTimers(timers); }
  std::function<bool(int)> keyDown;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PreTranslateMessage(MSG* msg) override;
  bool OnCommand(int id, int code, HWND control) override;

 private:

  void NotifyParent(unsigned msg, intptr_t wp, intptr_t lp) override;
  void SetSliderRange(int last) override { slider_.SetRange(0, last, false); }
  void MoveSlider(int frame) override { slider_.SetPos(frame); }
  void SetTimeMode(bool timeCode, int rate) override;
  void ShowTimes(const std::string& time, const std::string& duration) override;

  void OnInit();
  void Play();
  void SyncTooltips();

  fxnavigator::TimeFields fields_;
  winui::BitmapButton last_, first_, next_, previous_;
  fxeditor::CFxCheckBitmap play_, keyframes_;
  fxwidgets::CJSlider slider_;
  winui::Tooltip tooltips_;
  fxnavigator::WindowPacing pacing_{*this};
  fxnavigator::NavigatorModel model_{*this, pacing_.clock(), pacing_.timers()};
  int shortcutStart_ = 0;
};

// "Keyframe": a key's time in percent (edit 1260) and value (edit 1259).
class CFxDlgEnterKey : public winui::Dialog {
 public:
  static constexpr int kTemplate = 351;
  CFxDlgEnterKey() : winui::Dialog(kTemplate) {}
  void DoDataExchange(winui::DataExchange& dx) override;
  // Runs the dialog over the two numbers; false (both kept) for Cancel.
  static bool Ask(HWND owner, double& time, double& value);
  double time = 0.0, value = 0.0;
};

// "Entire Keyframe Line": every key of a line times multiply (edit 1273) plus add (edit 1274).
class CFxKeyLineArrDlg : public winui::Dialog {
 public:
  static constexpr int kTemplate = 412;
  CFxKeyLineArrDlg() : winui::Dialog(kTemplate) {}
  void DoDataExchange(winui::DataExchange& dx) override;
  static bool Ask(HWND owner, double& multiply, double& add);
  double add = 0.0, multiply = 1.0;
};
