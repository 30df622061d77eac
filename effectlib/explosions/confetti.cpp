// Confetti: leaves of image A blown away by a wind from one side, or sucked in.
#include "effectlib/explosions/transitions.h"

#include <cmath>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/leaf_flight.h"

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr ParamSpec kParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Stored(0.85f).At(0, 0, 48, 30),
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.315f).At(66, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.21f).At(132, 0, 48, 30),
    Slider("Force").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 90, 114, 10),
    Slider("Direction").Range(0, 360).Decimals(1).Stored(0).At(66, 90, 48, 30),
    Slider("Swing").Range(0, 100).Decimals(1).Stored(0.41f).At(132, 90, 114, 20),
    Check("Vacuum", false).At(88, 180, 72, 30),
    Check("Reverse", false).At(0, 180, 72, 30),
};
constexpr const char* kPresetNames[] = {
    "Blow East",
    "Blow North",
    "Blow North East",
    "Blow North West",
    "Blow South",
    "Blow South East",
    "Blow South West",
    "Blow West",
    "Blowing Sticks",
    "Dive Into Place",
    "Dumping Logs",
    "Lotsa Leaves",
    "Undo",
    "Vacuum East",
    "Vacuum North",
    "Vacuum South",
    "Vacuum West",
    "Wind Blown Panels Left",
    "Wind Blown Panels Right",
};
// Direction is stored as a fraction of a full turn: the Blow presets put west at 0, north at 0.25,
// east at 0.5 and south at 0.75, with the diagonals halfway between. The Vacuum presets use the
// same four angles and set the Vacuum cell as well.
constexpr PresetCell kPresets[][8] = {
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.5f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.25f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.375f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.125f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.75f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.625f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.875f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0), V(0.99f), V(0), V(0), V(0), V(0), V(0)},
    {V(0.29f), V(0), V(0.99f), V(0), V(0.385f), V(0), V(0), V(1)},
    {V(0.29f), V(0), V(0.99f), V(0.485f), V(0.25f), V(0), V(1), V(1)},
    {V(0.29f), V(0.722f), V(0.591f), V(1), V(0), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.222f), V(0.111f), V(0.485f), V(0), V(0.64f), V(0), V(1)},
    {V(0.29f), V(0.222f), V(0.206f), V(0.485f), V(0.5f), V(0.64f), V(1), V(0)},
    {V(0.29f), V(0.222f), V(0.161f), V(0.485f), V(0.25f), V(0.64f), V(1), V(0)},
    {V(0.29f), V(0.222f), V(0.186f), V(0.485f), V(0.75f), V(0.64f), V(1), V(0)},
    {V(0.29f), V(0.222f), V(0.206f), V(0.485f), V(0), V(0.64f), V(1), V(0)},
    {V(0.29f), V(0.22f), V(0), V(0.395f), V(0), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.22f), V(0), V(0.38f), V(0.5f), V(0.64f), V(0), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Confetti", .flags = 10, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

D3DBlowingLeaves::D3DBlowingLeaves() : BaseEffect(kTable) {}

// Draws back to front: the frame's b image as background, then the leaves cut from the grid.
// Returns false only for unusable frames; when DrawEnd handles the frame it returns true before
// any leaf is built. The local enum must keep the order of kParams, since its values are the
// indices passed to the readers.
bool D3DBlowingLeaves::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                              VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kShading, kColumns, kRows, kForce, kDirection, kSwing, kVacuum, kReverse };
  const double ambient = 1.0 - ReadSlider(host, kShading);
  // Truncated, not rounded: the default 0.315 gives 6.985 and so 6 columns, and 0.21 in the next
  // line gives 4.99 and so 4 rows. The added 1 keeps at least one leaf when a slider is at 0.
  const int32_t columns = static_cast<int32_t>(19.0 * ReadSlider(host, kColumns) + 1);
  const int32_t rows = static_cast<int32_t>(19.0 * ReadSlider(host, kRows) + 1);
  // Runs from 1 to 3, so a slider at 0 still leaves a force of 1.
  const double force = 2.0 * ReadSlider(host, kForce) + 1;
  const double theta = 2 * 3.1415927 * ReadSlider(host, kDirection);
  const double swing = 10.0 * ReadSlider(host, kSwing);
  const bool vacuum = ReadCheck(host, kVacuum), reverse = ReadCheck(host, kReverse);
  if (!UsableFrames(source_a, source_b, destination)) return false;
  // The default shading of 0.85 gives an ambient of 0.15. An ambient outside 0..1, or one that is
  // not a number, fails the comparison and becomes 0.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse,
                        ambient >= 0 && ambient <= 1 ? ambient : 0, 6, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  // Drawn before the leaves so that it shows in the gaps they open.
  scene_.DrawBackground(frame.b, 0);
  const QuadMesh grid = LeafGrid(frame, columns, rows);
  // Only p varies here; the other arguments are fixed. The Swing slider does not reach this
  // transform: scaled to 0..10, it goes to the leaves in the next step.
  scene_.SetWorldTransform(LeafSwing(frame.p, 0, 0.5, 0.5));
  BuildBlowingLeaves(grid, theta, force, swing, vacuum, &frame.a, &frame.b).Draw(scene_, frame.p, FaceInterpolation());
  return true;
}

}  // namespace effectlib::kaboral
