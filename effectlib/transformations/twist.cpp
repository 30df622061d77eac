// Twist: strips turn over one after another, the whole optionally rolling and flipping.
#include "effectlib/transformations/transitions.h"

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/transformations/twisting_strips.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kAxisItems[] = {"Vertical", "Horizontal"};
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Position is the contract here: Render's enum numbers the controls in this order, and each preset
// row lists its eleven cells in the same order, so a moved or inserted control changes all three.
constexpr ParamSpec kParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Stored(0).At(0, 0, 48, 30),
    Slider("Slices").Range(1, 40).Decimals(0).Stored(0.6f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.85f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.25f).At(198, 0, 48, 30),
    Menu("Axis", kAxisItems, 0).At(0, 90, 114, 20),
    Check("Rotate", true).At(132, 90, 114, 10),
    Check("Flip", false).At(132, 120, 114, 10),
    Check("Reverse", false).At(132, 150, 114, 10),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0).At(0, 150, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Stored(0).At(66, 150, 48, 30),
    Menu("Background", kBackgroundItems, 0).At(132, 190, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Bottom To Top",
    "Dutch Doors",
    "Horizontal Flip",
    "Horizontal Flip - Painted",
    "Horizontal Twist",
    "Left To Right",
    "Painted Back Flip",
    "Right To Left",
    "Rotate Left",
    "Rotate Right",
    "Spinning Lights",
    "Stick Twister",
    "Top To Bottom",
    "Tumbling Card",
    "Turnstile",
    "Vertical Twist",
};
// Row i belongs to kPresetNames[i]. In the second row, Dutch Doors, Slices is stored as 0.045,
// which Render turns into 1 + 39 x 0.045 = 2.755 and cuts to 2 strips; with Cohesion 0 the second
// strip waits until the first has finished.
constexpr PresetCell kPresets[][11] = {
    {V(0), V(0.4f), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0), V(0.045f), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0.625f), V(0.075f), V(1), V(0), V(1), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(0.625f), V(0), V(1), V(0), V(1), V(0), V(0), V(0), V(0.9f), V(0.59f), V(2)},
    {V(0.56f), V(1), V(0.975f), V(0), V(1), V(0), V(0), V(0), V(0), V(0), V(1)},
    {V(0), V(0.625f), V(0), V(0), V(1), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(0), V(0.22f), V(0.445f), V(0), V(0), V(1), V(0), V(0), V(0.645f), V(0.505f), V(2)},
    {V(0), V(0.335f), V(0), V(0), V(1), V(0), V(0), V(1), V(0), V(0), V(2)},
    {V(0), V(0.495f), V(0.605f), V(0), V(1), V(1), V(0), V(0), V(0), V(0), V(1)},
    {V(0), V(0.495f), V(0.605f), V(0), V(1), V(1), V(0), V(1), V(0), V(0), V(0)},
    {V(0), V(0.095f), V(0.445f), V(0), V(0), V(1), V(1), V(0), V(1), V(0), V(2)},
    {V(0.625f), V(0.46f), V(0.62f), V(0.515f), V(0), V(1), V(1), V(0), V(0), V(0), V(0)},
    {V(0), V(0.84f), V(0), V(0), V(0), V(0), V(0), V(1), V(0), V(0), V(0)},
    {V(0.625f), V(0), V(1), V(0.425f), V(0), V(1), V(1), V(0), V(0), V(0), V(2)},
    {V(0.56f), V(0), V(1), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(0.56f), V(1), V(0.975f), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(1)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Twist", .flags = 6, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

}  // namespace

D3DTwist::D3DTwist() : BaseEffect(kTable) {}

// Lays both pictures on one mesh of strips, moves the whole by the world matrix and leaves each
// strip's own turn to TwistSystem. Only unusable frames return false.
bool D3DTwist::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                      VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kShading, kSlices, kCohesion, kDepth, kAxis, kRotate, kFlip, kReverse, kFog, kGlow, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const float shading = ReadSlider(host, kShading);
  const int n = static_cast<int>(1 + 39 * ReadSlider(host, kSlices));
  // The square root makes low settings act sooner: the stored 0.85 gives g of about 0.92, so 24
  // strips each turn for h = 1 / (0.92 + 0.08 x 24), about 0.35 of the transition.
  const double g = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const double depth = ReadSlider(host, kDepth);
  const bool vertical = ReadMenu(host, kAxis) == 0;
  const bool rotate = ReadCheck(host, kRotate);
  const bool flip = ReadCheck(host, kFlip);
  const bool reverse = ReadCheck(host, kReverse);
  const double fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);
  const int32_t background = ReadMenu(host, kBackground);

  // Reverse goes to the frame alone, which is why Draw below gets a constant false for its own
  // reverse.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, ShadingAmbient(shading), 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  const double t = frame.p;
  // Items past the menu clear like the transparent one.
  frame.DrawBackgroundItem(background == 0 || background == 1 ? background : 2, 0);
  // Declared before the grid so that it outlives the mesh built from its two pictures and the draw
  // that uses it.
  const GlowingPair pictures(frame.a, frame.b, fog > 0, t, fog, glow, allocator);
  // The strips lie in line along the axis they turn about: n rows for a vertical axis, n columns
  // for a horizontal one. Each spins within its own slice and does not sweep through its
  // neighbours.
  const QuadMesh grid = frame.Grid(vertical ? 1 : n, vertical ? n : 1, pictures.a, pictures.b, vertical ? 0 : 1, true);
  // Depth has to come last: put before the flip, the shift would be swung round with the mesh and
  // at t = 0.5 would point the opposite way along z.
  Matrix4 world;
  if (rotate) world = world.Then(Matrix4::RotationZ(t * kPi));
  if (flip) world = world.Then(Matrix4::RotationX(2 * t * kPi));
  // The sine is 0 at both ends and 1 halfway, so a stored Depth of 0.25 shifts the mesh by at most
  // 1.25.
  if (depth > 0) world = world.Then(Matrix4::Translation(0, 0, std::sin(t * kPi) * -5 * depth));
  scene_.SetWorldTransform(world);
  TwistSystem(grid).Draw(scene_, t, FaceInterpolation(), g, vertical, false);
  return true;
}

}  // namespace effectlib::kelvoran
