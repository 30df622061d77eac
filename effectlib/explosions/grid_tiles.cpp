/*
 * Reads the settings that both grid transitions share and supplies the steps of their
 * PieceTransform methods: measure the brightness under a tile, build its spin, move it. The
 * functions keep no state between calls.
 */
#include "effectlib/explosions/grid_tiles.h"

namespace effectlib::kaboral {
namespace {

// Parameters, in table order, of both transitions.
enum {
  // These values index both kParams tables, so a reordering must be made in all three places.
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

}  // namespace

int32_t SpinModeOfItem(int32_t item) { return item == 3 ? 4 : (item == 4 ? 3 : item); }

Matrix4 SpinRotation(int32_t mode, double a1, double a2, double y_angle) {
  switch (mode) {
    case 1: return Matrix4::RotationX(a1);
    case 2: return Matrix4::RotationY(a1);
    // Turns about Y first, then X; the other modes ignore a2 and y_angle.
    case 3: return Matrix4::RotationY(y_angle).Then(Matrix4::RotationX(a2));
    case 4: return Matrix4::RotationZ(a1);
    default: return Matrix4();
  }
}

// Moving c to the origin first makes the tile scale and spin about its own centre. t comes last,
// so it is neither scaled nor rotated.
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

GridSettings ReadGridSettings(const BaseEffect& e, IVideoHost* host) {
  GridSettings s;
  // Truncation means 20 needs a full slider: 0.99 gives 19.81, hence 19.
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

}  // namespace effectlib::kaboral
