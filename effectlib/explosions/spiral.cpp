// Spiral: tiles turn one after another in a clockwise spiral, source A to B.
#include "effectlib/explosions/spiral_tiles.h"

#include <cmath>
#include <numbers>

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.2f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.2f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.95f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.35f).At(198, 0, 48, 30),
    Point("Tilt", 0.7f, 0.7f).At(0, 90, 180, 30),
    Check("Invert", false).At(132, 180, 58, 10),
    Menu("Background", kBackgroundItems, 0).At(0, 180, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Clockwise Spiral",
    "Collapsing Wave",
    "Counterclockwise Spiral",
    "Digital Spirograph",
    "Grid Spin Upper Left",
    "Grid Spin Upper Right",
    "Juggle Left to Right",
    "Newspaper Swap",
    "Rotating Bitmap",
    "Spinning Picket Fence",
    "Tail Chasing",
    "Tear Down and Rebuild",
    "Time Space Shift",
    "Voila!",
};
// Cells stand in the order of kParams and rows in that of kPresetNames. The eighth row, "Newspaper
// Swap", has both counts at 0, which Cells turns into 1, so the whole picture is a single tile.
constexpr PresetCell kPresets[][7] = {
    {V(0.52f), V(0.485f), V(0.44f), V(0), P(0.512f, 0.488f), V(1), V(0)},
    {V(0), V(0.55f), V(0.595f), V(0), P(0.523f, 0.535f), V(1), V(1)},
    {V(0.52f), V(0.485f), V(0.485f), V(0), P(0.512f, 0.488f), V(0), V(0)},
    {V(0.85f), V(0.895f), V(0.99f), V(0), P(0.523f, 0.535f), V(0), V(0)},
    {V(0.205f), V(0.265f), V(1), V(0.52f), P(1, 1), V(1), V(0)},
    {V(0.215f), V(0.205f), V(1), V(0.52f), P(0, 1), V(0), V(0)},
    {V(0.1f), V(0.315f), V(0.395f), V(0), P(1, 0), V(1), V(0)},
    {V(0), V(0), V(0), V(0.445f), P(0.5f, 0.558f), V(1), V(2)},
    {V(1), V(1), V(1), V(0), P(0.523f, 0.535f), V(0), V(0)},
    {V(0.715f), V(0.005f), V(1), V(0), P(0.512f, 0.488f), V(1), V(0)},
    {V(0), V(0.065f), V(0.66f), V(0), P(0, 0), V(0), V(0)},
    {V(0.515f), V(0), V(0.595f), V(0), P(0.523f, 0.535f), V(1), V(0)},
    {V(0.575f), V(0.4f), V(0.99f), V(0), P(0.523f, 0.535f), V(1), V(0)},
    {V(0), V(0.61f), V(0.63f), V(0), P(0.523f, 0.535f), V(0), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Spiral", .flags = 14, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

}  // namespace

D3DSpiral::D3DSpiral() : BaseEffect(kTable) {}

// A face before its window is left alone, and one after it just shows its other texture. Both
// agree with the moving part: at t = 0 and t = 1 the scale is 1, the tilt and dip are 0, and the
// turn is none or a whole circle, so no tile jumps.
void D3DSpiral::FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double c, int32_t axis_mode) {
  double t = 0;
  const int where = AnimationWindow(n, i, c).Locate(p, t);
  if (where < 0) return;
  if (where > 0) return SwapTextures(face);
  const double s = std::sin(kPi * t);
  const Matrix4 tilt = axis_mode == 0 ? Matrix4() : (axis_mode == 1 ? Matrix4::RotationX(s) : Matrix4::RotationY(s));
  // Shrinking and tilting happen about the tile's own centre, while the turn that follows is about
  // the scene's Z axis and carries the tile around the middle of the grid. The turn slows towards
  // its end: at t = 0.5 it has already covered about 0.71 of the circle, with a dip of 1.5.
  face.Transform(About(face.Centroid(), Matrix4::Scaling(1 - s).Then(tilt))
                     .Then(Matrix4::RotationZ(2 * kPi * std::sin(kPi * t / 2)))
                     .Then(Matrix4::Translation(0, 0, -3 * s * (1 - t))));
  // The exchange goes unseen because the scale 1 - s is 0 at t = 0.5.
  if (t > 0.5) SwapTextures(face);
}

bool D3DSpiral::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                       VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kColumns, kRows, kCohesion, kDepth, kTilt, kInvert, kBackground };
  // The counts run from 1 to 20; the default 0.2 gives trunc(3.8 + 1) = 4. The fixed values are
  // back mode 0 and ambient 0.5.
  const SpiralSettings s{Cells(host, *this, kColumns, 19), Cells(host, *this, kRows, 19),
                         ReadMenu(host, kBackground), 0, 0.5, ReadCheck(host, kInvert)};
  // The fourth root stretches the low end of the slider: 0.0625 already gives 0.5.
  const double c = std::sqrt(std::sqrt(static_cast<double>(ReadSlider(host, kCohesion))));
  const double depth = ReadSlider(host, kDepth);
  const PointValue tilt = ReadPoint(host, kTilt);
  return RenderTiles(scene_, s, source_a, source_b, destination, progress,
                     [&](const QuadMesh& grid, const TransitionFrame& f, std::vector<QuadFace>& faces) {
                       // The swing follows the frame's full progress, while the tiles use the
                       // shortened one below. With a depth of 0.35 they move between 0.07 and
                       // 0.93, leaving both ends to the swing.
                       scene_.SetWorldTransform(MakeSwingTransform(f.p, depth, 1.0 - tilt.x, tilt.y));
                       const double q = RemapProgress(f.p, depth);
                       // A false result, from an empty spiral order, makes RenderTiles fail before
                       // any tile is drawn.
                       return MoveInSpiral(grid, s.columns, s.rows, allocator, faces,
                                           [&](QuadFace& face, int32_t n, int32_t i) {
                                             FaceTransform(face, n, i, q, c, 1);
                                           });
                     });
}

}  // namespace effectlib::kaboral
