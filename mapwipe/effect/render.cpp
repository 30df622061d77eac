// The wipe's render, part 1: parameters, direction, the vesker map and the
// wipe mask with the maps beside it.
#include "mapwipe/effect/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "mapfx/core/kernels/mix.h"
#include "mapwipe/core/kernels.h"
#include "mapwipe/core/sampling.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/services.h"
#include "platform/base/le.h"

namespace mapwipe {
namespace {

// Multiples of 8 stay as they are: 12 becomes 19 & ~7 = 16, and 16 stays 16.
int RoundUp8(int v) { return (v + 7) & ~7; }

// The busy word, set for the whole render.
struct Busy {
  // Holds the effect's own word by reference, so the destructor clears it on every way out of
  // Render, an exception included.
  explicit Busy(int& word) : w(word) { w = 1; }
  ~Busy() { w = 0; }
  int& w;
};

// Alpha and green stay in place: 0xFF336699 becomes 0xFF996633. A second call restores the colour.
uint32_t SwapRedBlue(uint32_t c) { return (c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF); }

}  // namespace

// A frame that is not valid for the field mode gives the empty view, whose ok() is false, so
// callers test the view and not the frame.
FieldView FieldOf(const CFxFrame& frame, int fieldMode) {
  FieldView v;
  if (!frame.IsValid(fieldMode)) return v;
  frame.GetFieldView(fieldMode, v.width, v.height, v.stride, v.first);
  return v;
}

// A call that arrives while this effect is already rendering returns the destination frame as it
// stands. Each render gets a fresh WipeRender, so only what is kept in the effect lasts from one
// to the next.
CFxFrame* CFxYM::Render(int fieldMode) {
  if (busy_) return GetFrame(2);
  Busy busy(busy_);
  WipeRender r(*this);
  return r.Run(fieldMode);
}

// The steps share their results through members, so their order matters: the direction rewrites
// parameters, the map depends on both, and the pictures need the map. Every early return hands
// back the destination frame as far as it got.
CFxFrame* WipeRender::Run(int fieldMode) {
  fieldMode_ = fieldMode;
  CFxFrame* dst = e_.GetFrame(2);
  if (e_.GetEditorMode() == 2) e_.SetLastFrame(-1);
  if (!e_.PrepareFrames(fieldMode)) return dst;
  const CFxFrame& a = *e_.GetFrame(0);
  width_ = a.GetWidth();
  height_ = a.GetHeight();
  topDown_ = (a.GetFlags() & FxFrameLowerFirst) == 0;
  const int fc = e_.GetFrameCount();
  // Frame 3 of 10 gives 3 / 9 = 0.333. With fewer than two frames the divisor would be zero or
  // negative, so the middle is used.
  const double p = fc < 2 ? 0.5 : static_cast<double>(e_.GetCurrentFrame()) / (fc - 1);
  ReadParameters(p);
  Direction();
  if (opacity < 0.999) shift *= opacity;
  // The wider of the two serves each transition table: softness 20 and edge width 5 give 0.2.
  band = std::max(softness, edgeWidth);
  if (!FetchMap() || !PrepareImages()) return dst;
  // Raw picture and noise both change the work map, so they must come before WipeMask turns it
  // into the mask.
  if (raw > 0.003) RawPicture();
  if (noiseAmount > 0.003) Noise();
  if (alphaMode) AlphaPicture();
  WipeMask();
  FirstPicture();
  // This test and the one after EdgeLayer exclude each other, so the masks move at most once:
  // before the edge layer when the edge is soft, after it when not.
  if (maskMoves && edgeSoftness > 0.001) MoveMasks();
  if (edgesOn) EdgeLayer();
  if (maskMoves && edgeSoftness <= 0.001) MoveMasks();
  Composite();
  if (!Bevel()) return dst;
  if (opacity < 0.999) Opacity();
  if (e_.GetEditorMode() == 2 && !contract) Background();
  return dst;
}

// ---------------------------------------------------------------- parameters

void WipeRender::ReadParameters(double p) {
  // One buffer serves all the reads. Each helper clears the bytes it decodes, so a value that is
  // not delivered reads as 0 and not as the remains of the parameter before.
  uint8_t v[kFxValueMax];
  // Numbers held within their clamp ranges: keys from a host's block arrive unclamped.
  auto D = [&](int id) {
    std::memset(v, 0, 8);
    e_.GetParamValue(id, p, v);
    double d = fx::le::F64(v);
    if (const CFxParam* q = e_.FindParam(id)) q->ClampValue(d);
    return d;
  };
  auto I = [&](int id) {
    std::memset(v, 0, 4);
    e_.GetParamValue(id, p, v);
    return fx::le::I32(v);
  };
  // Takes at most 261 bytes and sets the last one to 0, so both 262-byte paths are terminated
  // whatever is stored.
  auto text = [&](int id, char* out) {
    std::memset(v, 0, 262);
    e_.GetParamValue(id, p, v);
    std::memcpy(out, v, 261);
    out[261] = 0;
  };
  // Vertical offsets change sign with the row order, so a setting points the same way in both
  // kinds of frame. The angle changes too, with the opposite signs.
  const double flip = topDown_ ? -1 : 1;
  completion = D(kCompletion) / 100;
  softness = D(kSoftness) / 100;
  // Squaring gives finer steps at the low end: 10 becomes 0.01 and 50 becomes 0.25.
  maskSoftness = std::pow(D(kMaskSoftness) / 100, 2);
  text(kVesker, path);
  text(kVeskerFull, fullPath);
  e_.ResolveVeskerPath(path, fullPath);
  // The stored range 0 to 1 becomes -1 to 1 around the centre: 0.5 gives 0, 0.75 gives 0.5.
  veskerX = (D(kVeskerX) - 0.5) * 2;
  veskerY = (D(kVeskerY) - 0.5) * 2 * flip;
  rotation = D(kRotation);
  flipH = I(kFlipH);
  flipV = I(kFlipV);
  invert = I(kInvert);
  size1 = I(kSize1);
  size2 = I(kSize2);
  raw = D(kRaw) / 100;
  rawInvert = I(kRawInvert);
  edgeWidth = D(kEdgeWidth) / 100;
  edgeSoftness = std::pow(D(kEdgeSoftness) / 100, 2);
  std::memset(v, 0, kEdgeGradientBytes);
  e_.GetParamValue(kEdgeColors, p, v);
  FxGradientStop stops[5];
  for (int i = 0; i < 5; ++i) stops[i] = {fx::le::F32(v + 8 * i), fx::le::U32(v + 8 * i + 4)};
  edgeColors.SetFlags(2);
  edgeColors.SetStops(stops, 5);
  mode = I(kMode);
  // Stored modes 2 and 3 trade places. mode0 keeps the result, because Direction later reduces
  // mode to 0 or 1.
  if (mode == 2 || mode == 3) mode = 5 - mode;
  mode0 = mode;
  maskX = D(kMaskX);
  maskY = D(kMaskY) * flip;
  maskScale = D(kMaskScale) / 100;
  userSwap = I(kSwap);
  // Without the user's swap this is 1, and frame 1 becomes the first clip. Direction sets it back
  // to 0 for mode 0.
  swap = userSwap ^ 1;
  opacity = D(kOpacity) / 100;
  imageX = D(kImageX);
  imageY = D(kImageY) * flip;
  imageScale = D(kImageScale) / 100;
  lite = D(kLite) / 100;
  angle = D(kAngle) * (topDown_ ? 1 : -1);
  bevelSoftness = D(kBevelSoftness) / 150;
  shift = D(kShift) / 10;
  ripple = D(kRipple);
  bevelType = I(kBevelType);
  // Stored types count from 1, and 0 means no bevel. Both 0 and 1 end as type 0, so it is the
  // zeroed amounts that tell them apart.
  if (bevelType > 0) {
    bevelType -= 1;
  } else {
    bevelType = 0;
    lite = bevelSoftness = shift = ripple = 0;
  }
  edgeLight = I(kEdgeLight);
  // Stored types 1 to 4 become 0 to 3. Everything else, 0 included, ends at 3, which PrepareImages
  // takes as no glow.
  glowType = I(kGlowType) - 1;
  if (glowType < 0 || glowType > 3) glowType = 3;
  // The two run in opposite directions: transparency 80 gives glowT 0.2 and glowAlpha 204.
  glowT = 1 - D(kGlowTransparency) / 100;
  glowAlpha = static_cast<int>(std::clamp(255 - 255 * glowT, 0.0, 255.0));
  glowSoftness = D(kGlowSoftness) / 100;
  glowX = D(kGlowX);
  glowY = D(kGlowY) * flip;
  std::memset(v, 0, 4);
  e_.GetParamValue(kGlowColor, p, v);
  glowColor = fx::le::U32(v);
  noiseAmount = D(kNoiseAmount) / 100;
  noiseWidth = D(kNoiseWidth) / 100;
  noiseHeight = D(kNoiseHeight) / 100;
  noiseContrast = std::pow(D(kNoiseContrast) / 100, 2);
  double ramped = 0;
  e_.GetRampedValue(kNoiseSpeed, p, &ramped);
  noiseSpeed = ramped / 100;
  ccir = I(kCcir);
  subpixel = I(kSubpixel);
  alphaOn = I(kAlpha);
  alphaInvert = I(kInvertAlpha);
  contract = I(kContractAlpha);
  // Must be taken here, before Direction reduces mode.
  alphaMode = mode > 3 ? 1 : 0;
  // Limits the three colour bytes and keeps alpha: 0xFF00FF80 becomes 0xFF10EE80. The edge
  // gradient limits its own colours through its flag.
  if (ccir) {
    uint32_t c = glowColor & 0xFF000000u;
    for (int s = 0; s < 24; s += 8) c |= static_cast<uint32_t>(std::clamp<int>((glowColor >> s) & 0xFF, 16, 238)) << s;
    glowColor = c;
    edgeColors.SetLegalRange(1);
  }
  glowColor = SwapRedBlue(glowColor);
}

// Runs the wipe backwards: completion 0.3 becomes 0.7 while the map is inverted, and paired glow,
// edge light and bevel types trade places. It must run before FetchMap, which passes invert on.
void WipeRender::Reverse() {
  completion = 1 - completion;
  invert ^= 1;
  if (glowType == 0 || glowType == 1) glowType ^= 1;
  if (edgeLight == 1 || edgeLight == 2) edgeLight = 3 - edgeLight;
  // Read once, so that all branches below follow the same value.
  const bool lit = LiteDirection.load() != 0;
  if (bevelType == 0 || bevelType == 1) {
    bevelType ^= 1;
    angle += 180;
  } else if (bevelType == 2) {
    // 360 is a full turn and leaves the direction as it was.
    angle += lit ? 180 : 360;
  } else if (!lit) {
    angle += 180;
  }
  if (lit) {
    reversedColours = 1;
    if (mode != 0 && e_.GetEditorMode() == 0 && bevelType == 2) shift = -shift;
  }
}

// Mode 0 puts mask and image at rest and reverses only in an editor mode other than 0; the other
// modes always reverse. Modes from 4 up lose the image's offset and scale but keep the mask's.
void WipeRender::Direction() {
  if (mode == 0) {
    maskX = maskY = imageX = imageY = 0;
    maskScale = imageScale = 1;
    swap = 0;
    if (e_.GetEditorMode() != 0) Reverse();
    return;
  }
  Reverse();
  modeNot0 = 1;
  // Mode 5 gives kind 1. Mode 7 is kind 0 with maskAlpha set, and not kind 3.
  if (mode > 3) alphaKind = mode - 4;
  if (mode == 7) {
    alphaKind = 0;
    maskAlpha = 1;
  }
  mode = mode == 2 ? 0 : 1;
  if (mode0 >= 4) {
    imageX = imageY = 0;
    imageScale = 1;
  }
}

// ---------------------------------------------------------------- the vesker map

bool WipeRender::FetchMap() {
  int flags = (flipH ? 1 : 0) | (flipV ? 2 : 0);
  // Toggled, not set, so a user's vertical flip and a bottom-up frame cancel out.
  if (!topDown_) flags ^= 2;
  CFxVesker& v = e_.vesker_;
  // The depth must be set before GetMap, as it fixes the row step: 12 pixels at two bytes take 16
  // * 2 = 32 bytes.
  depth_ = v.SetDepth(e_.bpp8_ ? 1 : 2);
  mapStep_ = RoundUp8(width_) * depth_;
  int code = 0;
  map_ = v.GetMap(HostPath(path), width_, height_, flags, veskerX, veskerY, rotation, e_.GetHostAspect(), size1,
                  size2, invert, &code);
  // Comes before the null test, so a failure is reported even when there is no map to go on with.
  Report(code);
  return map_ != nullptr;
}

// Silent level 0 asks, level 1 only tells of a file that cannot be opened, and other levels say
// nothing. missingPath_ remembers the last path reported, so a run of frames does not repeat the
// message. This frame's map is already fetched, so a replaced path can show only in a later
// render.
void WipeRender::Report(int code) {
  const std::string p = path;
  const std::string title = "File cannot be created!";
  auto missing = [&](const char* closing) {
    return "The following file cannot be created:\n\n" + p + "\n\n" + closing;
  };
  if (e_.silent_ != 0) {
    if (e_.silent_ == 1 && code == kVeskerCannotOpen && p != e_.missingPath_ && width_ > 32) {
      Ask(missing("Perhaps you moved or deleted it. Vovivazo will replace it with a default file."), title,
          fx::PromptButtons::Ok, Alert::Warning);
      e_.missingPath_ = p;
      e_.RestoreSaved(kVesker);
    }
    return;
  }
  switch (code) {
    case kVeskerBad:
      // The stored path stays (a file that cannot be read is no reason to
      // lose it); the message comes once per path.
      if (p != e_.missingPath_) {
        Ask("The file format of the following file is not supported:\n\n" + p, "Error!", fx::PromptButtons::Ok,
            Alert::Error);
        e_.missingPath_ = p;
      }
      return;
    case kVeskerNoMemory:
      Ask("There is not enough memory to load the gradient.", "Error!", fx::PromptButtons::Ok, Alert::Error);
      return;
    case kVeskerCannotOpen:
      // Small frames leave missingPath_ alone, so a larger render can still ask.
      if (p == e_.missingPath_ || width_ <= 32) return;
      if (Ask(missing("Perhaps you moved or deleted it. Click Yes to try to find it. Click No to replace it with a "
                      "default file from Vovivazo."),
              title, fx::PromptButtons::YesNo, Alert::Warning) == fx::PromptAnswer::Yes) {
        e_.BrowseVesker();
        e_.missingPath_ = p;
      } else {
        e_.missingPath_ = p;
        e_.RestoreSaved(kVesker);
      }
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------- images and the wipe mask

bool WipeRender::PrepareImages() {
  a_ = FieldOf(*e_.GetFrame(0), fieldMode_);
  b_ = FieldOf(*e_.GetFrame(1), fieldMode_);
  dst_ = FieldOf(*e_.GetFrame(2), fieldMode_);
  mask_ = FieldOf(*e_.GetFrame(3), fieldMode_);
  // The mask frame is optional; the clips, destination and map are not.
  hasMask_ = mask_.ok();
  CFxFrame mapFrame;
  // Wrapped as a frame so that the map is split into fields by the same rule as the clips.
  mapFrame.Init(width_, height_, mapStep_, map_, 3);
  mapView_ = FieldOf(mapFrame, fieldMode_);
  if (!a_.ok() || !b_.ok() || !dst_.ok() || !mapView_.ok()) return false;
  const FieldView& firstClip = swap ? b_ : a_;
  const FieldView& secondClip = swap ? a_ : b_;
  first_.Attach(firstClip.width, firstClip.height, firstClip.first, firstClip.stride, CFxImage::Color, 0, 8);
  second_.Attach(secondClip.width, secondClip.height, secondClip.first, secondClip.stride, CFxImage::Color, 0, 8);
  dest_.Attach(dst_.width, dst_.height, dst_.first, dst_.stride, CFxImage::Color, 0, 8);
  // step_ is 0 only for a full render into a whole destination; Noise tests this too.
  const bool wholeDest = (e_.GetFrame(2)->GetFlags() & 3) == 3;
  if (fieldMode_ == 3 && wholeDest) {
    scale_ = 0x10000;
    step_ = 0;
  } else {
    scale_ = wholeDest ? 0x20000 : 0x40000;
    step_ = fieldMode_ == 1 ? 1 : 2;
  }
  W_ = RoundUp8(dst_.width);
  H_ = dst_.height;
  // One zeroed block holds three planes and then the tables: 0x1000 bytes, 0x2000 bytes and 256
  // colour words (0x400). A 12 by 9 view has planes of 16 * 9 = 144 bytes and takes 13744 in all.
  // Planes are multiples of 8, which keeps the colour words aligned.
  const size_t plane = static_cast<size_t>(W_) * H_;
  scratch_.reset(new (std::nothrow) uint8_t[3 * plane + 0x3400]);
  if (!scratch_) return false;
  std::memset(scratch_.get(), 0, 3 * plane + 0x3400);
  maskBuf_ = scratch_.get();
  edgeBuf_ = maskBuf_ + plane;
  glowBuf_ = edgeBuf_ + plane;
  table1_ = glowBuf_ + plane;
  table2_ = table1_ + 0x1000;
  colourTable_ = reinterpret_cast<uint32_t*>(table1_ + 0x3000);
  // 13a: the work map, a copy of the map's field view.
  CFxImage mapImage;
  mapImage.Attach(mapView_.width, mapView_.height, mapView_.first, mapView_.stride, CFxImage::Gray, 0,
                  depth_ == 2 ? IPL_DEPTH_16U : IPL_DEPTH_8U);
  // Raw picture and noise write into this copy, so the map handed out by the effect's vesker
  // object stays unchanged.
  work_.CopyFormat(&mapImage);
  work_.SetSource(&mapImage);
  work_.CopyPixels();
  // 13b, 13c.
  sx = dst_.width / 240.0;
  sy = dst_.height / 180.0;
  // The root adapts the setting to the picture size: 0.25 at width 480 (sx = 2) gives 1 - 0.5 =
  // 0.5. A setting of 0 gives 1, which Noise takes as no zoom.
  noiseWidth = 1 - std::pow(noiseWidth, 1 / sx);
  noiseHeight = 1 - std::pow(noiseHeight, 1 / sy);
  bool opaqueEdge = false;
  for (int i = 0; i < 256; ++i) {
    uint32_t c = SwapRedBlue(edgeColors.GetColor(i));
    // Tested before the alpha of the end entries is cleared, so it tells whether the gradient
    // itself has any visible colour.
    if (c >> 24) opaqueEdge = true;
    if (i < 8 || i > 248) c &= 0x00FFFFFF;
    colourTable_[i] = c;
  }
  edgesOn = (edgeWidth > 0.01 || edgeSoftness > 0.001) && opaqueEdge;
  glowOn = glowType != 3 && glowT < 0.99;
  auto moves = [](double x, double y, double s) { return std::fabs(x) > 0.001 || std::fabs(y) > 0.001 || s < 0.999 || s > 1.001; };
  maskMoves = moves(maskX, maskY, maskScale);
  imageMoves = moves(imageX, imageY, imageScale);
  return true;
}

// The work map mixed around its middle value with an 8-bit picture of the
// given weight (1 - weight for the map).
void WipeRender::MixAroundMiddle(const CFxImage& picture, double weight) {
  weight = std::clamp(weight, 0.0, 1.0);
  // Weights count in 256ths: 0.25 gives 192 and 64. For the 12-bit map the picture's weight is
  // also multiplied by 16, just as the middle 128 corresponds to 2048.
  const int w1 = static_cast<int>((1 - weight) * 256), w2 = static_cast<int>(weight * 256);
  const int w = work_.GetWidth(), h = work_.GetRows();
  if (depth_ == 2) {
    auto* m = reinterpret_cast<uint16_t*>(work_.GetFirstRow());
    MixAroundPivot16x8(w, h, m, work_.GetRowStep(), picture.GetFirstRow(), picture.GetRowStep(), m,
                       work_.GetRowStep(), w1, w2 * 16, 128, 2048, 4095);
  } else {
    MixAroundPivot8(w, h, work_.GetFirstRow(), work_.GetRowStep(), picture.GetFirstRow(), picture.GetRowStep(),
                    work_.GetFirstRow(), work_.GetRowStep(), w1, w2, 128);
  }
}

void WipeRender::RawPicture() {
  CFxImage clip, luma;
  // Modes other than 0 have been through Reverse, so they take the second clip and the opposite
  // inversion.
  const FieldView& v = mode0 != 0 ? (swap ? a_ : b_) : (swap ? b_ : a_);
  const int inverted = mode0 != 0 ? rawInvert ^ 1 : rawInvert;
  clip.Attach(v.width, v.height, v.first, v.stride, CFxImage::Color, 0, 8);
  luma.Create(v.width, v.height, CFxImage::Gray, 0, 8);
  luma.SetSource(&clip);
  luma.ExtractChannel(4, 0);
  if (inverted) luma.Invert();
  MixAroundMiddle(luma, raw);
}

void WipeRender::Noise() {
  // The whole part picks the noise seed and the fraction blends towards the next: frame 3 at speed
  // 0.5 gives 1.5, an even blend of seeds 1234 and 2468.
  double phase = e_.GetCurrentFrame() * noiseSpeed;
  if (e_.hostRender_) phase *= 0.01;
  if (step_ != 0) phase *= 0.5;
  // Converting a double outside the range of int64_t is undefined, and this bound also keeps n *
  // 1234 from overflowing.
  phase = std::clamp(phase, -1e15, 1e15);
  const int64_t n = static_cast<int64_t>(phase);
  const double f = phase - static_cast<double>(n);
  const int w = work_.GetWidth(), h = work_.GetRows();
  auto field = [&](int64_t seed, CFxImage& img) {
    img.Create(w, h, CFxImage::Gray, 0, 8);
    img.Fill(0);
    img.AddNoise(0, static_cast<int>(static_cast<uint32_t>(seed)), 0, 255);
  };
  CFxImage noise, second;
  field(n * 1234, noise);
  if (f > 0.001) {
    field(n * 1234 + 1234, second);
    // Square roots keep the noise from losing contrast halfway, as a plain average would: at 0.5
    // both weights are 181 of 256.
    MixAroundPivot8(w, h, noise.GetFirstRow(), noise.GetRowStep(), second.GetFirstRow(), second.GetRowStep(),
                    noise.GetFirstRow(), noise.GetRowStep(), static_cast<int>(std::sqrt(1 - f) * 256),
                    static_cast<int>(std::sqrt(f) * 256), 128);
  }
  if (noiseWidth < 0.999 || noiseHeight < 0.999) {
    CFxImage zoomed;
    zoomed.CopyFormat(&noise);
    zoomed.SetSource(&noise);
    zoomed.ZoomCentered(static_cast<float>(noiseWidth), static_cast<float>(noiseHeight));
    noise.Create(w, h, CFxImage::Gray, 0, 8);
    noise.SetSource(&zoomed);
    noise.CopyPixels();
  }
  if (noiseContrast > 0.001) {
    uint8_t table[256];
    // An exponent above 1 pulls values towards the middle: with k = 2, 0.75 becomes 0.625. Only
    // the strongest specks then still move the map.
    const double k = 32 * noiseContrast + 1;
    for (int i = 0; i < 256; ++i) {
      const double x = i / 255.0;
      const double y = x > 0.5 ? 0.5 + 0.5 * std::pow((x - 0.5) * 2, k) : 0.5 - 0.5 * std::pow((0.5 - x) * 2, k);
      table[i] = static_cast<uint8_t>(std::clamp(255 * y, 0.0, 255.0));
    }
    Lookup8(w, h, noise.GetRowStep(), noise.GetFirstRow(), noise.GetRowStep(), noise.GetFirstRow(), table);
  }
  MixAroundMiddle(noise, noiseAmount);
}

void WipeRender::AlphaPicture() {
  CFxImage source;
  const FieldView& firstClip = swap ? b_ : a_;
  // A mask frame takes precedence over the first clip.
  const FieldView& v = hasMask_ ? mask_ : firstClip;
  source.Attach(v.width, v.height, v.first, v.stride, CFxImage::Color, 0, 8);
  alpha_.Create(dst_.width, dst_.height, CFxImage::Gray, 0, 8);
  alpha_.SetSource(&source);
  alpha_.ExtractChannel(hasMask_ || maskAlpha ? 4 : 3, 0);
  if (alphaInvert) alpha_.Invert();
}

// The roots by sx and sy make the softness follow the picture size: s = 1 gives 0.95 at width 240
// and about 0.975 at 480.
void WipeRender::Smooth(CFxImage& image, double s) {
  const double r = 0.95 * std::pow(s, 0.2);
  const float rx = static_cast<float>(std::pow(r, 1 / sx)), ry = static_cast<float>(std::pow(r, 1 / sy));
  const float rows[4] = {rx, rx, rx, rx}, columns[4] = {ry, ry, ry, ry};
  image.SmoothRows(rows);
  image.SmoothColumns(columns);
}

// The table needs 4096 bytes for a 12-bit map and out needs W_ * H_. The image only views out, so
// later work on it changes that buffer.
void WipeRender::Transition(double ramp, uint8_t* table, uint8_t* out, CFxImage& image) {
  const int w = work_.GetWidth(), h = work_.GetRows();
  if (depth_ == 2) {
    BuildSoftnessCurve12to8(completion, ramp, band, table);
    Lookup12to8(w, h, work_.GetRowStep(), reinterpret_cast<const uint16_t*>(work_.GetFirstRow()), W_, out, table);
  } else {
    BuildSoftnessCurve8(completion, ramp, band, table);
    Lookup8(w, h, work_.GetRowStep(), work_.GetFirstRow(), W_, out, table);
  }
  image.Attach(dst_.width, dst_.height, out, W_, CFxImage::Gray, 0, 8);
  if (fieldMode_ != 3) image.SetScale(scale_, step_);
}

void WipeRender::WipeMask() {
  Transition(softness, table1_, maskBuf_, wipe_);
  if (maskSoftness > 0.000001) {
    Smooth(wipe_, maskSoftness);
    uint8_t ends[256];
    // Smoothing can leave flat areas just short of the ends. Moving 1 to 3 down to 0 and 252 to
    // 254 up to 255 makes them fully one side or the other.
    for (int i = 0; i < 256; ++i) ends[i] = static_cast<uint8_t>(i >= 1 && i <= 3 ? 0 : i >= 252 && i <= 254 ? 255 : i);
    Lookup8(wipe_.GetWidth(), wipe_.GetRows(), W_, maskBuf_, W_, maskBuf_, ends);
  }
}

}  // namespace mapwipe
