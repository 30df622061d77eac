// Page turn: a page curls up from one edge and rolls away.
#include "effectlib/transformations/transitions.h"

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kEdgeItems[] = {"Left", "Right", "Bottom", "Top"};
// Render reads each control by its position in this list through its first enum, so moving or
// inserting a control needs the same change there and in each row of kPresets.
constexpr ParamSpec kParams[] = {
    Menu("Edge", kEdgeItems, 0).At(0, 0, 114, 20),
    Check("Curl backwards", false).At(132, 0, 80, 10),
    Check("Reverse", false).At(132, 30, 80, 10),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0).At(0, 60, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Stored(0).At(66, 60, 48, 30),
};
constexpr const char* kPresetNames[] = {
    "Foil Page From Above",
    "Foil Page From Below",
    "Foil Page From Left",
    "Foil Page From Right",
    "Hatch Up",
    "Last Page - Book",
    "Last Page - Calendar",
    "Next Page - Book",
    "Next Page - Calendar",
    "Page Away Bottom",
    "Page Away Left",
    "Page Away Right",
    "Page Away Top",
    "Wilt",
};
// Row i belongs to name i in kPresetNames, and its cells follow the order of kParams. "Hatch Up"
// is {2, 1, 1, 0, 0}: edge Bottom, curled backwards, reversed, no fog and no glow.
constexpr PresetCell kPresets[][5] = {
    {V(3), V(0), V(1), V(0.555f), V(0.58f)},
    {V(2), V(0), V(1), V(0.555f), V(0.58f)},
    {V(0), V(0), V(1), V(0.555f), V(0.58f)},
    {V(1), V(0), V(1), V(0.555f), V(0.58f)},
    {V(2), V(1), V(1), V(0), V(0)},
    {V(0), V(0), V(1), V(0), V(0)},
    {V(3), V(0), V(1), V(0), V(0)},
    {V(0), V(0), V(0), V(0), V(0)},
    {V(3), V(0), V(0), V(0), V(0)},
    {V(2), V(1), V(0), V(0), V(0)},
    {V(0), V(1), V(0), V(0), V(0)},
    {V(1), V(1), V(0), V(0), V(0)},
    {V(3), V(1), V(0), V(0), V(0)},
    {V(2), V(0), V(0), V(0), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Page Turn", .flags = 2, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

}  // namespace

D3DPageCurl::D3DPageCurl() : BaseEffect(kTable) {}

// Rolls the page up by turning one hinge after another from the held side outwards, with c as the
// progress. Each turn carries along the strips beyond its hinge, so the angles add up: with 40
// strips and c = 0.5, beta is about 2.3 degrees and the outermost strip ends some 92 degrees
// round.
void D3DPageCurl::Curl(std::vector<QuadFace>& strips, double c, bool x_strips, bool last_held, bool backwards) {
  const int n = static_cast<int>(strips.size());
  // A single strip would make the divisor n - 1 zero; an empty page ends here too.
  if (n < 2) return;
  const double beta = c * kPi / (n - 1);
  const double spare = kPi / 2 - beta;
  // Holding the other side mirrors the turn, so the sign flips to keep the page lifting the same
  // way. With both flags set the two flips cancel.
  const double sign = last_held != backwards ? -1 : 1;
  for (int i = 0; i < n; ++i) {
    const int j = last_held ? n - 1 - i : i;
    double angle = beta;
    // In the second half the first hinge also swings the whole page, up to a quarter turn at c =
    // 1. The cube lets this extra start from zero without a jerk: at c = 0.75 it adds about 0.35
    // of spare.
    if (i == 0 && spare > 0 && c > 0.5) angle += spare * std::pow(std::sin((c - 0.5) * kPi), 3);
    angle *= sign;
    // The hinge: the strip's edge on the held side, through this vertex.
    const int corner = !last_held ? 0 : x_strips ? 1 : 2;
    // Read afresh for each hinge because earlier turns have already moved this strip; positions
    // taken from the flat page would pull the strips apart.
    const Vec3 h = strips[j].vertices()[corner];
    const Vec3 axis = x_strips ? Vec3{h.x, 0, h.z} : Vec3{0, h.y, h.z};
    const Matrix4 turn = Matrix4::Translation(axis.Scale(-1))
                             .Then(x_strips ? Matrix4::RotationY(angle) : Matrix4::RotationX(angle))
                             .Then(Matrix4::Translation(axis));
    const int from = last_held ? 0 : j, to = last_held ? j : n - 1;
    for (int s = from; s <= to; ++s) strips[s].Transform(turn);
  }
}

bool D3DPageCurl::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                         VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kEdge, kBackwards, kReverse, kFog, kGlow };
  enum { kLeft, kRight, kBottom, kTop };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t edge = ReadMenu(host, kEdge);
  const bool backwards = ReadCheck(host, kBackwards);
  const double fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, 0.6, 5, Scene3D::kTwoSided);
  const double t = frame.p;
  // At exactly 0 the page lies flat over the second picture.
  if ((t < 0 || t >= 1) && frame.DrawEnd()) return true;
  scene_.DrawBackground(frame.b, 0);
  const bool x_strips = edge == kLeft || edge == kRight;
  // Lives at this level because texture may point to it, and the page faces use that pointer until
  // DrawByDepth has run.
  ImageBuffer glowing;
  // Glow does nothing while fog is 0, and if GlowingCopy fails the page uses the plain picture.
  const ImageBuffer* texture = fog > 0 && GlowingCopy(frame.a, t, fog, glow, allocator, glowing) ? &glowing : &frame.a;
  // Both sides get the same texture, so the back of the curl shows the page's own picture.
  std::vector<QuadFace> page = frame.Grid(x_strips ? 40 : 1, x_strips ? 1 : 40, texture, texture, 3, false).GetFaces();
  // A frame under 2 pixels a side cuts into no strips; at rest the page is A itself.
  if (page.empty() && t <= 0) scene_.DrawBackground(frame.a, 0);
  Curl(page, t, x_strips, edge == kRight || edge == kTop, backwards);
  // The shift grows with t and follows the held side: at height 300 and t = 0.5, dy = 2 / 300 * 5
  // * 0.5, about 0.017.
  const double dx = 2.0 / frame.destination.width * 5 * t, dy = 2.0 / frame.destination.height * 5 * t;
  Matrix4 slide;
  if (edge == kLeft) slide = Matrix4::Translation(-dx, 0, 0);
  if (edge == kRight) slide = Matrix4::Translation(dx, 0, 0);
  if (edge == kBottom) slide = Matrix4::Translation(0, dy, 0);
  if (edge == kTop) slide = Matrix4::Translation(0, -dy, 0);
  scene_.SetWorldTransform(slide);
  frame.DrawByDepth(page);
  return true;
}

}  // namespace effectlib::kelvoran
