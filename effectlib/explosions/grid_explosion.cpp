// Grid explosion: tiles of source A spin and fly toward the viewer, the darks (or lights) faster.
#include "effectlib/explosions/grid_tiles.h"

#include <cmath>
#include <numbers>

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kLeafSpinItems[] = {"None", "Vertical", "Horizontal", "Edge-on", "All directions"};
// The order is fixed: ReadGridSettings reads by index, and each kPresets row follows the same
// order. Column and row counts are truncated, so the stored 0.505 gives 19 * 0.505 + 1 = 10.595,
// hence 10.
constexpr ParamSpec kParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.505f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.505f).At(66, 0, 48, 30),
    Slider("Minimum speed").Range(0, 100).Decimals(1).Stored(0.68f).At(132, 0, 48, 30),
    Slider("Maximum speed").Range(0, 100).Decimals(1).Stored(0.85f).At(198, 0, 48, 30),
    Check("Darks move faster", false).At(0, 90, 114, 10),
    Slider("Dispersion").Range(0, 100).Decimals(1).Stored(0.22f).At(132, 90, 48, 30),
    Slider("Decay").Range(0, 100).Decimals(1).Stored(0.7f).At(198, 90, 48, 30),
    Menu("Leaf spin", kLeafSpinItems, 3).At(0, 120, 114, 20),
    Check("Invert", false).At(0, 180, 114, 10),
};
constexpr const char* kPresetNames[] = {
    "Dot Matrix",
    "Fly Away",
    "Fly In",
    "Four By Four Explosion",
    "Frisbee Toss",
    "Grid Grow",
    "Grid Shrink",
    "Ka Blam!",
    "malB aK!",
    "Particle Blast",
    "Revolving Tiles",
    "Spastic Attack",
    "Spinning Grid",
};
constexpr PresetCell kPresets[][9] = {
    {V(1), V(1), V(0.385f), V(0.66f), V(0), V(0), V(0), V(3), V(1)},
    {V(0), V(0), V(0.075f), V(0.08f), V(0), V(0.22f), V(0), V(3), V(0)},
    {V(0), V(0), V(0.075f), V(0.08f), V(0), V(0.22f), V(0), V(3), V(1)},
    {V(0.165f), V(0.19f), V(0.1f), V(0.505f), V(1), V(1), V(0.61f), V(4), V(0)},
    {V(0.27f), V(0.255f), V(0.375f), V(0.885f), V(1), V(0.39f), V(0.78f), V(3), V(0)},
    {V(0.515f), V(0.425f), V(0), V(0), V(0), V(0), V(0), V(3), V(1)},
    {V(0.515f), V(0.425f), V(0), V(0), V(0), V(0), V(0), V(3), V(0)},
    {V(0.515f), V(0.425f), V(0.27f), V(0.9f), V(0), V(0.22f), V(0), V(4), V(0)},
    {V(0.515f), V(0.425f), V(0.27f), V(0.9f), V(0), V(0.22f), V(0), V(4), V(1)},
    {V(1), V(1), V(0.385f), V(0.66f), V(1), V(0), V(0), V(4), V(0)},
    {V(0.41f), V(0.28f), V(0.375f), V(1), V(0), V(0.13f), V(1), V(2), V(0)},
    {V(0), V(0), V(0.585f), V(0.435f), V(0), V(0.22f), V(0), V(3), V(1)},
    {V(0.155f), V(0.18f), V(0.385f), V(0.66f), V(0), V(0), V(0), V(3), V(1)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Grid Explosion", .flags = 10, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

D3DGridExplosion::D3DGridExplosion() : BaseEffect(kTable) {}

void D3DGridExplosion::PieceTransform(QuadFace& face, double p, const ImageBuffer& a, const ImageBuffer&,
                                      bool darks_faster, double minimum, double maximum, double k, double d,
                                      int32_t spin_mode, double decay) {
  const int luma = TileLuma(face, a);
  const int g = darks_faster ? 255 - luma : luma;
  // Each half of the brightness range has its own ramp from zero: with minimum 6.8, g = 64 gives
  // 3.4; with maximum 8.5, g = 192 gives 4.25.
  double s = g < 128 ? g * minimum / 128 : (g - 128) * maximum / 128;
  // Uses the speed before the easing below reduces it; k * p * s is the number of turns.
  double a1 = kTwoPi * k * p * s, a2 = 0;
  if (spin_mode == 3) {
    const double q = darks_faster ? 0 : 1;
    // The flag reverses the sign of the tilt. With it off, the root is not zero at p = 0, and the
    // easing below is what makes the tile start flat.
    a2 = s * kTwoPi * k * std::sqrt(p + 0.5 * q) * (q - 0.5);
  }
  // Eases the start: at p = 0.15, e is 0.25, so the angles are quartered and s drops to about 0.37
  // of its value. At p = 0.3 both factors are about 1, which joins the two phases.
  if (p <= 0.3) {
    const double e = (p / 0.3) * (p / 0.3);
    a1 *= e;
    a2 *= e;
    s = s * 0.5 * (static_cast<double>(3.33f) * p + e);
  }
  // Only a decay of exactly 0 shrinks the tile, to nothing at p = 1.
  const double scale = decay == 0 ? 1 - p : 1;
  const Vec3 c = face.Centroid();
  MoveTile(face, c, scale, SpinRotation(spin_mode, a1, a2, 0.2 * a2 - a1),
           {2 * p * d * s * c.x, 2 * p * d * s * c.y, p * s});
}

bool D3DGridExplosion::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                              VideoFrame* destination, double progress, MemoryAllocator*) {
  const GridSettings s = ReadGridSettings(*this, host);
  const double k = static_cast<double>(0.9f);
  // The last lambda accepts centroids with z strictly between -5 and 5, which stops a tile before
  // it reaches the eye at z = 6.
  return RenderGrid(
      scene_, s, source_a, source_b, destination, progress, 0.3,
      [&](QuadFace& face, const TransitionFrame& f) {
        PieceTransform(face, f.p, f.a, f.b, s.faster, 10.0 * s.minimum, 10.0 * s.maximum, k, 3.0 * s.dispersion,
                       s.spin_mode, s.decay);
      },
      [](const Vec3& c) { return c.z > -5 && c.z < 5; });
}

}  // namespace effectlib::kaboral
