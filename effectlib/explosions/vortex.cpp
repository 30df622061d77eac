// Vortex: tiles flip over in grid order while they orbit an axis in front of them.
#include "effectlib/explosions/spiral_tiles.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "effectlib/explosions/leaf_flight.h"
#include "effectlib/framework/image_operations.h"
#include "platform/bands/bands.h"

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kPanelRotationItems[] = {"Horizontal", "Vertical", "Random"};
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
// An entry's position is its parameter number: Render's enum and the ten cells of each kPresets
// row follow the same order, so all three must change together.
constexpr ParamSpec kParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Stored(0.85f).At(0, 0, 48, 30),
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.5f).At(132, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.95f).At(198, 0, 48, 30),
    Slider("Turbulence").Range(0, 100).Decimals(1).Stored(0.41f).At(264, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0).At(0, 90, 48, 30),
    Point("Tilt", 1, 1).At(66, 90, 180, 30),
    Menu("Panel rotation", kPanelRotationItems, 2).At(0, 180, 114, 20),
    Check("Invert", false).At(261, 200, 55, 10),
    Menu("Background", kBackgroundItems, 0).At(132, 180, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Broken Garage Door",
    "Card Shuffle",
    "Fly Around the Room",
    "Free Spirited Blinds",
    "Left to Right",
    "Lightning Fast Assembly",
    "Migrating Flock",
    "Right to Left",
    "Synchronized Dancing Panels",
    "Tumble Right",
    "Twister",
    "Unhinged Revolving Door",
    "Wind Blown Straw",
    "Wobbly Screw",
};
// Only position ties a row to its name in kPresetNames. Left to Right and Right to Left differ
// only in the Invert cell, Wind Blown Straw and Wobbly Screw only in the panel rotation item, 2
// against 0.
constexpr PresetCell kPresets[][10] = {
    {V(0.7f), V(0), V(0), V(0), V(0), V(0), P(0, 0), V(1), V(0), V(0)},
    {V(0.535f), V(0.08f), V(0.085f), V(0.31f), V(0), V(0), P(0.5f, 0.535f), V(0), V(0), V(0)},
    {V(0.525f), V(0.01f), V(0), V(0.95f), V(0), V(0.41f), P(1, 1), V(2), V(0), V(0)},
    {V(0.535f), V(0), V(0.685f), V(0.83f), V(0), V(0), P(0.5f, 0.535f), V(1), V(0), V(0)},
    {V(0.535f), V(1), V(0), V(0.83f), V(0), V(0), P(0.5f, 0.535f), V(1), V(0), V(0)},
    {V(1), V(0.625f), V(0.14f), V(0.595f), V(0.78f), V(0), P(0.442f, 0.419f), V(1), V(0), V(0)},
    {V(0.85f), V(0.33f), V(0.345f), V(0.95f), V(0.6f), V(0.41f), P(1, 1), V(2), V(0), V(0)},
    {V(0.535f), V(1), V(0), V(0.83f), V(0), V(0), P(0.5f, 0.535f), V(1), V(1), V(0)},
    {V(0.535f), V(0.105f), V(0.665f), V(1), V(0), V(0.375f), P(0.012f, 1), V(0), V(1), V(0)},
    {V(0.535f), V(0.51f), V(0), V(0.83f), V(0), V(0.305f), P(1, 0.116f), V(1), V(0), V(0)},
    {V(0.535f), V(0), V(1), V(0.805f), V(0), V(0), P(0.5f, 0.535f), V(0), V(0), V(0)},
    {V(0.535f), V(0), V(0), V(0), V(0), V(0), P(0, 0), V(0), V(0), V(0)},
    {V(0.535f), V(0), V(1), V(0.955f), V(0), V(0), P(0.5f, 0.535f), V(2), V(0), V(0)},
    {V(0.535f), V(0), V(1), V(0.955f), V(0), V(0), P(0.5f, 0.535f), V(0), V(0), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Vortex", .flags = 14, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

}  // namespace

D3DVortex::D3DVortex() : BaseEffect(kTable) {}

double D3DVortex::WobbleAmount(const QuadFace& face, const ImageBuffer* a, const ImageBuffer* b) {
  if (a == nullptr || b == nullptr) return 0;
  const FaceLumas lumas = MeanLumas(face, *a, *b);
  const double v = LeafAxisValue(lumas);
  // A value near zero is replaced by a cosine of the two lumas: l = h = 0 gives cos 0 = 1, l = h =
  // 0.5 gives cos(pi / 2) = 0. The negated test also returns a NaN unchanged.
  if (!(std::fabs(v) < 0.1)) return v;
  const double l = lumas.l, h = lumas.h;
  return std::cos(2 * kPi * (h * l - l + h));
}

void D3DVortex::FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double c, int32_t axis,
                              double turbulence, double wobble) {
  double t = 0;
  const int where = AnimationWindow(n, i, c).Locate(p, t);
  if (where < 0) return;
  auto turn = [axis](double angle) { return axis == 0 ? Matrix4::RotationY(angle) : Matrix4::RotationX(angle); };
  const Vec3 centre = face.Centroid();
  // This is the pose the moving branch reaches at t = 1, where the orbit has made whole turns and
  // the wobble sines are zero, so the tile does not jump when its window ends.
  if (where > 0) return face.Transform(About(centre, turn(-kPi)));
  // The orbit radius falls along the grid order, from 1.05 for tile 0 toward 0.7, as the angle
  // stays below pi / 2 for i < n.
  const double w = 0.7 * (1 + 0.5 * std::cos(kPi * i / (2.0 * n)));
  // The cast truncates toward zero: turbulence 0.41 gives -1.23, then -1, so m = 2, and 1 gives m
  // = 4. The count must be whole, or the tile would end its window away from its place.
  const int32_t m = 1 - static_cast<int32_t>(-3 * turbulence);
  // Both sines vanish at t = 0 and t = 1, so the wobble starts and ends flat.
  const Matrix4 wobble_turn = wobble == 0 ? Matrix4()
                                          : Matrix4::RotationY(kPi * wobble * std::sin(kPi * t))
                                                .Then(Matrix4::RotationX(kPi * wobble * std::sin(2 * kPi * t)));
  // The coordinate along the axis has no effect on the orbit and is left 0; sharing the centre's
  // other coordinate puts the pivot exactly w away.
  const Vec3 pivot{axis == 0 ? centre.x : 0, axis == 0 ? 0 : centre.y, centre.z + w};
  // Flip and wobble come first, about the tile's own centre, then the orbit carries the result
  // round the pivot. With m = 2 at t = 0.5 the flip has made a quarter turn and the orbit one full
  // turn.
  face.Transform(About(centre, turn(-kPi * t).Then(wobble_turn)).Then(About(pivot, turn(-2 * kPi * m * t))));
}

