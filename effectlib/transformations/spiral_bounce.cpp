// Spiral bounce: tiles bounce away and back in a clockwise inward spiral.
#include "effectlib/transformations/transitions.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "effectlib/engine3d/spiral_order.h"
#include "effectlib/engine3d/animation_window.h"
#include "effectlib/engine3d/transition_frame.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kRotationItems[] = {"None", "Vertical", "Horizontal"};
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Render's enum and the cells of each preset follow this order. Columns and Rows become counts in
// Render as 1 + 19 * value, which has to agree with the ranges given here.
constexpr ParamSpec kParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.4f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.4f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.95f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0).At(198, 0, 48, 30),
    Menu("Rotation", kRotationItems, 0).At(0, 90, 114, 20),
    Check("Reverse", false).At(0, 145, 114, 10),
    Menu("Background", kBackgroundItems, 0).At(132, 90, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Blow Left",
    "Coming In Fast",
    "Four Bounces",
    "Shake N Swirl",
    "Shake Up",
    "Six Pack",
    "Spiral In",
    "Spiral Out",
    "Take Down",
    "Wave From Left",
};
// Rows pair with kPresetNames by position. "Spiral In" and "Spiral Out" differ only in Reverse and
// Background: the outward spiral is the inward one with Reverse on.
constexpr PresetCell kPresets[][7] = {
    {V(0.795f), V(0), V(0.895f), V(0), V(0), V(1), V(1)},
    {V(0), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0.1f), V(0.085f), V(0.39f), V(0), V(0), V(0), V(0)},
    {V(1), V(0.115f), V(0.99f), V(0), V(1), V(1), V(1)},
    {V(0), V(1), V(0.935f), V(0), V(0), V(0), V(0)},
    {V(0.1f), V(0.14f), V(0.485f), V(0), V(0), V(1), V(0)},
    {V(0.4f), V(0.4f), V(0.95f), V(0), V(0), V(0), V(0)},
    {V(0.4f), V(0.4f), V(0.95f), V(0), V(0), V(1), V(1)},
    {V(0), V(0.51f), V(0), V(0), V(0), V(1), V(1)},
    {V(0.795f), V(0), V(0.895f), V(0), V(0), V(0), V(1)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Spiral Bounce", .flags = 6, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

}  // namespace

D3DSpiralJelly::D3DSpiralJelly() : BaseEffect(kTable) {}

// Keeps the tiles still for the first and last 0.2 * depth of the transition and stretches the
// rest to 0 to 1. With depth 0.5, t = 0.3 gives (0.3 - 0.1) / 0.8 = 0.25; with depth 0 the result
// is t itself. Depth must stay within 0 to 1, where the divisor is at least 0.6.
double D3DSpiralJelly::TileTime(double t, double depth) {
  if (t <= 0.2 * depth) return 0;
  if (t >= 1 - 0.2 * depth) return 1;
  return (t - 0.2 * depth) / (1 - 0.4 * depth);
}

// Moves one tile to where it is at its own progress u. An unstarted tile is left alone, and a
// finished one only exchanges its textures, so both lie flat in their place in the grid.
void D3DSpiralJelly::Bounce(QuadFace& tile, double u, int32_t rotation) {
  if (u <= 0) return;
  if (u >= 1) return std::swap(tile.texture1, tile.texture2);
  // Two full swings while u goes from 0 to 1, with zeros at each quarter. The turn and the shrink
  // below stop at such zeros, so neither ends with a jump.
  const double sigma = std::sin(4 * kPi * u);
  Matrix4 turn;
  // The sine itself serves as the angle in radians, so the tile rocks by up to 1 radian each way
  // and does not turn over.
  if (u < 0.5 && rotation == 1) turn = Matrix4::RotationX(sigma);
  if (u < 0.5 && rotation == 2) turn = Matrix4::RotationY(sigma);
  // The scale 1 - shrink falls to 0 at u = 0.125 and is back at 1 by u = 0.25.
  const double shrink = u < 0.25 ? sigma : 0;
  const Vec3 c = tile.Centroid();
  // Scaling and turning happen about the tile's own centre, hence the shift to the origin and
  // back. The last step is the bounce, which dies down with 1 - u: z is about -2.6 at u = 0.125,
  // 1.9 at 0.375, -1.1 at 0.625 and 0.4 at 0.875.
  tile.Transform(Matrix4::Translation(c.Scale(-1))
                     .Then(Matrix4::Scaling(1 - shrink))
                     .Then(turn)
                     .Then(Matrix4::Translation(c))
                     .Then(Matrix4::Translation(0, 0, -3 * (1 - u) * sigma)));
  // The pictures change at the moment when the tile has shrunk to a point, which hides the
  // exchange.
  if (u >= 0.125) std::swap(tile.texture1, tile.texture2);
}

bool D3DSpiralJelly::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                            VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kColumns, kRows, kCohesion, kDepth, kRotation, kReverse, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  // The fraction is dropped: the default 0.4 gives 8.6 and so 8 columns. The count is at least 1.
  const int32_t columns = static_cast<int32_t>(1 + 19 * static_cast<double>(ReadSlider(host, kColumns)));
  const int32_t rows = static_cast<int32_t>(1 + 19 * static_cast<double>(ReadSlider(host, kRows)));
  const double c = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const double depth = ReadSlider(host, kDepth);
  const int32_t rotation = ReadMenu(host, kRotation);
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t background = ReadMenu(host, kBackground);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, 0.7, 6, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, 0);
  std::vector<QuadFace> tiles = frame.Grid(columns, rows, &frame.a, &frame.b, 0, false).GetFaces();
  const std::vector<int32_t> order = SpiralOrder(columns, rows, allocator);
  // Columns and rows are at least 1 here, so an empty order is no usable spiral and the call
  // reports failure, although the background has been drawn.
  if (order.empty()) return false;
  // A target under 2 pixels a side makes no grid: the background alone.
  if (tiles.size() != order.size()) return true;
  scene_.SetWorldTransform(MakeSwingTransform(frame.p, depth, 0.5, 0.5));
  // The swing above follows frame.p while the tiles follow this held-back time, so with some depth
  // the scene starts moving before the first tile and stops after the last.
  const double t = TileTime(frame.p, depth);
  const int k = static_cast<int>(order.size());
  // i is the place in the spiral and picks the time window; order[i] is the tile's index in the
  // grid. Using i for both would run the bounce row by row.
  for (int i = 0; i < k; ++i) Bounce(tiles[static_cast<size_t>(order[i])], AnimationWindow(k, i, c).Progress(t), rotation);
  frame.DrawByDepth(tiles);
  return true;
}

}  // namespace effectlib::kelvoran
