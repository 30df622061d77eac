// Box fold: a box with the two pictures on its faces swings round and folds open.
#include "effectlib/transformations/transitions.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "effectlib/engine3d/box_mesh.h"
#include "effectlib/engine3d/transition_frame.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, in shown units: sliders as their range shows them, menus item numbers, check boxes 0 or 1.
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
// The index enum in Render counts in this order, so the two must change together.
constexpr ParamSpec kParams[] = {
    Slider("Speed").Range(0, 100).Decimals(1).Shown(50).At(0, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Shown(90).At(66, 0, 48, 30),
    Point("Tilt", 0.255814f, 0.767442f).At(132, 0, 180, 30),
    Check("Reverse", false).At(0, 100, 114, 10),
    Menu("Background", kBackgroundItems, 2).At(132, 90, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Cube Change",
    "Enter the Box",
    "Face Bottom Left",
    "Face Bottom Right",
    "Face Top Left",
    "Face Top Right",
    "Head On",
    "Sudden",
};
// Rows follow kPresetNames and the cells in a row follow kParams; reordering either one means
// reordering this table.
constexpr PresetCell kPresets[][5] = {
    {V(83), V(47), P(1, 1), V(0), V(2)},
    {V(0), V(0), P(0.5f, 0.5f), V(1), V(1)},
    {V(0), V(77), P(0, 1), V(0), V(2)},
    {V(0), V(77), P(1, 1), V(0), V(2)},
    {V(0), V(77), P(0, 0), V(0), V(2)},
    {V(0), V(77), P(1, 0), V(0), V(2)},
    {V(8), V(49.5f), P(0.5f, 0.5f), V(0), V(1)},
    {V(100), V(32.5f), P(0.5f, 0.5f), V(0), V(2)},
};
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
constexpr EffectTable kTable{.name = "3D Box Fold", .flags = 6, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;
// Face positions as Fold expects them, which is the builder's order after the swap in Render.
enum { kFront, kRight, kBack, kLeft, kTop, kBottom };

// A turn about the line through `at` along the x axis (about X) or the y
// axis (about Y).
Matrix4 TurnAbout(const Vec3& at, bool about_x, double angle) {
  // The line is moved onto the axis, the turn is made there, and the line is moved back, so points
  // on it stay where they were.
  return Matrix4::Translation(at.Scale(-1))
      .Then(about_x ? Matrix4::RotationX(angle) : Matrix4::RotationY(angle))
      .Then(Matrix4::Translation(at));
}

}  // namespace

D3DBoxInversion::D3DBoxInversion() : BaseEffect(kTable) {}

// sigma is 0 at s = 0 and s = 1, so the turns and the first pull vanish at both ends. Only the
// last push remains at s = 1, and it is then 2 * aspect, the same length as the depth Render gives
// the box. Halfway with k = 1, r is about 1.571, the box drops 0.6 and goes back 10, plus 1.414 *
// aspect.
Matrix4 D3DBoxInversion::Swing(double s, double k, double c, double d, double aspect) {
  const double sigma = std::sin(kPi * s);
  const double r = sigma * kPi * 0.5 * k;
  const double beta = (2 * c - 1) * r * 0.3;
  const double gamma = (2 * d - 1) * r * 0.2;
  return Matrix4::RotationZ(beta)
      .Then(Matrix4::RotationX(gamma))
      .Then(Matrix4::RotationY(beta))
      .Then(Matrix4::Translation(0, -0.6 * k * sigma, -10 * k * sigma))
      .Then(Matrix4::Translation(0, 0, -2 * aspect * std::sin(kPi * s / 2)));
}

// The fold takes a window of width w centred on s = 0.5. With w = 0.4 it starts at 0.3 and ends at
// 0.7, so s = 0.5 gives 0.2 / 0.4 = 0.5. w must not be 0; Render's floor of 0.1 sees to that.
double D3DBoxInversion::FoldPhase(double s, double w) {
  const double z = (1 - w) / 2;
  if (s < z) return 0;
  if (s > 1 - z) return 1;
  return (s - z) / w;
}

// Opens the box by theta, from 0 to a half turn, while the front stays put. The hinges are read
// before any face turns, because the transforms move the points they come from.
void D3DBoxInversion::Fold(std::vector<QuadFace>& box, double theta) {
  if (box.size() != 6) return;
  const Vec3 right = box[kRight].Centroid(), left = box[kLeft].Centroid();
  const Vec3 top = box[kTop].Centroid(), bottom = box[kBottom].Centroid();
  // Vertex 0 of the back has to lie on its edge with the top, since its y and z place that hinge.
  // This relies on the builder's vertex order.
  const Vec3 hinge = box[kBack].vertices()[0];
  const Matrix4 top_turn = TurnAbout({0, top.y, 0}, true, -theta);
  box[kRight].Transform(TurnAbout({right.x, 0, 0}, false, theta));
  box[kLeft].Transform(TurnAbout({left.x, 0, 0}, false, -theta));
  box[kBottom].Transform(TurnAbout({0, bottom.y, 0}, true, theta));
  // The back turns about the edge it shares with the top, then with the top.
  box[kBack].Transform(TurnAbout({0, hinge.y, hinge.z}, true, -theta).Then(top_turn));
  box[kTop].Transform(top_turn);
}

bool D3DBoxInversion::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                             VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kSpeed, kDepth, kTilt, kReverse, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  // A higher speed narrows the fold window: 50 gives w = 0.55, so the fold runs from s = 0.225 to
  // 0.775, and 100 gives 0.1.
  const double w = (1 - ReadSlider(host, kSpeed)) * 0.9 + 0.1;
  const PointValue tilt = ReadPoint(host, kTilt);
  // Depth 90 gives 1.45; even depth 0 leaves 0.1, so the box still swings a little.
  const double k = 1.5 * ReadSlider(host, kDepth) + 0.1;
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t background = ReadMenu(host, kBackground);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, static_cast<double>(0.05f), 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, 0);
  const double aspect = scene_.aspect();
  std::vector<QuadFace> box =
      BuildBoxMesh(scene_.ViewCorners(), -2 * aspect, &frame.a, &frame.b, 0).GetFaces();
  // The builder gives front, back, right, ...; the fold takes front, right, back, ...
  std::swap(box[1], box[2]);
  // One eased progress drives both the swing and the fold, which keeps them in step.
  const double s = EaseInOut(frame.p, 1.8, 0.4);
  // A tilt of 0.5 in x gives no turn about Z or Y, and 0.5 in y gives none about X.
  scene_.SetWorldTransform(Swing(s, k, 1.0 - tilt.x, tilt.y, aspect));
  Fold(box, kPi * FoldPhase(s, w));
  frame.DrawByDepth(box);
  return true;
}

}  // namespace effectlib::kelvoran