bool D3DVortex::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                       VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kShading, kColumns, kRows, kCohesion, kTurbulence, kDepth, kTilt, kPanelRotation, kInvert, kBackground };
  const double ambient = 1.0 - ReadSlider(host, kShading);
  const int32_t item = ReadMenu(host, kPanelRotation);
  // Random also turns about Y; its irregularity comes from the pictures through WobbleAmount, not
  // from a random number.
  const int32_t axis = item == 1 ? 1 : 0;
  const bool wobble = item == 2;
  const SpiralSettings s{Cells(host, *this, kColumns, 19), Cells(host, *this, kRows, 19),
                         ReadMenu(host, kBackground), axis == 1 ? 1 : 0,
                         ambient >= 0 && ambient <= 1 ? ambient : 0, ReadCheck(host, kInvert)};
  // The fourth root lifts low settings but keeps 0 and 1: 0.31 becomes about 0.75.
  const double c = std::sqrt(std::sqrt(static_cast<double>(ReadSlider(host, kCohesion))));
  const double turbulence = ReadSlider(host, kTurbulence);
  const double depth = ReadSlider(host, kDepth);
  const PointValue tilt = ReadPoint(host, kTilt);
  return RenderTiles(scene_, s, source_a, source_b, destination, progress,
                     [&](QuadMesh& grid, const TransitionFrame& f, std::vector<QuadFace>& faces) {
                       // A half turn about Y swaps left and right, one about X swaps top and
                       // bottom, so the argument depends on the axis. The call precedes GetFaces
                       // so that the faces taken there carry it.
                       grid.FlipTextureX(axis != 1);
                       scene_.SetWorldTransform(MakeSwingTransform(f.p, depth, tilt.x, 1.0 - tilt.y));
                       // The tiles run on the remapped q, while the swing above uses the plain
                       // f.p.
                       const double q = RemapProgress(f.p, depth);
                       faces = grid.GetFaces();
                       const int32_t n = static_cast<int32_t>(faces.size());
                       // Each face's wobble reads only its own pictures' means: faces in bands.
                       std::vector<double> amounts(faces.size(), 0.0);
                       if (wobble)
                         fxbands::RunRowBands(n, [&](int first, int end) {
                           // Each step writes only its own amounts[i], so the bands share no
                           // output.
                           for (int i = first; i < end; ++i) amounts[i] = WobbleAmount(faces[i], &f.a, &f.b);
                         });
                       for (int32_t i = 0; i < n; ++i) FaceTransform(faces[i], n, i, q, c, axis, turbulence, amounts[i]);
                       return true;
                     });
}

}  // namespace effectlib::kaboral
