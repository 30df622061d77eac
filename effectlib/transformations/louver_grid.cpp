// Louver grid: the cells of a grid flip over one after another while the camera swings.
#include "effectlib/transformations/transitions.h"

#include <cmath>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/transformations/twisting_strips.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, in shown units: sliders as their range shows them, menus item numbers, check boxes 0 or 1.
constexpr const char* kRotationItems[] = {"Vertical", "Horizontal"};
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
// The enum that indexes these entries is inside Render and lists them in this same order, as do
// the cells of each preset row.
constexpr ParamSpec kParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Shown(50).At(0, 0, 48, 30),
    Slider("Columns").Range(1, 20).Decimals(0).Shown(4.8f).At(66, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Shown(4.8f).At(132, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Shown(19).At(198, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Shown(0).At(264, 0, 48, 30),
    Menu("Rotation", kRotationItems, 1).At(0, 90, 114, 20),
    Point("Tilt", 0.2f, 0.9f).At(132, 90, 180, 30),
    Check("Reverse", true).At(0, 145, 114, 10),
    Menu("Background", kBackgroundItems, 1).At(0, 180, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Double Doors",
    "Double Twisters",
    "Extreme Flip",
    "Floating Flip",
    "Four by Four",
    "Four Doors",
    "Hi Res",
    "Ripple Down",
    "Snake",
    "Triple Twisters",
    "Turnstile",
    "Twisting Blinds",
};
// Columns and Rows hold fractions that Render cuts off: 2.9 columns in \"Double Doors\" give 2,
// and 4.8 by 4.42 in \"Four by Four\" gives 4 by 4. Rounding instead would change the look of
// several presets.
constexpr PresetCell kPresets[][9] = {
    {V(50), V(2.9f), V(1), V(100), V(0), V(1), P(0.511628f, 0.418605f), V(1), V(1)},
    {V(50), V(2.995f), V(20), V(95.5f), V(0), V(1), P(0.511628f, 0.418605f), V(1), V(1)},
    {V(100), V(1), V(1), V(67.5f), V(94.5f), V(0), P(1, 0.116279f), V(0), V(2)},
    {V(100), V(1), V(1), V(67.5f), V(25), V(0), P(0, 0), V(1), V(2)},
    {V(50), V(4.8f), V(4.42f), V(67.5f), V(25), V(0), P(0.895349f, 0.55814f), V(1), V(1)},
    {V(58.5f), V(2.33f), V(2.71f), V(28), V(0), V(1), P(0.151163f, 0.44186f), V(1), V(1)},
    {V(50), V(20), V(20), V(67.5f), V(11.5f), V(1), P(0.197674f, 0.790698f), V(1), V(1)},
    {V(0), V(20), V(4.325f), V(94), V(0), V(0), P(0.511628f, 0.418605f), V(1), V(1)},
    {V(50), V(9.55f), V(6.225f), V(24.5f), V(0), V(0), P(0.511628f, 0.418605f), V(1), V(1)},
    {V(50), V(3.47f), V(20), V(95.5f), V(0), V(1), P(0.511628f, 0.418605f), V(1), V(1)},
    {V(50), V(1), V(1), V(19), V(0), V(1), P(0.2f, 0.9f), V(1), V(1)},
    {V(68), V(8.03f), V(20), V(99.5f), V(0), V(1), P(0.511628f, 0.418605f), V(1), V(1)},
};
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
constexpr EffectTable kTable{.name = "3D Louver Grid", .flags = 6, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

D3DMNJalousie::D3DMNJalousie() : BaseEffect(kTable) {}

// Unusable frames return false before any setting is read. After that the order is background,
// grid, camera swing, cells; the allocator goes unused because there is no fog or glow here.
bool D3DMNJalousie::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kShading, kColumns, kRows, kCohesion, kDepth, kRotation, kTilt, kReverse, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const float shading = ReadSlider(host, kShading);
  // A stored 0..1 becomes 1..20 by truncation, so there is always at least one column. A stored
  // 0.2 gives 1 + 3.8 = 4.8, hence 4.
  const int columns = static_cast<int>(1 + 19 * ReadSlider(host, kColumns));
  const int rows = static_cast<int>(1 + 19 * ReadSlider(host, kRows));
  // The square root keeps 0 and 1 in place and lifts the values between: a cohesion of 0.19
  // becomes about 0.44, which spreads out the low end of the slider.
  const double g = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  // Item 1 is \"Horizontal\" in this menu, while the Orientation menu of the louvers has
  // \"Vertical\" there. The test can't be copied between the two.
  const bool horizontal = ReadMenu(host, kRotation) == 1;
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t background = ReadMenu(host, kBackground);
  const PointValue tilt = ReadPoint(host, kTilt);
  const double depth = ReadSlider(host, kDepth);

  // The cells turn their backs to the viewer as they flip, so both sides have to be drawn.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, ShadingAmbient(shading), 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  // Drawn before the cells, since turning cells open gaps through which the background shows.
  frame.DrawBackgroundItem(background, 0);
  // The first picture goes on the front of the cells and the second on the back. The rotation
  // choice is used here, in FlipTextureX and in Draw; the three have to agree on the turn
  // direction or the pictures would no longer fit the motion.
  QuadMesh grid = frame.Grid(columns, rows, &frame.a, &frame.b, horizontal ? 0 : 1, true);
  grid.FlipTextureX(horizontal);
  // The swing moves the grid as a whole, on top of the turn of each single cell, so it is set on
  // the scene before Draw. As in the fly away, the tilt's y is inverted from downward to upward.
  scene_.SetWorldTransform(MakeSwingTransform(frame.p, depth, tilt.x, 1 - tilt.y));
  TwistSystem(grid).Draw(scene_, frame.p, FaceInterpolation(), g, horizontal, false);
  return true;
}

}  // namespace effectlib::kelvoran
