// The thirteen explosion transitions, in factory order (kaboral.cpp), each
// in the file named after it with its descriptor table at the top. Every
// class derives from the engine's BaseEffect and draws in its Render.
#pragma once

#include <array>
#include <cstdint>

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kaboral {

using namespace engine3d;  // the transitions are built on the 3-D engine

// Blow apart (blow_apart.cpp): image A cut into leaves blown away from a
// point one after another, shrinking to nothing, revealing image B.
class D3DLeafBlower final : public BaseEffect {
 public:
  D3DLeafBlower();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

// Jumping cubes (jumping_cubes.cpp): the frame as a grid of small boxes that
// jump one after another, shrinking to a point, turning over to source B,
// growing back and bouncing in depth while the grid swings.
class D3DMNCubesFly final : public BaseEffect {
 public:
  D3DMNCubesFly();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Box i of n in its window (cohesion c), with u its local time and
  // s = sin(4 pi u): shrunk by s during the first quarter, turned by s
  // radians during the first half (mode 0 none, 1 about X, other about Y),
  // dipped by 3 s (1 - u); showing B past u = 0.125 and after the window.
  // Transforms the mesh in place and returns the transform.
  static Matrix4 CubeTransform(QuadMesh& mesh, int32_t n, int32_t i, double p, double c, int32_t mode);
};

// Jumping frames (jumping_frames.cpp): concentric square rings of tiles that,
// from the outside in, vibrate in depth and change from source A to source B
// while the scene swings, may turn once about an axis, and may glow.
class D3DRingsVibration final : public BaseEffect {
 public:
  D3DRingsVibration();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // One turn by 2 pi p for rotation items 1..6 (Z, X, Y; clockwise, then
  // counter-clockwise), then turns about Z by 0.1 ay, X by ax, Y by ay with
  // A = 0.5 pi strength sin(pi p), ay = (2x - 1) A, ax = (2y - 1) A, then a
  // push back by 2 strength sin(pi p).
  static Matrix4 SwingTransform(double p, double strength, double x, double y, int32_t item);
};

// Box explosion (box_explosion.cpp): source A as a box that spins, shrinks
// and recedes over source B and at a chosen moment bursts into pieces that
// fly apart and shrink to nothing.
class D3DBoxExplode final : public BaseEffect {
 public:
  D3DBoxExplode();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // The box's motion; `half_depth` is the distance from its front to its
  // centre. With m = min(p, delay), w = 0.4 pi (p - delay) / (1 - delay)
  // after the delay (else 0): centre to the origin, turn about X by
  // r (sin(3.14f m) + w) and about Y by r 6.28f m + r w, scale by 1 - m^2,
  // back, then along z by -15 p^2 before the delay and
  // -15 delay - 15 (p - delay) (1 - p)^2 from it.
  static Matrix4 BoxTransform(double p, double rotation, double half_depth, double delay);
};

// Confetti (confetti.cpp): image A cut into leaves blown away by a wind from
// one side (or sucked in), revealing image B.
class D3DBlowingLeaves final : public BaseEffect {
 public:
  D3DBlowingLeaves();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

// Grid explosion (grid_explosion.cpp): source A cut into tiles that spin and
// fly toward the viewer, each at a speed set by the brightness under it,
// revealing source B; it may finish with a cross-fade.
class D3DGridExplosion final : public BaseEffect {
 public:
  D3DGridExplosion();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Moves one tile for progress p: speeds in scene units, K the spin factor,
  // d the dispersion, spin mode 0 none, 1 about X, 2 about Y, 3 about X and
  // Y, 4 about Z. Image B is not used.
  static void PieceTransform(QuadFace& face, double p, const ImageBuffer& a, const ImageBuffer& b, bool darks_faster,
                             double minimum, double maximum, double k, double d, int32_t spin_mode, double decay);
};

// Grid fading away (grid_fading_away.cpp): the tiles of the grid explosion
// fall away from the viewer instead.
class D3DGridFallAway final : public BaseEffect {
 public:
  D3DGridFallAway();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  static void PieceTransform(QuadFace& face, double p, const ImageBuffer& a, const ImageBuffer& b, bool whites_faster,
                             double minimum, double maximum, double k, double d, int32_t spin_mode, double decay);
};

// Brightness grid (brightness_grid.cpp): tiles (or boxes) of a cross-fading
// picture rise toward the viewer where it is bright and sink where it is
// dark, most at mid-transition, while the grid swings in 3-D.
class D3DIntensityGrid final : public BaseEffect {
 public:
  D3DIntensityGrid();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Turns Z by 0.2 ay, X by ax, Y by ay, then pushes back by 3 strength s
  // along z, with s = sin(pi p), A = 0.06 pi strength s, ay = (8x - 4) A and
  // ax = (8y - 4) A.
  static Matrix4 SwingTransform(double p, double strength, double x, double y);
  // Moves a face along z by (2 L / 255 - 1) 20 amplitude sin(pi p), L the
  // sparse luma of the texture under it (255 - L when reverse).
  static void FaceTransform(QuadFace& face, double p, const ImageBuffer& texture, bool reverse, double amplitude);
  // Moves every face of a box by the amount its first face gets.
  static void PieceTransform(QuadMesh& piece, double p, const ImageBuffer& texture, bool reverse, double amplitude);
};

// Mean luma of a rectangle sampled at every second column and row, as
// 4 sum / (w h) limited to 255 (the quarter sample count is made up by 4);
// 0 without pixels or for w or h below 1.
int32_t AverageLumaSparse(const ImageBuffer& image, int x, int y, int w, int h);

// Plane explosion (plane_explosion.cpp): source A as a tilted plane that
// spins, shrinks and recedes over source B, bursts into pieces and may
// leave motion-blur trails.
class D3DPlaneExplode final : public BaseEffect {
 public:
  D3DPlaneExplode();
  // Wraps the render in a motion blur of the trail parameters; with reverse
  // the sources reach the render exchanged.
  bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                            VideoFrame* destination, const FrameInfo* info) override;
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Turn about X by 3 a (2e - 1)(2b - 1), about Y by 3 a (2b - 1)(2c - 1),
  // scale by 1 - a^2, push back by 10 a.
  static Matrix4 TiltTransform(double a, double b, double c, double e);
};

// The box and plane explosions' burst: its time once the delay is over, or
// -1 before it.
inline double BurstTime(double p, double delay) { return delay <= p && delay < 1 ? (p - delay) / (1 - delay) : -1; }

// Spiral (spiral.cpp): a grid of tiles with source A on the front and source
// B on the back, turned one after another in a clockwise spiral from the
// top-left corner while the grid swings.
class D3DSpiral final : public BaseEffect {
 public:
  D3DSpiral();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Inside its window the face shrinks to nothing at local time 0.5 and back
  // while it tilts by sin(pi t) radians (axis mode 0 none, 1 about X, other
  // about Y), makes one turn about the viewing axis and dips by
  // 3 sin(pi t) (1 - t); past t = 0.5, and after the window, its two
  // textures are exchanged.
  static void FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double cohesion, int32_t axis_mode);
};

// Spiral rotation (spiral_rotation.cpp): the spiral's tiles turn in place
// while the whole grid turns half over.
class D3DSpiralRotation final : public BaseEffect {
 public:
  D3DSpiralRotation();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // MakeSwingTransform's turns, then half a turn over by pi p (about X when
  // vertical, else Y), then a push back by 10 strength sin(pi p).
  static Matrix4 SwingTransform(double p, double strength, double x, double y, bool vertical);
  // Inside its window: tilt by sin(pi t) (item 0 none, 1 about X, other
  // about Y), one turn about the viewing axis, z moved by -sin(2 pi t).
  static void FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double cohesion, int32_t item);
};

