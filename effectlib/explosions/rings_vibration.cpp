/*
 * Render draws source A as a square grid of tiles that RingSystem moves and changes to source B,
 * ring by ring. TransitionFrame first prepares the pictures and handles the end frames; then a
 * glowing copy of A is made if asked for, and the background is drawn. SwingTransform supplies the
 * world transform, which is set after the background and before the rings. The temporary images
 * belong to Render and must live until the rings are drawn.
 */
#include "effectlib/explosions/rings_vibration.h"

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/dream_glow.h"
#include "effectlib/engine3d/ring_system.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/effect_tables.h"
#include "effectlib/explosions/texture_fade.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::kaboral {
namespace {

constexpr double kPi = std::numbers::pi;

enum {
  kRings, kAmplitude, kVibration, kDepth, kTilt, kCohesion, kRotation, kFog, kGlow, kBackground, kInvert,
};

constexpr int32_t kCrossFadeItem = 3;

}  // namespace

D3DRingsVibration::D3DRingsVibration() : BaseEffect(kRingsVibrationTable) {}

// The sine is 0 at both ends and the turn is a whole circle at p = 1, so the scene starts and
// finishes facing the viewer. An item outside 1 to 6 leaves out the whole turn and keeps the
// swing.
Matrix4 D3DRingsVibration::SwingTransform(double p, double strength, double x, double y, int32_t item) {
  const double s = std::sin(kPi * p);
  const double a = s * kPi * 0.5 * strength;
  const double ay = (2 * x - 1) * a, ax = (2 * y - 1) * a;
  const double turn = 2 * kPi * p;
  Matrix4 h;
  switch (item) {
    case 1: h = Matrix4::RotationZ(turn); break;
    case 2: h = Matrix4::RotationZ(-turn); break;
    case 3: h = Matrix4::RotationX(turn); break;
    case 4: h = Matrix4::RotationX(-turn); break;
    case 5: h = Matrix4::RotationY(turn); break;
    case 6: h = Matrix4::RotationY(-turn); break;
    default: break;
  }
  return h.Then(Matrix4::RotationZ(0.1 * ay))
      .Then(Matrix4::RotationX(ax))
      .Then(Matrix4::RotationY(ay))
      .Then(Matrix4::Translation(0, 0, -2 * strength * s));
}

bool D3DRingsVibration::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                               VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  // This gives 1 to 15 rings. A slider at 0.5 gives n = 8 and so a grid of 15 by 15 tiles; the odd
  // size 2n - 1 leaves a single tile in the middle.
  const int32_t n = static_cast<int32_t>(14.0 * ReadSlider(host, kRings) + 1);
  const double amplitude = ReadSlider(host, kAmplitude);
  // Truncation gives 2, 3 or 4; the value 4 is reached from a slider of about 0.69.
  const int32_t k = static_cast<int32_t>(2 + 2.9 * ReadSlider(host, kVibration));
  const double depth = ReadSlider(host, kDepth);
  const PointValue tilt = ReadPoint(host, kTilt);
  const double c = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const int32_t rotation = ReadMenu(host, kRotation);
  const float fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);
  const int32_t background = ReadMenu(host, kBackground);
  const bool invert = ReadCheck(host, kInvert);
  if (!UsableFrames(source_a, source_b, destination)) return false;

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, invert, 0.4, 6, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  const ImageBuffer& dst = frame.destination;
  const ImageBuffer* texture = &frame.a;
  ImageBuffer g, fade;
  // The glow works in place, so it gets a copy and frame.a keeps the plain picture for the
  // background.
  if (glow > 0 || fog > 0) {
    if (!g.Allocate(dst.width, dst.height, dst.bytes_per_pixel, allocator, frame.a.tag)) return false;
    CopyImage(frame.a, g);
    // The strength follows a half sine, so the glow builds up from nothing and is gone again at
    // the end. At mid-transition with full fog, a picture 500 high gets a radius of about 100.
    const double s = std::sin(3.1415 * frame.p);
    PRDreamGlowEffect effect;
    effect.radius = static_cast<int32_t>(g.height * fog * s * static_cast<double>(0.2f));
    effect.glowStrength = static_cast<float>(fog * s);
    effect.tint = static_cast<float>(glow * s);
    effect.allocator = allocator;
    effect.Apply(g);
    texture = &g;
  }
  if (background == kCrossFadeItem) {
    if (!fade.Allocate(dst.width, dst.height, dst.bytes_per_pixel, allocator, frame.a.tag)) return false;
    // Squaring holds source B back: halfway through it has a weight of 0.25 against 0.75 for A.
    const float w = static_cast<float>(frame.p * frame.p);
    BlendImages(frame.a, frame.b, fade, 1 - w, w);
    ImageBuffer view;  // as a plain frame: tag 0
    view.Attach(fade.pixels, fade.width, fade.height, fade.stride, fade.bytes_per_pixel, 0);
    scene_.DrawBackground(view, 0);
  } else {
    frame.DrawBackgroundItem(background, TransparentColour(*source_a));
  }
  const QuadMesh grid = frame.Grid(2 * n - 1, 2 * n - 1, texture, texture, 0, false);
  scene_.SetWorldTransform(SwingTransform(frame.p, depth, 1.0 - tilt.x, tilt.y, rotation));
  RingSystem(grid).Draw(scene_, frame.p, FaceInterpolation(), c, n, amplitude, k, texture, &frame.b, allocator);
  return true;
}

}  // namespace effectlib::kaboral
