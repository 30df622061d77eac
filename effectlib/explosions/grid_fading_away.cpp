// Grid fading away: tiles of source A spin and fall away from the viewer.
#include "effectlib/explosions/grid_tiles.h"

#include <cmath>
#include <numbers>

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kLeafSpinItems[] = {"None", "Vertical", "Horizontal", "Edge-on", "All directions"};
// Must keep the index order that ReadGridSettings uses. The stored values give 5.75 columns and
// 4.8 rows, truncated to 5 and 4.
constexpr ParamSpec kParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.25f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.2f).At(66, 0, 48, 30),
    Slider("Minimum speed").Range(0, 100).Decimals(1).Stored(1).At(132, 0, 48, 30),
    Slider("Maximum speed").Range(0, 100).Decimals(1).Stored(0.82f).At(198, 0, 48, 30),
    Check("Whites fall faster", false).At(0, 90, 114, 10),
    Slider("Dispersion").Range(0, 100).Decimals(1).Stored(0).At(132, 90, 48, 30),
    Slider("Decay").Range(0, 100).Decimals(1).Stored(0.73f).At(198, 90, 48, 30),
    Menu("Leaf spin", kLeafSpinItems, 3).At(0, 120, 114, 20),
    Check("Invert", false).At(0, 180, 114, 10),
};
constexpr const char* kPresetNames[] = {
    "Ascending Log Pile",
    "Big Blast",
    "Darks Fall Fastest",
    "Darks Rise Fastest",
    "Falling Blinds",
    "Falling Sticks",
    "Fence",
    "Lights Fall Fastest",
    "Lights Rise Fastest",
    "Materialize",
    "Rotor Stack",
    "Shrink To Infinity",
    "Spinning Sticks",
    "Triple Stick Flips",
    "Tumbling Down",
    "Up From Nowhere",
};
// Cells follow kParams, rows follow kPresetNames. The all-zero row still makes a grid of one tile,
// since 19 * 0 + 1 = 1; with no speed and no spin, the zero decay alone acts and shrinks it.
constexpr PresetCell kPresets[][9] = {
    {V(0.005f), V(0.695f), V(0.26f), V(1), V(0), V(0), V(0), V(4), V(1)},
    {V(1), V(1), V(1), V(0.865f), V(0), V(0.165f), V(0), V(4), V(0)},
    {V(0.525f), V(0.37f), V(0.21f), V(1), V(0), V(0.295f), V(0.725f), V(4), V(0)},
    {V(0.515f), V(0.39f), V(0.045f), V(1), V(1), V(0.295f), V(0.725f), V(4), V(1)},
    {V(0), V(0.865f), V(0.26f), V(1), V(0), V(0.195f), V(0.725f), V(1), V(0)},
    {V(0.43f), V(0), V(0.26f), V(1), V(1), V(0.295f), V(0.725f), V(2), V(0)},
    {V(0.83f), V(0), V(0.26f), V(1), V(0), V(0.195f), V(0.725f), V(2), V(1)},
    {V(0.52f), V(0.4f), V(0.14f), V(1), V(1), V(0.295f), V(0.725f), V(4), V(0)},
    {V(0.54f), V(0.42f), V(0.045f), V(1), V(0), V(0.295f), V(0.725f), V(4), V(1)},
    {V(1), V(1), V(1), V(0.82f), V(1), V(0), V(0), V(4), V(1)},
    {V(0), V(0.395f), V(0.26f), V(1), V(0), V(0.295f), V(0.725f), V(2), V(0)},
    {V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(1), V(0), V(0.26f), V(1), V(0), V(0.195f), V(0.725f), V(3), V(1)},
    {V(0.72f), V(0.155f), V(0.26f), V(1), V(1), V(0.195f), V(0.725f), V(1), V(1)},
    {V(0.25f), V(0.2f), V(1), V(0.82f), V(1), V(0), V(0), V(3), V(0)},
    {V(0.25f), V(0.2f), V(1), V(0.82f), V(1), V(0), V(0), V(4), V(1)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Grid Fading Away", .flags = 10, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

D3DGridFallAway::D3DGridFallAway() : BaseEffect(kTable) {}

void D3DGridFallAway::PieceTransform(QuadFace& face, double p, const ImageBuffer& a, const ImageBuffer&,
                                     bool whites_faster, double minimum, double maximum, double k, double d,
                                     int32_t spin_mode, double decay) {
  const int luma = TileLuma(face, a);
  // With the flag off the dark tiles get the high values, the reverse of the grid explosion, where
  // the light ones do.
  const int g = whites_faster ? luma : 255 - luma;
  const double h = g / 255.0;
  // Two ramps, each from zero: h = 0.25 gives half of minimum, h = 0.75 half of maximum, and h = 1
  // all of it.
  const double v = h < 0.5 ? 2 * h * minimum : 2 * (h - 0.5) * maximum;
  const Vec3 c = face.Centroid();
  // The root needs v >= 0, which holds while both speeds are not negative. It also tames the spin:
  // at v = 30 and k = 0.325 a tile makes about 1.8 turns by p = 1, not 9.75.
  const double a1 = kTwoPi * k * p * std::sqrt(v);
  double a2 = 0;
  if (spin_mode == 3) {
    const double q = whites_faster ? 0 : 1;
    const double u = std::sin(kTwoPi * c.x * c.y);
    // The sine varies the tilt from tile to tile and is zero for a centroid on either axis. The
    // flag flips the sign, and dispersion raises the amount from half at d = 0 to full at d = 1.
    a2 = -u * (q - 0.5) * kTwoPi * k * p * v * (0.5 + 0.5 * d);
  }
  // A share of the centroid's own offset, so tiles drift outward from the scene's centre: v = 4, p
  // = 0.5, d = 0.2 gives 9 * 0.25 * 0.2 = 0.45.
  const double spread = (1 + v * std::sqrt(v)) * p * p * d;
  // A decay of exactly 0 shrinks every tile to nothing at p = 1. Otherwise the loss depends on h,
  // and even h = 1 ends at half size.
  const double scale = decay == 0 ? 1 - p : 1 - 0.5 * h * p;
  // Depth goes with p squared, so the fall starts slowly and gathers speed.
  MoveTile(face, c, scale, SpinRotation(spin_mode, a1, a2, 0.2 * a2 - 0.8 * a1),
           {spread * c.x, spread * c.y, -v * p * p});
}

bool D3DGridFallAway::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                             VideoFrame* destination, double progress, MemoryAllocator*) {
  const GridSettings s = ReadGridSettings(*this, host);
  const double k = static_cast<double>(0.325f);
  // The z offset is never positive at these speeds, so tiles do not approach the eye and the last
  // lambda keeps them all.
  return RenderGrid(
      scene_, s, source_a, source_b, destination, progress, 0.5,
      [&](QuadFace& face, const TransitionFrame& f) {
        // Speeds reach 30 scene units here; dispersion is passed as read, not tripled as in the
        // grid explosion.
        PieceTransform(face, f.p, f.a, f.b, s.faster, 30.0 * s.minimum, 30.0 * s.maximum, k, s.dispersion,
                       s.spin_mode, s.decay);
      },
      [](const Vec3&) { return true; });
}

}  // namespace effectlib::kaboral
