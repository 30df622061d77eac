/*
 * Makes the picture trail its source, with separate delay and reaction for darker and lighter
 * changes. With a frame callback, Render hands over to CatchUp, which replays earlier frames;
 * otherwise it runs two Steps on the current frame, one to update the lag and one to finish the
 * destination. The lag lives in lag_, and marks_ records the frame each accumulator has reached,
 * so later renders can continue from there. Step works at the current frame, so callers set that
 * first and Render puts it back.
 */
#include "mapfx/effects/vadororode.h"

#include "mapfx/effects/shared_bodies.h"

namespace fxeffects {
namespace {

using K = ParamKind;

// The ids recur in kLayout, in kSpec's index list and in the enum of CFxMB, so renumbering a row
// means changing those too.
constexpr ParamRow kParams[] = {
    // id  short name    label                            kind         default group link
    {1, "Softness", "Delay > Dark", K::Slider100, 50, 1, 1},
    {2, "Softness", "Delay > Light", K::Slider100, 50, 2, 2},
    {3, "Softness", "Reaction > Dark", K::Factor, -1, 3, 3},
    {4, "Softness", "Reaction > Light", K::Factor, -1, 4, 4},
    {5, "Lite", "Lite Type", K::Word, 6, 5, 5},
    {6, "Lite", "Lite Type", K::Word, 0, 6, 6},  // 0: catch up over earlier frames
    {7, "Lite", "Lite Type", K::Word, 0, 7, 7},  // "Fields"; the render follows the field mode
    {8, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 8, 8},
    {9, "Output", "YM Output", K::Word, 0, 9, 9},
    {10, "S", "Size", K::WordMagenta, -1, 10, 10},  // tab state
    {11, "Widescreen", "Subpixel Precision For PIP", K::Word, 0, 11, 11},
    {12, "Lite", "Lite Type", K::Word, -1, 12, 12},  // keyframes switch
    {13, "Lite", "Lite Type", K::Word, -1, 13, 13},  // selected parameter
    {14, "Fields", "Field Options", K::Word, 0, 14, 14},
    {15, "Field Resolution", "Field Options", K::Word, 1, 15, 15},
    {16, "Fields Zadure", "Field Options", K::Word, 0, 16, 16},
};

constexpr Section kSections[] = {{"\\Delay"}};

constexpr const char* kTabs[] = {"Main", "Presets"};

using R = Recipe;
constexpr ControlRow kLayout[] = {
    // pane recipe            id            x   y    size     picture label     items
    {1, R::Title, kSectionTitle, 1, 11, 219, 18, 477, nullptr, {}, 0},
    {1, R::Slider, 1, 1, 30, 0, 0, 480, nullptr, {}, 0},
    {1, R::Slider, 2, 1, 49, 0, 0, 479, nullptr, {}, 0},
    {1, R::Picture, 0, 1, 77, 219, 18, 478, nullptr, {}, 0},
    {1, R::SliderSigned, 3, 1, 96, 0, 0, 480, nullptr, {}, 0},
    {1, R::SliderSigned, 4, 1, 115, 0, 0, 479, nullptr, {}, 0},
    {1, R::Check, 7, 16, 144, 219, 15, 0, "Fields", {}, 0},
};

constexpr EffectSpec kSpec{
    8,
    {"VadorOrode 2", "2.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\VadorOrode\\1.0", "VadorOrode Setings V1.0",
     "mbf", "VadorOrode Settings (*.mbf)|*.mbf|", "MB_MRU_PresetList_V", "MB_MRU_VeskerList_V",
     "\\vadororode\\saved settings", "\\vadororode", "\\vadororode\\section presets", "DefaultMBSettings.mbf",
     "wk01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {8, 9, 10, 11, 0, 12, 13, {14, 15, 16}},
    9,
    kKeyableFirstFive,
    nullptr,
    kSections,
    {},
    kTabs,
    false,
    kLayout,
    {kPanelNarrow, kPanelWide, kPanelHeight},
    0,
    0,
    1,
};

constexpr int kSteps = 31;  // earlier frames a catch-up run renders at most

}  // namespace

CFxMB::CFxMB() : PatternEffect(kSpec) {}

// Runs from 0 to 1 over the clip: frame 1 of 5 gives 1/4. Fewer than two frames give 0.5, which
// avoids dividing by zero.
double CFxMB::Position(int frame) const {
  const int frames = GetFrameCount();
  return frames >= 2 ? static_cast<double>(frame) / (frames - 1) : 0.5;
}

// Only the delays become fractions and shrink in catch-up mode: a LagValue of 50 gives 0.45 there
// and 0.5 otherwise. Reactions pass unscaled.
LagAmounts CFxMB::Amounts(int frame, bool catchUp) {
  const double p = Position(frame), scale = catchUp ? 0.9 : 1.0;
  return {LagValue(Double(kDelayDark, p)) / 100 * scale, LagValue(Double(kDelayLight, p)) / 100 * scale,
          LagValue(Double(kReactionDark, p)), LagValue(Double(kReactionLight, p))};
}

CFxFrame* CFxMB::Step(int m, const LagAmounts& a, bool output, bool shown) {
  if (!PrepareFrames(m)) return GetFrame(2);
  const double p = Position(GetCurrentFrame());
  RenderImages f(*this, m, p, Kept());
  if (!f.Ready() || lag_.PassThrough(f, a)) return GetFrame(2);
  const int kind = m & 3;
  CFxImage& acc = lag_.Prepare(f, kind == 3 ? LagState::kFirstOnly : kind == 2 ? LagState::kSecond : LagState::kFirst);
  if (output)
    f.Finish(Int(kCcir, p) != 0, Int(kCompare, p) != 0, GetHostFlags());
  else
    lag_.Update(f, acc, a, 1, shown);
  return GetFrame(2);
}

CFxFrame* CFxMB::Render(int m) {
  // A call that arrives during a render gets null, since it would move the current frame and the
  // marks under the outer one.
  if (busy_ || !FramesMatch(m)) return nullptr;
  busy_ = true;
  const int frame = GetCurrentFrame();
  const bool catchUp = Int(kCatchUpOff, Position(frame)) == 0;
  CFxFrame* result = nullptr;
  if (HasFrameCallback()) {
    result = CatchUp(m, frame, catchUp);
  } else {
    const LagAmounts a = Amounts(frame, catchUp);
    Step(m, a, false);
    result = Step(m, a, true);
  }
  SetCurrentFrame(frame);
  busy_ = false;
  return result;
}

CFxFrame* CFxMB::CatchUp(int m, int frame, bool catchUp) {
  const int kind = m & 3;
  int w = 0, h = 0, stride = 0;
  uint8_t* row = nullptr;
  GetFrame(2)->GetFieldView(m, w, h, stride, row);
  if (w != viewWidth_ || h != viewHeight_) {
    viewWidth_ = w;
    viewHeight_ = h;
    marks_[0] = marks_[1] = -1;
  }
  int& mark = marks_[kind == 2 ? 1 : 0];
  // Keeps the mark from before the resets below; mark itself is a reference and sees them.
  const int last = mark;
  if (frame == 0) marks_[0] = -1;
  if (kind != 3 && frame == 1) marks_[1] = -1;
  // Going backwards drops both marks. Asking for the same frame again drops only this one, because
  // its accumulator already includes that frame and must be rebuilt.
  if (frame < last)
    marks_[0] = marks_[1] = -1;
  else if (frame == last)
    mark = -1;
  const int step = kind == 3 ? 1 : 2;
  const int start = kind == 2 ? 1 : 0;  // the first frame of this kind
  // Whole frame 100 without a mark starts at 69; with mark 99 it starts at 100 and needs one
  // update. A first field at 100 starts at 38. Starts below 1 become 0 or 1 by the frame's parity,
  // so steps of 2 still land on the requested frame.
  int first = catchUp ? frame - kSteps * step : frame;
  if (first < 1) first = frame & 1;
  if (mark >= 0 && first < mark + step) first = mark + step;

  CFxFrame* result = nullptr;
  // A restart seeds the accumulator from the picture (zero amounts through
  // the reset), so the passes after it apply the lag.
  if (!catchUp) {
    if (frame == start) lag_.reset = true;
    const LagAmounts a = Amounts(frame, false);
    Step(m, a, false);
    result = Step(m, a, true);
  } else if (frame >= first) {
    // A new run starts from the requested frame's picture.
    const bool fresh = first == start || mark == -1;
    for (int f = first; f <= frame; f += step) {
      const bool restart = fresh && f == first;
      if (restart) lag_.reset = true;
      SetCurrentFrame(restart ? frame : f);
      // Each pass uses the amounts of its own frame, except the restart, which takes the requested
      // frame's. Only the last pass is shown.
      Step(m, Amounts(restart ? frame : f, true), false, f + step > frame);
    }
    SetCurrentFrame(frame);
    result = Step(m, Amounts(frame, true), true);
  }
  mark = frame;
  return result;
}

}  // namespace fxeffects