// Vortex (vortex.cpp): the tiles, in grid order, flip over while they orbit
// an axis in front of them.
class D3DVortex final : public BaseEffect {
 public:
  D3DVortex();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // -1..1 from the two pictures' mean lumas under the face; 0 without either.
  static double WobbleAmount(const QuadFace& face, const ImageBuffer* a, const ImageBuffer* b);
  // Inside its window the face flips over about its own axis (axis 0 Y, 1
  // X) while it orbits 1 + floor(3 turbulence) times about a parallel axis
  // in front of it; after the window it is turned half over.
  static void FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double cohesion, int32_t axis,
                            double turbulence, double wobble);
};

// Swing (swing.cpp): the picture on 30 to 63 parallel strips rippling in
// depth; the wave grows in, runs along the strips and dies out while the
// picture cross-fades from A to B; fog and glow add the dream glow to the
// finished frame.
class D3DKnolls final : public BaseEffect {
 public:
  D3DKnolls();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Every four-vertex face's vertices get z = a d sin(b s + c), s the
  // vertex's y when vertical, else its x.
  static void WaveMesh(QuadMesh& mesh, double a, double b, double c, double d, bool vertical);
  // A four-vertex face's vertices get z = d sin(b s + c + 2 pi a b) (1 - a).
  static void WaveFace(QuadFace& face, double a, double b, double c, double d, bool vertical);
};

}  // namespace effectlib::kaboral
