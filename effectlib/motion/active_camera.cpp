// Active Camera: the picture turned, enlarged and shifted about its centre by
// a repeatable path in time, optionally mixed with an earlier position.
#include <algorithm>
#include <cmath>

#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/param_reading.h"
#include "effectlib/motion/filters.h"
#include "effectlib/motion/frame_handling.h"
#include "effectlib/motion/motion_operations.h"

namespace effectlib::gaspeth {

namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr ParamSpec kParams[] = {
    Slider("Horizontal").Range(0, 100).Stored(0.2f).At(0, 0, 48, 30),
    Slider("Vertical").Range(0, 100).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Rotation").Range(0, 100).Stored(0.12f).At(132, 0, 48, 30),
    Slider("Crop").Range(0, 100).Stored(0.3f).At(198, 0, 48, 30),
    Slider("Rate").Range(0, 100).Stored(0.9f).At(0, 90, 48, 30),
    Slider("Jitter").Range(0, 100).Stored(0.5f).At(66, 90, 48, 30),
    Slider("Hold").Range(0, 100).Stored(0.3f).At(132, 90, 48, 30),
    Slider("Blur").Range(0, 100).Stored(0.4f).At(198, 90, 48, 30),
    Check("Synchronize Axes", false).At(0, 180, 114, 10),
};
// Names and preset rows are matched by position, and the nine cells of a row follow the order of
// kParams.
constexpr const char* kPresetNames[] = {"Mighty Shaking", "Hand Held", "Jack Hammer"};
constexpr PresetCell kPresets[][9] = {
    {V(1),      V(1),      V(1), V(0.45f),  V(1),     V(1),     V(0.19f),  V(1),    V(0)},  // Mighty Shaking
    {V(0.445f), V(0.39f),  V(0), V(0.295f), V(0.44f), V(0.5f),  V(0.505f), V(0),    V(0)},  // Hand Held
    {V(0.08f),  V(0.615f), V(0), V(0.45f),  V(0.9f),  V(0.91f), V(0.26f),  V(0.4f), V(1)},  // Jack Hammer
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Active Camera", .flags = kFlagsMotion, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CActivecamera::Table() { return kTable; }

using effectlib::MemoryAllocator;

namespace {

// A unit draw: 0 .. 1.996.
double Unit(fx::CrtRand& random) { return (random.Next() & 0x1FF) / 256.0; }

}  // namespace

// The generator is shared, but it is seeded anew before each group of draws, so the result depends
// on the arguments alone and frames may be rendered in any order. The first seed sets the timing
// of segments, the second the positions and jitter.
float ShakePath(float rate, float hold, float jitter, double t, uint32_t seed_a, uint32_t seed_b) {
  // Written as a negated test so that NaN also becomes 0; the upper limit below bounds the segment
  // loop.
  if (!(t > 0.0)) t = 0.0;
  if (t > kLongestTime) t = kLongestTime;
  if (rate < 0.0001f) rate = 0.0f;
  fx::CrtRand& random = ShakeRandom();
  random.Seed(static_cast<uint32_t>(TruncToInt(rate * 12345.0)) + seed_a);
  // A rate of 0 gives a base length of 3.9 - 0.9 = 3, a rate of 1 gives 1 - 0.9 = 0.1.
  const float period = std::pow(3.9f, 1.0f - rate) - 0.9f;

  // Hold and move segments alternate from a hold at time 0.
  bool holding = true;
  float start = 0.0f, previous_start = 0.0f;
  // The exponent runs from -1 to 0.996, so a segment lasts between half and almost twice the
  // period. The first hold is not scaled by the hold setting.
  float end = period * static_cast<float>(std::exp2(Unit(random) - 1.0));
  while (t > end) {
    holding = !holding;
    // With hold = 0.3, holds get 0.3 of the drawn length and moves 0.7.
    const float length =
        period * static_cast<float>(std::exp2(Unit(random) - 1.0)) * (holding ? hold : 1.0f - hold);
    previous_start = start;
    start = end;
    end = end + length;
  }

  // Jitter: knots at N even steps over the segment, 0 at both ends.
  const int n = 2 + static_cast<int>(10.0f * jitter * jitter);
  const double step = (static_cast<double>(end) - start) / n;
  double jitter_value = 0.0;
  if (step > 0.0) {
    // Seeding from the segment's start gives every time within that segment the same knots.
    random.Seed(static_cast<uint32_t>(TruncToInt(start * 532.0)) + seed_b);
    double left = 0.0, right = (Unit(random) - 1.0) * 0.5;
    double g = start + step;
    // Stops with g at the knot to the right of t; left and right hold the values on either side of
    // it.
    for (int knot = 1; g < t && knot < n; g += step) {
      ++knot;
      left = right;
      right = knot < n ? (Unit(random) - 1.0) * 0.5 : 0.0;
    }
    const double f = std::clamp((t - (g - step)) / step, 0.0, 1.0);
    jitter_value = ((1.0 - f) * left + f * right) * jitter;
  }

  // Progress through the segment, 0 to 1, which the sine then eases: 0.25 becomes about 0.146 and
  // 0.5 stays 0.5, so a move starts and ends gently.
  const double v = end > start ? (t - start) / (static_cast<double>(end) - start) : 1.0;
  const double q = 0.5 * (1.0 + std::sin((2.0 * v - 1.0) * 1.570796));
  const double offset = holding ? 0.5 * jitter_value : jitter_value;
  // A resting position is drawn from the start time of its hold. A move therefore runs from the
  // hold before it, at previous_start, to the hold that begins at end. In a hold both times are
  // equal and the position stands still apart from jitter.
  const float from = holding ? start : previous_start;
  const float to = holding ? start : end;
  random.Seed(static_cast<uint32_t>(TruncToInt(from * 641.0)) + seed_b);
  const double r1 = Unit(random) - 1.0;
  // The factor 641 and seed_b must match the draw above, or the path would jump where a move meets
  // a hold.
  random.Seed(static_cast<uint32_t>(TruncToInt(to * 641.0)) + seed_b);
  const double r2 = Unit(random) - 1.0;
  return static_cast<float>((1.0 - q) * r1 + q * r2 + offset);
}

namespace {

struct CameraSettings {
  float horizontal, vertical, rotation, crop, rate, jitter, hold, blur;
  bool synchronize;
};

// M(t): turn and enlarge about the centre, then shift.
Mat3 CameraAt(const CameraSettings& c, double t, int w, int h) {
  // Sharing this first seed makes the axes hold and move at the same moments; their second seeds
  // still differ, so they go to different positions.
  const uint32_t sync = 444;
  const float x = c.horizontal > 0.0f ? ShakePath(c.rate, c.hold, c.jitter, t, 444, 111) : 0.0f;
  const float y = c.vertical > 0.0f ? ShakePath(c.rate, c.hold, c.jitter, t, c.synchronize ? sync : 555, 222) : 0.0f;
  const float r = c.rotation > 0.0f ? ShakePath(c.rate, c.hold, c.jitter, t, c.synchronize ? sync : 666, 333) : 0.0f;
  const float angle = r * c.rotation * 0.25f;
  // A path value of 0.5 with horizontal at 0.2 shifts a 720-pixel picture by 720 * 0.25 * 0.5 *
  // 0.2 = 18 pixels.
  const float dx = w * 0.25f * x * c.horizontal, dy = h * 0.25f * y * c.vertical;
  const float scale = 1.0f + 0.67f * c.crop;
  return Chain(Translation(-w / 2.0f, -h / 2.0f), Rotation(angle), Scaling(scale), Translation(w / 2.0f, h / 2.0f),
               Translation(dx, dy));
}

bool RenderActiveCamera(IVideoHost* host, const VideoFrame& source_frame, VideoFrame& destination_frame,
                        const FrameInfo* info) {
  MemoryAllocator allocator(host);
  CameraSettings c{};
  // The order must be that of the first eight entries in kParams, as the position here is the
  // parameter index.
  float* sliders[] = {&c.horizontal, &c.vertical, &c.rotation, &c.crop, &c.rate, &c.jitter, &c.hold, &c.blur};
  for (int i = 0; i < 8; ++i) *sliders[i] = CActivecamera::ReadSlider(host, i);
  c.synchronize = CActivecamera::ReadParam(host, 8).check();
  const double t = ClipTime(*info);

  FramePair frames;
  if (!frames.Attach(source_frame, destination_frame)) return false;
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;

  // Without blur one warp straight into the destination is enough. The negated test sends NaN this
  // way too.
  if (!(c.blur > 0.0f)) {
    ClearImage(destination);
    WarpAffine(CameraAt(c, t, w, h), destination, source);
    return true;
  }
  ImageBuffer current;
  if (!current.Allocate(w, h, 4, &allocator, 0)) return true;
  ClearImage(current);
  ClearImage(destination);
  WarpAffine(CameraAt(c, t, w, h), current, source);
  // Blur 0.4 looks back 0.1; a time before the start is raised to 0 by ShakePath.
  WarpAffine(CameraAt(c, t - 0.25 * c.blur, w, h), destination, source);
  // The weights add up to 255: blur 0.4 gives 51 and 204, blur 1 gives 128 and 127.
  const int earlier = static_cast<int>(c.blur * 128.0f);
  MixImages(destination, earlier, 255 - earlier, current);
  return true;
}

}  // namespace

bool CActivecamera::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                            VideoFrame* destination, const FrameInfo* info) {
  return ProcessConvertingYuv(host, source_a, destination, info, true, RenderActiveCamera);
}

}  // namespace effectlib::gaspeth
