#include "effectlib/explosions/grid_explosion.h"

#include <cmath>
#include <numbers>

#include "effectlib/explosions/effect_tables.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::kaboral {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Parameters, in table order, of both transitions.
enum {
  kColumns,
  kRows,
  kMinimumSpeed,
  kMaximumSpeed,
  kFasterFlag,  // darks move faster / whites fall faster
  kDispersion,
  kDecay,
  kLeafSpin,
  kInvert,
};

struct GridSettings {
  int32_t columns, rows;
  float minimum, maximum, dispersion, decay;
  bool faster, invert;
  int32_t spin_mode;
};

// The rotation of a spin mode; mode 3 turns by `y_angle` about Y, then by a2 about X.
Matrix4 SpinRotation(int32_t mode, double a1, double a2, double y_angle) {
  switch (mode) {
    case 1: return Matrix4::RotationX(a1);
    case 2: return Matrix4::RotationY(a1);
    case 3: return Matrix4::RotationY(y_angle).Then(Matrix4::RotationX(a2));
    case 4: return Matrix4::RotationZ(a1);
    default: return Matrix4();
  }
}

// About the tile's centroid c: scale, rotate, then translate by t.
void MoveTile(QuadFace& face, const Vec3& c, double scale, const Matrix4& rotation, const Vec3& t) {
  face.Transform(Matrix4::Translation(c.Scale(-1))
                     .Then(Matrix4::Scaling(scale))
                     .Then(rotation)
                     .Then(Matrix4::Translation(c))
                     .Then(Matrix4::Translation(t)));
}

uint8_t TileLuma(const QuadFace& face, const ImageBuffer& a) {
  const PixelRect r = face.TextureRect(false);
  return AverageLuma(a, r.x, r.y, r.width, r.height);
}

// Shared by both: read, frame, grid, move, draw, cross-fade.
template <typename Transform, typename Keep>
bool RenderGrid(Scene3D& scene, const GridSettings& s, const VideoFrame* source_a, const VideoFrame* source_b,
                VideoFrame* destination, double progress, double ambient, Transform transform, Keep keep) {
  if (!UsableFrames(source_a, source_b, destination)) return false;
  TransitionFrame frame(scene, *source_a, *source_b, *destination, progress, s.invert, ambient, 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  scene.DrawBackground(frame.b, 0);

  QuadMesh mesh = frame.Grid(s.columns, s.rows, &frame.a, &frame.a, s.spin_mode == 1 ? 1 : 0, false);
  if (s.spin_mode == 1) mesh.FlipTextureX(false);
  if (s.spin_mode == 2) mesh.FlipTextureX(true);
  std::vector<QuadFace> faces = mesh.GetFaces();
  for (QuadFace& face : faces) transform(face, frame);
  frame.DrawByDepth(faces, keep);

  const double w = s.decay / 2.0;
  if (w > 0 && frame.p > 1 - w) {
    const double f = (frame.p - (1 - w)) / w;
    BlendImages(frame.destination, frame.b, frame.destination, static_cast<float>(1 - f), static_cast<float>(f));
  }
  return true;
}

}  // namespace

int32_t SpinModeOfItem(int32_t item) { return item == 3 ? 4 : (item == 4 ? 3 : item); }

D3DGridExplosion::D3DGridExplosion() : BaseEffect(kGridExplosionTable) {}
D3DGridFallAway::D3DGridFallAway() : BaseEffect(kGridFallAwayTable) {}

void D3DGridExplosion::PieceTransform(QuadFace& face, double p, const ImageBuffer& a, const ImageBuffer&,
                                      bool darks_faster, double minimum, double maximum, double k, double d,
                                      int32_t spin_mode, double decay) {
  const int luma = TileLuma(face, a);
  const int g = darks_faster ? 255 - luma : luma;
  double s = g < 128 ? g * minimum / 128 : (g - 128) * maximum / 128;
  double a1 = kTwoPi * k * p * s, a2 = 0;
  if (spin_mode == 3) {
    const double q = darks_faster ? 0 : 1;
    a2 = s * kTwoPi * k * std::sqrt(p + 0.5 * q) * (q - 0.5);
  }
  if (p <= 0.3) {
    const double e = (p / 0.3) * (p / 0.3);
    a1 *= e;
    a2 *= e;
    s = s * 0.5 * (static_cast<double>(3.33f) * p + e);
  }
  const double scale = decay == 0 ? 1 - p : 1;
  const Vec3 c = face.Centroid();
  MoveTile(face, c, scale, SpinRotation(spin_mode, a1, a2, 0.2 * a2 - a1),
           {2 * p * d * s * c.x, 2 * p * d * s * c.y, p * s});
}

