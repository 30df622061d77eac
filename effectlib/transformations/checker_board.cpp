// Checker board: the camera pulls back over a board of both pictures and travels
// from a first-picture cell to a second-picture cell.
#include "effectlib/transformations/transitions.h"

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, in shown units: sliders as their range shows them, menus item numbers, check boxes 0 or 1.
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kParams[] = {
    Slider("Grid").Range(2, 10).Decimals(0).Shown(3.6f).At(0, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Shown(60).At(66, 0, 48, 30),
    Point("Tilt", 0.2f, 0.9f).At(198, 0, 180, 30),
    Point("Start", 0.2f, 0.8f).At(0, 90, 180, 30),
    Point("End", 0.8f, 0.2f).At(198, 90, 180, 30),
    Check("Rotate", false).At(132, 47, 60, 10),
    Menu("Background", kBackgroundItems, 2).At(0, 180, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Cart Wheel",
    "Diagonal Down Left",
    "Diagonal Down Right",
    "Diagonal Up Left",
    "Diagonal Up Right",
    "Push Down",
    "Push Left",
    "Push Right",
    "Push Up",
    "Quad Tiles",
    "Roll Down",
    "Roll Left",
    "Roll Right",
    "Roll Up",
    "Somersault",
    "Spinning Mosaic",
    "Tic Tac Toe",
    "Vertical Hold",
};
// Rows follow kPresetNames and the cells in a row follow kParams. Grid may be fractional, as
// BoardSize cuts it to a whole number.
constexpr PresetCell kPresets[][7] = {
    {V(2), V(0), P(0.534884f, 0.55814f), P(0, 1), P(0, 1), V(1), V(1)},
    {V(4.52f), V(0), P(0.534884f, 0.55814f), P(0, 1), P(1, 0), V(0), V(0)},
    {V(4.52f), V(0), P(0.534884f, 0.55814f), P(1, 1), P(0, 0), V(0), V(0)},
    {V(4.52f), V(0), P(0.534884f, 0.488372f), P(0, 0), P(1, 1), V(0), V(0)},
    {V(4.52f), V(0), P(0.534884f, 0.488372f), P(1, 0), P(0, 1), V(0), V(0)},
    {V(2), V(0), P(0.534884f, 0.488372f), P(1, 1), P(1, 0), V(0), V(0)},
    {V(2), V(0), P(0.534884f, 0.488372f), P(0, 1), P(1, 0.581395f), V(0), V(0)},
    {V(2), V(0), P(0.534884f, 0.488372f), P(1, 1), P(0, 1), V(0), V(0)},
    {V(2), V(0), P(0.534884f, 0.488372f), P(0, 0), P(0, 1), V(0), V(0)},
    {V(2.72f), V(100), P(0.546512f, 0.697674f), P(0, 0), P(1, 1), V(0), V(2)},
    {V(4.56f), V(0), P(0.534884f, 0.55814f), P(1, 1), P(1, 0), V(0), V(0)},
    {V(4.56f), V(0), P(0.534884f, 0.55814f), P(0, 1), P(1, 1), V(0), V(0)},
    {V(4.56f), V(0), P(0.534884f, 0.55814f), P(1, 1), P(0, 1), V(0), V(0)},
    {V(4.56f), V(0), P(0.534884f, 0.55814f), P(0, 0), P(0, 1), V(0), V(0)},
    {V(2.72f), V(100), P(0.546512f, 0.697674f), P(0, 0), P(1, 1), V(1), V(2)},
    {V(10), V(52), P(0.5f, 0.55814f), P(0.616279f, 0.604651f), P(0.418605f, 0.395349f), V(1), V(2)},
    {V(3.8f), V(52), P(0.94186f, 0.139535f), P(0, 0.534884f), P(1, 1), V(0), V(2)},
    {V(6.52f), V(0), P(0.534884f, 0.55814f), P(1, 1), P(1, 0), V(0), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
constexpr EffectTable kTable{.name = "3D Flat Checker Board", .flags = 6, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

// Indices into kParams, in its order.
enum { kGrid, kDepth, kTilt, kStart, kEnd, kRotate, kBackground };

// Moves a cell whose picture is the wrong one to a neighbour: below, else to
// the right on the bottom row, else above in the bottom-right corner.
BoardCell MoveToNeighbour(int n, BoardCell cell) {
  // A step to a side neighbour changes column + row by one, so it always lands on the other
  // picture. n must be at least 2, or the last branch would leave the board.
  if (cell.row < n - 1)
    ++cell.row;
  else if (cell.column < n - 1)
    ++cell.column;
  else
    --cell.row;
  return cell;
}

// The cast cuts toward zero, so 0 gives -0.5 and still lands in cell 0, while 1 with n = 3 gives
// 2.5 and lands in cell 2. Coordinates from 0 to 1 therefore stay on the board. With n = 3, column
// 1 begins at x = 0.5.
BoardCell CellUnder(int n, double x, double y) {
  return {static_cast<int>(n * x - 0.5), static_cast<int>(n * y - 0.5)};
}

// Cells are 2 units wide and the board spans -n to n, with row 0 at the top. For n = 3, column 0
// of row 0 is centred on (-2, 2).
Vec3 Centre(int n, BoardCell c) { return {-n + 2.0 * c.column + 1, n - 2.0 * c.row - 1, 0}; }

}  // namespace

D3DChessBoard::D3DChessBoard() : BaseEffect(kTable) {}

int D3DChessBoard::BoardSize(float v) { return static_cast<int>(2 + 8.0 * v); }

// The start must show the first picture, which Board puts where column + row is odd. At the
// default point (0.2, 0.8) with n = 3 the cell is column 0, row 1, whose sum is odd, so it is
// kept.
BoardCell D3DChessBoard::StartCell(int n, double x, double y) {
  const BoardCell c = CellUnder(n, x, y);
  return (c.column + c.row) % 2 == 0 ? MoveToNeighbour(n, c) : c;
}

// The end must show the second picture, on an even sum. The default point (0.8, 0.2) with n = 3
// hits column 1, row 0, which is odd, so the cell moves down to row 1.
BoardCell D3DChessBoard::EndCell(int n, double x, double y) {
  const BoardCell c = CellUnder(n, x, y);
  return (c.column + c.row) % 2 != 0 ? MoveToNeighbour(n, c) : c;
}

// Lays n * n faces in the plane z = 0, centred on the origin. StartCell and EndCell rely on the
// parity used here to choose the picture, so all three must change together.
QuadMesh D3DChessBoard::Board(int n, const ImageBuffer* first, const ImageBuffer* second) {
  QuadMesh board;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const double left = -n + 2.0 * c, top = n - 2.0 * r;
      board.AddFace(QuadFace({Vec3{left, top, 0}, Vec3{left + 2, top, 0}, Vec3{left + 2, top - 2, 0},
                              Vec3{left, top - 2, 0}},
                             TexRect{}, TexRect{}, (r + c) % 2 == 0 ? second : first, nullptr, 0));
    }
  return board;
}

// Expects faces already shifted so that the start cell is at the origin. At s = 0 the factors
// cancel out and the start cell stays there; at s = 1 the net move is start - end, which brings
// the end cell there instead. In between, u rises to 1 and falls back, so tilt and pull back are
// gone at both ends.
Matrix4 D3DChessBoard::WorldTransform(double t, int n, const Vec3& start, const Vec3& end, double tilt_x,
                                      double tilt_y, double depth, bool rotate) {
  const double s = EaseInOut(t, 1.5, 0.5);
  const double u = std::sin(kPi * s);
  // For n = 3 and depth 0.6 at the midpoint, q is about 0.565 radians and the pull back is 13.5.
  // Depth 0 leaves a flat slide, with a roll only if rotate is set.
  const double q = n * u * kPi * 0.1 * depth;
  const double turned_x = 1 - tilt_x;
  const double sigma = turned_x < 0.5 ? -1 : 1;
  // With rotate the board makes one full turn whatever the depth, so it is level again at s = 1.
  // Otherwise it leans by q and returns as u falls. A tilt_x above 0.5 reverses the direction.
  const double roll = rotate ? 2 * sigma * kPi * s : sigma * q;
  // The factors in the order they act: the board back about its own centre,
  // roll, tilt, pull back, slide toward the end cell, start cell to the origin.
  return Matrix4::Translation(start)
      .Then(Matrix4::RotationZ(roll))
      .Then(Matrix4::RotationX((2 * tilt_y - 1) * q))
      .Then(Matrix4::RotationY((2 * turned_x - 1) * q))
      .Then(Matrix4::Translation(0, 0, -7.5 * depth * n * u))
      .Then(Matrix4::Translation(start.Subtract(end).Scale(s)))
      .Then(Matrix4::Translation(start.Scale(-1)));
}

bool D3DChessBoard::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator*) {
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const int n = BoardSize(ReadSlider(host, kGrid));
  const PointValue start = ReadPoint(host, kStart);
  const PointValue end = ReadPoint(host, kEnd);
  const int32_t background = ReadMenu(host, kBackground);
  const PointValue tilt = ReadPoint(host, kTilt);
  const double depth = ReadSlider(host, kDepth);
  const bool rotate = ReadCheck(host, kRotate);

  // The widened float keeps its own rounding, about 0.60000002, so a plain 0.6 would be a slightly
  // different value.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, false, static_cast<double>(0.6f), 6, 0);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, 0);

  // At the defaults the start centre is (-2, 0) and the end centre (0, 0), so the board slides 2
  // units to the left.
  const Vec3 from = Centre(n, StartCell(n, start.x, start.y));
  const Vec3 to = Centre(n, EndCell(n, end.x, end.y));
  std::vector<QuadFace> faces = Board(n, &frame.a, &frame.b).GetFaces();
  const Matrix4 shift = Matrix4::Translation(from.Scale(-1));
  // Puts the start cell at the origin, as WorldTransform expects; its first factor undoes this
  // shift so that the turns act about the board's own centre.
  for (QuadFace& face : faces) face.Transform(shift);
  scene_.SetWorldTransform(WorldTransform(frame.p, n, from, to, tilt.x, tilt.y, depth, rotate));
  frame.DrawByDepth(faces);
  return true;
}

}  // namespace effectlib::kelvoran
