// Rotating frames: concentric rectangular rings flip over in turn.
#include "effectlib/transformations/transitions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effectlib/engine3d/animation_window.h"
#include "effectlib/engine3d/transition_frame.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kRotationItems[] = {"Vertical", "Horizontal"};
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
// The positions here are the indices in Render's enum and the columns of kPresets. Tilt takes one
// place although it holds two numbers.
constexpr ParamSpec kParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Frames").Range(1, 15).Decimals(0).Stored(0.2f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.45f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.6f).At(198, 0, 48, 30),
    Point("Tilt", 0.2f, 0.9f).At(0, 90, 180, 30),
    Menu("Rotation", kRotationItems, 0).At(198, 90, 80, 20),
    Check("Reverse", true).At(198, 140, 80, 10),
    Menu("Background", kBackgroundItems, 2).At(0, 180, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Cascading Frames",
    "Entering Turnstiles",
    "Floating Picture",
    "Four Flips",
    "Frames In Space!",
    "Grow From Center",
    "Mower",
    "Rotate Into Center",
    "Rotating Warp",
    "Simple Flip",
    "Triple Doors",
};
// Each row matches the name at the same place in kPresetNames. The fifth cell is the tilt and
// needs P with x and y, the others V. "Simple Flip" stores 0 frames, which Render turns into one
// ring of one cell, so the picture flips as a whole.
constexpr PresetCell kPresets[][8] = {
    {V(0.38f), V(0.395f), V(0.495f), V(0), P(0.395f, 0.442f), V(0), V(0), V(0)},
    {V(0.5f), V(0.455f), V(0.4f), V(0), P(0, 0), V(1), V(1), V(0)},
    {V(0), V(0), V(0), V(0.275f), P(0, 0), V(0), V(0), V(2)},
    {V(0.38f), V(0.22f), V(0), V(0), P(0.395f, 0.442f), V(0), V(0), V(0)},
    {V(0.465f), V(0.395f), V(0.495f), V(0.25f), P(0.872f, 0.116f), V(0), V(0), V(2)},
    {V(0.38f), V(1), V(0.19f), V(0), P(0.395f, 0.442f), V(0), V(1), V(0)},
    {V(0.5f), V(0.39f), V(0.4f), V(0), P(0, 0), V(0), V(1), V(0)},
    {V(0.38f), V(1), V(0.705f), V(0), P(0.395f, 0.442f), V(0), V(0), V(0)},
    {V(0), V(0.56f), V(0.885f), V(0), P(0.395f, 0.442f), V(1), V(0), V(1)},
    {V(0), V(0), V(0), V(0), P(0, 0), V(0), V(0), V(0)},
    {V(0.38f), V(0.21f), V(0), V(0), P(0.395f, 0.442f), V(1), V(0), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Rotating Frames", .flags = 6, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

D3DRings::D3DRings() : BaseEffect(kTable) {}

// The distance in cells to the nearest side of an m x m grid, so 0 is the outermost ring. With m =
// 5, column 3 and row 1 give min(3, 1, 1, 3) = 1. Column and row must lie in 0 to m - 1, or the
// result turns negative.
int D3DRings::RingOf(int m, int column, int row) {
  return std::min({column, row, m - 1 - column, m - 1 - row});
}

bool D3DRings::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                      VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kShading, kFrames, kCohesion, kDepth, kTilt, kRotation, kReverse, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const float shading = ReadSlider(host, kShading);
  // Truncated, so the default 0.2 gives 3.8 and thus 3 rings, and a full slider gives 15.
  const int k = static_cast<int>(1 + 14 * ReadSlider(host, kFrames));
  const double c = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const double depth = ReadSlider(host, kDepth);
  const PointValue tilt = ReadPoint(host, kTilt);
  const bool vertical = ReadMenu(host, kRotation) == 0;
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t background = ReadMenu(host, kBackground);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, ShadingAmbient(shading), 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, 0);
  // Each ring outside the centre cell adds two columns and two rows. The largest setting, k = 15,
  // makes 29 x 29 = 841 cells.
  const int m = 2 * k - 1;
  std::vector<QuadFace> cells = frame.Grid(m, m, &frame.a, &frame.b, vertical ? 1 : 0, false).GetFaces();
  // Applies to the scene as a whole, on top of the turn that each cell gets below.
  scene_.SetWorldTransform(MakeSwingTransform(frame.p, depth, 1 - tilt.x, tilt.y));
  // The loop below indexes cells up to m * m - 1, so a grid of another size must not reach it. The
  // background is already drawn, and the call still counts as a success.
  if (cells.size() != static_cast<size_t>(m) * m) return true;  // too small a frame for the grid
  for (int i = 0; i < m * m; ++i) {
    // Cells are stored row by row, so i % m is the column and i / m the row; with m = 5, cell 8 is
    // column 3, row 1. The ring number picks the time window, which gives the cells of one ring
    // the same angle.
    const double angle = std::numbers::pi * AnimationWindow(k, RingOf(m, i % m, i / m), c).Progress(frame.p);
    // No shift to the cell's own centre, unlike a tile that spins in place: the axis passes
    // through the origin, and a common axis is what keeps a ring in one piece.
    cells[i].Transform(vertical ? Matrix4::RotationX(angle) : Matrix4::RotationY(angle));
  }
  // Rings at different angles pass in front of and behind each other, so the cells are drawn by
  // depth and not in grid order.
  frame.DrawByDepth(cells);
  return true;
}

}  // namespace effectlib::kelvoran
