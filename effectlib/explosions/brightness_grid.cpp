// Brightness grid: tiles rise and sink by the brightness under them.
#include "effectlib/explosions/transitions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effectlib/engine3d/face_pieces.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/texture_fade.h"

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
// The order is shared with the index enum below and with the cells of each preset row, so a
// control moves in all three or in none. Stored values are fractions of the slider's travel:
// Columns at 0.29 becomes 24 * 0.29 + 1 = 7.96 in Render, which truncates it to 7.
constexpr ParamSpec kParams[] = {
    Slider("Columns").Range(1, 25).Decimals(0).Stored(0.29f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 25).Decimals(0).Stored(0.195f).At(66, 0, 48, 30),
    Slider("Amplitude").Range(0, 100).Decimals(1).Stored(0.395f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.54f).At(198, 0, 48, 30),
    Point("Tilt", 0.5f, 0.512f).At(0, 90, 180, 30),
    Slider("Cross-fade").Range(0, 100).Decimals(1).Stored(0.73f).At(198, 90, 48, 30),
    Check("Reverse", false).At(0, 180, 114, 10),
    Check("Cube", false).At(0, 205, 114, 10),
    Menu("Background", kBackgroundItems, 2).At(132, 180, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "3D Tic Tac Toe",
    "Basic Intensity Grid",
    "Bottom Left",
    "Bottom Right",
    "Cross-fade",
    "Cubes Bottom Left",
    "Cubes Bottom Right",
    "Cubes Top Left",
    "Cubes Top Right",
    "Grid Warp",
    "Hi Res",
    "In Your Face",
    "Low Res",
    "Pulsing Stack",
    "Shifting Poles",
    "Top Left",
    "Top Right",
};
// Rows pair with kPresetNames by position. The fifth, for example, gives one flat tile: both
// counts become 1, amplitude and depth are 0, and a cross-fade of 1 spreads the fade over the
// whole transition.
constexpr PresetCell kPresets[][9] = {
    {V(0.105f), V(0.115f), V(1), V(0), P(0.5f, 0.5f), V(0.315f), V(0), V(1), V(0)},
    {V(0.585f), V(0.71f), V(0.655f), V(0), P(0.5f, 0.5f), V(0.61f), V(0), V(0), V(2)},
    {V(0.175f), V(0.18f), V(1), V(0.425f), P(0, 0.953f), V(0.315f), V(0), V(0), V(0)},
    {V(0.175f), V(0.18f), V(1), V(0.425f), P(1, 1), V(0.315f), V(0), V(0), V(0)},
    {V(0), V(0), V(0), V(0), P(0, 0), V(1), V(0), V(0), V(0)},
    {V(0.09f), V(0.09f), V(0.62f), V(0.525f), P(0, 1), V(0.205f), V(0), V(1), V(0)},
    {V(0.09f), V(0.09f), V(0.62f), V(0.525f), P(1, 1), V(0.205f), V(0), V(1), V(0)},
    {V(0.09f), V(0.09f), V(0.62f), V(0.525f), P(0, 0), V(0.205f), V(0), V(1), V(0)},
    {V(0.09f), V(0.09f), V(0.62f), V(0.525f), P(1, 0), V(0.205f), V(0), V(1), V(0)},
    {V(0.86f), V(0.935f), V(0.21f), V(0), P(0.5f, 0.5f), V(0.46f), V(0), V(0), V(0)},
    {V(1), V(1), V(0.52f), V(0), P(0.5f, 0.5f), V(0.315f), V(0), V(0), V(2)},
    {V(0), V(1), V(1), V(0), P(0.5f, 0.5f), V(0.315f), V(1), V(0), V(0)},
    {V(0.14f), V(0.135f), V(1), V(0), P(0, 0), V(0.315f), V(0), V(1), V(0)},
    {V(0), V(0.27f), V(1), V(0), P(0.5f, 0.5f), V(0.315f), V(0), V(1), V(0)},
    {V(0.49f), V(0), V(1), V(0), P(0.593f, 0.326f), V(0.315f), V(0), V(0), V(0)},
    {V(0.175f), V(0.18f), V(1), V(0.425f), P(0, 0), V(0.315f), V(0), V(0), V(0)},
    {V(0.175f), V(0.18f), V(1), V(0.425f), P(1, 0), V(0.315f), V(0), V(1), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Brightness Grid", .flags = 14, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

enum { kColumns, kRows, kAmplitude, kDepth, kTilt, kCrossFade, kReverse, kCube, kBackground };

// Maps the average brightness 0..255 to -1..1 and scales it by 20 * amplitude and a half sine, so
// tiles lie flat at both ends. At p = 0.5 and amplitude 0.395 a luma of 255 gives 7.9 and a luma
// of 0 gives -7.9.
double TileDepth(const QuadFace& face, double p, const ImageBuffer& texture, bool reverse, double amplitude) {
  const PixelRect r = face.TextureRect(false);
  int32_t luma = AverageLumaSparse(texture, r.x, r.y, r.width, r.height);
  if (reverse) luma = 255 - luma;
  return (2.0 * luma / 255 - 1) * 20 * amplitude * std::sin(kPi * p);
}

}  // namespace

// Reads every second pixel of every second row, about a quarter of the rectangle. Returns 0, the
// same as black, for null pixels, fewer than 3 bytes per pixel or an empty rectangle.
int32_t AverageLumaSparse(const ImageBuffer& image, int x, int y, int w, int h) {
  if (image.pixels == nullptr || image.bytes_per_pixel < 3 || w < 1 || h < 1) return 0;
  const int x_end = static_cast<int>(std::min<int64_t>(int64_t{x} + w, image.width));
  const int y_end = static_cast<int>(std::min<int64_t>(int64_t{y} + h, image.height));
  int64_t sum = 0;
  // Clamping the start keeps negative coordinates out and leaves the loops empty when the
  // rectangle lies beyond the image.
  for (int row = std::clamp(y, 0, image.height); row < y_end; row += 2)
    for (int column = std::clamp(x, 0, image.width); column < x_end; column += 2) {
      const uint8_t* px = image.PixelAt(column, row, 0);
      sum += image.tag == 2 ? px[0] : (30 * px[0] + 149 * px[1] + 76 * px[2]) >> 8;
    }
  // The factor 4 makes up for the skipped pixels. Odd sizes read more than a quarter: 5 by 5 takes
  // 9 pixels, so a uniform 200 gives 7200 / 25 = 288, hence the cap at 255.
  return static_cast<int32_t>(std::min<int64_t>(4 * sum / (int64_t{w} * h), 255));
}

D3DIntensityGrid::D3DIntensityGrid() : BaseEffect(kTable) {}

// The sine leaves the grid unmoved at p = 0 and furthest out at p = 0.5. An x and y of 0.5 give no
// rotation; x = 1 with strength 1 gives ay = 4 * 0.188 = 0.75 radians at the middle. The shift
// comes last so that the rotations turn the grid about the origin.
Matrix4 D3DIntensityGrid::SwingTransform(double p, double strength, double x, double y) {
  const double s = std::sin(kPi * p);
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

// One depth, taken from the first face, moves all the faces, so the box stays closed; a depth per
// face would pull it apart. An empty piece has no first face and is left alone.
void D3DIntensityGrid::PieceTransform(QuadMesh& piece, double p, const ImageBuffer& texture, bool reverse,
                                      double amplitude) {
  if (piece.faces().empty()) return;
  const Matrix4 move = Matrix4::Translation(0, 0, TileDepth(piece.faces()[0], p, texture, reverse, amplitude));
  std::vector<QuadFace> faces = piece.GetFaces();
  for (QuadFace& face : faces) face.Transform(move);
  piece.SetFaces(std::move(faces));
}

bool D3DIntensityGrid::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                              VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  const int32_t columns = static_cast<int32_t>(24.0 * ReadSlider(host, kColumns) + 1);
  const int32_t rows = static_cast<int32_t>(24.0 * ReadSlider(host, kRows) + 1);
  const double amplitude = ReadSlider(host, kAmplitude);
  const double depth = ReadSlider(host, kDepth);
  const PointValue tilt = ReadPoint(host, kTilt);
  // Never below 0.05, so the fade window always has some width. The default slider 0.73 gives
  // 0.7435, a window from 0.128 to 0.872.
  const double cf = 0.05 + 0.95 * ReadSlider(host, kCrossFade);
  const bool reverse = ReadCheck(host, kReverse);
  const bool cube = ReadCheck(host, kCube);
  const int32_t background = ReadMenu(host, kBackground);
  // Must come before the frame is built, which dereferences all three pointers.
  if (!UsableFrames(source_a, source_b, destination)) return false;

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, false, 0.4, 6, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, TransparentColour(*source_a));
  ImageBuffer t;
  const double lo = 0.5 - cf / 2;
  if (!FadeTexture(frame, allocator, frame.p, lo, lo + cf, cf, t)) return false;

  QuadMesh grid = frame.Grid(columns, rows, &t, &t, 0, false);
  scene_.SetWorldTransform(SwingTransform(frame.p, depth, tilt.x, 1.0 - tilt.y));
  const double a = 0.2 * depth;
  // Tiles stay flat for the first and last a of the transition while the grid already swings. With
  // depth in 0..1, a is at most 0.2 and the divisor at least 0.6; at depth 0.54, p = 0.3 gives
  // (0.3 - 0.108) / 0.784 = 0.245.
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
  // The faces of all tiles or boxes are gathered in one list first, so that drawing by depth can
  // order them across pieces.
  frame.DrawByDepth(faces);
  return true;
}

}  // namespace effectlib::kaboral
