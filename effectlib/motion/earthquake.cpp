// Earthquake: the picture enlarged 18 %, turned and shifted by a random walk
// of 30 steps a second, doubled with the step before on kicks.
#include <algorithm>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/motion/filters.h"
#include "effectlib/motion/frame_handling.h"
#include "effectlib/motion/motion_operations.h"

namespace effectlib::gaspeth {

namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr ParamSpec kParams[] = {
    Slider("Magnitude").Range(0, 100).Stored(0.99f).At(0, 0, 48, 30),
    Slider("Velocity").Range(0, 100).Stored(0.99f).At(66, 0, 48, 30),
};
constexpr auto kCells = PresetCells(kParams, kTempPresetRows);
constexpr EffectTable kTable{.name = "Earthquake", .flags = kFlagsMotion, .params = Params(kParams),
                             .presets = Presets(kTempPresetNames, kCells)};

}  // namespace

const EffectTable& CEarthquake::Table() { return kTable; }

int CEarthquake::Walk(uint32_t n, float limit, float step, Position& out) {
  out = Position{};
  int kick = 0;
  float x = 0.0f, y = 0.0f, rotation = 0.0f;
  // A walk already at n starts again too: the position before its last step
  // is not kept, and the kick and ghost of step n - 1 must be those a fresh
  // object computes.
  if (step_ > n || (step_ == n && n > 0)) {
    step_ = 0;
  } else {
    x = x_;
    y = y_;
    rotation = rotation_;
  }
  fx::CrtRand& random = ShakeRandom();
  auto advance = [&](float& value) {
    const int d = random.Next() % 255;
    value = value + (d / 256.0f) * step * 2.0f - step;
    if (value > limit) value = 2.0f * limit - value;
    else if (value < -limit) value = -2.0f * limit - value;
  };
  for (uint32_t i = step_; i < n; ++i) {
    random.Seed((i * 8u) ^ ~i);
    out.previous_x = x;
    out.previous_y = y;
    advance(x);
    advance(y);
    advance(rotation);
    kick = std::max(random.Next() % 4 - 2, 0);
  }
  x_ = x;
  y_ = y;
  rotation_ = rotation;
  kick_ = kick;
  step_ = n;
  out.x = x;
  out.y = y;
  out.rotation = rotation;
  return kick;
}

bool CEarthquake::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                          VideoFrame* destination_frame, const FrameInfo* info) {
  if (source_a == nullptr || destination_frame == nullptr || info == nullptr) return false;
  MemoryAllocator allocator(host);
  const float magnitude = ReadSlider(host, 0);
  const float velocity = ReadSlider(host, 1);
  const double t = ClipTime(*info);

  FramePair frames;
  if (!frames.Attach(*source_a, *destination_frame)) return false;
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;

  const uint32_t n = static_cast<uint32_t>(t * 30.0 + 0.00001);
  const float limit = std::clamp(0.06f * magnitude, 0.0f, 1.0f);
  const float size = velocity * limit;
  Position p;
  int kick = Walk(n, limit, size, p);
  const float x = p.x * w, y = p.y * h, px = p.previous_x * w, py = p.previous_y * h;

  ImageBuffer ghost;
  if (kick == 1 && !ghost.Allocate(w, h, 4, &allocator, 0)) kick = 0;
  const Mat3 base = Chain(Translation(-w / 2.0f, -h / 2.0f), Scaling(1.18f), Rotation(p.rotation),
                          Translation(w / 2.0f, h / 2.0f));
  // The enlarged warp covers the frame except on frames a few pixels across,
  // whose uncovered pixels keep the picture rather than what the host left.
  if (w < 8 || h < 8) CopyImage(source, destination);
  WarpAffine(Chain(base, Translation(x, y)), destination, source);
  if (kick == 1) {
    // Cleared so that corners the ghost does not cover are defined.
    ClearImage(ghost);
    WarpAffine(Chain(base, Translation(px, py)), ghost, source);
    AverageInto(destination, ghost);
  }
  return true;
}

}  // namespace effectlib::gaspeth
