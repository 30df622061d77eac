// Magic carpet: the first picture curls, then swirls away with a wave through it.
#include "effectlib/transformations/transitions.h"

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr ParamSpec kParams[] = {
    Slider("Slope").Range(-100, 100).Decimals(1).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Delay").Range(0, 100).Decimals(1).Stored(0.07f).At(66, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 0, 48, 30),
    Check("Reverse", false).At(0, 90, 114, 10),
};
constexpr const char* kPresetNames[] = {
    "Fly Away",
    "Fly In",
    "Rotate Left",
    "Rotate Right",
    "Spiral Away",
    "Twister Coming In",
};
constexpr PresetCell kPresets[][4] = {
    {V(0.5f), V(0.28f), V(1), V(0)},
    {V(0.5f), V(0.68f), V(0.5f), V(1)},
    {V(0.69f), V(0.07f), V(0.5f), V(0)},
    {V(0.295f), V(0.07f), V(0.5f), V(0)},
    {V(0), V(0), V(0.625f), V(0)},
    {V(0), V(0), V(0.625f), V(1)},
};
// No unit argument, because these rows hold stored values. With Units::kShown a slope of 0.5 would
// mean half a unit on a scale of -100 to 100, not its centre.
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Magic Carpet", .flags = 2, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

// Curl phase u and swirl phase w of the magic carpet at eased progress e.
void Phases(double e, double d, double& u, double& w) {
  // Needs 0 < d < 1, as both d and 1 - d are divisors. The phases run one after the other: at e =
  // d the curl is complete with u = 1 and w is still 0.
  u = e <= d ? e / d : 1;
  w = e <= d ? 0 : (e - d) / (1 - d);
}

// Neighbouring strips have edges in common, so move should depend on the position alone; otherwise
// the sheet would tear where they meet.
void MoveVertices(QuadFace& face, auto move) {
  std::array<Vec3, 4> v;
  for (int k = 0; k < 4; ++k) v[k] = move(face.vertices()[k]);
  face.SetVertices(v);
}

}  // namespace

D3DWave::D3DWave() : BaseEffect(kTable) {}

// While w is 0 the sheet bends by a growing share of asin(y), up to pi / 2 at y = 1. After that w
// * depth shifts the phase of a sine, so a wave runs through the sheet, and 1 - w * w damps it to
// 0 at w = 1. The caller must keep y within -1..1.
double D3DWave::Depth(double e, double y, double d, double depth) {
  double u, w;
  Phases(e, d, u, w);
  const double z = u * std::asin(y);
  return w > 0 ? std::sin(z - w * depth) * (1 - w * w) : z;
}

// Stays 0 during the curl, then reaches k full turns at w = 1. A stored slope of 0.69 gives k =
// 0.38, about 137 degrees; the sign of k sets the direction.
double D3DWave::Swirl(double e, double d, double k) {
  double u, w;
  Phases(e, d, u, w);
  return w * 2 * kPi * k;
}

bool D3DWave::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                     VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kSlope, kDelay, kDepth, kReverse };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const bool reverse = ReadCheck(host, kReverse);
  const double k = 2.0 * ReadSlider(host, kSlope) - 1;
  // Gives 0.01..0.51, which keeps both divisors in Phases above zero. The default of 0.07 gives
  // 0.045, a short curl.
  const double d = 0.5 * ReadSlider(host, kDelay) + 0.01;
  const double depth = 15.0 * ReadSlider(host, kDepth) + 5;

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, 0.4, 6, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  const double e = EaseInOut(frame.p, 1.8, 0.4);
  scene_.DrawBackground(frame.b, 0);
  // Depth varies with y only, so one column is enough and the 60 rows approximate the curve. Both
  // sides carry the first picture.
  std::vector<QuadFace> sheet = frame.Grid(1, 60, &frame.a, &frame.a, 0, false).GetFaces();
  for (QuadFace& face : sheet)
    MoveVertices(face, [&](Vec3 p) {
      // asin's domain: the view's edges may round past +-1.
      p.z = Depth(e, std::fmax(-1.0, std::fmin(1.0, p.y)), d, depth);
      return p;
    });
  // A turn about z leaves the depths just computed unchanged, so bending and swirling don't
  // disturb each other.
  scene_.SetWorldTransform(Matrix4::RotationZ(Swirl(e, d, k)));
  // The wave folds strips in front of one another, so their fixed grid order wouldn't give the
  // right overlap.
  frame.DrawByDepth(sheet);
  return true;
}

}  // namespace effectlib::kelvoran
