#include "mapfx/effects/zozedeza.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "mapfx/effects/shared_bodies.h"

namespace fxeffects {
namespace {

using K = ParamKind;

constexpr ParamRow kParams[] = {
    // id  short name    label                            kind         default group link
    {1, "Softness", "Freeze > Tempo", K::Tempo30, 30, 1, 1},        // frames added to each held step
    {2, "Softness", "Freeze > Hardness", K::Slider100, 0, 2, 2},
    {3, "Softness", "Freeze > Source", K::Slider100, 0, 3, 3},      // share of the live frame
    {4, "Lite", "Lite Type", K::Word, 0, 4, 4},                     // blend: 0 standard, 1 lighter, 2 darker
    {5, "Lite", "Lite Type", K::Word, 0, 5, 5},                     // 0 stop-action, 1 behind, 2 ahead
    {6, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 6, 6},
    {7, "Output", "YM Output", K::Word, 0, 7, 7},
    {8, "S", "Size", K::WordMagenta, -1, 8, 8},                     // tab state
    {9, "Widescreen", "Subpixel Precision For PIP", K::Word, 0, 9, 9},
    {10, "Lite", "Lite Type", K::Word, -1, 10, 10},                 // keyframes switch
    {11, "Lite", "Lite Type", K::Word, -1, 11, 11},                 // selected parameter
    {12, "Fields", "Field Options", K::Word, 0, 12, 12},
    {13, "Field Resolution", "Field Options", K::Word, 1, 13, 13},
    {14, "Fields Zadure", "Field Options", K::Word, 0, 14, 14},
};

constexpr Section kSections[] = {{"\\Freeze"}};

constexpr const char* kTabs[] = {"Main", "Presets"};

constexpr const char* kChoiceItems[] = {"Stop-Action", "Freeze Behind", "Freeze Ahead"};
constexpr const char* kStyleItems[] = {"Standard", "Lighter", "Darker"};

using R = Recipe;
constexpr ControlRow kLayout[] = {
    // pane recipe       id            x   y    size     picture label     items
    {1, R::Title, kSectionTitle, 1, 11, 219, 18, 507, nullptr, {}, 0},
    {1, R::Menu, 5, 1, 30, 219, 18, 486, nullptr, kChoiceItems, 0},
    {1, R::Menu, 4, 1, 49, 219, 18, 436, nullptr, kStyleItems, 0},
    {1, R::Slider30, 1, 1, 68, 0, 0, 508, nullptr, {}, 0},
    {1, R::Slider, 2, 1, 87, 0, 0, 509, nullptr, {}, 0},
    {1, R::Slider, 3, 1, 106, 0, 0, 501, nullptr, {}, 0},
};

constexpr EffectSpec kSpec{
    9,
    {"ZozeDeza 2", "2.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\ZozeDeza\\1.0", "ZozeDeza Setings V1.0", "hxf",
     "ZozeDeza Settings (*.hxf)|*.hxf|", "HX_MRU_PresetList_V", "HX_MRU_VeskerList_V", "\\zozedeza\\saved settings",
     "\\zozedeza", "\\zozedeza\\section presets", "DefaultHXSettings.hxf", "hx01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {6, 7, 8, 9, 0, 10, 11, {12, 13, 14}},
    7,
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

constexpr int kReach = 30;                     // frames a step reaches back and ahead
constexpr int64_t kMaxFrameBytes = 1LL << 28;  // a fetched frame larger than this is not plausible

// A field view of a frame as a colour image; false when it has no pixels.
bool AttachView(CFxImage& image, const CFxFrame& frame, int mode, int depth, int factor) {
  int w = 0, h = 0, stride = 0;
  uint8_t* row = nullptr;
  if (!frame.IsValid(mode)) return false;
  frame.GetFieldView(mode, w, h, stride, row);  // answers false for a field, with the view set
  if (!row || w <= 0 || h <= 0) return false;
  image.Attach(w, h, row, stride, CFxImage::Color, 0, depth);
  if (mode != 3) image.SetScale(factor, mode == 1 ? 1 : 2);
  return true;
}

// trunc(x x full) for x held to 0..1 (NaN as 0).
int Amount(double x, int full) {
  x = x >= 0 ? std::min(x, 1.0) : 0.0;
  return static_cast<int>(x * full);
}

}  // namespace

CFxPT::CFxPT() : PatternEffect(kSpec) {}

CFxFrame* CFxPT::Render(int m) {
  if (busy_) return nullptr;
  busy_ = true;
  const bool fetch = HasFrameCallback();
  if (fetch ? FramesMatch(m) : PrepareFrames(m)) {
    const int frames = GetFrameCount();
    const double p = frames >= 2 ? static_cast<double>(GetCurrentFrame()) / (frames - 1) : 0.5;
    const CFxFrame saved[3] = {*GetFrame(0), *GetFrame(1), *GetFrame(3)};
    std::vector<uint8_t> buffer;
    double t = p;
    if (!fetch || Fetch(m, p, buffer, t)) Blend(m, p, t);
    // The views leave the fetch buffer before it goes.
    *GetFrame(0) = saved[0];
    *GetFrame(1) = saved[1];
    *GetFrame(3) = saved[2];
  }
  busy_ = false;
  return GetFrame(2);
}

double CFxPT::StepValue(int frame, int frames) {
  double v = 0;
  GetRampedValueInverse(kTempo, frames < 2 ? 0.5 : static_cast<double>(frame) / (frames - 1), &v);
  return v * frames;
}

bool CFxPT::Fetch(int m, double p, std::vector<uint8_t>& buffer, double& t) {
  const CFxFrame& a = *GetFrame(0);
  const int width = a.GetWidth(), height = a.GetHeight(), stride = a.GetStride(), flags = a.GetFlags();
  // Each frame is height x |stride| bytes: what the callback writes and the views read.
  const int64_t row = int64_t{width} * ((flags & FxFrame16Bit) ? 8 : 4);
  const int64_t pitch = stride < 0 ? -int64_t{stride} : stride;
  const int64_t size = pitch * height;
  if (width <= 0 || height <= 0 || pitch < row || size > kMaxFrameBytes) return false;
  try {
    buffer.assign(static_cast<size_t>(size) * 3, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const int count = GetFrameCount(), current = GetCurrentFrame();
  const int n = m == 3 ? count : count / 2, c = m == 3 ? current : current / 2;
  const int lo = std::max(c - kReach, 0), hi = std::max(std::min(c + kReach, n - 1), 0);
  double q = 0;
  GetRampedValueInverse(kTempo, p, &q);
  q *= n;
  const double step = std::trunc(q);
  int next = c;
  for (int j = c; j <= hi; ++j) {
    next = j;
    if (std::trunc(StepValue(j, n)) != step) break;
  }
  if (next >= n) next = n - 1;
  int first = c;
  for (int i = c; i >= lo; --i)
    if (std::trunc(StepValue(i, n)) == step) first = i;
  t = std::isfinite(q - step) ? q - step : 0;

  // Buffers A (held), B (next) and C (live), each given to the callback by its first row.
  uint8_t* rows[3];
  for (int k = 0; k < 3; ++k) {
    uint8_t* base = buffer.data() + static_cast<size_t>(size) * k;
    rows[k] = stride < 0 ? base + (height - 1) * pitch : base;
  }
  const int last = std::max(count - 1, 0);
  RequestFrame(current, rows[2]);
  if (m != 3) {
    first = 2 * first + (m == 2);
    next = 2 * next + (m == 2);
  }
  RequestFrame(std::clamp(first, 0, last), rows[0]);
  RequestFrame(std::clamp(next, 0, last), rows[1]);
  GetFrame(0)->Init(width, height, stride, rows[0], flags);
  GetFrame(1)->Init(width, height, stride, rows[1], flags);
  GetFrame(3)->Init(width, height, stride, rows[2], flags);
  return true;
}

void CFxPT::Blend(int m, double p, double t) {
  const double hard = Double(kHardness, p) / 100, src = Double(kSource, p) / 100;
  // A stored choice or style outside the menus is held to them, so the destination is always written.
  const int style = Index(Int(kStyle, p), 2), choice = Index(Int(kChoice, p), 2);
  const CFxFrame& dst = *GetFrame(2);
  const int depth = (dst.GetFlags() & FxFrame16Bit) ? 16 : 8, full = depth == 16 ? 65535 : 255;
  const int factor = (dst.GetFlags() & 3) != 3 ? 0x40000 : 0x20000;
  const CFxFrame& work = GetFrame(3)->GetPixels() ? *GetFrame(3) : *GetFrame(0);
  CFxImage a, b, c, d;
  if (!AttachView(a, *GetFrame(0), m, depth, factor) || !AttachView(b, *GetFrame(1), m, depth, factor) ||
      !AttachView(c, work, m, depth, factor) || !AttachView(d, dst, m, depth, factor))
    return;
  if (hard != 0) {
    const double k = hard * hard * 32 + 1;
    t = t <= 0.5 ? std::pow(2 * t, k) / 2 : 1 - std::pow(2 * (1 - t), k) / 2;
  }
  const int columns = d.GetWidth();
  if (src > 0.999) {
    d.SetSource(&c);
    d.CopyPixels();
  } else {
    CFxImage* x = choice == 2 ? &c : &a;
    CFxImage* y = choice == 1 ? &c : &b;
    if (style == 0) {
      CrossfadeImages(*x, *y, d, columns, full - Amount(t, full), depth);
    } else {
      const float o = static_cast<float>(std::min(2 * t, 1.0));
      d.SetSource(x);
      if (style == 1)
        d.LightenToward(y, o);
      else
        d.DarkenToward(y, o);
      d.ClearSource();
      if (t > 0.5) CrossfadeImages(d, *y, d, columns, full - Amount(2 * (t - 0.5), full), depth);
    }
    if (src > 0.0001) CrossfadeImages(d, c, d, columns, full - Amount(src, full), depth);
  }
  FinishPicture(d, c, depth, dst.GetWidth(), Int(kCcir, p) != 0, Int(kCompare, p) != 0, GetHostFlags());
}

}  // namespace fxeffects
