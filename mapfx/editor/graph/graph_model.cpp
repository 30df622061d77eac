/*
 * Turns mouse input, menu commands and zoom requests on the keyframe graph into key edits and view
 * changes, and describes the curves and menus as plain data for a window to show. Pixels and key
 * coordinates meet only in HScale and VScale, built afresh from view_ and the window size, so
 * changing view_ through SetViewRange moves drawing and hit tests together. LeftDown picks a band
 * zoom, a drag or a pan, MouseMove carries it on and LeftUp ends it. Edits go to the bound effect
 * and are then reported through Notify; a drag reports its undo step once, on release.
 */
#include "mapfx/editor/graph/graph_model.h"

#include <algorithm>
#include <cmath>

#include "mapfx/core/effect/effect.h"
#include "mapfx/core/effect/registry.h"
#include "mapfx/editor/graph/presets.h"
#include "platform/base/number_text.h"

namespace fxgraph {

namespace {

// NaN compares false with everything and would slip past the order test in SetViewRange, so the
// four ends are checked before they can reach view_.
bool Finite(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// A target pixel is hit from 3 pixels before it to 4 after it on each axis.
bool Hits(int px, int py, int tx, int ty) { return tx - 4 < px && px < tx + 5 && ty - 4 < py && py < ty + 5; }

// The shift binds tighter than the mask: byte 2 of 0x80FF4020 is 0xFF and byte 0 is 0x20.
uint32_t Byte(uint32_t w, int i) { return w >> (8 * i) & 0xFF; }

// A handle fraction as a byte; NaN gives 0.
uint32_t ByteOf(double f) {
  // Written as a negated test so that NaN lands here along with zero and negative values; casting
  // those to an unsigned type would be undefined.
  if (!(f > 0)) return 0;
  return f >= 255 ? 255 : static_cast<uint32_t>(f);
}

// Moves a range of width w inside lo..hi, cutting it to the limit width first.
void HoldInside(double& a, double& b, double lo, double hi) {
  // The width is cut before the range is moved, or the move could push the far end out. In 0..100,
  // 20..140 becomes 20..120 and then 0..100, while 80..130 keeps its width of 50 and becomes
  // 50..100.
  if (b - a > hi - lo) b = a + (hi - lo);
  double w = b - a;
  if (a < lo) a = lo, b = lo + w;
  if (b > hi) b = hi, a = hi - w;
}

// The two Bezier handles of the segment (px, py) -> (x, y): the previous
// key's outgoing one (bytes 2, 3 of its word) and this key's incoming one.
void Handles(int px, int py, uint32_t prevWord, int x, int y, uint32_t word, int p1[2], int p2[2]) {
  // A byte is a fraction of the segment, 255 being all of it. With px = 100, x = 355 and byte 2 at
  // 51, the outgoing handle lies at 151.
  p1[0] = PixelOf(px + Byte(prevWord, 2) / 255.0 * (x - px));
  p1[1] = PixelOf(py + Byte(prevWord, 3) / 255.0 * (y - py));
  // The incoming handle is measured back from this key, so byte 0 at 51 in the same segment gives
  // 355 - 51 = 304. MoveDrag encodes it the same way round.
  p2[0] = PixelOf(x - Byte(word, 0) / 255.0 * (x - px));
  p2[1] = PixelOf(y - Byte(word, 1) / 255.0 * (y - py));
}

}  // namespace

// Bits 0 and 1 exclude each other: turning one on clears the other. A stored 2 becomes 1 on
// command 4136, and a stored 1 becomes 0.
uint32_t ToggleKFPosition(uint32_t stored, int command) {
  if (command == 4136) return (stored ^ 1u) & ~2u;
  if (command == 4137) return (stored ^ 2u) & ~1u;
  return stored;
}

// Without an effect value is left as the caller set it.
bool GraphModel::TooltipOption(int& value) const {
  if (!GetEffect()) return false;
  value = GetEffect()->Tooltips;
  return true;
}

const char* GraphModel::PlacementRegistryKey() const { return GetEffect() ? GetEffect()->registryKey : nullptr; }

// The graph flag word is saved under this name beside the effect's options.
constexpr const char* kFlagsValue = "GraphFlags";

// Besides reading the word it remembers the registry key in flagsKey_, which StoreFlags writes to
// later. So the flags go back to where they were loaded from, even if the effect has been unbound
// since.
bool GraphModel::LoadStoredFlags(uint32_t& word) const {
  const char* key = PlacementRegistryKey();
  flagsKey_ = key ? key : "";
  return key && RegReadDword(key, kFlagsValue, &word);
}

void GraphModel::StoreFlags() const {
  // Nothing is written unless LoadStoredFlags has left a key to write under.
  if (!flagsKey_.empty()) RegWriteDword(flagsKey_.c_str(), kFlagsValue, flags_);
}

// Needs a bound effect; HitTestKeys checks for one before it calls this.
bool GraphModel::Drawn(int id) const { return Effect()->IsParamSelected(id) || Effect()->IsParamShown(id); }

void GraphModel::Notify(int code, const int* data) const {
  if (sink_) sink_->Notify(code, data);
}

void GraphModel::RedrawAll() const {
  if (!sink_) return;
  sink_->Redraw();
  sink_->RepaintTimeRuler();
}

template <class F>
void GraphModel::WithoutKeyFollow(F f) {
  // Runs f with the key-follow flag at 0 and then puts back the value read here. The callers have
  // made sure that an effect is bound.
  int follow = Effect()->GetKeyFollow();
  Effect()->SetKeyFollow(0);
  f();
  // The undo notice goes out while the flag is still 0, and it goes out once however many keys f
  // has changed.
  Notify(kNotifyUndo);
  Effect()->SetKeyFollow(follow);
}

// ---- limits

void GraphModel::SetYLimits(double lo, double hi) {
  // Equal, reversed or NaN ends fail the test and leave the old limits standing, so the limit
  // range keeps a height above zero once it has one.
  if (lo < hi) yLimit_[0] = lo, yLimit_[1] = hi;
}

void GraphModel::SetParamLimits(double lo, double hi) {
  if (lo < hi) paramLimit_[0] = lo, paramLimit_[1] = hi;
}

void GraphModel::RefreshLimits() {
  if (!Effect()) return;
  int id = Effect()->GetSelectedParamID();
  // These defaults stand when no known parameter is selected.
  double lo = 0, hi = 100;
  // Keys of one value (or a single key) give equal ends, which leave the limits as they were.
  if (Effect()->HasParam(id) && !Effect()->GetClampRange(id, lo, hi)) Effect()->GetKeyValueRange(id, lo, hi);
  // Leaves 5 percent of air at each end: values 0..100 give limits -5..105, so a key at the
  // extreme isn't drawn on the very edge.
  double margin = (hi - lo) * 0.05;
  SetYLimits(lo - margin, hi + margin);
  double a = 0, b = 100;
  // Both ends are set again on failure, so nothing the failed call may have left in them counts.
  if (!Effect()->GetLimits(id, a, b)) a = 0, b = 100;
  SetParamLimits(a, b);
}

ViewRange GraphModel::GetDataRange() const {
  // Time runs over its whole limit range in any case; just the values are fitted to the keys.
  ViewRange r{xLimit_[0], xLimit_[1], yLimit_[0], yLimit_[1]};
  int id = Effect() ? Effect()->GetSelectedParamID() : 0;
  double lo, hi;
  if (id && Effect()->HasParam(id)) {
    Effect()->GetKeyValueRange(id, lo, hi);  // a single key gives its value at both ends
    double a = 0, b = 0;
    Effect()->GetSavedViewRange(id, a, b);
    // The second term keeps some height under a flat line. Keys 20..60 with a saved range 0..100
    // give a margin of 2 and 18..62; a single key at 50 gives 49.75..50.25.
    double margin = std::max((hi - lo) * 0.05, (b - a) * 0.0025);
    r.b0 = lo - margin, r.b1 = hi + margin;
  }
  // The negated test takes in NaN as well as a range without height. A flat line at 40 with an
  // empty saved range gets half = 4 and so 36..44; at 3 the minimum of 1 applies, giving 2..4.
  if (!(r.b1 > r.b0)) {
    // A flat key line fits to a band around its value, never to zero height.
    double v = r.b0, half = std::isfinite(v) ? std::max(1.0, std::fabs(v) * 0.1) : 1.0;
    // A value that isn't finite ends up with the band -1..1.
    if (!std::isfinite(v)) v = 0;
    r.b0 = v - half, r.b1 = v + half;
  }
  return r;
}

void GraphModel::RequestViewRange(double t0, double t1, double b0, double b1, bool redraw) {
  // Stricter than SetViewRange, which tests the order of the times alone. Ranges that merely reach
  // past the limits are moved back inside, not refused.
  if (t1 < t0 || b1 < b0) return;
  HoldInside(t0, t1, xLimit_[0], xLimit_[1]);
  HoldInside(b0, b1, yLimit_[0], yLimit_[1]);
  SetShowFlags(flags_, redraw);
  SetViewRange(t0, t1, b0, b1, redraw);
}

// ---- the panel

bool GraphModel::SetViewRange(double t0, double t1, double b0, double b1, bool redraw) {
  // The result is true only when view_ has changed; a refused or an identical range gives false
  // and repaints nothing.
  if (t1 < t0 || !Effect() || !Finite(t0, t1, b0, b1)) return false;
  HoldInside(t0, t1, xLimit_[0], xLimit_[1]);
  HoldInside(b0, b1, yLimit_[0], yLimit_[1]);
  // A view over more than 99.9 percent of the time limits snaps to all of them: with limits 0..1,
  // 0.0005..1 becomes 0..1, so zooming out ends exactly on the full range.
  if (t1 - t0 > 0.999 * (xLimit_[1] - xLimit_[0])) t0 = xLimit_[0], t1 = xLimit_[1];
  ViewRange v{t0, t1, b0, b1};
  if (v == view_) return false;
  view_ = v;
  if (redraw && sink_) {
    sink_->RepaintRulers();
    sink_->Redraw();
  }
  return true;
}

uint32_t GraphModel::SetShowFlags(uint32_t word, bool redraw) {
  uint32_t old = flags_;
  flags_ = word;
  // Setting the same word again costs no redraw; the old word is returned in either case.
  if (old != word && redraw && sink_) sink_->Redraw();
  return old;
}

void GraphModel::ToggleShowFlag(uint32_t bits, bool redraw) {
  // Several bits act as one switch: they are cleared only if all of them were set. Bits 0x06 on a
  // word of 0x02 give 0x06, and once more gives 0.
  SetShowFlags((flags_ & bits) == bits ? flags_ & ~bits : flags_ | bits, redraw);
}

AxisScale GraphModel::HScale() const {
  AxisScale s;
  s.Set(0, w_, view_.t0, view_.t1);
  return s;
}

AxisScale GraphModel::VScale() const {
  AxisScale s;
  // Height comes first and 0 second because pixel rows grow downward: b0 sits on the bottom edge
  // and b1 on the top.
  s.Set(h_, 0, view_.b0, view_.b1);
  return s;
}

void GraphModel::ZoomStep(int axes, bool in) {
  ViewRange r = view_;
  double w = r.t1 - r.t0, h = r.b1 - r.b0;
  // Bit 0 of axes is time and bit 1 is value. Zooming out doubles the width around the centre,
  // zooming in halves it; the time view is brought back inside its limits by RequestViewRange.
  if (axes & 1) {
    if (!in) {
      r.t0 -= w / 2, r.t1 += w / 2;
    } else if (xLimit_[1] - xLimit_[0] <= 50 * w) {
      // Allowed while the view is at least a fiftieth of the limits. With limits 0..1 a width of
      // 0.03 is halved to 0.015, and the next step does nothing.
      r.t0 += w / 4, r.t1 -= w / 4;
    }
  }
  if (axes & 2) {
    if (!in) {
      // Each end is held on its own, so a view near one limit grows towards the other side: 0..40
      // with limits -5..105 becomes -5..60.
      r.b0 = std::max(r.b0 - h / 2, yLimit_[0]);
      r.b1 = std::min(r.b1 + h / 2, yLimit_[1]);
    } else if (200 * h >= paramLimit_[1] - paramLimit_[0]) {
      r.b0 += h / 4, r.b1 -= h / 4;
    } else if (yLimit_[1] - yLimit_[0] <= 10000 * h && Effect()) {
      // Once the view is under a two-hundredth of the parameter's limits, zooming in also narrows
      // those limits in the effect by a quarter at each end, 0..100 becoming 25..75. Should
      // GetLimits fail, the view alone is narrowed.
      int id = Effect()->GetSelectedParamID();
      double lo, hi;
      if (Effect()->GetLimits(id, lo, hi)) Effect()->SetLimits(id, lo + (hi - lo) / 4, hi - (hi - lo) / 4);
      r.b0 += h / 4, r.b1 -= h / 4;
    }
  }
  RequestViewRange(r.t0, r.t1, r.b0, r.b1, true);
  Notify(kNotifyView, 0);
}

void GraphModel::ZoomToFit(int command) {
  ViewRange d = GetDataRange(), r = view_;
  // 4104 fits the times alone, 4105 the values alone and 4106 both; the axis left out keeps its
  // present view.
  if (command != 4105) r.t0 = d.t0, r.t1 = d.t1;
  if (command != 4104) r.b0 = d.b0, r.b1 = d.b1;
  SetViewRange(r.t0, r.t1, r.b0, r.b1, true);
  Notify(kNotifyView, 2);
}

void GraphModel::ZoomToFitAll() {
  if (!Effect()) return;
  ViewRange d = GetDataRange();
  double a = 0, b = 100;
  int id = Effect()->GetSelectedParamID();
  if (!id || !Effect()->GetSavedViewRange(id, a, b)) a = 0, b = 100;
  // Takes in both the keys and the saved view range, whose ends may come in either order. Keys
  // fitting to 18..62 with a saved 0..100 show 0..100.
  SetViewRange(d.t0, d.t1, std::min(d.b0, std::min(a, b)), std::max(d.b1, std::max(a, b)), true);
  Notify(kNotifyView, 1);
}

void GraphModel::BeginTracking() {
  // A zoom already armed isn't armed again, so the capture isn't asked for twice.
  if (zoomPending_ || zoomArmed_) return;
  if (sink_) sink_->Capture(true);
  zoomArmed_ = true;
  if (sink_) sink_->Redraw();
}

void GraphModel::ZoomCornerRelease(int half, Modifiers m) {
  // Shift picks the value axis, otherwise time is stepped. The first half zooms in, or arms the
  // band zoom with Alt; the second zooms out, or fits both axes with Ctrl.
  int axes = m.shift ? 2 : 1;
  if (half == 1) {
    if (m.alt)
      BeginTracking();
    else
      ZoomStep(axes, true);
  } else if (half == 2) {
    if (m.ctrl)
      ZoomToFit(4106);
    else
      ZoomStep(axes, false);
  }
}

void GraphModel::BandRect(int r[4]) const {
  // The band can be drawn in any direction; the corners are sorted into left, top, right, bottom.
  r[0] = std::min(band_[0], band_[2]), r[1] = std::min(band_[1], band_[3]);
  r[2] = std::max(band_[0], band_[2]), r[3] = std::max(band_[1], band_[3]);
}

void GraphModel::ApplyZoomRect() {
  if (!zoomPending_) return;
  zoomPending_ = false;
  int r[4];
  BandRect(r);
  // Both scales are taken before the view changes, as the band was drawn in the old one. The
  // bottom edge r[3] supplies the low value end and the top edge r[1] the high one.
  AxisScale h = HScale(), v = VScale();
  // The tracker's true rectangle takes in its one-pixel dotted border.
  SetViewRange(h.PixelToValue(r[0] - 1), h.PixelToValue(r[2] + 1), v.PixelToValue(r[3] + 1), v.PixelToValue(r[1] - 1),
               true);
  Notify(kNotifyView, 0);
}

// ---- hit tests

int GraphModel::HitTestCurrentKey(int x, int y, int& id, int& key) const {
  if (!Effect()) return 0;
  int sid = Effect()->GetSelectedParamID();
  int k = Effect()->GetCurrentKey(sid);
  CFxKeyPoint kp;
  // id and key are written only on a hit, so LeftDown can go on to the next test with them
  // untouched.
  if (!sid || !Effect()->GetKeyPoint(sid, k, kp)) return 0;
  AxisScale h = HScale(), v = VScale();
  if (!Hits(x, y, PixelOf(h.ValueToPixel(kp.time)), PixelOf(v.ValueToPixel(kp.value)))) return 0;
  id = sid, key = k;
  return 1;
}

int GraphModel::HitTestKeys(int x, int y, int kinds, int& id, int& key) const {
  if (!Effect()) return 0;
  AxisScale h = HScale(), v = VScale();
  // Parameters are tried in index order and keys in theirs; the first hit wins. The result is the
  // bit of kinds that was hit: 1 a key, 2 an incoming handle, 4 an outgoing one.
  for (int i = 0; i < Effect()->GetParamCount(); ++i) {
    int pid = Effect()->GetParamID(i);
    if (!Drawn(pid)) continue;
    bool words = Effect()->GetParamDimension(pid) == 2;
    int px = 0, py = 0;
    uint32_t pw = 0;
    bool have = false;
    for (int k = 0; k < Effect()->GetKeyCount(pid); ++k) {
      CFxKeyPoint kp;
      if (!Effect()->GetKeyPoint(pid, k, kp)) continue;
      int kx = PixelOf(h.ValueToPixel(kp.time)), ky = PixelOf(v.ValueToPixel(kp.value));
      // Handles belong to the segment that ends at this key, so they need a key before it and a
      // parameter whose interp word is in use.
      if ((kinds & 6) && have && words) {
        int p1[2], p2[2];
        Handles(px, py, pw, kx, ky, kp.interp, p1, p2);
        // The outgoing handle is the earlier key's, hence k - 1. The comma expression sets both
        // outputs and returns the last operand.
        if ((kinds & 4) && Hits(x, y, p1[0], p1[1])) return id = pid, key = k - 1, 4;
        if ((kinds & 2) && Hits(x, y, p2[0], p2[1])) return id = pid, key = k, 2;
      }
      if ((kinds & 1) && Hits(x, y, kx, ky)) return id = pid, key = k, 1;
      px = kx, py = ky, pw = kp.interp, have = true;
    }
  }
  return 0;
}

int GraphModel::HitTestCurve(int x, int y, double& t) const {
  if (!Effect()) return 0;
  int id = Effect()->GetSelectedParamID();
  // t is set even on a miss; LeftDown uses it only after a hit, as the time for the new key.
  t = HScale().PixelToValue(x);
  double value = 0;
  if (!id || !Effect()->GetKeyedValue(id, t, &value)) return 0;
  int yc = PixelOf(VScale().ValueToPixel(value));
  // Two pixels either side count: a curve at row 100 is hit from 98 to 102.
  return yc - 3 < y && y < yc + 3 ? id : 0;
}

// ---- mouse

void GraphModel::StartDrag(int mode, int id, int key, int x, int y) {
  dragMode_ = mode, dragID_ = id, dragKey_ = key;
  // The press point stays fixed through the drag, since Shift in MoveDrag measures the direction
  // from it.
  press_[0] = x, press_[1] = y;
  if (sink_) sink_->Capture(true);
}

void GraphModel::LeftDown(int x, int y, Modifiers m) {
  // Alt arms the zoom and the test below finds it armed, so this same press already starts the
  // band.
  if (m.alt) {
    BeginTracking();
    if (sink_) sink_->ShowZoomCursor();
  }
  if (zoomArmed_) {
    zoomArmed_ = false;
    // A press outside the graph just calls the zoom off.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) {
      RedrawAll();
      return;
    }
    // Both corners start at the press; a band that never grows is discarded in LeftUp.
    band_[0] = band_[2] = x, band_[1] = band_[3] = y;
    banding_ = true;
    if (sink_) sink_->RepaintTimeRuler();
    return;
  }
  if (!Effect()) return;
  int id = 0, key = 0;
  double t = 0;
  // The order of these tests is the order of precedence. The current key comes first, so it is
  // kept among keys that overlap, and Ctrl skips both key tests so that a handle lying on a key
  // can be reached.
  if (!m.ctrl && HitTestCurrentKey(x, y, id, key)) {
    StartDrag(1, id, key, x, y);
  } else if (!m.ctrl && HitTestKeys(x, y, 1, id, key)) {
    StartDrag(1, id, key, x, y);
    int before = Effect()->GetCurrentKey(id);
    Effect()->SetCurrentKey(id, key);
    // Asked again because the effect may not have taken the new key; the notice is for a real
    // change only.
    if (Effect()->GetCurrentKey(id) != before) Notify(kNotifyKeys);
  } else if (HitTestKeys(x, y, 2, id, key) && key == Effect()->GetCurrentKey(id)) {
    // A handle answers only if its key is current, which is when Curves draws markers for it;
    // handles of other keys fall through to the later tests.
    StartDrag(2, id, key, x, y);
    Effect()->SetCurrentKey(id, key);
    Notify(kNotifyKeys);
  } else if (HitTestKeys(x, y, 4, id, key) && key == Effect()->GetCurrentKey(id)) {
    StartDrag(4, id, key, x, y);
    Effect()->SetCurrentKey(id, key);
    Notify(kNotifyKeys);
  } else if ((flags_ & kFlagClickOnCurve) && (id = HitTestCurve(x, y, t)) != 0 &&
             Effect()->InsertKeyAtProgress(id, t)) {
    // Only a key made here is dragged: where none could be made (time 0, a
    // key already there) the current key, perhaps far away, stays put.
    changed_ = 1;
    // The insertion has made its key the current one, so this is the new key's index. With
    // changed_ set already, releasing without a move still reports the undo step.
    StartDrag(1, id, Effect()->GetCurrentKey(id), x, y);
    Notify(kNotifyKeys);
  } else {
    // Nothing was hit, so the press pans. No key has changed and there is nothing to redraw yet.
    panning_ = true;
    pan_[0] = pan_[2] = x, pan_[1] = pan_[3] = y;
    if (sink_) sink_->Capture(true);
    return;
  }
  RedrawAll();
}

void GraphModel::PanTo(int x, int y, bool notify) {
  // The last point becomes the start of this step, so each call moves the view by the latest
  // distance alone.
  pan_[0] = pan_[2], pan_[1] = pan_[3], pan_[2] = x, pan_[3] = y;
  AxisScale h = HScale(), v = VScale();
  // Old minus new makes the curve follow the pointer: with 0.2..0.6 over 400 pixels, a move of 100
  // to the right gives dt = -0.1 and the view 0.1..0.5. At a limit the view stops with its width
  // kept.
  double dt = h.PixelToValue(pan_[0]) - h.PixelToValue(x), dv = v.PixelToValue(pan_[1]) - v.PixelToValue(y);
  SetViewRange(view_.t0 + dt, view_.t1 + dt, view_.b0 + dv, view_.b1 + dv, true);
  if (notify) Notify(kNotifyView, 0);
}

void GraphModel::MouseMove(int x, int y, Modifiers m) {
  if (zoomArmed_ && sink_) sink_->ShowZoomCursor();
  if (panning_) {
    PanTo(x, y, true);
  } else if (banding_) {
    MoveBandEnd(x, y);
  }
  if (dragMode_) MoveDrag(x, y, m);
}

void GraphModel::MoveBandEnd(int x, int y) {
  int old[4];
  // The old rectangle has to be read before the corner moves, or its border would stay on the
  // screen.
  BandRect(old);
  band_[2] = x, band_[3] = y;
  int r[4];
  BandRect(r);
  // The union of the old and the new band, grown by 2 for the dotted border.
  if (sink_)
    sink_->InvalidateRect(std::min(old[0], r[0]) - 2, std::min(old[1], r[1]) - 2, std::max(old[2], r[2]) + 2,
                          std::max(old[3], r[3]) + 2);
}

void GraphModel::MoveDrag(int x, int y, Modifiers m) {
  if (!Effect()) return;
  AxisScale h = HScale(), v = VScale();
  double t = h.PixelToValue(x), val = v.PixelToValue(y);
  CFxKeyPoint kp;
  if (!Effect()->GetKeyPoint(dragID_, dragKey_, kp)) return;
  // From a press at (100, 50), a move to (110, 90) goes further down than across, so the time
  // stays at the press and the value follows. Equal distances hold the value.
  if (m.shift) {
    // Constrained to the dominant direction of the move.
    if (std::abs(x - press_[0]) < std::abs(y - press_[1]))
      t = h.PixelToValue(press_[0]);
    else
      val = v.PixelToValue(press_[1]);
  }
  bool timeChanged = false;
  if (dragMode_ == 1) {
    // Compared before kp.time is overwritten, because the kind of notice sent below depends on it.
    timeChanged = kp.time != t;
    kp.time = t, kp.value = val;
  } else {
    bool incoming = dragMode_ == 2;
    int other = incoming ? dragKey_ - 1 : dragKey_ + 1;
    CFxKeyPoint o;
    // The first key has no segment before it and the last none after it, so those handles don't
    // move.
    if (other < 0 || other >= Effect()->GetKeyCount(dragID_) || !Effect()->GetKeyPoint(dragID_, other, o)) return;
    const CFxKeyPoint& a = incoming ? o : kp;  // segment start
    const CFxKeyPoint& b = incoming ? kp : o;  // segment end
    // The handle is kept in the box spanned by its two keys. A segment may fall in value, hence
    // the min and max: clamp needs its bounds in order.
    t = std::clamp(t, std::min(a.time, b.time), std::max(a.time, b.time));
    val = std::clamp(val, std::min(a.value, b.value), std::max(a.value, b.value));
    // The handle's place as 0..255 from the segment's start; a side of no length takes the middle,
    // 127, instead of dividing by zero. Between times 0.2 and 0.6, t = 0.3 gives about 63.75, cut
    // to 63.
    double fx = b.time == a.time ? 127 : (t - a.time) * 255 / (b.time - a.time);
    double fy = b.value == a.value ? 127 : (val - a.value) * 255 / (b.value - a.value);
    // The incoming pair counts back from this key, so 63 is stored as 192. Each branch masks in
    // only its own half of the word, leaving the key's other handle alone.
    if (incoming)
      kp.interp = (kp.interp & 0xFFFF0000u) | (255 - ByteOf(fx)) | (255 - ByteOf(fy)) << 8;
    else
      kp.interp = (kp.interp & 0x0000FFFFu) | ByteOf(fx) << 16 | ByteOf(fy) << 24;
  }
  Effect()->SetKeyPoint(dragID_, dragKey_, kp);
  Notify(timeChanged ? kNotifyKeys : kNotifyValues);
  // The moved key may have widened or narrowed the value range, so the limits are worked out again
  // before the redraw.
  RefreshLimits();
  if (sink_) {
    sink_->Redraw();
    sink_->RepaintTimeRuler();
  }
  // Only marks that there is something to undo; LeftUp turns it into a single notice for the whole
  // drag.
  changed_ = 1;
}

void GraphModel::LeftUp(int x, int y) {
  if (sink_) sink_->Capture(false);
  bool redraw = false;
  if (panning_) {
    PanTo(x, y, false);
    panning_ = false;
  } else if (banding_) {
    MoveBandEnd(x, y);
    banding_ = false;
    // A click without movement leaves nothing pending, so ApplyZoomRect returns without touching
    // the view.
    zoomPending_ = band_[0] != band_[2] || band_[1] != band_[3];
    ApplyZoomRect();
    redraw = true;
  } else if (dragMode_) {
    // The drag state is cleared before the notice, so a receiver that calls back finds no drag
    // under way.
    dragMode_ = dragID_ = dragKey_ = 0;
    press_[0] = press_[1] = 0;
    if (changed_) Notify(kNotifyUndo);
    changed_ = 0;
    redraw = true;
  }
  if (redraw) RedrawAll();
}

void GraphModel::RightDown() {
  // The right button calls off a zoom that is armed but not yet begun, and gives back the capture
  // BeginTracking took.
  if (zoomArmed_) {
    zoomArmed_ = false;
    if (sink_) sink_->Capture(false);
  }
  RedrawAll();
}

// ---- time ruler

void GraphModel::SetTimeAtPixel(int x) {
  if (!Effect()) return;
  Effect()->SetProgress(HScale().PixelToValue(x));
  Notify(kNotifyTime);
  if (sink_) sink_->Redraw();
}

// Without an effect this is the pixel of time 0.
double GraphModel::GetTimePixel() const { return HScale().ValueToPixel(Effect() ? Effect()->GetProgress() : 0); }

void GraphModel::NotifyChanged() { Notify(kNotifyCommand, 6); }

// ---- drawing

bool GraphModel::GridLines(int hCount, int vCount, std::vector<int>& columns, std::vector<int>& rows) const {
  // Emptied before the grid flag is looked at, so a caller never sees lines left from an earlier
  // call.
  columns.clear(), rows.clear();
  if (!(flags_ & kFlagGrid)) return false;
  for (double p : HScale().ComputeTicks(hCount).pixels) columns.push_back(PixelOf(p));
  for (double p : VScale().ComputeTicks(vCount).pixels) rows.push_back(PixelOf(p));
  return true;
}

int GraphModel::TimeLineX() const {
  if (!Effect() || !(flags_ & kFlagGrid)) return -1;
  // Progress at the right end of the view maps to pixel w_, one past the last column; with a width
  // of 400 it is drawn at 399. -1 above stands for no line.
  return std::min(PixelOf(HScale().ValueToPixel(Effect()->GetProgress())), w_ - 1);
}

Readout GraphModel::DragReadout() const {
  Readout r;
  // Shown while a key itself is dragged, not for a handle; otherwise r goes back with its
  // defaults.
  if (dragMode_ != 1 || !Effect()) return r;
  int id = Effect()->GetSelectedParamID();
  CFxKeyPoint kp;
  if (!id || !Effect()->GetKeyPoint(id, Effect()->GetCurrentKey(id), kp)) return r;
  double lo = 0, hi = 0;
  // If the effect has no clamp range, hi stays 0 and the narrow form is used.
  Effect()->GetClampRange(id, lo, hi);
  r.shown = true;
  r.wide = hi >= 1000;
  r.value = fx::FormatFixed(kp.value, 2, 9) + ";";
  r.time = fx::FormatFixed(kp.time * 100, 2) + timeSuffix;
  return r;
}

std::vector<Primitive> GraphModel::Curves() const {
  std::vector<Primitive> out;
  if (!Effect()) return out;
  AxisScale h = HScale(), v = VScale();
  // The value of the last key holds from there on, so its line is drawn to the end of the view.
  int rightX = PixelOf(h.ValueToPixel(view_.t1));
  auto add = [&](Primitive::Kind kind, uint32_t c, std::initializer_list<int> xs, std::initializer_list<int> ys) {
    Primitive p{kind, c, {}, {}};
    std::copy(xs.begin(), xs.end(), p.x);
    std::copy(ys.begin(), ys.end(), p.y);
    out.push_back(p);
  };
  for (int i = 0; i < Effect()->GetParamCount(); ++i) {
    int id = Effect()->GetParamID(i);
    bool selected = Effect()->IsParamSelected(id), shown = Effect()->IsParamShown(id);
    if (!selected && !shown) continue;
    int current = Effect()->GetCurrentKey(id);
    bool words = Effect()->GetParamDimension(id) == 2, toggle = Effect()->IsParamToggle(id);
    // The first colour is for a selected parameter, the second for one that is merely shown. The
    // mask drops the top byte.
    uint32_t colour = (selected || !shown ? Effect()->GetGraphColor(id) : Effect()->GetGraphColor2(id)) & 0xFFFFFF;
    int px = 0, py = 0, delivered = 0, lastY = 0, prevY = 0;
    uint32_t pw = 0;
    int lastX = 0;
    for (int k = 0; k < Effect()->GetKeyCount(id); ++k) {
      CFxKeyPoint kp;
      if (!Effect()->GetKeyPoint(id, k, kp)) continue;
      int x = PixelOf(h.ValueToPixel(kp.time)), y = PixelOf(v.ValueToPixel(kp.value));
      add(Primitive::Marker, k == current && selected ? 0xFFFFFF : colour, {x}, {y});
      // The count is of keys actually read, not k, so the first one delivered starts the line
      // without a segment.
      if (delivered > 0) {
        if (!words) {
          add(Primitive::Line, colour, {px, x}, {py, y});
        } else {
          int p1[2], p2[2];
          Handles(px, py, pw, x, y, kp.interp, p1, p2);
          // The current key's outgoing handle can only be placed when the next key is reached, as
          // it is a fraction of the segment between them.
          if (k - 1 == current) {
            add(Primitive::Marker, 0xFFFFFF, {p1[0]}, {p1[1]});
            add(Primitive::SmallMarker, 0x808080, {p1[0]}, {p1[1]});
            add(Primitive::Line, colour, {px, p1[0]}, {py, p1[1]});
          }
          if (k == current) {
            add(Primitive::Marker, 0xFFFFFF, {p2[0]}, {p2[1]});
            add(Primitive::SmallMarker, 0x808080, {p2[0]}, {p2[1]});
            add(Primitive::Line, colour, {x, p2[0]}, {y, p2[1]});
          }
          add(Primitive::Bezier, colour, {px, p1[0], p2[0], x}, {py, p1[1], p2[1], y});
          if (toggle) {
            // Mirrors the curve top to bottom: with py = 20 and y = 80, a handle at 30 goes to 70
            // while the ends swap to 80 and 20.
            int s = py + y;  // the complementary transition
            add(Primitive::DottedBezier, colour, {px, p1[0], p2[0], x}, {y, s - p1[1], s - p2[1], py});
          }
        }
      }
      // Has to come before px and py move on: after the loop prevY holds the row of the last key
      // but one.
      prevY = delivered > 0 ? py : prevY;
      px = x, py = y, pw = kp.interp, lastX = x, lastY = y;
      ++delivered;
    }
    if (delivered == 0) continue;
    add(Primitive::Line, colour, {lastX, rightX}, {lastY, lastY});
    if (toggle) {
      // The dotted line carries on where the mirrored curve ended, at the row of the key before
      // the last. A single key has no such row, so the value 100 stands in.
      int m = delivered == 1 ? PixelOf(v.ValueToPixel(100)) : prevY;
      add(Primitive::DottedLine, colour, {lastX, rightX}, {m, m});
    }
  }
  return out;
}

// ---- menus

std::vector<MenuEntry> GraphModel::KeyMenu(int id, int key) const {
  std::vector<MenuEntry> m;
  if (!Effect()) return m;
  CFxKeyPoint kp, o;
  Effect()->GetKeyPoint(id, key, kp);
  double p = Effect()->GetProgress();
  int n = Effect()->GetKeyCount(id);
  bool snap = false;
  // Snapping is offered only where it keeps the keys in order. With keys at 0, 0.3, 0.6 and 1, the
  // one at 0.3 may go to 0.5 but not to 0.7. Key 0 is never offered it, and key 1 may move back
  // without a test.
  if (key != 0) {
    if (p >= kp.time)
      snap = key + 1 >= n || !Effect()->GetKeyPoint(id, key + 1, o) || o.time >= p;
    else
      snap = key == 1 || (Effect()->GetKeyPoint(id, key - 1, o) && o.time <= p);
  }
  m.push_back({4121, "Copy value"});
  m.push_back({4122, "Paste value", Effect()->CanPasteKey(id)});
  // The first key can't be deleted from here.
  m.push_back({4123, "Delete keyframe", Effect()->GetCurrentKey(id) != 0});
  m.push_back({});
  m.push_back({4119, "Enter coordinates...", !Effect()->IsParamToggle(id)});
  m.push_back({4120, "Snap to time", snap});
  m.push_back({});
  // Command -1 opens a submenu and -2 closes it; an entry without values separates groups.
  m.push_back({-1, "Convert keyframe to..."});
  for (const InterpPreset& ip : kInterpPresets)
    m.push_back({ip.keyCommand, ip.name, !InterpPresetMatches(ip, kp.interp)});
  m.push_back({-2});
  return m;
}

std::vector<MenuEntry> GraphModel::GraphMenu(uint32_t kfPosition) const {
  std::vector<MenuEntry> m;
  m.push_back({4135, "Sync to Reriz timeline"});
  m.push_back({});
  if (Effect()) {
    int id = Effect()->GetSelectedParamID();
    // Parameters of another type can still be flipped in time, but the entries that change values
    // are greyed.
    bool real = Effect()->GetParamType(id) == 1;
    m.push_back({4141, "Copy", real});
    m.push_back({4143, "Paste", Effect()->CanPasteKeyLine(id)});
    m.push_back({4138, "Flip Horizontally"});
    m.push_back({4139, "Flip Vertically", real});
    m.push_back({4140, "Invert Values", real});
    m.push_back({4144, "Scale/Move...", real});
    m.push_back({});
  }
  m.push_back({4118, "Sync preview", true, (flags_ & kFlagSyncPreview) != 0});
  m.push_back({4102, "Drag to zoom in"});
  m.push_back({4105, "Fit graph to keyframes"});
  m.push_back({-1, "Convert all keyframes to..."});
  for (const InterpPreset& ip : kInterpPresets) m.push_back({ip.allKeysCommand, ip.name});
  m.push_back({-2});
  m.push_back({4107, "Revert to default"});
  m.push_back({});
  // Both bits together are no state ToggleKFPosition produces, so a stored 3 is shown as neither.
  if (kfPosition == 3) kfPosition = 0;
  m.push_back({-1, "Appearance"});
  m.push_back({4100, "Show grid", true, (flags_ & kFlagGrid) != 0});
  m.push_back({4101, "Show scroll bars", true, (flags_ & kFlagScrollBars) != 0});
  m.push_back({4136, "Save window position", true, (kfPosition & 1) != 0});
  m.push_back({4137, "Attach to main window", true, (kfPosition & 2) != 0});
  m.push_back({-2});
  return m;
}

void GraphModel::OnKeyMenuCommand(int command, int id, int key) {
  if (!Effect()) return;
  CFxKeyPoint kp;
  switch (command) {
    case 4119: {
      if (!Effect()->GetKeyPoint(id, key, kp)) return;
      // Cut, not rounded: a time of 0.123456 is offered as 12.34 percent and a value of 1.23456 as
      // 1.234.
      double percent = std::trunc(kp.time * 10000) / 100, value = std::trunc(kp.value * 1000) / 1000;
      Notify(kNotifyCommand, 5);
      // Cancelling leaves the key with its full precision; accepting stores the numbers from the
      // box.
      if (!sink_ || !sink_->EnterKey(percent, value)) return;
      kp.value = value, kp.time = percent / 100;
      Effect()->SetKeyPoint(id, key, kp);
      Notify(kNotifyKeys);
      Notify(kNotifyUndo);
      if (sink_) sink_->Redraw();
      return;
    }
    case 4120:
      if (!Effect()->GetKeyPoint(id, key, kp)) return;
      kp.time = Effect()->GetProgress();
      Effect()->SetKeyPoint(id, key, kp);
      Notify(kNotifyKeys);
      Notify(kNotifyUndo);
      if (sink_) sink_->Redraw();
      return;
    // Copying changes no key, so there is no notice and no redraw.
    case 4121: Effect()->CopyKey(); return;
    case 4122:
      Effect()->PasteKey();
      Notify(kNotifyValues);
      Notify(kNotifyUndo);
      if (sink_) sink_->Redraw();
      return;
    case 4123:
      // Without a sink there is nobody to confirm, and the key stays.
      if (!sink_ || !sink_->ConfirmDelete()) return;
      Effect()->DeleteCurrentKey(id);
      sink_->Redraw();
      Notify(kNotifyKeys);
      Notify(kNotifyUndo);
      return;
    default:
      if (command >= 4124 && command <= 4130) {
        // The undo notice comes from WithoutKeyFollow inside ConvertKey, so only the redraw is
        // left to do.
        ConvertKey(command, id, key);
        if (sink_) sink_->Redraw();
      }
  }
}

void GraphModel::ConvertKey(int command, int id, int key) {
  const InterpPreset* p = InterpPresetForCommand(command);
  if (!Effect() || !p) return;
  WithoutKeyFollow([&] {
    CFxKeyPoint kp;
    if (!Effect()->GetKeyPoint(id, key, kp)) return;
    // The old word goes in as well as the preset, so the result can depend on both.
    kp.interp = ApplyInterpPreset(*p, kp.interp);
    Effect()->SetKeyPoint(id, key, kp);
  });
}

void GraphModel::ConvertAllKeys(int command) {
  const InterpPreset* p = InterpPresetForCommand(command);
  if (!Effect() || !p) return;
  int id = Effect()->GetSelectedParamID();
  // The loop sits inside one call, so converting the whole line is a single undo step.
  WithoutKeyFollow([&] {
    for (int k = 0; k < Effect()->GetKeyCount(id); ++k) {
      CFxKeyPoint kp;
      if (!Effect()->GetKeyPoint(id, k, kp)) continue;
      kp.interp = ApplyInterpPreset(*p, kp.interp);
      Effect()->SetKeyPoint(id, k, kp);
    }
  });
}

void GraphModel::KeyLineCommand(int command) {
  static constexpr struct {
    int command;
    KeyLineOp op;
  } kOps[] = {{4138, KeyLineOp::FlipTimes}, {4139, KeyLineOp::FlipValues}, {4140, KeyLineOp::Invert},
              {4141, KeyLineOp::Copy},      {4143, KeyLineOp::Paste},      {4144, KeyLineOp::ScaleMove}};
  // A command missing from the table does nothing. The zeros are fallback bounds for Invert, used
  // when the effect has no clamp range.
  for (const auto& o : kOps)
    if (o.command == command) ApplyKeyLine(o.op, 0, 0);
}

void GraphModel::ApplyKeyLine(KeyLineOp op, double invertLo, double invertHi) {
  if (!Effect()) return;
  int id = Effect()->GetSelectedParamID();
  int n = Effect()->GetKeyCount(id);
  // Every key's value through f, read and stored one by one.
  auto each = [&](auto f) {
    for (int k = 0; k < n; ++k) {
      CFxKeyPoint kp;
      if (!Effect()->GetKeyPoint(id, k, kp)) continue;
      kp.value = f(kp.value);
      Effect()->SetKeyPoint(id, k, kp);
    }
  };
  WithoutKeyFollow([&] {
    switch (op) {
      case KeyLineOp::FlipTimes: Effect()->ReverseKeys(id); break;
      case KeyLineOp::FlipValues: {
        CFxKeyPoint kp;
        if (!Effect()->GetKeyPoint(id, 0, kp)) break;
        // Both ends must be known before the first key is written, or flipped values would enter
        // the search.
        double lo = kp.value, hi = kp.value;
        for (int k = 1; k < n; ++k)
          if (Effect()->GetKeyPoint(id, k, kp)) lo = std::min(lo, kp.value), hi = std::max(hi, kp.value);
        // Mirrors the values within their own range: 10, 40, 70 become 70, 40, 10.
        each([&](double v) { return hi - v + lo; });
        break;
      }
      case KeyLineOp::Invert: {
        double lo = invertLo, hi = invertHi, a, b;
        // The effect's own clamp range takes precedence over the bounds passed in.
        if (Effect()->GetClampRange(id, a, b)) lo = a, hi = b;
        // With a range of 0..100 a value of 30 becomes 70; where the range reaches below zero, as
        // in -50..50, it becomes -30.
        each([&](double v) { return lo >= 0 ? (hi - lo) - v : -v; });
        break;
      }
      case KeyLineOp::Copy: Effect()->CopyKeyLine(); break;
      case KeyLineOp::Paste: Effect()->PasteKeyLine(); break;
      case KeyLineOp::ScaleMove: {
        double mul = 1, add = 0;
        // If the dialog is cancelled or there is no sink, the keys stay as they are.
        if (sink_ && sink_->ScaleMove(mul, add)) each([&](double v) { return v * mul + add; });
        break;
      }
    }
  });
}

void GraphModel::OnGraphCommand(int command) {
  auto toggle = [&](uint32_t bit) { ToggleShowFlag(bit, true); };
  switch (command) {
    case 4097: toggle(0x02); return;
    case 4098: toggle(0x10); return;
    case 4099: toggle(0x04); return;
    case 4100: toggle(kFlagGrid); return;
    case 4101:
      toggle(kFlagScrollBars);
      Notify(kNotifyView, 4096);
      return;
    case 4102: BeginTracking(); return;
    case 4103: ApplyZoomRect(); return;
    case 4104:
    case 4105:
    case 4106: ZoomToFit(command); return;
    case 4107:
      if (Effect()) {
        // The saved keys have to be back before the refresh and the notices, which all work on the
        // restored state.
        Effect()->RestoreSaved(Effect()->GetSelectedParamID());
        Effect()->RefreshAll(true);
        if (sink_) sink_->Redraw();
        Notify(kNotifyKeys);
        Notify(kNotifyUndo);
      }
      return;
    case 4117:
      toggle(kFlagClickOnCurve);
      // Read after the toggle, so 1 tells that the flag is now on and 2 that it is off; 4118 does
      // the same with 3 and 4.
      Notify(kNotifyCommand, flags_ & kFlagClickOnCurve ? 1 : 2);
      return;
    case 4118:
      toggle(kFlagSyncPreview);
      Notify(kNotifyCommand, flags_ & kFlagSyncPreview ? 3 : 4);
      return;
    case 4135: NotifyChanged(); return;
    case 4138:
    case 4139:
    case 4140:
    case 4141:
    case 4143:
    case 4144:
      // The undo notice was already sent in ApplyKeyLine; what remains is to report the keys and
      // redraw.
      KeyLineCommand(command);
      Notify(kNotifyKeys);
      if (sink_) sink_->Redraw();
      return;
  }
  if (command >= 4108 && command <= 4114) {
    ConvertAllKeys(command);
    Notify(kNotifyKeys);
    if (sink_) sink_->Redraw();
    return;
  }
  // 4116 (the settings sheet) and 4136/4137 (the registry) belong to the window.
}

GraphModel::PageValues GraphModel::GetPageValues() const {
  return {view_.t0, view_.t1, view_.b0, view_.b1, (flags_ & 2) ? 1 : 0, (flags_ & 4) ? 1 : 0, (flags_ & 8) ? 1 : 0};
}

void GraphModel::ApplyPageValues(const PageValues& p) {
  // Neither call redraws, so showing the new view is up to the caller.
  SetViewRange(p.t0, p.t1, p.b0, p.b1, false);
  // Clears bits 1 to 3 and keeps the rest of the word: 0x13 with only bit2 set on the page becomes
  // 0x11 and then 0x15.
  uint32_t f = flags_ & ~0x0Eu;
  f |= (p.bit1 ? 2u : 0u) | (p.bit2 ? 4u : 0u) | (p.bit3 ? 8u : 0u);
  SetShowFlags(f, false);
}

}  // namespace fxgraph
