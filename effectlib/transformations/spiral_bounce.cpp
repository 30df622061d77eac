#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "effectlib/engine3d/spiral_order.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/transformations/effect_tables.h"
#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {
namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

D3DSpiralJelly::D3DSpiralJelly() : BaseEffect(kSpiralJellyTable) {}

double D3DSpiralJelly::TileTime(double t, double depth) {
  if (t <= 0.2 * depth) return 0;
  if (t >= 1 - 0.2 * depth) return 1;
  return (t - 0.2 * depth) / (1 - 0.4 * depth);
}

void D3DSpiralJelly::Bounce(QuadFace& tile, double u, int32_t rotation) {
  if (u <= 0) return;
  if (u >= 1) return std::swap(tile.texture1, tile.texture2);
  const double sigma = std::sin(4 * kPi * u);
  Matrix4 turn;
  if (u < 0.5 && rotation == 1) turn = Matrix4::RotationX(sigma);
  if (u < 0.5 && rotation == 2) turn = Matrix4::RotationY(sigma);
  const double shrink = u < 0.25 ? sigma : 0;
  const Vec3 c = tile.Centroid();
  tile.Transform(Matrix4::Translation(c.Scale(-1))
                     .Then(Matrix4::Scaling(1 - shrink))
                     .Then(turn)
                     .Then(Matrix4::Translation(c))
                     .Then(Matrix4::Translation(0, 0, -3 * (1 - u) * sigma)));
  if (u >= 0.125) std::swap(tile.texture1, tile.texture2);
}

bool D3DSpiralJelly::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                            VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kColumns, kRows, kCohesion, kDepth, kRotation, kReverse, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const int32_t columns = static_cast<int32_t>(1 + 19 * static_cast<double>(ReadSlider(host, kColumns)));
  const int32_t rows = static_cast<int32_t>(1 + 19 * static_cast<double>(ReadSlider(host, kRows)));
  const double c = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const double depth = ReadSlider(host, kDepth);
  const int32_t rotation = ReadMenu(host, kRotation);
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t background = ReadMenu(host, kBackground);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, 0.7, 6, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, 0);
  std::vector<QuadFace> tiles = frame.Grid(columns, rows, &frame.a, &frame.b, 0, false).GetFaces();
  const std::vector<int32_t> order = SpiralOrder(columns, rows, allocator);
  if (order.empty()) return false;
  // A target under 2 pixels a side makes no grid: the background alone.
  if (tiles.size() != order.size()) return true;
  scene_.SetWorldTransform(MakeSwingTransform(frame.p, depth, 0.5, 0.5));
  const double t = TileTime(frame.p, depth);
  const int k = static_cast<int>(order.size());
  for (int i = 0; i < k; ++i) Bounce(tiles[static_cast<size_t>(order[i])], StaggeredProgress(i, k, c, t), rotation);
  frame.DrawByDepth(tiles);
  return true;
}

}  // namespace effectlib::kelvoran
