// Active Camera: the picture turned, enlarged and shifted about its centre by
// a repeatable path in time, optionally mixed with an earlier position.
// Earthquake: enlarged 18 %, turned and shifted by a random walk of 30 steps a
// second, doubled with the step before on kicks.
#include <algorithm>
#include <cmath>

#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/param_reading.h"
#include "effectlib/motion/filters.h"
#include "effectlib/motion/frame_handling.h"
#include "effectlib/motion/motion_operations.h"

namespace effectlib::gaspeth {

using effectlib::MemoryAllocator;

namespace {

// A unit draw: 0 .. 1.996.
double Unit(fx::CrtRand& random) { return (random.Next() & 0x1FF) / 256.0; }

}  // namespace

// Repeatable position of one axis at time t, roughly -1 to 1 plus jitter. It replays the segments
// from time 0 up to t, then blends two resting positions. Since each draw follows a seed made from
// the arguments or a segment time, no state of the shared generator carries over.
float ShakePath(float rate, float hold, float jitter, double t, uint32_t seed_a, uint32_t seed_b) {
  if (!(t > 0.0)) t = 0.0;
  if (t > kLongestTime) t = kLongestTime;
  if (rate < 0.0001f) rate = 0.0f;
  fx::CrtRand& random = ShakeRandom();
  // Rate 0.5 with seed_a 444 seeds 6172 + 444 = 6616. Calls with equal rate, hold and seed_a get
  // equal segment times.
  random.Seed(static_cast<uint32_t>(TruncToInt(rate * 12345.0)) + seed_a);
  // The length falls as the rate rises: 3 seconds at rate 0, about 1.07 at 0.5 and 0.1 at 1.
  const float period = std::pow(3.9f, 1.0f - rate) - 0.9f;

  // Hold and move segments alternate from a hold at time 0.
  bool holding = true;
  float start = 0.0f, previous_start = 0.0f;
  float end = period * static_cast<float>(std::exp2(Unit(random) - 1.0));
  // Afterwards t is not past end, start is where the current segment began and previous_start
  // where the one before it did.
  while (t > end) {
    holding = !holding;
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
    random.Seed(static_cast<uint32_t>(TruncToInt(start * 532.0)) + seed_b);
    double left = 0.0, right = (Unit(random) - 1.0) * 0.5;
    double g = start + step;
    for (int knot = 1; g < t && knot < n; g += step) {
      ++knot;
      left = right;
      // Inner knots lie between -0.5 and 0.498; the last is 0, so jitter fades out and
      // neighbouring segments join without a step.
      right = knot < n ? (Unit(random) - 1.0) * 0.5 : 0.0;
    }
    // Linear blend between the two knots around t; the clamp absorbs rounding gathered by adding
    // step repeatedly.
    const double f = std::clamp((t - (g - step)) / step, 0.0, 1.0);
    jitter_value = ((1.0 - f) * left + f * right) * jitter;
  }

  const double v = end > start ? (t - start) / (static_cast<double>(end) - start) : 1.0;
  const double q = 0.5 * (1.0 + std::sin((2.0 * v - 1.0) * 1.570796));
  // Holds tremble at half the strength of moves.
  const double offset = holding ? 0.5 * jitter_value : jitter_value;
  // Times name the positions: the hold starting at 2.0 draws from 2.0, the move after it leaves
  // from that same draw, and its target is the draw the next hold will make.
  const float from = holding ? start : previous_start;
  const float to = holding ? start : end;
  random.Seed(static_cast<uint32_t>(TruncToInt(from * 641.0)) + seed_b);
  const double r1 = Unit(random) - 1.0;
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
  // Used as the common timing seed, it equals the one the horizontal axis has anyway, so
  // synchronizing changes only the other two.
  const uint32_t sync = 444;
  // An axis at 0 skips its path. This does not disturb the other axes, because ShakePath reseeds
  // the generator itself.
  const float x = c.horizontal > 0.0f ? ShakePath(c.rate, c.hold, c.jitter, t, 444, 111) : 0.0f;
  const float y = c.vertical > 0.0f ? ShakePath(c.rate, c.hold, c.jitter, t, c.synchronize ? sync : 555, 222) : 0.0f;
  const float r = c.rotation > 0.0f ? ShakePath(c.rate, c.hold, c.jitter, t, c.synchronize ? sync : 666, 333) : 0.0f;
  const float angle = r * c.rotation * 0.25f;
  const float dx = w * 0.25f * x * c.horizontal, dy = h * 0.25f * y * c.vertical;
  // Crop 0.3 enlarges by 1.201, which pushes the picture's edges outwards to make up for part of
  // the shift and turn.
  const float scale = 1.0f + 0.67f * c.crop;
  return Chain(Translation(-w / 2.0f, -h / 2.0f), Rotation(angle), Scaling(scale), Translation(w / 2.0f, h / 2.0f),
               Translation(dx, dy));
}

bool RenderActiveCamera(IVideoHost* host, const VideoFrame& source_frame, VideoFrame& destination_frame,
                        const FrameInfo* info) {
  // Declared before the image that borrows it, so that it is destroyed after that image.
  MemoryAllocator allocator(host);
  CameraSettings c{};
  // Position in this array is the parameter index in kActivecameraTable; index 8 is read
  // separately as a check box.
  float* sliders[] = {&c.horizontal, &c.vertical, &c.rotation, &c.crop, &c.rate, &c.jitter, &c.hold, &c.blur};
  for (int i = 0; i < 8; ++i) *sliders[i] = ReadSliderOf(host, kActivecameraTable, i);
  c.synchronize = ReadCellOf(host, kActivecameraTable, 8).check();
  const double t = ClipTime(*info);

  FramePair frames;
  if (!frames.Attach(source_frame, destination_frame)) return false;
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;

  if (!(c.blur > 0.0f)) {
    // Cleared first, since the moved picture may leave parts of the frame uncovered.
    ClearImage(destination);
    WarpAffine(CameraAt(c, t, w, h), destination, source);
    return true;
  }
  ImageBuffer current;
  if (!current.Allocate(w, h, 4, &allocator, 0)) return true;
  ClearImage(current);
  ClearImage(destination);
  WarpAffine(CameraAt(c, t, w, h), current, source);
  // The earlier picture goes straight into the destination, where the current one is then mixed
  // in, so one extra image suffices.
  WarpAffine(CameraAt(c, t - 0.25 * c.blur, w, h), destination, source);
  const int earlier = static_cast<int>(c.blur * 128.0f);
  MixImages(destination, earlier, 255 - earlier, current);
  return true;
}

}  // namespace

