// Pizza boxes: slices of the picture as boxes turn over one after another.
#include "effectlib/transformations/transitions.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "effectlib/engine3d/face_pieces.h"
#include "effectlib/engine3d/animation_window.h"
#include "effectlib/engine3d/transition_frame.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kOrientationItems[] = {"Horizontal", "Vertical"};
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
// The first enum in Render and the columns of kPresets both depend on this order. Slices is turned
// into a count in Render itself, which repeats the range 1 to 10 as 1 + 9 * value, so a new range
// must be changed in both places.
constexpr ParamSpec kParams[] = {
    Slider("Slices").Range(1, 10).Decimals(0).Stored(0.43f).At(0, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.85f).At(66, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.25f).At(132, 0, 48, 30),
    Slider("Decay and flow").Range(0, 100).Decimals(1).Stored(0.405f).At(198, 0, 48, 30),
    Menu("Orientation", kOrientationItems, 0).At(0, 90, 114, 20),
    Check("Turn right", false).At(0, 145, 114, 10),
    Check("Stretch", false).At(0, 175, 114, 10),
    Check("Alternate", false).At(0, 205, 114, 10),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0).At(132, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Stored(0).At(198, 90, 48, 30),
    Menu("Background", kBackgroundItems, 0).At(132, 181, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Box Stack Left",
    "Box Stack Right",
    "Casino",
    "Cube Down",
    "Cube Left",
    "Cube Right",
    "Cube Up",
    "Flying Saucers",
    "Horizontal Shuffle",
    "In Your Face",
    "Levitate",
    "Light Boxes",
    "Metal Cube Down",
    "Metal Cube Left",
    "Metal Cube Right",
    "Metal Cube Up",
    "Three Boxes",
    "Vertical Shuffle",
};
// One row per name in kPresetNames, with eleven cells in the order of kParams. "Cube Down" has 0
// slices stored, which Render turns into one box, orientation 1 (Vertical) and background 2
// (Transparent).
constexpr PresetCell kPresets[][11] = {
    {V(0.425f), V(0.37f), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0.425f), V(0.37f), V(0), V(0), V(0), V(1), V(0), V(0), V(0), V(0), V(0)},
    {V(0.425f), V(0), V(0), V(0), V(1), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0), V(0), V(0.31f), V(0.465f), V(1), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(0), V(0), V(0.375f), V(0.46f), V(0), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(0), V(0), V(0.375f), V(0.46f), V(0), V(1), V(0), V(0), V(0), V(0), V(2)},
    {V(0), V(0), V(0.31f), V(0.465f), V(1), V(1), V(0), V(0), V(0), V(0), V(2)},
    {V(0.47f), V(0.78f), V(0.7f), V(0.61f), V(0), V(1), V(1), V(1), V(0.415f), V(1), V(2)},
    {V(0.575f), V(0), V(0.175f), V(0), V(1), V(0), V(1), V(0), V(0), V(0), V(0)},
    {V(0.45f), V(0.545f), V(1), V(1), V(1), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0.185f), V(1), V(0.3f), V(0), V(0), V(1), V(1), V(1), V(0), V(0), V(2)},
    {V(0.45f), V(0.545f), V(0.675f), V(0.515f), V(0), V(0), V(0), V(0), V(1), V(0), V(0)},
    {V(0), V(0), V(0), V(0), V(1), V(0), V(0), V(0), V(0.62f), V(0.97f), V(2)},
    {V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0.62f), V(0.97f), V(2)},
    {V(0), V(0), V(0), V(0), V(0), V(1), V(0), V(0), V(0.62f), V(0.97f), V(2)},
    {V(0), V(0), V(0), V(0), V(1), V(1), V(0), V(0), V(0.62f), V(0.97f), V(2)},
    {V(0.25f), V(1), V(0.3f), V(0), V(1), V(1), V(1), V(1), V(0), V(0), V(2)},
    {V(0.345f), V(0), V(0.175f), V(0), V(0), V(0), V(1), V(0), V(0), V(0), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Pizza Box", .flags = 6, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

}  // namespace

D3DLayers::D3DLayers() : BaseEffect(kTable) {}

