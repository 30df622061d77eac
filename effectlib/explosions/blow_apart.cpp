// Blow apart: leaves of image A blown away from a point, shrinking to nothing.
#include "effectlib/explosions/transitions.h"

#include <cmath>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/leaf_flight.h"

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr ParamSpec kParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.8f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.6f).At(66, 0, 48, 30),
    Point("Centre", 0.488372f, 0.511628f).At(132, 0, 180, 30),
    Slider("Speed").Range(0, 100).Decimals(1).Stored(0).At(0, 90, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.58f).At(66, 90, 48, 30),
    Slider("Swing").Range(0, 100).Decimals(1).Stored(0.325f).At(132, 90, 48, 30),
    Check("Edges first", false).At(220, 110, 70, 10),
    Check("Reverse", false).At(220, 150, 70, 10),
};
// Names pair with the rows of kPresets by position, so a preset must be added, moved or removed in
// both arrays at once.
constexpr const char* kPresetNames[] = {
    "Assemble Bottom Left",
    "Assemble Bottom Right",
    "Assemble Top Left",
    "Assemble Top Right",
    "Blow Bottom Left",
    "Blow Bottom Right",
    "Blow Top Left",
    "Blow Top Right",
    "Center Blast",
    "Edges Out",
    "Far Away",
    "Fly In Bottom",
    "Fly In Bottom Left",
    "Fly In Bottom Right",
    "Fly In Left",
    "Fly In Right",
    "Fly In Top",
    "Fly In Top Left",
    "Fly In Top Right",
    "Quad Dispersal",
    "Sudden Arrival",
    "Sudden Flight",
    "Three Part Assembly",
};
// Each row holds its cells in the order of kParams, with the centre as the one P cell in third
// place.
constexpr PresetCell kPresets[][8] = {
    {V(0.345f), V(0.23f), P(0.233f, 0.86f), V(0.275f), V(0), V(0.345f), V(1), V(1)},
    {V(0.345f), V(0.23f), P(0.814f, 0.86f), V(0.275f), V(0), V(0.345f), V(1), V(1)},
    {V(0.345f), V(0.23f), P(0.198f, 0.116f), V(0.275f), V(0), V(0.345f), V(1), V(1)},
    {V(0.345f), V(0.23f), P(0.837f, 0.14f), V(0.275f), V(0), V(0.345f), V(1), V(1)},
    {V(0.8f), V(0.6f), P(0.175f, 0.837f), V(0.275f), V(0.14f), V(0.345f), V(0), V(0)},
    {V(0.8f), V(0.6f), P(0.826f, 0.837f), V(0.275f), V(0.14f), V(0.345f), V(0), V(0)},
    {V(0.8f), V(0.6f), P(0.163f, 0.163f), V(0.275f), V(0.14f), V(0.345f), V(0), V(0)},
    {V(0.8f), V(0.6f), P(0.837f, 0.163f), V(0.275f), V(0.14f), V(0.345f), V(0), V(0)},
    {V(0.8f), V(0.6f), P(0.5f, 0.5f), V(0.275f), V(0.14f), V(0.345f), V(0), V(0)},
    {V(0.62f), V(0.475f), P(0.5f, 0.5f), V(0.275f), V(0.465f), V(0.345f), V(1), V(0)},
    {V(0.67f), V(0.48f), P(0.453f, 0.558f), V(1), V(0.775f), V(1), V(0), V(0)},
    {V(0), V(0), P(0.5f, 0.07f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.919f, 0.093f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.093f, 0.07f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.791f, 0.488f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.093f, 0.512f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.523f, 0.907f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.802f, 0.884f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.116f, 0.907f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0.075f), V(0.09f), P(0.5f, 0.5f), V(1), V(0), V(0.26f), V(1), V(0)},
    {V(0), V(0), P(0.175f, 0.837f), V(0), V(0.14f), V(0.025f), V(1), V(1)},
    {V(0), V(0), P(0.175f, 0.837f), V(0), V(0.14f), V(0.025f), V(1), V(0)},
    {V(0.135f), V(0), P(0.593f, 0.628f), V(1), V(0.14f), V(0.295f), V(1), V(1)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Blow Apart", .flags = 10, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

D3DLeafBlower::D3DLeafBlower() : BaseEffect(kTable) {}

bool D3DLeafBlower::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator*) {
  // These values are positions in kParams; reordering the descriptors without this list would make
  // each read fetch another parameter.
  enum { kColumns, kRows, kCentre, kSpeed, kDepth, kSwing, kEdgesFirst, kReverse };
  // Maps 0..1 to 1..20 and cuts off the fraction: the stored 0.8 gives 15.2 + 1 = 16.2, hence 16
  // columns. A slider at 0 still leaves one column, so the grid is never empty, and 20 needs the
  // slider at its very end.
  const int32_t columns = static_cast<int32_t>(19.0 * ReadSlider(host, kColumns) + 1);
  const int32_t rows = static_cast<int32_t>(19.0 * ReadSlider(host, kRows) + 1);
  const PointValue centre = ReadPoint(host, kCentre);
  // Turns the centre's offset from the middle into two angles of at most an eighth of a turn: x =
  // 0 gives a1 = pi / 4, x = 1 gives -pi / 4, and 0.5 gives 0. The vertical term has the opposite
  // sign, so y = 1 gives +pi / 4.
  const double a1 = 0.5 * 3.1415927 * (0.5 - centre.x), a2 = 0.5 * 3.1415927 * (centre.y - 0.5);
  // Runs from 1 to 3, so the stored slider value of 0 still means a speed of 1.
  const double speed = 2.0 * ReadSlider(host, kSpeed) + 1;
  const double depth = ReadSlider(host, kDepth);
  const double swing = 10.0 * ReadSlider(host, kSwing);
  const bool edges_first = ReadCheck(host, kEdgesFirst), reverse = ReadCheck(host, kReverse);
  // The check must come before the frame is built, because the next statement dereferences all
  // three pointers.
  if (!UsableFrames(source_a, source_b, destination)) return false;
  // Reverse makes frame.a source B and lets p fall from 1 to 0, so the leaves of B gather over A
  // instead of those of A leaving B.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, 0.5, 4, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  // The background goes down before the leaves, since they cover less and less of the target and
  // image b has to show between them.
  scene_.DrawBackground(frame.b, 0);
  const QuadMesh grid = LeafGrid(frame, columns, rows);
  // The swing depends on p, so it is computed anew for each frame, and it must be set before the
  // leaves are drawn.
  scene_.SetWorldTransform(LeafSwing(frame.p, depth, 0.5, 0.5));
  LeaveSystem leaves = BuildBlowerLeaves(grid, a1, a2, speed, swing, edges_first, &frame.a, &frame.b);
  const Vec3 corner = scene_.TopLeftCorner();
  // The dot product of the corner with itself is its squared distance from the origin; a corner 2
  // units away gives a window of 6, so the window grows with the view rectangle.
  leaves.depthWindow = 3 * std::sqrt(corner.Dot(corner));
  leaves.Draw(scene_, frame.p, FaceInterpolation());
  return true;
}

}  // namespace effectlib::kaboral
