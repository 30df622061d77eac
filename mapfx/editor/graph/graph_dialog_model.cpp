/*
 * Keeps the graph's view, the slider selections, the option boxes and the limits and view range
 * stored in the effect in step. Graph notifications enter through OnGraphMessage and slider moves
 * through OnTimeSlider and OnValueSlider. Changes of the value range end in UpdateRanges, which
 * starts from the range stored in the effect and fits the graph and the value slider to it. Window
 * work and messages to the parent go out through sink_.
 */
#include "mapfx/editor/graph/graph_dialog_model.h"

#include <algorithm>
#include <cmath>

#include "mapfx/core/effect/effect.h"
#include "mapfx/editor/graph/presets.h"

namespace fxgraph {

namespace {

// A slider position from a double: held to 0..max first, NaN at 0.
int SliderPos(double v, int max) {
  if (!(v > 0)) return 0;
  return v >= max ? max : static_cast<int>(v);
}

}  // namespace

// Keeps bits 0, 2, 3, 5 and 7 and forces bit 6: 0xFF becomes 0xED and 0 becomes 0x40.
uint32_t DialogFlags(uint32_t stored) { return (stored & 0xAD) | 0x40; }

// The selector is 31 pixels narrower when the preset button needs room at the end of the row. A
// 400 x 300 dialog gives the graph 381 x 262 with sliders and 400 x 281 without.
DialogLayout LayoutDialog(int w, int h, bool hasProgressParam, bool sliders) {
  DialogLayout l;
  int a = hasProgressParam ? 250 : 281;
  l.selector = {0, 0, a, 18};
  l.first = {a, 0, 22, 18};
  l.previous = {a + 22, 0, 22, 18};
  l.add = {a + 44, 0, 22, 18};
  l.remove = {a + 66, 0, 22, 18};
  l.next = {a + 88, 0, 22, 18};
  l.last = {a + 110, 0, 23, 18};
  l.preset = {a + 133, 0, 29, 18};
  l.followBox = {a + 132, 0, 14, 20};
  l.autoKeyBox = {a + 146, 0, 14, 20};
  l.valueSlider = {w - 18, 19, 18, h - 38};
  l.timeSlider = {0, h - 18, w - 19, 18};
  l.graph = sliders ? Rect{0, 19, w - 19, h - 38} : Rect{0, 19, w, h - 19};
  l.presetShown = hasProgressParam;
  l.slidersShown = sliders;
  return l;
}

int GraphDialogModel::CurveParamID() const { return GetEffect() ? GetEffect()->GetCurveParamID() : 0; }

void GraphDialogModel::AfterPreset() {
  if (GetEffect()) GetEffect()->OnControlCommand(8192);
}

void GraphDialogModel::Init(uint32_t storedFlags) {
  uint32_t flags = DialogFlags(storedFlags);
  slidersShown = (flags & kFlagScrollBars) != 0;
  graph_.Label(1) = {"% of Duration", "", 1};
  graph_.Label(0) = {"Value", "", 2};
  graph_.RequestViewRange(0, 100, -100, 100, true);
  if (Effect()) {
    Effect()->SetKeyFollow((flags & kFlagSyncPreview) ? 1 : 0);
    const char* label = Effect()->GetParamLabel(Effect()->GetSelectedParamID());
    sink_.SetCaption(label ? label : "");
    // The boxes show what the effect reports after the call above, not the stored flag itself.
    followBox = Effect()->GetKeyFollow() != 0;
    autoKeyBox = Effect()->GetAutoKey() != 0;
  }
  graph_.SetShowFlags(flags, false);
}

void GraphDialogModel::Refresh(int message) {
  if (!Effect()) {
    sink_.RedrawGraph(-1);
    return;
  }
  int id = Effect()->GetSelectedParamID();
  // A new caption is needed only when the selection moved to another parameter; kNotifyCommand
  // forces it for the same one.
  if (id != shownParam || message == kNotifyCommand) {
    shownParam = id;
    const char* label = Effect()->GetParamLabel(id);
    sink_.SetCaption(label ? label : "");
    sink_.RedrawGraph(1);
  }
  // Changed values may have carried the current key out of view, so here the ranges can widen;
  // other messages only bring the graph and slider in line with the effect.
  if (message == kNotifyValues)
    EnsureCurrentKeyVisible();
  else
    UpdateRanges();
  sink_.RedrawGraph(-1);
}

void GraphDialogModel::SetValueSelection(int a, int b) {
  valueSel_[0] = std::clamp(a, 0, kValueSliderMax);
  valueSel_[1] = std::clamp(b, 0, kValueSliderMax);
}

void GraphDialogModel::UpdateRanges() {
  if (!Effect()) return;
  int id = Effect()->GetSelectedParamID();
  if (!id) {
    if (defaultViewWithoutParam_) graph_.RequestViewRange(0, 100, -10, 110, true);
    return;
  }
  ViewRange g = graph_.GetViewRange();
  double lo, hi, vlo = 0, vhi = 0;
  // Equal, reversed or NaN limits stop here, before the divisions by hi - lo.
  if (!Effect()->GetLimits(id, lo, hi) || !(hi > lo)) return;
  Effect()->GetViewRange(id, vlo, vhi);
  if (vlo != g.b0 || vhi != g.b1) graph_.RequestViewRange(g.t0, g.t1, vlo, vhi, true);
  auto valueAt = [&](int s) { return lo + (s * 0.0005) * (hi - lo); };
  // Slider positions that already give the stored range exactly end the work, so nothing is
  // written back.
  if (valueAt(valueSel_[0]) == vlo && valueAt(valueSel_[1]) == vhi) return;
  SetValueSelection(SliderPos((vlo - lo) * 2000 / (hi - lo), kValueSliderMax),
                    SliderPos((vhi - lo) * 2000 / (hi - lo), kValueSliderMax));
  if (!Effect()->GetLimits(id, lo, hi) || !(hi > lo)) return;
  Effect()->GetViewRange(id, vlo, vhi);
  // The stored view range is quantised to 2000ths of the limits.
  double a = valueAt(valueSel_[0]), b = valueAt(valueSel_[1]);
  // With limits 0 to 1000, a stored low end of 0.7 is slider position 1.4, truncated to 1, and
  // goes back to the effect as 0.5.
  if (a != vlo || b != vhi) Effect()->SetViewRange(id, a, b);
}

// Widens the view to take in the current key's value, and the limits to take in the view; neither
// is narrowed. With limits 0 to 100, a view of 0 to 50 and a key at 120, both become 0 to 120.
// Returns true only when something had to change.
bool GraphDialogModel::EnsureCurrentKeyVisible() {
  if (!Effect()) return false;
  int id = Effect()->GetSelectedParamID();
  if (!id) return false;
  double lo, hi, vlo = 0, vhi = 0;
  if (!Effect()->GetLimits(id, lo, hi) || !(hi > lo)) return false;
  Effect()->GetViewRange(id, vlo, vhi);
  CFxKeyPoint kp;
  if (!Effect()->GetKeyPoint(id, Effect()->GetCurrentKey(id), kp)) return false;
  double v = kp.value;
  bool changed = false;
  if (v < vlo) vlo = v, changed = true;
  if (v > vhi) vhi = v, changed = true;
  if (vlo < lo) lo = vlo, changed = true;
  if (vhi > hi) hi = vhi, changed = true;
  if (!changed) return false;
  // The limits go first, so the wider view already fits inside them when it is set.
  Effect()->SetLimits(id, lo, hi);
  Effect()->SetViewRange(id, vlo, vhi);
  UpdateRanges();
  return true;
}

void GraphDialogModel::OnTimeSlider(int a, int b) {
  timeSel_[0] = a, timeSel_[1] = b;
  ViewRange g = graph_.GetViewRange();
  // Position 10 is time 0 and each step is a thousandth, so 260 gives 0.25. OnGraphMessage
  // converts back with the same offset.
  graph_.RequestViewRange(a * 0.001 - 0.01, b * 0.001 - 0.01, g.b0, g.b1, true);
}

void GraphDialogModel::OnValueSlider(int a, int b) {
  if (!Effect()) return;
  int id = Effect()->GetSelectedParamID();
  double lo, hi;
  if (!id || !Effect()->GetLimits(id, lo, hi) || !(hi > lo)) return;
  SetValueSelection(a, b);
  double vlo = 0, vhi = 0;
  Effect()->GetViewRange(id, vlo, vhi);
  double na = lo + (valueSel_[0] * 0.0005) * (hi - lo), nb = lo + (valueSel_[1] * 0.0005) * (hi - lo);
  if (na != vlo || nb != vhi) Effect()->SetViewRange(id, na, nb);
  UpdateRanges();
}

void GraphDialogModel::ApplyKeyFollow() {
  uint32_t f = graph_.GetShowFlags();
  graph_.SetShowFlags(followBox ? f | kFlagSyncPreview : f & ~kFlagSyncPreview, false);
  if (Effect()) Effect()->SetKeyFollow(followBox ? 1 : 0);
}

// Returns 1 for the notifications it knows and 0 for others. Those about values, keys and time are
// sent, so the parent has handled them before the work here goes on, while undo is posted.
int GraphDialogModel::OnGraphMessage(int message, int lParam) {
  switch (message) {
    case kNotifyValues:
    case kNotifyKeys:
      sink_.SendToParent(message, 1, 0);
      EnsureCurrentKeyVisible();
      return 1;
    case kNotifyTime:
      sink_.SendToParent(message, 1, 0);
      sink_.RedrawGraph(4);
      return 1;
    case kNotifyUndo: sink_.PostToParent(message, 0, lParam); return 1;
    case kNotifyCommand:
      // Codes 1 to 4 are on and off pairs: 1 and 2 set the auto-key box, 3 and 4 the follow box.
      // Codes 5 to 8 change nothing here and go to the parent.
      switch (lParam) {
        case 1:
        case 2: autoKeyBox = lParam == 1; break;
        case 3:
        case 4:
          followBox = lParam == 3;
          ApplyKeyFollow();
          break;
        case 5:
        case 6: sink_.SendToParent(kNotifyCommand, 1, lParam); break;
        case 7:
        case 8: sink_.SendToParent(1030, 5, 1); break;
      }
      return 1;
    case kNotifyView: break;
    default: return 0;
  }
  // This view change concerns the sliders being shown or hidden, so the ranges stay untouched.
  if (lParam == 4096) {
    slidersShown = (graph_.GetShowFlags() & kFlagScrollBars) != 0;
    sink_.Relayout();
    return 1;
  }
  ViewRange g = graph_.GetViewRange();
  timeSel_[0] = 10 + SliderPos(1000 * g.t0, kTimeSliderMax);
  timeSel_[1] = 10 + SliderPos(1000 * g.t1, kTimeSliderMax);
  if (!Effect()) return 1;
  int id = Effect()->GetSelectedParamID();
  double lo, hi;
  if (!id || !Effect()->GetLimits(id, lo, hi) || !(hi > lo) || g.b0 > g.b1) return 1;
  // Limits normally only widen to hold the view: 0 to 100 with a view of 20 to 120 becomes 0 to
  // 120. With lParam 1 they take the view's own ends, here 20 to 120.
  if (g.b0 < lo || lParam == 1) lo = g.b0;
  if (g.b1 > hi || lParam == 1) hi = g.b1;
  Effect()->SetLimits(id, lo, hi);
  Effect()->SetViewRange(id, g.b0, g.b1);
  UpdateRanges();
  sink_.RedrawGraph(-1);
  return 1;
}

void GraphDialogModel::KeyCommand(Key key) {
  if (!Effect()) return;
  int id = Effect()->GetSelectedParamID();
  int n = Effect()->GetKeyCount(id), cur = Effect()->GetCurrentKey(id);
  bool undo = false;
  switch (key) {
    case First: Effect()->SetCurrentKey(id, 0); break;
    case Last:
      if (n > 0) Effect()->SetCurrentKey(id, n - 1);
      break;
    // Previous and Next stop at the ends instead of wrapping round.
    case Previous: Effect()->SetCurrentKey(id, cur > 0 ? cur - 1 : 0); break;
    case Next: Effect()->SetCurrentKey(id, cur < n - 1 ? cur + 1 : cur); break;
    case Add: undo = Effect()->InsertKeyAtProgress(id, Effect()->GetProgress()); break;
    case Delete: undo = Effect()->DeleteCurrentKey(id); break;
  }
  sink_.RedrawGraph(-1);
  sink_.SendToParent(kNotifyKeys, 1, 0);
  // Only an insertion or deletion that the effect reports as done asks for an undo step, and the
  // parent has already handled the key notification by then.
  if (undo) sink_.PostToParent(kNotifyUndo, 0, 0);
}

void GraphDialogModel::ApplyPreset() {
  if (!Effect()) return;
  int p = CurveParamID();
  if (!p) return;
  int follow = Effect()->GetKeyFollow();
  Effect()->SetKeyFollow(0);
  if (p != Effect()->GetSelectedParamID()) sink_.SendToParent(kNotifyCommand, p, 1);
  int row = sink_.ChoosePreset();
  // Rows count from 1; a row outside the table or a preset that does not apply sends no
  // notifications and posts no undo step.
  if (Effect() && row >= 1 && row <= kCurvePresetCount && ApplyCurvePreset(*Effect(), p, row)) {
    AfterPreset();
    sink_.SendToParent(kNotifyKeys, 1, 0);
    sink_.SendToParent(kNotifyTime, 1, 0);
    sink_.RedrawGraph(-1);
    sink_.PostToParent(kNotifyUndo, 0, 0);
  }
  Effect()->SetKeyFollow(follow);
}

}  // namespace fxgraph
