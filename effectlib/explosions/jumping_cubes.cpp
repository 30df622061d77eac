// Jumping cubes: boxes of a grid jump one after another and land with source B.
#include "effectlib/explosions/transitions.h"

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/face_pieces.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/engine3d/animation_window.h"
#include "effectlib/explosions/texture_fade.h"

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kRotationItems[] = {"None", "Vertical", "Horizontal"};
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
// The order must match the enum in Render, which reads the parameters by position.
constexpr ParamSpec kParams[] = {
    Slider("Columns").Range(1, 10).Decimals(0).Stored(0.29f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 10).Decimals(0).Stored(0.25f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.76f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(1).At(198, 0, 48, 30),
    Check("Zigzag", false).At(0, 145, 114, 10),
    Menu("Rotation", kRotationItems, 2).At(0, 90, 114, 20),
    Menu("Background", kBackgroundItems, 2).At(132, 90, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Coming At Ya!",
    "Five Books",
    "Laying Bricks",
    "Left, Right",
    "One Cube",
    "Popping Bottom To Top",
    "Quarters",
    "Quick Shuffle",
    "Self Assemble",
    "Stack 'Em Up",
    "Tic Tac Toe",
};
// Rows follow kPresetNames and columns follow kParams, so a change to either list has to be made
// here too. "Quarters" holds 0.155 and 0.19, which Render turns into 9 * 0.155 + 1 = 2.395 and
// 2.71, cut to 2 columns and 2 rows.
constexpr PresetCell kPresets[][7] = {
    {V(0), V(0), V(1), V(0), V(0), V(0), V(1)},
    {V(0.5f), V(0), V(0.195f), V(0), V(1), V(1), V(0)},
    {V(0.55f), V(0.3f), V(0), V(0), V(0), V(0), V(1)},
    {V(0.205f), V(0), V(0.195f), V(0), V(0), V(0), V(0)},
    {V(0.085f), V(0.06f), V(0.5f), V(0.79f), V(1), V(0), V(1)},
    {V(1), V(1), V(0.845f), V(0), V(1), V(1), V(0)},
    {V(0.155f), V(0.19f), V(0), V(0), V(0), V(0), V(1)},
    {V(0.29f), V(0.25f), V(0.76f), V(1), V(0), V(2), V(2)},
    {V(0.865f), V(0.85f), V(0.5f), V(0.41f), V(1), V(1), V(1)},
    {V(0), V(0.815f), V(0.195f), V(0), V(0), V(0), V(0)},
    {V(0.265f), V(0.275f), V(0.485f), V(0.135f), V(0), V(0), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Jumping Cubes", .flags = 14, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

D3DMNCubesFly::D3DMNCubesFly() : BaseEffect(kTable) {}

// Moves box i of n in place and returns the matrix used. Before its window the box is left as it
// is; after it, the box is back at rest with its textures swapped, so the identity is returned in
// both cases.
Matrix4 D3DMNCubesFly::CubeTransform(QuadMesh& mesh, int32_t n, int32_t i, double p, double c, int32_t mode) {
  double u = 0;
  const int where = AnimationWindow(n, i, c).Locate(p, u);
  if (where < 0) return Matrix4();
  if (where > 0) {
    mesh.SwapTextures();
    return Matrix4();
  }
  // Two full waves over the window, zero at u = 0, 0.25, 0.5, 0.75 and 1. That is why the turn can
  // stop at u = 0.5 and the scaling at u = 0.25 without a jump.
  const double s = std::sin(u * std::numbers::pi * 4);
  const Matrix4 turn = mode == 0 || u >= 0.5 ? Matrix4() : (mode == 1 ? Matrix4::RotationX(s) : Matrix4::RotationY(s));
  // The scale 1 - f falls to 0 at u = 0.125, where s = 1, and is back at 1 by u = 0.25.
  const double f = u < 0.25 ? s : 0;
  const Vec3 centre = mesh.Centroid();
  // The box is carried to the origin first and back afterwards, so that scale and turn act about
  // its own centre. The last step sends it back, then forward, twice, with the factor 1 - u
  // damping it: z is -2.625 at u = 0.125 and 1.875 at u = 0.375.
  const Matrix4 m = Matrix4::Translation(centre.Scale(-1))
                        .Then(Matrix4::Scaling(1 - f))
                        .Then(turn)
                        .Then(Matrix4::Translation(centre))
                        .Then(Matrix4::Translation(0, 0, -3 * s * (1 - u)));
  mesh.Transform(m);
  // The textures change just as the box has shrunk to nothing, which hides the swap. Moving this
  // threshold means moving the zero of the scale with it.
  if (u > 0.125) mesh.SwapTextures();
  return m;
}

bool D3DMNCubesFly::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kColumns, kRows, kCohesion, kDepth, kZigzag, kRotation, kBackground };
  const int32_t columns = static_cast<int32_t>(9.0f * ReadSlider(host, kColumns) + 1);
  const int32_t rows = static_cast<int32_t>(9.0f * ReadSlider(host, kRows) + 1);
  // The root raises low settings: a cohesion of 0.25 works as 0.5.
  const double c = std::sqrt(ReadSlider(host, kCohesion));  // in single precision
  const int32_t mode = ReadMenu(host, kRotation);
  const int32_t background = ReadMenu(host, kBackground);
  const float depth = ReadSlider(host, kDepth);
  const bool zigzag = ReadCheck(host, kZigzag);
  if (!UsableFrames(source_a, source_b, destination)) return false;

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, false, 0.3f, 6, 0);
  // At an end of the transition the picture is already complete, so no boxes are built.
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, TransparentColour(*source_a));
  // The grid carries A and B as its two textures; the swap in CubeTransform depends on this
  // pairing to bring up B.
  const std::vector<QuadMesh> pieces = BuildFacePieces(frame.Grid(columns, rows, &frame.a, &frame.b, 0, zigzag));
  scene_.SetWorldTransform(MakeSwingTransform(frame.p, depth, 0.3f, 0.3f));
  const double a = 0.2f * depth;
  // The jumps wait while the swing builds up and dies down. The divisor is 1 - 2a written out:
  // with depth 0.5, a is 0.1 and p = 0.3 gives q = 0.2 / 0.8 = 0.25.
  const double q = frame.p < a ? 0 : (frame.p > 1 - a ? 1 : (frame.p - a) / (1 - 0.4f * depth));
  std::vector<QuadFace> faces;
  const int32_t n = static_cast<int32_t>(pieces.size());
  // The index decides when a box jumps, so the order of the pieces is the order of the jumps.
  for (int32_t i = 0; i < n; ++i) {
    // CubeTransform changes the mesh it is given, and pieces is const, so each box is moved as a
    // copy.
    QuadMesh copy = pieces[i];
    CubeTransform(copy, n, i, q, c, mode);
    faces.insert(faces.end(), copy.faces().begin(), copy.faces().end());
  }
  frame.DrawByDepth(faces);
  return true;
}

}  // namespace effectlib::kaboral
