// Pieces of a picture, each a small mesh, moving along straight paths while
// they turn and shrink about their own pivots.
#pragma once

#include <vector>

#include "effectlib/engine3d/math3d.h"
#include "effectlib/engine3d/quad_mesh.h"

namespace effectlib::engine3d {

class Scene3D;

class Particle3D {
 public:
  // delay is clamped to 0..1.
  Particle3D(const Vec3& pivot, const Vec3& end_point, const Vec3& turn, const Vec3& end_scale, double delay,
             double life_end);
  virtual ~Particle3D() = default;
  Particle3D(const Particle3D&) = default;
  Particle3D& operator=(const Particle3D&) = default;

  // Identity up to the delay (t clamped to 0..1); then, with
  // u = (t - delay) / (1 - delay): about the pivot, scale towards endScale by
  // u, turn about X, Y, Z by turn u; then move by t (endPoint - pivot).
  Matrix4 GetTransform(double t) const;

  Vec3 pivot, endPoint, turn, endScale;
  double lifeEnd;
  double delay;
};

class ParticleSystem {
 public:
  virtual ~ParticleSystem() = default;
  // The piece's pivot becomes the mesh's centroid.
  void Add(Particle3D piece, QuadMesh mesh);
  // Every piece alive at t (t <= lifeEnd) moved and drawn farthest first;
  // with reset_world the world transform is the identity meanwhile.
  void Draw(Scene3D& scene, double t, int interpolation, bool reset_world) const;
  // The faces Draw would draw, in piece order.
  std::vector<QuadFace> FacesAt(double t) const;

  const std::vector<Particle3D>& pieces() const { return pieces_; }
  const std::vector<QuadMesh>& meshes() const { return meshes_; }

 private:
  std::vector<Particle3D> pieces_;
  std::vector<QuadMesh> meshes_;
};

// One vanishing piece per face, flying from the mesh's centroid C by
// G = spread + 2 swirl sin(6.28 spread swirl) times its offset and tumbling
// by spread times its direction plus a swirl term.
ParticleSystem BuildBoxPieces(const QuadMesh& mesh, double spread, double swirl);
// One vanishing piece per face, flying radially to c + spread (c - C).
ParticleSystem BuildRadialPieces(const QuadMesh& mesh, double spread);

}  // namespace effectlib::engine3d
