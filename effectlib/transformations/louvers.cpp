// Louvers: slats turn over one after another like window louvers.
#include "effectlib/transformations/transitions.h"

#include <cmath>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/transformations/twisting_strips.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, in shown units: sliders as their range shows them, menus item numbers, check boxes 0 or 1.
constexpr const char* kOrientationItems[] = {"Horizontal", "Vertical"};
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Three places share this order: these entries, the enum inside Render and the cells of each
// preset row.
constexpr ParamSpec kParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Shown(50).At(0, 0, 48, 30),
    Slider("Slices").Range(1, 30).Decimals(0).Shown(30).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Shown(85).At(132, 0, 48, 30),
    Menu("Orientation", kOrientationItems, 0).At(198, 0, 114, 20),
    Check("Reverse", false).At(198, 60, 114, 10),
    Slider("Fog").Range(0, 100).Decimals(1).Shown(85.5f).At(0, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Shown(100).At(66, 90, 48, 30),
    Menu("Background", kBackgroundItems, 0).At(198, 120, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Bottom To Top",
    "Flip",
    "Left To Right",
    "Metal Blinds",
    "Revolving Shimmer",
    "Right To Left",
    "Ripple Down",
    "Ripple Left",
    "Ripple Right",
    "Ripple Up",
    "Top To Bottom",
};
// Slices are truncated like the grid's columns: 9.845 in \"Bottom To Top\" gives 9 slats and
// 19.995 in \"Metal Blinds\" gives 19. \"Flip\" uses 1, so the whole picture turns as a single
// slat.
constexpr PresetCell kPresets[][8] = {
    {V(69.5f), V(9.845f), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(50), V(1), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(50), V(9.555f), V(0), V(1), V(0), V(0), V(0), V(0)},
    {V(50), V(19.995f), V(50), V(0), V(0), V(44.5f), V(77.5f), V(0)},
    {V(0), V(1), V(100), V(1), V(0), V(50), V(86.5f), V(1)},
    {V(50), V(11.44f), V(0), V(1), V(1), V(0), V(0), V(0)},
    {V(0), V(17.675f), V(55), V(0), V(1), V(43), V(14.5f), V(0)},
    {V(0), V(17.675f), V(55), V(1), V(1), V(43), V(14.5f), V(0)},
    {V(0), V(17.675f), V(55), V(1), V(0), V(43), V(14.5f), V(0)},
    {V(0), V(17.675f), V(55), V(0), V(0), V(43), V(14.5f), V(0)},
    {V(50), V(10.135f), V(0), V(0), V(1), V(0), V(0), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
constexpr EffectTable kTable{.name = "3D Louvers", .flags = 6, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

D3DJalousie::D3DJalousie() : BaseEffect(kTable) {}

// Works like the louver grid with one dimension fixed at 1 and no camera swing, but fog and glow
// are put into the pictures before the grid is built from them.
bool D3DJalousie::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                         VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kShading, kSlices, kCohesion, kOrientation, kReverse, kFog, kGlow, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const float shading = ReadSlider(host, kShading);
  // Gives 1..30 slats for a stored 0..1, so n is never zero.
  const int n = static_cast<int>(1 + 29 * ReadSlider(host, kSlices));
  const double g = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  // Vertical slats stand side by side, so this flag decides both the grid's shape and the
  // direction of the turn.
  const bool vertical = ReadMenu(host, kOrientation) == 1;
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t background = ReadMenu(host, kBackground);
  // Raises the middle of the slider and leaves 0 and 1 fixed: 0.5 becomes 0.75 and 0.855 becomes
  // about 0.98. Glow stays linear.
  const double fog = 1 - std::pow(1 - static_cast<double>(ReadSlider(host, kFog)), 2);
  const double glow = ReadSlider(host, kGlow);

  // Slats show the second picture on their backs, which is why drawing is two-sided.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, ShadingAmbient(shading), 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, 0);
  // The grid takes its pictures from this object, so it must stay alive until Draw has finished; a
  // temporary would be gone too early. The flag is false when both fog and glow are 0.
  const GlowingPair pictures(frame.a, frame.b, fog > 0 || glow > 0, frame.p, fog, glow, allocator);
  // With n = 30 this is 30 columns by 1 row for vertical slats and 1 column by 30 rows for
  // horizontal ones. The fifth argument switches with the same flag, to match the turn.
  QuadMesh grid = frame.Grid(vertical ? n : 1, vertical ? 1 : n, pictures.a, pictures.b, vertical ? 0 : 1, true);
  // Has to come before Draw, and only vertical slats need it: they turn the other way from
  // horizontal ones, so the textures are adjusted to suit.
  grid.FlipTextureX(vertical);
  TwistSystem(grid).Draw(scene_, frame.p, FaceInterpolation(), g, vertical, false);
  return true;
}

}  // namespace effectlib::kelvoran