void D3DGridFallAway::PieceTransform(QuadFace& face, double p, const ImageBuffer& a, const ImageBuffer&,
                                     bool whites_faster, double minimum, double maximum, double k, double d,
                                     int32_t spin_mode, double decay) {
  const int luma = TileLuma(face, a);
  const int g = whites_faster ? luma : 255 - luma;
  const double h = g / 255.0;
  const double v = h < 0.5 ? 2 * h * minimum : 2 * (h - 0.5) * maximum;
  const Vec3 c = face.Centroid();
  const double a1 = kTwoPi * k * p * std::sqrt(v);
  double a2 = 0;
  if (spin_mode == 3) {
    const double q = whites_faster ? 0 : 1;
    const double u = std::sin(kTwoPi * c.x * c.y);
    a2 = -u * (q - 0.5) * kTwoPi * k * p * v * (0.5 + 0.5 * d);
  }
  const double spread = (1 + v * std::sqrt(v)) * p * p * d;
  const double scale = decay == 0 ? 1 - p : 1 - 0.5 * h * p;
  MoveTile(face, c, scale, SpinRotation(spin_mode, a1, a2, 0.2 * a2 - 0.8 * a1),
           {spread * c.x, spread * c.y, -v * p * p});
}

namespace {

GridSettings ReadGridSettings(const BaseEffect& e, IVideoHost* host) {
  GridSettings s;
  s.columns = static_cast<int32_t>(19.0 * e.ReadSlider(host, kColumns) + 1);
  s.rows = static_cast<int32_t>(19.0 * e.ReadSlider(host, kRows) + 1);
  s.minimum = e.ReadSlider(host, kMinimumSpeed);
  s.maximum = e.ReadSlider(host, kMaximumSpeed);
  s.faster = e.ReadCheck(host, kFasterFlag);
  s.dispersion = e.ReadSlider(host, kDispersion);
  s.decay = e.ReadSlider(host, kDecay);
  s.spin_mode = SpinModeOfItem(e.ReadMenu(host, kLeafSpin));
  s.invert = e.ReadCheck(host, kInvert);
  return s;
}

}  // namespace

bool D3DGridExplosion::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                              VideoFrame* destination, double progress, MemoryAllocator*) {
  const GridSettings s = ReadGridSettings(*this, host);
  const double k = static_cast<double>(0.9f);
  return RenderGrid(
      scene_, s, source_a, source_b, destination, progress, 0.3,
      [&](QuadFace& face, const TransitionFrame& f) {
        PieceTransform(face, f.p, f.a, f.b, s.faster, 10.0 * s.minimum, 10.0 * s.maximum, k, 3.0 * s.dispersion,
                       s.spin_mode, s.decay);
      },
      [](const Vec3& c) { return c.z > -5 && c.z < 5; });
}

bool D3DGridFallAway::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                             VideoFrame* destination, double progress, MemoryAllocator*) {
  const GridSettings s = ReadGridSettings(*this, host);
  const double k = static_cast<double>(0.325f);
  return RenderGrid(
      scene_, s, source_a, source_b, destination, progress, 0.5,
      [&](QuadFace& face, const TransitionFrame& f) {
        PieceTransform(face, f.p, f.a, f.b, s.faster, 30.0 * s.minimum, 30.0 * s.maximum, k, s.dispersion,
                       s.spin_mode, s.decay);
      },
      [](const Vec3&) { return true; });
}

}  // namespace effectlib::kaboral
