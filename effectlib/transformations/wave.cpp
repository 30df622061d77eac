// Magic carpet and page turn: a sheet of the first picture bent over the
// second.
#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/transformations/effect_tables.h"
#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {
namespace {

constexpr double kPi = std::numbers::pi;

// Curl phase u and swirl phase w of the magic carpet at eased progress e.
void Phases(double e, double d, double& u, double& w) {
  // Render keeps d between 0.01 and 0.51, so neither division meets 0. With d = 0.26, e = 0.13
  // gives u = 0.5 and w = 0, while e = 0.63 gives u = 1 and w = 0.5.
  u = e <= d ? e / d : 1;
  w = e <= d ? 0 : (e - d) / (1 - d);
}

void MoveVertices(QuadFace& face, auto move) {
  std::array<Vec3, 4> v;
  for (int k = 0; k < 4; ++k) v[k] = move(face.vertices()[k]);
  face.SetVertices(v);
}

}  // namespace

D3DWave::D3DWave() : BaseEffect(kWaveTable) {}

// During the curl w is 0 and the arcsine grows in step with u. Afterwards w x depth sends ripples
// along the sheet, while the factor 1 - w^2 (0.75 at w = 0.5) falls to 0 and leaves it flat at the
// end. y must lie in [-1, 1].
double D3DWave::Depth(double e, double y, double d, double depth) {
  double u, w;
  Phases(e, d, u, w);
  const double z = u * std::asin(y);
  return w > 0 ? std::sin(z - w * depth) * (1 - w * w) : z;
}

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
  // The slider's 0 to 1 becomes -1 to 1: up to a full turn either way, and none at 0.5.
  const double k = 2.0 * ReadSlider(host, kSlope) - 1;
  const double d = 0.5 * ReadSlider(host, kDelay) + 0.01;
  const double depth = 15.0 * ReadSlider(host, kDepth) + 5;

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, 0.4, 6, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  const double e = EaseInOut(frame.p, 1.8, 0.4);
  scene_.DrawBackground(frame.b, 0);
  // The bend depends on y alone, so one column of 60 rows is enough; rows that share an edge get
  // the same z there and stay joined.
  std::vector<QuadFace> sheet = frame.Grid(1, 60, &frame.a, &frame.a, 0, false).GetFaces();
  for (QuadFace& face : sheet)
    MoveVertices(face, [&](Vec3 p) {
      // asin's domain: the view's edges may round past +-1.
      p.z = Depth(e, std::fmax(-1.0, std::fmin(1.0, p.y)), d, depth);
      return p;
    });
  scene_.SetWorldTransform(Matrix4::RotationZ(Swirl(e, d, k)));
  frame.DrawByDepth(sheet);
  return true;
}

D3DPageCurl::D3DPageCurl() : BaseEffect(kPageCurlTable) {}

// Bends the page in place from the held edge outwards: step i turns strip j and those beyond it
// about j's hinge, so the small angles add up towards the free edge. The order matters because
// each hinge is read after the earlier steps have moved it.
void D3DPageCurl::Curl(std::vector<QuadFace>& strips, double c, bool x_strips, bool last_held, bool backwards) {
  const int n = static_cast<int>(strips.size());
  if (n < 2) return;
  const double beta = c * kPi / (n - 1);
  const double spare = kPi / 2 - beta;
  // Holding the other side and curling backwards each reverse the turn, so both together cancel.
  const double sign = last_held != backwards ? -1 : 1;
  for (int i = 0; i < n; ++i) {
    const int j = last_held ? n - 1 - i : i;
    double angle = beta;
    // The first hinge lifts further in the second half, from nothing at c = 0.5 until beta + spare
    // makes a quarter turn at c = 1. With 2 strips beta itself can pass pi / 2, hence the test on
    // spare.
    if (i == 0 && spare > 0 && c > 0.5) angle += spare * std::pow(std::sin((c - 0.5) * kPi), 3);
    angle *= sign;
    // The hinge: the strip's edge on the held side, through this vertex.
    const int corner = !last_held ? 0 : x_strips ? 1 : 2;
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
                         VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kEdge, kBackwards, kReverse, kFog, kGlow };
  enum { kLeft, kRight, kBottom, kTop };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t edge = ReadMenu(host, kEdge);
  const bool backwards = ReadCheck(host, kBackwards);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, 0.6, 5, Scene3D::kTwoSided);
  const double t = frame.p;
  // At exactly 0 the page lies flat over the second picture.
  if ((t < 0 || t >= 1) && frame.DrawEnd()) return true;
  scene_.DrawBackground(frame.b, 0);
  const bool x_strips = edge == kLeft || edge == kRight;
  std::vector<QuadFace> page = frame.Grid(x_strips ? 40 : 1, x_strips ? 1 : 40, &frame.a, &frame.a, 3, false).GetFaces();
  Curl(page, t, x_strips, edge == kRight || edge == kTop, backwards);
  // The slide grows with t: on a destination 400 wide, dx reaches 2 / 400 x 5 = 0.025 at t = 1.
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