// Cuts the picture into slices, makes a box of each, turns each box by up to half a turn in its
// own time window and then draws the faces of all boxes together. The result is false only when
// UsableFrames refuses the frames.
bool D3DLayers::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                       VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kSlices, kCohesion, kDepth, kDecay, kOrientation, kTurnRight, kStretch, kAlternate, kFog, kGlow, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  // The cast drops the fraction: the default 0.43 gives 1 + 3.87 = 4.87, so 4 slices, and only a
  // full slider gives 10.
  const int n = static_cast<int>(1 + 9 * static_cast<double>(ReadSlider(host, kSlices)));
  // The root spreads out the low end of the slider: 0.25 becomes 0.5, while 0 and 1 stay as they
  // are.
  const double c = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const double depth = ReadSlider(host, kDepth);
  const double d = 5 * static_cast<double>(ReadSlider(host, kDecay));
  const bool vertical = ReadMenu(host, kOrientation) == 1;
  const bool turn_right = ReadCheck(host, kTurnRight);
  const bool stretch = ReadCheck(host, kStretch);
  const bool alternate = ReadCheck(host, kAlternate);
  const double fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);
  const int32_t background = ReadMenu(host, kBackground);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, false, 0.5, 5, 0);
  if (frame.DrawEnd()) return true;
  const double t = frame.p;
  frame.DrawBackgroundItem(background, 0);
  // Must outlive DrawByDepth, since the faces refer to its pictures. Either slider above 0 turns
  // the effect on here.
  const GlowingPair pictures(frame.a, frame.b, fog > 0 || glow > 0, t, fog, glow, allocator);
  // Vertical cuts columns that turn about X, Horizontal cuts rows that turn about Y. The axis thus
  // runs along the line of slices, and neighbours turn side by side without cutting into each
  // other.
  const QuadMesh grid = frame.Grid(vertical ? n : 1, vertical ? 1 : n, pictures.a, pictures.b, vertical ? 1 : 0, true);
  std::vector<QuadMesh> boxes = BuildFacePieces(grid);
  // Moves the whole scene away and back: the sine is 0 at both ends and 1 halfway, so the default
  // depth of 0.25 gives a z of -1.25 at t = 0.5.
  scene_.SetWorldTransform(depth > 0 ? Matrix4::Translation(0, 0, std::sin(t * kPi) * -5 * depth) : Matrix4());

  const int k = static_cast<int>(boxes.size());
  const double spread = std::sin(t * kPi);
  std::vector<QuadFace> faces;
  for (int j = 0; j < k; ++j) {
    std::vector<QuadFace> box = boxes[j].GetFaces();
    // Index 2 is the back only in a full box of six faces. A piece with another number of faces
    // keeps its textures but still turns with the rest.
    if (box.size() == 6) {
      // The back shows the second source, upright after a turn about X.
      box[2].texture1 = box[2].texture2;
      if (vertical) {
        // A copy of the corners, so that they can be handed back with 0 and 1 exchanged, and 2 and
        // 3 likewise.
        const std::vector<Vec3> v = box[2].vertices();
        box[2].SetVertices({v[1], v[0], v[3], v[2]});
      }
    }
    const bool odd_flipped = alternate && j % 2 == 1;
    // A finished window gives pi, which brings the back of the box to the front.
    double angle = AnimationWindow(k, j, c).Progress(t) * kPi;
    if (odd_flipped) angle = -angle;
    // This flip comes on top of the alternate one, so with both boxes checked the odd slices turn
    // as if neither were set.
    if (turn_right) angle = -angle;
    // The centre of the whole box, not of its front face: half a turn about it puts the back in
    // the plane where the front was, so the picture ends flat and in place.
    const Vec3 centre = boxes[j].Centroid();
    Matrix4 m = Matrix4::Translation(centre.Scale(-1))
                    .Then(vertical ? Matrix4::RotationX(angle) : Matrix4::RotationY(angle))
                    .Then(Matrix4::Translation(centre));
    // Spreads the slices away from the middle and back in step with t, not with each slice's own
    // window. At t = 0.5 the distance of a centre from the middle has doubled; a slice at the
    // middle stays put.
    if (stretch)
      m = m.Then(vertical ? Matrix4::Translation(centre.x * spread, 0, 0) : Matrix4::Translation(0, centre.y * spread, 0));
    // The sine of the double angle pushes a box one way in the first half of its turn and the
    // other way in the second, passing 0 at the half. Negating the angle for odd slices undoes the
    // alternate flip, so they move in z like their neighbours; turning right swaps the two pushes.
    if (d != 0) m = m.Then(Matrix4::Translation(0, 0, std::sin(2 * (odd_flipped ? -angle : angle)) * d));
    for (QuadFace& face : box) face.Transform(m);
    // Faces are gathered from all boxes before drawing because boxes can overlap in view, so the
    // depth order has to be found across the whole set.
    faces.insert(faces.end(), box.begin(), box.end());
  }
  frame.DrawByDepth(faces);
  return true;
}

}  // namespace effectlib::kelvoran
