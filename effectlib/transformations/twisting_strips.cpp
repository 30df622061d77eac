/*
 * Works out each strip's angle from the progress, turns copies of the strips about their own
 * centres and hands them to the scene in depth order; the stored mesh stays unchanged.
 */
#include "effectlib/transformations/twisting_strips.h"

#include <numbers>

namespace effectlib::kelvoran {

using namespace engine3d;

std::vector<QuadFace> TwistSystem::Turn(double t, double g, bool vertical_axis, bool reverse) const {
  std::vector<QuadFace> faces = strips_.GetFaces();
  const size_t n = faces.size();
  if (n == 0) return faces;
  // Chosen so that the last strip ends exactly at t = 1: with g = 0.5 and n = 3, h is 0.5 and the
  // strips start at 0, 0.25 and 0.5.
  const double h = 1 / (g + (1 - g) * static_cast<double>(n));
  for (size_t i = 0; i < n; ++i) {
    const double start = (1 - g) * h * static_cast<double>(i);
    double angle = 0;
    if (t >= start + h)
      angle = std::numbers::pi;
    else if (t > start)
      angle = std::numbers::pi * (t - start) / h;
    if (reverse) angle = -angle;
    const Matrix4 turn = vertical_axis ? Matrix4::RotationY(angle) : Matrix4::RotationX(angle);
    const Vec3 c = faces[i].Centroid();
    faces[i].Transform(Matrix4::Translation(c.Scale(-1)).Then(turn).Then(Matrix4::Translation(c)));
  }
  return faces;
}

void TwistSystem::Draw(Scene3D& scene, double t, int interpolation, double g, bool vertical_axis,
                       bool reverse) const {
  const std::vector<QuadFace> faces = Turn(t, g, vertical_axis, reverse);
  scene.DrawFaces(faces, SortFacesByDepth(faces), interpolation);
}

}  // namespace effectlib::kelvoran
