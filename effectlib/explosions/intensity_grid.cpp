/*
 * Shifts the tiles of a grid along z by the brightness of the picture on them. Render fades the
 * two sources into one texture, lays the grid over it, and passes each face to FaceTransform, or
 * each box to PieceTransform when the cube option is on; both take their distance from TileDepth.
 * The swing is set on scene_ as the world transform, separate from the moves of the tiles, and has
 * to be there before the faces are drawn.
 */
#include "effectlib/explosions/intensity_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effectlib/engine3d/face_pieces.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/effect_tables.h"
#include "effectlib/explosions/texture_fade.h"

namespace effectlib::kaboral {
namespace {

constexpr double kPi = std::numbers::pi;

enum { kColumns, kRows, kAmplitude, kDepth, kTilt, kCrossFade, kReverse, kCube, kBackground };

// Luma 0..255 maps to -1..1, so mid-grey stays in the plane. With amplitude 0.5 at p = 0.5, white
// moves 1 * 20 * 0.5 * 1 = 10 toward the viewer and black 10 away; reverse swaps the two. The sine
// makes the offset vanish at p = 0 and p = 1.
double TileDepth(const QuadFace& face, double p, const ImageBuffer& texture, bool reverse, double amplitude) {
  const PixelRect r = face.TextureRect(false);
  int32_t luma = AverageLumaSparse(texture, r.x, r.y, r.width, r.height);
  if (reverse) luma = 255 - luma;
  return (2.0 * luma / 255 - 1) * 20 * amplitude * std::sin(kPi * p);
}

}  // namespace

int32_t AverageLumaSparse(const ImageBuffer& image, int x, int y, int w, int h) {
  if (image.pixels == nullptr || image.bytes_per_pixel < 3 || w < 1 || h < 1) return 0;
  // The sums are taken in 64 bits so that x + w and y + h cannot overflow before they are limited
  // to the image.
  const int x_end = static_cast<int>(std::min<int64_t>(int64_t{x} + w, image.width));
  const int y_end = static_cast<int>(std::min<int64_t>(int64_t{y} + h, image.height));
  int64_t sum = 0;
  for (int row = std::clamp(y, 0, image.height); row < y_end; row += 2)
    for (int column = std::clamp(x, 0, image.width); column < x_end; column += 2) {
      const uint8_t* px = image.PixelAt(column, row, 0);
      // With tag 2 the first byte already is the luma. The other weights add up to 255, not 256,
      // so full white gives 65025 >> 8 = 254.
      sum += image.tag == 2 ? px[0] : (30 * px[0] + 149 * px[1] + 76 * px[2]) >> 8;
    }
  // Odd sizes take more than a quarter of the pixels: a 3 by 3 area of value 200 has 4 samples, 4
  // * 800 / 9 = 355, hence the limit of 255. The division uses the full w * h, so parts outside
  // the image count as black.
  return static_cast<int32_t>(std::min<int64_t>(4 * sum / (int64_t{w} * h), 255));
}

D3DIntensityGrid::D3DIntensityGrid() : BaseEffect(kIntensityGridTable) {}

Matrix4 D3DIntensityGrid::SwingTransform(double p, double strength, double x, double y) {
  const double s = std::sin(kPi * p);
  // With x = 1, strength 1 and s = 1, a is about 0.188 and ay about 0.75 radians; x = y = 0.5
  // gives no tilt at all.
  const double a = s * kPi * 0.2 * strength * 0.3;
  const double ay = (8 * x - 4) * a, ax = (8 * y - 4) * a;
  return Matrix4::RotationZ(0.2 * ay)
      .Then(Matrix4::RotationX(ax))
      .Then(Matrix4::RotationY(ay))
      .Then(Matrix4::Translation(0, 0, -3 * strength * s));
}

void D3DIntensityGrid::FaceTransform(QuadFace& face, double p, const ImageBuffer& texture, bool reverse,
                                     double amplitude) {
  face.Transform(Matrix4::Translation(0, 0, TileDepth(face, p, texture, reverse, amplitude)));
}

void D3DIntensityGrid::PieceTransform(QuadMesh& piece, double p, const ImageBuffer& texture, bool reverse,
                                      double amplitude) {
  // The first face is read next, so a piece without faces has to leave here.
  if (piece.faces().empty()) return;
  // One move is worked out before the loop and shared by all faces; a depth per face would tear
  // the box apart.
  const Matrix4 move = Matrix4::Translation(0, 0, TileDepth(piece.faces()[0], p, texture, reverse, amplitude));
  std::vector<QuadFace> faces = piece.GetFaces();
  for (QuadFace& face : faces) face.Transform(move);
  piece.SetFaces(std::move(faces));
}

bool D3DIntensityGrid::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                              VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  // The cast cuts off the fraction: a slider at 0 gives 1 column, at 0.5 gives 13 and at 1 gives
  // 25, so the grid never has zero columns.
  const int32_t columns = static_cast<int32_t>(24.0 * ReadSlider(host, kColumns) + 1);
  const int32_t rows = static_cast<int32_t>(24.0 * ReadSlider(host, kRows) + 1);
  const double amplitude = ReadSlider(host, kAmplitude);
  const double depth = ReadSlider(host, kDepth);
  const PointValue tilt = ReadPoint(host, kTilt);
  // The offset of 0.05 keeps the fade window from shrinking to zero width when the slider is at 0.
  const double cf = 0.05 + 0.95 * ReadSlider(host, kCrossFade);
  const bool reverse = ReadCheck(host, kReverse);
  const bool cube = ReadCheck(host, kCube);
  const int32_t background = ReadMenu(host, kBackground);
  if (!UsableFrames(source_a, source_b, destination)) return false;

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, false, 0.4, 6, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, TransparentColour(*source_a));
  ImageBuffer t;
  // The window is centred on mid-transition: cf = 0.5 fades from 0.25 to 0.75.
  const double lo = 0.5 - cf / 2;
  if (!FadeTexture(frame, allocator, frame.p, lo, lo + cf, cf, t)) return false;

  QuadMesh grid = frame.Grid(columns, rows, &t, &t, 0, false);
  scene_.SetWorldTransform(SwingTransform(frame.p, depth, tilt.x, 1.0 - tilt.y));
  const double a = 0.2 * depth;
  // The tiles rest while the swing starts and ends, which runs on frame.p itself. With depth 1, a
  // is 0.2: q stays 0 up to p = 0.2, is 0.25 at p = 0.35 and stays 1 from 0.8 on. Depth 0 makes q
  // equal to p.
  const double q = frame.p < a ? 0 : (frame.p > 1 - a ? 1 : (frame.p - a) / (1 - 2 * a));
  std::vector<QuadFace> faces;
  if (cube) {
    for (QuadMesh& piece : BuildFacePieces(grid)) {
      PieceTransform(piece, q, t, reverse, amplitude);
      faces.insert(faces.end(), piece.faces().begin(), piece.faces().end());
    }
  } else {
    faces = grid.GetFaces();
    for (QuadFace& face : faces) FaceTransform(face, q, t, reverse, amplitude);
  }
  // The faces of all boxes are in one list by now, so the depth order holds across boxes and not
  // just within each.
  frame.DrawByDepth(faces);
  return true;
}

}  // namespace effectlib::kaboral
