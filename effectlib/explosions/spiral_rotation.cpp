// Spiral rotation: the spiral's tiles turn in place while the grid turns half over.
#include "effectlib/explosions/spiral_tiles.h"

#include <cmath>
#include <numbers>

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kRotationItems[] = {"Vertical", "Horizontal"};
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kParams[] = {
    Slider("Columns").Range(1, 10).Decimals(0).Stored(0.26f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 10).Decimals(0).Stored(0.4f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.82f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.24f).At(198, 0, 48, 30),
    Menu("Rotation", kRotationItems, 0).At(0, 90, 114, 20),
    Check("Invert", false).At(0, 145, 114, 10),
    Menu("Background", kBackgroundItems, 0).At(132, 90, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Bounce and Rebuild",
    "Four Panels",
    "Revolving Door",
    "Revolving Hatch",
    "Sleight of Hand",
    "Swarm",
    "Tumble Over",
    "Two Panels",
    "Unravel and Knit",
};
// Cells stand in the order of kParams and rows in that of kPresetNames. "Two Panels" gets trunc(9
// times 0.175 + 1) = 2 columns and 1 row.
constexpr PresetCell kPresets[][7] = {
    {V(1), V(0), V(0.965f), V(0), V(0), V(1), V(2)},
    {V(0.175f), V(0.17f), V(0.675f), V(0), V(1), V(0), V(0)},
    {V(0.335f), V(0.44f), V(0.685f), V(0), V(1), V(0), V(0)},
    {V(0.52f), V(0.585f), V(0.815f), V(0), V(0), V(0), V(0)},
    {V(0), V(0.45f), V(0.85f), V(0.285f), V(0), V(0), V(1)},
    {V(0.52f), V(0.585f), V(0.98f), V(0.18f), V(1), V(0), V(0)},
    {V(0), V(0), V(0), V(0), V(1), V(0), V(2)},
    {V(0.175f), V(0), V(0.395f), V(0), V(1), V(0), V(0)},
    {V(0), V(1), V(0.775f), V(0), V(1), V(1), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Spiral Rotation", .flags = 14, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

}  // namespace

D3DSpiralRotation::D3DSpiralRotation() : BaseEffect(kTable) {}

// The half turn grows with p itself and not with the sine, so at p = 1 it stays at pi and the back
// of the grid, with source B, faces the viewer. The swing and the push follow the sine and are
// gone by then. The push comes last, so it runs along the viewing axis whatever the turns.
Matrix4 D3DSpiralRotation::SwingTransform(double p, double strength, double x, double y, bool vertical) {
  const double s = std::sin(kPi * p);
  const double a = s * kPi * 0.6 * strength;
  const double ay = (2 * x - 1) * a, ax = (2 * y - 1) * a;
  return Matrix4::RotationZ(0.2 * ay)
      .Then(Matrix4::RotationX(ax))
      .Then(Matrix4::RotationY(ay))
      .Then(vertical ? Matrix4::RotationX(kPi * p) : Matrix4::RotationY(kPi * p))
      .Then(Matrix4::Translation(0, 0, -10 * strength * s));
}

// Nothing is done on either side of the window, and the textures are not exchanged, because the
// half turn of the whole grid is what brings source B to the front. At t = 0 and t = 1 the motion
// is the identity or a whole turn, so tiles leave and rejoin the grid without a jump.
void D3DSpiralRotation::FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double c, int32_t item) {
  double t = 0;
  if (AnimationWindow(n, i, c).Locate(p, t) != 0) return;
  const double s = std::sin(kPi * t);
  const Matrix4 tilt = item == 0 ? Matrix4() : (item == 1 ? Matrix4::RotationX(s) : Matrix4::RotationY(s));
  // The tilt is about the tile's own centre, the turn about the scene's Z axis. The tile moves
  // back by 1 at t = 0.25, is level again at 0.5 and comes forward by 1 at 0.75.
  face.Transform(About(face.Centroid(), tilt)
                     .Then(Matrix4::RotationZ(2 * kPi * std::sin(kPi * t / 2)))
                     .Then(Matrix4::Translation(0, 0, -std::sin(2 * kPi * t))));
}

bool D3DSpiralRotation::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                               VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kColumns, kRows, kCohesion, kDepth, kRotation, kInvert, kBackground };
  const int32_t item = ReadMenu(host, kRotation);
  // The back mode goes with the turning axis, 1 for the turn about X and 0 for the one about Y,
  // since the two bring the back round with opposite edges up. Counts run from 1 to 10; the
  // default 0.26 gives trunc(3.34) = 3 columns.
  const SpiralSettings s{Cells(host, *this, kColumns, 9), Cells(host, *this, kRows, 9), ReadMenu(host, kBackground),
                         item == 0 ? 1 : 0, 0.3, ReadCheck(host, kInvert)};
  const double c = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const double depth = ReadSlider(host, kDepth);
  return RenderTiles(scene_, s, source_a, source_b, destination, progress,
                     [&](const QuadMesh& grid, const TransitionFrame& f, std::vector<QuadFace>& faces) {
                       // With x and y at 0.5 the swing angles are 0, which leaves the half turn
                       // and the push.
                       scene_.SetWorldTransform(SwingTransform(f.p, depth, 0.5, 0.5, item == 0));
                       // The tiles wait while the grid starts and finishes its turn: a depth of
                       // 0.24 keeps them between 0.048 and 0.952 of the progress.
                       const double q = RemapProgress(f.p, depth);
                       return MoveInSpiral(grid, s.columns, s.rows, allocator, faces,
                                           [&](QuadFace& face, int32_t n, int32_t i) {
                                             // The menu item also picks the tilt: item 0 leaves
                                             // the tiles untilted, and item 1 tilts them about X
                                             // while the grid turns about Y.
                                             FaceTransform(face, n, i, q, c, item);
                                           });
                     });
}

}  // namespace effectlib::kaboral
