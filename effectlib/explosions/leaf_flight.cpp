/*
 * Turns the faces of a grid into leaves that fly off from a wind source, each with its own target,
 * spin and start time. BuildBlowingLeaves and BuildBlowerLeaves both go through BuildLeaves and
 * differ in where the wind stands, in the shrink value and in how the flutter axis is chosen. The
 * distance of a face from the wind drives the rest: it is scaled to k, 0 for the nearest and 1 for
 * the farthest.
 */
#include "effectlib/explosions/leaf_flight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effectlib/framework/image_operations.h"

namespace effectlib::kaboral {
namespace {

constexpr double kPi = std::numbers::pi;

// `wind` gives the wind source from R, the first vertex's distance from the z axis.
template <typename Wind, typename Axis>
LeaveSystem BuildLeaves(const QuadMesh& grid, Wind wind, double force, double swing, bool invert, double shrink,
                        Axis axis) {
  LeaveSystem system;
  std::vector<QuadFace> faces = grid.GetFaces();
  if (faces.empty() || faces[0].vertices().empty()) return system;
  // This has to be read before the sort, which puts another face in front. For a grid centred on
  // the z axis the first vertex is a corner, so r grows with the frame and scales both wind
  // distance and flight.
  const Vec3 first = faces[0].vertices()[0];
  const double r = std::sqrt(first.x * first.x + first.y * first.y);
  const Vec3 w = wind(r);
  std::vector<double> keys;
  for (const QuadFace& face : faces) {
    const Vec3 d = face.Centroid().Subtract(w);
    keys.push_back(std::sqrt(d.Dot(d)));
  }
  SortFacesByKey(faces, keys, !invert);
  const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
  const double k0 = *low, range = *high - *low;
  const double n = static_cast<double>(faces.size());
  for (size_t i = 0; i < faces.size(); ++i) {
    const Vec3 c = faces[i].Centroid();
    Vec3 dir = c.Subtract(w);
    dir.Normalize();
    // With a single face, or all at the same distance, range is 0; k is then 0 and no division
    // takes place.
    const double k = range > 0 ? (keys[i] - k0) / range : 0;
    // The flight length runs from 1 for the nearest leaf down to 0.2 for the farthest, and the
    // other way round with invert. With force 0.5 and r = 2 the nearest leaf flies 2 * 0.5 * 2 * 1
    // = 2 units.
    const double reach = invert ? 0.2f + 0.8f * k : 1 - 0.8f * k;
    const Vec3 target = c.Add(dir.Scale(2 * force * r * reach));
    // At swing 1 the nearest leaf makes 1.1 turns and the farthest 0.1; invert does not change
    // this.
    const double spin = 2 * kPi * (1 - k + 0.1) * swing;
    // The sine of the index breaks up the even order by at most 1 / n and, unlike a random number,
    // is the same each time the leaves are built. With k = 0.5, i = 1 and n = 100 the start is
    // 0.45 + 0.0084 = 0.458, or 0.442 with invert. The limit of 0.9 leaves the last leaf a tenth
    // of the time to fly.
    const double s = std::clamp(0.9f * k + std::sin(static_cast<double>(i)) / n, 0.0, static_cast<double>(0.9f));
    const double start = invert ? 0.9f - s : s;
    system.Add(Leave3D(faces[i], target.x, target.y, target.z, spin, shrink, start, 1, 0, axis(faces[i])));
  }
  return system;
}

}  // namespace

QuadMesh LeafGrid(const TransitionFrame& frame, int32_t columns, int32_t rows) {
  QuadMesh grid = frame.Grid(columns, rows, &frame.a, &frame.a, 0, false);
  grid.FlipTextureX(true);
  return grid;
}

Matrix4 LeafSwing(double a, double b, double c, double d) {
  const double e = std::sin(kPi * a);
  // With b = 1 at a = 0.5, w is about 0.52 radians, so c = 1 turns the picture by roughly 30
  // degrees about Y.
  const double w = e * kPi * static_cast<double>(0.33f) * b * 0.5;
  return Matrix4::RotationZ(static_cast<double>(0.2f) * (2 * c - 1) * w)
      .Then(Matrix4::RotationX((2 * d - 1) * w))
      .Then(Matrix4::RotationY((2 * c - 1) * w))
      .Then(Matrix4::Translation(0, 0, -5 * b * e));
}

FaceLumas MeanLumas(const QuadFace& face, const ImageBuffer& a, const ImageBuffer& b) {
  const PixelRect r = face.TextureRect(false);
  // One rectangle serves both images, so it has to mean the same area in A and in B.
  return {AverageLuma(a, r.x, r.y, r.width, r.height) / 255.0, AverageLuma(b, r.x, r.y, r.width, r.height) / 255.0};
}

double LeafAxisValue(const FaceLumas& lumas) {
  const double l = lumas.l, h = lumas.h;
  // Two mid-greys of 0.5 give 2 pi * 1.25 and so 1; two black areas give 0.
  return std::sin(2 * kPi * (h + l + h * l));
}

double LeafAxisValue(const QuadFace& face, const ImageBuffer* a, const ImageBuffer* b) {
  if (a == nullptr || b == nullptr) return 0;
  return LeafAxisValue(MeanLumas(face, *a, *b));
}

LeaveSystem BuildBlowingLeaves(const QuadMesh& grid, double theta, double force, double swing, bool vacuum,
                               const ImageBuffer* a, const ImageBuffer* b) {
  // The source lies 0.1 behind z = 0, so a leaf in that plane is also pushed a little toward the
  // viewer.
  auto wind = [theta](double r) { return Vec3{r * std::cos(theta), r * std::sin(theta), -0.1f}; };
  return BuildLeaves(grid, wind, force, swing, vacuum, 0,
                     [&](const QuadFace& face) { return D3DVortex::WobbleAmount(face, a, b); });
}

LeaveSystem BuildBlowerLeaves(const QuadMesh& grid, double a1, double a2, double speed, double swing,
                              bool edges_first, const ImageBuffer* a, const ImageBuffer* b) {
  // With both angles 0 the source is straight in front of the centre at distance r. The middle is
  // then nearest and leaves first, and edges_first, passed on as invert, starts from the rim.
  auto wind = [a1, a2](double r) {
    return Matrix4::RotationY(a1).Then(Matrix4::RotationX(a2)).TransformPoint({0, 0, r});
  };
  return BuildLeaves(grid, wind, speed, swing, edges_first, 1,
                     [&](const QuadFace& face) { return LeafAxisValue(face, a, b); });
}

}  // namespace effectlib::kaboral
