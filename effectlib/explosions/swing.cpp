// Swing: strips of the cross-fading picture ripple in depth.
#include "effectlib/explosions/transitions.h"

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/texture_fade.h"

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kOrientationItems[] = {"Horizontal", "Vertical"};
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kParams[] = {
    Slider("Delay").Range(0, 100).Decimals(1).Stored(0.07f).At(0, 0, 48, 30),
    Slider("Amplitude").Range(0, 100).Decimals(1).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Frequency").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 0, 48, 30),
    Menu("Orientation", kOrientationItems, 0).At(198, 0, 114, 20),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0).At(0, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Stored(0).At(66, 90, 48, 30),
    Slider("Cross-fade").Range(0, 100).Decimals(1).Stored(0.41f).At(132, 90, 48, 30),
    Menu("Background", kBackgroundItems, 0).At(198, 75, 114, 20),
    Check("Reverse", false).At(198, 150, 114, 10),
};
constexpr const char* kPresetNames[] = {
    "Alien Interrogation",
    "Big Wiggle",
    "Dream",
    "Extreme",
    "Fun House",
    "Jello Ghosts",
    "Metal Wash",
    "Shake In, Ease Out",
    "Shimmer",
    "Warp",
};
// Cells stand in the order of kParams and rows in that of kPresetNames. "Shake In, Ease Out" is
// the one preset that sets Reverse.
constexpr PresetCell kPresets[][9] = {
    {V(0.195f), V(0.555f), V(0.845f), V(1), V(1), V(0), V(0.76f), V(2), V(0)},
    {V(0), V(0.365f), V(0.51f), V(0), V(0), V(0), V(0.565f), V(0), V(0)},
    {V(0.305f), V(0.4f), V(0.285f), V(0), V(0.62f), V(0), V(0.275f), V(0), V(0)},
    {V(0.15f), V(1), V(1), V(0), V(0), V(0), V(0.64f), V(0), V(0)},
    {V(0.25f), V(0.435f), V(0.225f), V(1), V(0), V(0), V(0.31f), V(2), V(0)},
    {V(0), V(0.09f), V(0.845f), V(0), V(1), V(1), V(0.76f), V(2), V(0)},
    {V(1), V(0.23f), V(0.225f), V(0), V(0.285f), V(0.64f), V(0.525f), V(2), V(0)},
    {V(0.76f), V(0.41f), V(0.445f), V(1), V(0), V(0), V(0.525f), V(2), V(1)},
    {V(0.215f), V(0.085f), V(0.68f), V(0), V(0), V(0.28f), V(0.275f), V(0), V(0)},
    {V(0), V(0.145f), V(0.09f), V(0), V(0.58f), V(0.605f), V(0.635f), V(2), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Swing", .flags = 14, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

enum { kDelay, kAmplitude, kFrequency, kOrientation, kFog, kGlow, kCrossFade, kBackground, kReverse };

// Sets each vertex's z from its wave coordinate.
template <typename Depth>
void SetDepths(QuadFace& face, bool vertical, Depth depth) {
  // The copy below reads exactly four vertices, so a face of another size is left as it is.
  if (face.vertices().size() != 4) return;
  std::array<Vec3, 4> v;
  for (int i = 0; i < 4; ++i) {
    v[i] = face.vertices()[i];
    // The depth replaces the old z and depends on this one coordinate, so neighbouring strips get
    // the same z along their shared edge and the sheet stays joined.
    v[i].z = depth(vertical ? v[i].y : v[i].x);
  }
  face.SetVertices(v);
}

}  // namespace

D3DKnolls::D3DKnolls() : BaseEffect(kTable) {}

// The wave is written to a copy of the faces, which has to be put back for the mesh to change. The
// factor a scales the height from flat at 0 to the full d at 1, without moving the wave along.
void D3DKnolls::WaveMesh(QuadMesh& mesh, double a, double b, double c, double d, bool vertical) {
  std::vector<QuadFace> faces = mesh.GetFaces();
  for (QuadFace& face : faces) SetDepths(face, vertical, [&](double s) { return a * d * std::sin(b * s + c); });
  mesh.SetFaces(std::move(faces));
}

// At a = 0 this equals WaveMesh at a = 1, so the second phase takes over without a jump. As a
// rises to 1 the phase shift sends b whole waves past each point while the height falls to 0,
// which leaves the picture flat at the end.
void D3DKnolls::WaveFace(QuadFace& face, double a, double b, double c, double d, bool vertical) {
  SetDepths(face, vertical, [&](double s) {
    return d * std::sin(b * s + c + 2 * std::numbers::pi * a * b) * (1 - a);
  });
}

bool D3DKnolls::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                       VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  // The delay lies between 0.01 and 0.51, so neither division by d0 nor by 1 - d0 below can meet a
  // zero.
  const float d0 = 0.5f * ReadSlider(host, kDelay) + 0.01f;
  const float amp = 5.9f * ReadSlider(host, kAmplitude);
  const float k = 10.0f * ReadSlider(host, kFrequency);
  const int32_t orientation = ReadMenu(host, kOrientation);
  const float fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);
  const float cf = 0.95f * ReadSlider(host, kCrossFade) + 0.05f;
  const int32_t background = ReadMenu(host, kBackground);
  const bool reverse = ReadCheck(host, kReverse);
  // Higher and quicker waves get more strips to stay smooth, from 30 up to 63. The defaults give
  // amp = 2.95 and k = 5, so trunc(11.8 + 30 + 5) = 46.
  const int32_t strips = static_cast<int32_t>(4 * amp + 30 + k);
  if (!UsableFrames(source_a, source_b, destination)) return false;

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, 0.934f, 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  const double s = std::sin(frame.p * static_cast<double>(3.1415f));
  const double p = EaseInOut(frame.p, 1.8f, 0.4f);
  ImageBuffer t;
  // The cross-fade window is centred on the middle of the eased progress. The narrowest, cf =
  // 0.05, runs from 0.475 to 0.525, and cf = 1 covers the whole transition.
  const float lo = 0.5f - 0.5f * cf, hi = lo + cf;
  // The mixed picture must be ready before the grid is built, as both sides of the strips use it,
  // and it has to live until the mesh is drawn.
  if (!FadeTexture(frame, allocator, p, lo, hi, cf, t)) return false;
  frame.DrawBackgroundItem(background, TransparentColour(*source_a));

  const bool vertical = orientation == 1;
  QuadMesh grid = frame.Grid(vertical ? 1 : strips, vertical ? strips : 1, &t, &t, 0, false);
  // The first phase raises the wave in place and the second lets it travel and die down. With d0 =
  // 0.11, p = 0.055 gives q1 = 0.5 and q2 = 0, while p = 0.555 gives q1 = 1 and q2 = 0.445 / 0.89
  // = 0.5.
  const double q1 = p <= d0 ? p / d0 : 1;
  const double q2 = p <= d0 ? 0 : (p - d0) / (1 - d0);
  WaveMesh(grid, q1, k, 0, amp, vertical);
  // WaveFace computes each z afresh, so it overwrites the depths just set by WaveMesh and does not
  // add to them.
  if (q2 > 0) {
    std::vector<QuadFace> faces = grid.GetFaces();
    for (QuadFace& face : faces) WaveFace(face, q2, k, 0, amp, vertical);
    grid.SetFaces(std::move(faces));
  }
  scene_.DrawMesh(grid, FaceInterpolation());

  // The glow is applied to the finished picture, background included, so it has to follow the
  // drawing. Its factor s is close to 0 at both ends, which lets it fade in and out.
  if (fog > 0 || glow > 0) ApplyDreamGlow(frame.destination, frame.a.height, fog, glow, s, allocator);
  return true;
}

}  // namespace effectlib::kaboral
