#include "effectlib/explosions/spiral.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "effectlib/engine3d/spiral_order.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/effect_tables.h"
#include "effectlib/explosions/leaves.h"
#include "effectlib/explosions/texture_fade.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::kaboral {
namespace {

constexpr double kPi = std::numbers::pi;

void SwapTextures(QuadFace& face) { std::swap(face.texture1, face.texture2); }

Matrix4 About(const Vec3& c, const Matrix4& m) {
  return Matrix4::Translation(c.Scale(-1)).Then(m).Then(Matrix4::Translation(c));
}

// The faces' progress once the swing has taken a = 0.2 depth at both ends.
double RemapProgress(double p, double depth) {
  const double a = 0.2 * depth;
  return p < a ? 0 : (p > 1 - a ? 1 : (p - a) / (1 - 2 * a));
}

// What the three renders share: the frame, the background, the grid of A
// in front and B behind; `place` sets the world transform and moves the
// faces, false failing the render.
struct SpiralSettings {
  int32_t columns, rows, background, back_mode;
  double ambient;
  bool invert;
};

template <typename Place>
bool RenderTiles(Scene3D& scene, const SpiralSettings& s, const VideoFrame* source_a, const VideoFrame* source_b,
                 VideoFrame* destination, double progress, Place place) {
  if (!UsableFrames(source_a, source_b, destination)) return false;
  TransitionFrame frame(scene, *source_a, *source_b, *destination, progress, s.invert, s.ambient, 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(s.background, TransparentColour(*source_a));
  QuadMesh grid = frame.Grid(s.columns, s.rows, &frame.a, &frame.b, s.back_mode, false);
  std::vector<QuadFace> faces;
  if (!place(grid, frame, faces)) return false;
  frame.DrawByDepth(faces);
  return true;
}

// Moves the faces in spiral order; false when the order cannot be had.
template <typename Move>
bool MoveInSpiral(const QuadMesh& grid, int32_t columns, int32_t rows, MemoryAllocator* allocator,
                  std::vector<QuadFace>& faces, Move move) {
  const std::vector<int32_t> order = SpiralOrder(columns, rows, allocator);
  if (order.empty()) return false;
  faces = grid.GetFaces();
  const int32_t n = static_cast<int32_t>(faces.size());
  if (order.size() != faces.size()) return true;  // an empty grid: nothing to move
  for (int32_t i = 0; i < n; ++i) move(faces[order[i]], n, i);
  return true;
}

int32_t Cells(IVideoHost* host, const BaseEffect& e, int index, double span) {
  return static_cast<int32_t>(span * e.ReadSlider(host, index) + 1);
}

}  // namespace

D3DSpiral::D3DSpiral() : BaseEffect(kSpiralTable) {}
D3DSpiralRotation::D3DSpiralRotation() : BaseEffect(kSpiralRotationTable) {}
D3DVortex::D3DVortex() : BaseEffect(kVortexTable) {}

void D3DSpiral::FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double c, int32_t axis_mode) {
  double t = 0;
  const int where = AnimationWindow(n, i, c).Locate(p, t);
  if (where < 0) return;
  if (where > 0) return SwapTextures(face);
  const double s = std::sin(kPi * t);
  const Matrix4 tilt = axis_mode == 0 ? Matrix4() : (axis_mode == 1 ? Matrix4::RotationX(s) : Matrix4::RotationY(s));
  face.Transform(About(face.Centroid(), Matrix4::Scaling(1 - s).Then(tilt))
                     .Then(Matrix4::RotationZ(2 * kPi * std::sin(kPi * t / 2)))
                     .Then(Matrix4::Translation(0, 0, -3 * s * (1 - t))));
  if (t > 0.5) SwapTextures(face);
}

Matrix4 D3DSpiralRotation::SwingTransform(double p, double strength, double x, double y, bool vertical) {
  const double s = std::sin(kPi * p);
  const double a = s * kPi * 0.6 * strength;
  const double ay = (2 * x - 1) * a, ax = (2 * y - 1) * a;
  return Matrix4::RotationZ(0.2 * ay)
      .Then(Matrix4::RotationX(ax))
      .Then(Matrix4::RotationY(ay))
      .Then(vertical ? Matrix4::RotationX(kPi * p) : Matrix4::RotationY(kPi * p))
      .Then(Matrix4::Translation(0, 0, -10 * strength * s));
}

void D3DSpiralRotation::FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double c, int32_t item) {
  double t = 0;
  if (AnimationWindow(n, i, c).Locate(p, t) != 0) return;
  const double s = std::sin(kPi * t);
  const Matrix4 tilt = item == 0 ? Matrix4() : (item == 1 ? Matrix4::RotationX(s) : Matrix4::RotationY(s));
  face.Transform(About(face.Centroid(), tilt)
                     .Then(Matrix4::RotationZ(2 * kPi * std::sin(kPi * t / 2)))
                     .Then(Matrix4::Translation(0, 0, -std::sin(2 * kPi * t))));
}

double D3DVortex::WobbleAmount(const QuadFace& face, const ImageBuffer* a, const ImageBuffer* b) {
  if (a == nullptr || b == nullptr) return 0;
  const double v = LeafAxisValue(face, a, b);
  if (!(std::fabs(v) < 0.1)) return v;
  const PixelRect r = face.TextureRect(false);
  const double l = AverageLuma(*a, r.x, r.y, r.width, r.height) / 255.0;
  const double h = AverageLuma(*b, r.x, r.y, r.width, r.height) / 255.0;
  return std::cos(2 * kPi * (h * l - l + h));
}

