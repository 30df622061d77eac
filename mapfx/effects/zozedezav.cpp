/*
 * Freezes the picture in steps by mixing two stored frames, the previous and the latest capture,
 * with the live frame. The tables describe parameters, panel and settings names and reach the
 * PatternEffect base through kSpec. RenderWork reads the parameters, fits the caches, advances the
 * counter, captures when a period ends and turns the place in the period into blend weights, which
 * StepRows applies to the samples. The captures, their two indices and the counter carry over from
 * call to call, so the output depends on the order in which frames are rendered.
 */
#include "mapfx/effects/zozedezav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/effects/shared_bodies.h"

namespace fxeffects {
namespace {

using K = ParamKind;

// RenderWork asks for values by these ids, so they have to agree with the enum in the header. With
// the defaults of ids 1 and 5 a period is 10 + 10 = 20 frames.
constexpr ParamRow kParams[] = {
    // id  short name    label                            kind         default group link
    {1, "Softness", "Softness > Standard", K::Tempo30, 10, 1, 1},     // hold frames
    {2, "Softness", "Softness > Standard", K::Slider100, 10, 2, 2},   // hardness of the switch
    {3, "Softness", "Softness > Standard", K::Slider100, 0, 3, 3},    // live frame in the output
    {4, "Softness", "Softness > Standard", K::Slider100, 0, 4, 4},    // live frame in the held picture
    {5, "Softness", "Softness > Standard", K::Tempo30, 10, 5, 5},     // transition frames
    {6, "Color", "Shadow/Glow > Color", K::Colour, 0, 6, 6},          // flash colour, red in the low byte
    {7, "Lite", "Lite Type", K::Word, 0, 7, 7},                       // "Key": flash to transparent black
    {8, "Lite", "Lite Type", K::Word, 0, 8, 8},                       // filter only
    {9, "Lite", "Lite Type", K::Word, 0, 9, 9},                       // count fields
    {10, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 10, 10},
    {11, "Output", "YM Output", K::Word, 0, 11, 11},
    {12, "Lite", "Lite Type", K::Word, -1, 12, 12},                   // tab state
    {13, "Widescreen", "Subpixel Precision For PIP", K::Word, 0, 13, 13},
    {14, "Lite", "Lite Type", K::Word, -1, 14, 14},                   // keyframes switch
    {15, "Lite", "Lite Type", K::Word, -1, 15, 15},                   // selected parameter
    {16, "Fields", "Field Options", K::Word, 0, 16, 16},
    {17, "Field Resolution", "Field Options", K::Word, 1, 17, 17},
    {18, "Fields Zadure", "Field Options", K::Word, 0, 18, 18},
};

// These nine ids are the ones RenderWork evaluates at the frame's progress.
constexpr int kKeyable[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

constexpr Section kSections[] = {{"\\Freeze"}};

constexpr const char* kTabs[] = {"Main", "Presets"};

using R = Recipe;
constexpr ControlRow kLayout[] = {
    // pane recipe           id            x    y    size      picture label          items
    {1, R::Title, kSectionTitle, 1, 7, 219, 18, 507, nullptr, {}, 0},
    {1, R::Slider30, 1, 1, 26, 0, 0, 508, nullptr, {}, 0},
    {1, R::Slider, 2, 1, 45, 0, 0, 509, nullptr, {}, 0},
    {1, R::Slider, 3, 1, 64, 0, 0, 486, nullptr, {}, 0},
    {1, R::Slider, 4, 1, 83, 0, 0, 501, nullptr, {}, 0},
    {1, R::Slider30, 5, 1, 102, 0, 0, 523, nullptr, {}, 0},
    {1, R::ColourPicker, 6, 1, 121, 100, 18, 495, nullptr, {}, 0},
    {1, R::Check, 7, 116, 122, 100, 15, 0, "Key", {}, 0},
    {1, R::Check, 8, 16, 144, 100, 15, 0, "Filter only", {}, 0},
    {1, R::Check, 9, 116, 144, 100, 15, 0, "Fields", {}, 0},
};

// The role list holds ids of kParams rows, so renumbering a row means changing it here too. The
// header text and default file name repeat row 10 of kSettingsKinds.
constexpr EffectSpec kSpec{
    10,
    {"ZozeDeza 2", "2.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\ZozeDeza\\1.0", "ZozeDezaV Setings V1.0", "hsf",
     "ZozeDeza Settings (*.hsf)|*.hsf|", "HX_MRU_PresetList_V", "HX_MRU_VeskerList_V", "\\zozedeza\\saved settings",
     "\\zozedeza", "\\zozedeza\\section presets", "DefaultHXSettings.hsf", "hx01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {10, 11, 12, 13, 0, 14, 15, {16, 17, 18}},
    11,
    kKeyable,
    nullptr,
    kSections,
    {},
    kTabs,
    true,
    kLayout,
    {kPanelNarrow, kPanelWide, kPanelHeight},
    0,
    0,
    1,
};

// Lies above the longest period, 60 + 60 = 120 frames, so a counter set to it ends the period on
// the next step whatever the parameters say.
constexpr int kForceCapture = 10000;

// trunc(x x 255) + 1 for x held to 0..1 (NaN as 0).
int Weight(double x) { return static_cast<int>((x >= 0 ? std::min(x, 1.0) : 0.0) * 255) + 1; }
// trunc(x + 0.5) of a frame count held to 0..60.
int Frames(double x) { return static_cast<int>((x >= 0 ? std::min(x, 60.0) : 0.0) + 0.5); }

struct StepWeights {
  // Blend weights from 1 to 256: wa moves from one picture to the next, wc towards the flash
  // colour, wm from the held to the live side, ws towards the plain live frame.
  int wa, wc, wm, ws;
  bool flashing, heldLatest;
  uint16_t colour[4];  // blue, green, red, alpha at the sample scale
};

// Every sample: (x (256 - w) + y w) >> 8, for 8- and 16-bit samples alike.
template <typename T>
T Lerp(T x, T y, int w) {
  // Weight 256 gives y exactly, while weight 1 still lets 1/256 of y in. With x = 100, y = 200, w
  // = 142 the sum is 39800 and the result 155. For 16-bit samples the sum peaks at 65535 x 256,
  // which fits 32 bits.
  return static_cast<T>((uint32_t{x} * static_cast<uint32_t>(256 - w) + uint32_t{y} * static_cast<uint32_t>(w)) >> 8);
}

template <typename T>
void StepRows(const StepWeights& k, const uint8_t* prev, const uint8_t* latest, int cacheRow, const CFxImage& src,
              CFxImage& dst) {
  const int width = src.GetWidth(), rows = src.GetRows();
  // Each row reads only its own rows: in bands.
  RunRowBands(rows, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      // Captures are packed without padding, so they step by cacheRow, while the images step by
      // their own row step.
      const T* a = reinterpret_cast<const T*>(prev + static_cast<ptrdiff_t>(y) * cacheRow);
      const T* b = reinterpret_cast<const T*>(latest + static_cast<ptrdiff_t>(y) * cacheRow);
      const T* s = reinterpret_cast<const T*>(src.GetFirstRow() + static_cast<ptrdiff_t>(y) * src.GetRowStep());
      T* d = reinterpret_cast<T*>(dst.GetFirstRow() + static_cast<ptrdiff_t>(y) * dst.GetRowStep());
      for (int i = 0; i < width * 4; ++i) {
        T j, kk;
        // With a flash, one held picture and the live frame both move towards the colour, and wa
        // plays no part here. Without one, the same wa takes previous to latest and latest to
        // live.
        if (k.flashing) {
          const T c = static_cast<T>(k.colour[i & 3]);
          j = Lerp<T>(k.heldLatest ? b[i] : a[i], c, k.wc);
          kk = Lerp<T>(s[i], c, k.wc);
        } else {
          j = Lerp<T>(a[i], b[i], k.wa);
          kk = Lerp<T>(b[i], s[i], k.wa);
        }
        d[i] = Lerp<T>(Lerp<T>(j, kk, k.wm), s[i], k.ws);
      }
    }
  });
}

}  // namespace

CFxPTS::CFxPTS() : PatternEffect(kSpec) {}

// Both captures must share the frame's size and depth, because StepRows walks them with one row
// step. A remade cache is zeroed, so the caller has to force a capture before it is shown.
bool CFxPTS::FitCaches(int width, int rows, int pixelBytes) {
  bool remade = false;
  for (Cache& c : caches_) {
    if (!c.pixels.empty() && c.width == width && c.rows == rows && c.pixelBytes == pixelBytes) continue;
    c.pixels.assign(static_cast<size_t>(width) * rows * pixelBytes, 0);
    c.width = width;
    c.rows = rows;
    c.pixelBytes = pixelBytes;
    remade = true;
  }
  return remade;
}

// Relies on FitCaches having matched the cache to this source, since the cache's own size sets how
// much is read.
void CFxPTS::Capture(Cache& c, const CFxImage& src) {
  const size_t row = static_cast<size_t>(c.width) * c.pixelBytes;
  for (int y = 0; y < c.rows; ++y)
    std::memcpy(c.pixels.data() + row * y, src.GetFirstRow() + static_cast<ptrdiff_t>(y) * src.GetRowStep(), row);
}

bool CFxPTS::RenderWork(RenderImages& f) {
  const double p = f.progress;
  double hold = Double(kHold, p), trans = Double(kTransition, p);
  const double hard = Double(kHardness, p) / 100, mix = Double(kMix, p) / 100;
  double live = Double(kLive, p) / 100;
  const uint32_t stored = static_cast<uint32_t>(Int(kColour, p));
  const bool key = Int(kKey, p) != 0, filterOnly = Int(kFilterOnly, p) != 0;
  // Doubling comes before Frames limits the count, so a hold of 40 becomes 80 and then 60.
  if (Int(kFields, p) != 0) {
    hold *= 2;
    trans *= 2;
  }
  // Filter only overrides the live parameter. A transition that rounds to 0 frames leaves nothing
  // to flash, so the frame takes the pass-through below.
  if (filterOnly) live = Frames(trans) == 0 ? 1.0 : 0.0;
  if (live > 0.99) {
    f.CopyIfUnprocessed();
    // No captures are taken on this path, so the old ones go stale; forcing the counter renews
    // both when stepping resumes.
    counter_ = kForceCapture;
    return true;
  }
  const int width = f.src.GetWidth(), rows = f.src.GetRows(), pixelBytes = f.depth == 16 ? 8 : 4;
  if (FitCaches(width, rows, pixelBytes)) counter_ = kForceCapture;
  // When forced, this fills the latest capture and the block below fills the other one, so both
  // start as the current frame.
  if (counter_ >= kForceCapture) Capture(caches_[latest_], f.src);

  const int holdFrames = Frames(hold), transFrames = Frames(trans), period = holdFrames + transFrames;
  StepWeights k{};
  k.flashing = transFrames != 0;
  // The older capture is overwritten and becomes the latest, and the former latest becomes the
  // previous. A period of 0 or 1 captures on each call.
  if (++counter_ >= period) {
    counter_ = 0;
    Capture(caches_[previous_], f.src);
    std::swap(previous_, latest_);
  }
  // A period of 0 would otherwise divide by zero.
  const double span = std::max(period, 1);
  const double pos = counter_ / span, hf = holdFrames / span;
  // The switch is a ramp of width h centred on the middle of the period. Hardness 10 gives h = 0.9
  // and z = 0.05, so frame 3 of 20 (pos 0.15) gives aa = 0.111 and weight 29.
  const double h = filterOnly && k.flashing ? 0 : 1 - hard, z = (1 - h) / 2;
  const double aa = pos <= z ? 0 : (pos >= z + h || h <= 0.001) ? 1 : (pos - z) / h;
  // The flash follows a triangle that peaks in mid-period. It starts at d and is full at hf: with
  // hold 10, transition 10 and h = 0.9, pos 0.15 gives tri = 0.3, d = 0.05, l = 0.45, so ac =
  // 0.556 and weight 142.
  const double tri = pos < 0.5 ? 2 * pos : 2 * (1 - pos), l = h * hf, d = hf - l;
  const double ac = tri <= d ? 0 : (tri >= d + l || l <= 0.001) ? 1 : (tri - d) / l;
  k.wa = Weight(aa);
  k.wc = Weight(ac);
  k.wm = Weight(mix);
  k.ws = Weight(live);
  // Takes the live side alone, so the output is the moving picture with the flash over it and the
  // held frames drop out.
  if (filterOnly && k.flashing) {
    k.wm = 256;
    k.ws = 1;
  }
  // Bit 128 is set from 128 to 255, so the held picture changes over just past the middle of the
  // ramp, near the flash's peak.
  k.heldLatest = (static_cast<int>(std::clamp(aa, 0.0, 1.0) * 255) & 128) != 0;
  // The colour word has red in the low byte; pixels are blue, green, red, alpha.
  const int unit = f.depth == 16 ? 257 : 1;
  // The factor 257 spreads a byte over the full 16-bit range: 255 becomes 65535.
  const int channels[4] = {static_cast<int>((stored >> 16) & 0xFF), static_cast<int>((stored >> 8) & 0xFF),
                           static_cast<int>(stored & 0xFF), 0xFF};
  for (int c = 0; c < 4; ++c) k.colour[c] = key ? 0 : static_cast<uint16_t>(channels[c] * unit);

  const size_t cacheRow = static_cast<size_t>(width) * pixelBytes;
  // Taken after the swap above, so that a is the older capture and b the newer.
  const uint8_t* a = caches_[previous_].pixels.data();
  const uint8_t* b = caches_[latest_].pixels.data();
  CFxImage& dst = f.Bind();
  dst.ClearSource();
  if (f.depth == 16)
    StepRows<uint16_t>(k, a, b, static_cast<int>(cacheRow), f.src, dst);
  else
    StepRows<uint8_t>(k, a, b, static_cast<int>(cacheRow), f.src, dst);
  return true;
}

}  // namespace fxeffects
