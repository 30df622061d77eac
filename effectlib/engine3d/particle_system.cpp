/*
 * Breaks a mesh into pieces that fly, turn and shrink, and draws them in depth order. The builders
 * give each source face its own one-face mesh and a Particle3D describing its motion. FacesAt
 * poses copies of the meshes for a given time, and Draw sorts those posed faces before handing
 * them to the scene. The stored meshes stay in their rest pose, so frames do not depend on one
 * another.
 */
#include "effectlib/engine3d/particle_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "effectlib/engine3d/scene.h"

namespace effectlib::engine3d {
namespace {

// Unlike Matrix4::Scaling, this takes a separate factor for each axis.
Matrix4 Scaling3(const Vec3& s) {
  Matrix4 m;
  m.m[0][0] = s.x;
  m.m[1][1] = s.y;
  m.m[2][2] = s.z;
  return m;
}

QuadMesh OneFace(const QuadFace& face) {
  QuadMesh mesh;
  mesh.AddFace(face);
  return mesh;
}

}  // namespace

Particle3D::Particle3D(const Vec3& pivot, const Vec3& end_point, const Vec3& turn, const Vec3& end_scale,
                       double delay, double life_end)
    : pivot(pivot), endPoint(end_point), turn(turn), endScale(end_scale), lifeEnd(life_end),
      delay(std::clamp(delay, 0.0, 1.0)) {}

Matrix4 Particle3D::GetTransform(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  // Also keeps the division by 1 - delay below from reaching zero.
  if (t <= delay || delay >= 1) return Matrix4();
  // The move follows t itself, while scale and turn follow u: with delay 0.2, t = 0.6 is 60% of
  // the path but u = 0.5.
  const Vec3 move = endPoint.Subtract(pivot).Scale(t);
  const double u = (t - delay) / (1 - delay);
  const Vec3 scale{1 + (endScale.x - 1) * u, 1 + (endScale.y - 1) * u, 1 + (endScale.z - 1) * u};
  // The pivot is brought to the origin so that scaling and turning act about it, then put back
  // before the move.
  return Matrix4::Translation(pivot.Scale(-1))
      .Then(Scaling3(scale))
      .Then(Matrix4::RotationX(turn.x * u))
      .Then(Matrix4::RotationY(turn.y * u))
      .Then(Matrix4::RotationZ(turn.z * u))
      .Then(Matrix4::Translation(pivot))
      .Then(Matrix4::Translation(move));
}

void ParticleSystem::Add(Particle3D piece, QuadMesh mesh) {
  // Replaces the pivot given to the constructor, but leaves endPoint alone. It must be read before
  // the mesh is moved away below.
  piece.pivot = mesh.Centroid();
  // The two lists are paired by index and must grow together.
  pieces_.push_back(std::move(piece));
  meshes_.push_back(std::move(mesh));
}

std::vector<QuadFace> ParticleSystem::FacesAt(double t) const {
  std::vector<QuadFace> faces;
  const size_t n = std::min(pieces_.size(), meshes_.size());
  for (size_t i = 0; i < n; ++i) {
    // Written as a negation so that a NaN time drops the piece as well.
    if (!(t <= pieces_[i].lifeEnd)) continue;
    QuadMesh moved = meshes_[i];
    moved.Transform(pieces_[i].GetTransform(t));
    faces.insert(faces.end(), moved.faces().begin(), moved.faces().end());
  }
  return faces;
}

void ParticleSystem::Draw(Scene3D& scene, double t, int interpolation, bool reset_world) const {
  // A copy, so the caller's world transform can be restored after drawing.
  const Matrix4 kept = scene.world();
  if (reset_world) scene.SetWorldTransform(Matrix4());
  const std::vector<QuadFace> faces = FacesAt(t);
  scene.DrawFaces(faces, SortFacesByDepth(faces), interpolation);
  if (reset_world) scene.SetWorldTransform(kept);
}

ParticleSystem BuildBoxPieces(const QuadMesh& mesh, double a, double b) {
  ParticleSystem system;
  const Vec3 c0 = mesh.Centroid();
  // The single-precision constants are widened to double; writing them as double literals would
  // shift the results slightly.
  const double t1 = static_cast<double>(6.28f) * b;
  const Vec3 j{0.5 * std::sin(t1), 0.5 * std::sin(static_cast<double>(3.14f) - t1), 0.5 * (1 - std::cos(t1))};
  // The spread factor: a = 1 and b = 0.25 give about 1 + 0.5 = 1.5, which takes a piece to 2.5
  // times its original distance from the centre.
  const double g = a + 2 * b * std::sin(static_cast<double>(6.28f) * a * b);
  for (const QuadFace& face : mesh.faces()) {
    const Vec3 c = face.Centroid();
    const Vec3 d = c.Subtract(c0);
    Vec3 dir = d;
    // A face at the mesh's centre has no direction; it becomes zero, so the piece stays put and
    // turns only by the shared terms.
    dir.Normalize();
    const Vec3 turn{a * (dir.x + j.x + std::sin(t1)), a * (dir.y + j.y + std::sin(a * b)),
                    a * (dir.z + j.z + std::cos(b) - 1)};
    // An end scale of zero shrinks the piece to nothing at t = 1, even when a is 0 and it neither
    // moves nor turns.
    system.Add(Particle3D(c, c.Add(d.Scale(g)), turn, {0, 0, 0}, 0, 1), OneFace(face));
  }
  return system;
}

ParticleSystem BuildRadialPieces(const QuadMesh& mesh, double a) {
  ParticleSystem system;
  const Vec3 c0 = mesh.Centroid();
  for (const QuadFace& face : mesh.faces()) {
    const Vec3 c = face.Centroid();
    // With a = 1 pieces end at twice their distance from the centre, with a = -1 they meet there;
    // they shrink but do not turn.
    system.Add(Particle3D(c, c.Add(c.Subtract(c0).Scale(a)), {0, 0, 0}, {0, 0, 0}, 0, 1), OneFace(face));
  }
  return system;
}

}  // namespace effectlib::engine3d