void D3DVortex::FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double c, int32_t axis,
                              double turbulence, double wobble) {
  double t = 0;
  const int where = AnimationWindow(n, i, c).Locate(p, t);
  if (where < 0) return;
  auto turn = [axis](double angle) { return axis == 0 ? Matrix4::RotationY(angle) : Matrix4::RotationX(angle); };
  const Vec3 centre = face.Centroid();
  if (where > 0) return face.Transform(About(centre, turn(-kPi)));
  const double w = 0.7 * (1 + 0.5 * std::cos(kPi * i / (2.0 * n)));
  const int32_t m = 1 - static_cast<int32_t>(-3 * turbulence);
  const Matrix4 wobble_turn = wobble == 0 ? Matrix4()
                                          : Matrix4::RotationY(kPi * wobble * std::sin(kPi * t))
                                                .Then(Matrix4::RotationX(kPi * wobble * std::sin(2 * kPi * t)));
  const Vec3 pivot{axis == 0 ? centre.x : 0, axis == 0 ? 0 : centre.y, centre.z + w};
  face.Transform(About(centre, turn(-kPi * t).Then(wobble_turn)).Then(About(pivot, turn(-2 * kPi * m * t))));
}

bool D3DSpiral::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                       VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kColumns, kRows, kCohesion, kDepth, kTilt, kInvert, kBackground };
  const SpiralSettings s{Cells(host, *this, kColumns, 19), Cells(host, *this, kRows, 19),
                         ReadMenu(host, kBackground), 0, 0.5, ReadCheck(host, kInvert)};
  const double c = std::sqrt(std::sqrt(static_cast<double>(ReadSlider(host, kCohesion))));
  const double depth = ReadSlider(host, kDepth);
  const PointValue tilt = ReadPoint(host, kTilt);
  return RenderTiles(scene_, s, source_a, source_b, destination, progress,
                     [&](const QuadMesh& grid, const TransitionFrame& f, std::vector<QuadFace>& faces) {
                       scene_.SetWorldTransform(MakeSwingTransform(f.p, depth, 1.0 - tilt.x, tilt.y));
                       const double q = RemapProgress(f.p, depth);
                       return MoveInSpiral(grid, s.columns, s.rows, allocator, faces,
                                           [&](QuadFace& face, int32_t n, int32_t i) {
                                             FaceTransform(face, n, i, q, c, 1);
                                           });
                     });
}

bool D3DSpiralRotation::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                               VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kColumns, kRows, kCohesion, kDepth, kRotation, kInvert, kBackground };
  const int32_t item = ReadMenu(host, kRotation);
  const SpiralSettings s{Cells(host, *this, kColumns, 9), Cells(host, *this, kRows, 9), ReadMenu(host, kBackground),
                         item == 0 ? 1 : 0, 0.3, ReadCheck(host, kInvert)};
  const double c = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const double depth = ReadSlider(host, kDepth);
  return RenderTiles(scene_, s, source_a, source_b, destination, progress,
                     [&](const QuadMesh& grid, const TransitionFrame& f, std::vector<QuadFace>& faces) {
                       scene_.SetWorldTransform(SwingTransform(f.p, depth, 0.5, 0.5, item == 0));
                       const double q = RemapProgress(f.p, depth);
                       return MoveInSpiral(grid, s.columns, s.rows, allocator, faces,
                                           [&](QuadFace& face, int32_t n, int32_t i) {
                                             FaceTransform(face, n, i, q, c, item);
                                           });
                     });
}

bool D3DVortex::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                       VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kShading, kColumns, kRows, kCohesion, kTurbulence, kDepth, kTilt, kPanelRotation, kInvert, kBackground };
  const double ambient = 1.0 - ReadSlider(host, kShading);
  const int32_t item = ReadMenu(host, kPanelRotation);
  const int32_t axis = item == 1 ? 1 : 0;
  const bool wobble = item == 2;
  const SpiralSettings s{Cells(host, *this, kColumns, 19), Cells(host, *this, kRows, 19),
                         ReadMenu(host, kBackground), axis == 1 ? 1 : 0,
                         ambient >= 0 && ambient <= 1 ? ambient : 0, ReadCheck(host, kInvert)};
  const double c = std::sqrt(std::sqrt(static_cast<double>(ReadSlider(host, kCohesion))));
  const double turbulence = ReadSlider(host, kTurbulence);
  const double depth = ReadSlider(host, kDepth);
  const PointValue tilt = ReadPoint(host, kTilt);
  return RenderTiles(scene_, s, source_a, source_b, destination, progress,
                     [&](QuadMesh& grid, const TransitionFrame& f, std::vector<QuadFace>& faces) {
                       grid.FlipTextureX(axis != 1);
                       scene_.SetWorldTransform(MakeSwingTransform(f.p, depth, tilt.x, 1.0 - tilt.y));
                       const double q = RemapProgress(f.p, depth);
                       faces = grid.GetFaces();
                       const int32_t n = static_cast<int32_t>(faces.size());
                       for (int32_t i = 0; i < n; ++i) {
                         const double amount = wobble ? WobbleAmount(faces[i], &f.a, &f.b) : 0;
                         FaceTransform(faces[i], n, i, q, c, axis, turbulence, amount);
                       }
                       return true;
                     });
}

}  // namespace effectlib::kaboral