bool CActivecamera::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                            VideoFrame* destination, const FrameInfo* info) {
  return ProcessConvertingYuv(host, source_a, destination, info, true, RenderActiveCamera);
}

// Moves the walk to step n and returns 1 if the last step was a kick. When frames advance, it goes
// on from the stored position and computes only the new steps; a jump back or a repeated frame
// starts from 0. Positions are fractions of the picture size.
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
    // d runs from 0 to 254, so the change lies between -step and about 0.984 * step.
    const int d = random.Next() % 255;
    value = value + (d / 256.0f) * step * 2.0f - step;
    // Reflects at the limit: with a limit of 0.06, a value of 0.07 returns to 0.05. One reflection
    // is enough while step is no larger than limit.
    if (value > limit) value = 2.0f * limit - value;
    else if (value < -limit) value = -2.0f * limit - value;
  };
  for (uint32_t i = step_; i < n; ++i) {
    // The seed depends on the step number only, so step i draws the same numbers whether the walk
    // was resumed or restarted. The order of the four draws below is part of the result.
    random.Seed((i * 8u) ^ ~i);
    // Taken before the move, so after the loop these hold the position at n - 1.
    out.previous_x = x;
    out.previous_y = y;
    advance(x);
    advance(y);
    advance(rotation);
    // Remainders 0 to 3 become -2 to 1, and the maximum leaves a kick of 1 only for remainder 3.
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

bool CEarthquake::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                          VideoFrame* destination_frame, const FrameInfo* info) {
  // Checked here because the frames and info are dereferenced directly below.
  if (source_a == nullptr || destination_frame == nullptr || info == nullptr) return false;
  MemoryAllocator allocator(host);
  const float magnitude = ReadSliderOf(host, kEarthquakeTable, 0);
  const float velocity = ReadSliderOf(host, kEarthquakeTable, 1);
  const double t = ClipTime(*info);

  FramePair frames;
  if (!frames.Attach(*source_a, *destination_frame)) return false;
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;

  // The small addend keeps a product such as 2.9999999 from being cut to step 2 instead of 3.
  const uint32_t n = static_cast<uint32_t>(t * 30.0 + 0.00001);
  // Magnitude 0.5 allows a shift of 0.03, or 21.6 pixels on a width of 720. Velocity then sets the
  // largest step as a share of this limit.
  const float limit = std::clamp(0.06f * magnitude, 0.0f, 1.0f);
  const float size = velocity * limit;
  Position p;
  int kick = Walk(n, limit, size, p);
  const float x = p.x * w, y = p.y * h, px = p.previous_x * w, py = p.previous_y * h;

  ImageBuffer ghost;
  // Without memory for the ghost the kick is dropped and the frame is still drawn.
  if (kick == 1 && !ghost.Allocate(w, h, 4, &allocator, 0)) kick = 0;
  // Enlarging by 1.18 about the centre leaves 9 % of the size spare on each side, more than the 6
  // % shift at full magnitude; a turn uses up some of that margin.
  const Mat3 base = Chain(Translation(-w / 2.0f, -h / 2.0f), Scaling(1.18f), Rotation(p.rotation),
                          Translation(w / 2.0f, h / 2.0f));
  WarpAffine(Chain(base, Translation(x, y)), destination, source);
  if (kick == 1) {
    // Cleared so that corners the ghost does not cover are defined.
    ClearImage(ghost);
    // The ghost shares the current turn and size and differs only in its shift, that of the step
    // before.
    WarpAffine(Chain(base, Translation(px, py)), ghost, source);
    AverageInto(destination, ghost);
  }
  return true;
}

}  // namespace effectlib::gaspeth
