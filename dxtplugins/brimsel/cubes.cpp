/*
 * Renders a transition in which a grid of turning cubes carries source a on three faces and b on
 * the other three. RenderCubes copies a source at either end; in between it clears the output,
 * lays out the cells with MakeCubesGrid, draws the margins and then the cubes. For each cell
 * CubeAt gives place, size and kind, ProjectCube finds the screen corners and the faces that show,
 * and DrawCube fills each of those as two triangles. There is no depth buffer: the visible faces
 * of one cube do not overlap, and later cells paint over earlier ones.
 */
#include "dxtplugins/brimsel/cubes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace brimsel {

namespace {

constexpr double kTau = 6.2831854;

struct Vec {
  double x, y, z;
};
// The unit cube's corners and faces: four corner indices and the outward normal.
constexpr Vec kCorners[8] = {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1},
                             {-1, -1, 1},  {-1, 1, 1},  {1, 1, 1},  {1, -1, 1}};
struct Face {
  int corner[4];
  Vec normal;
};
// Corner order fixes the texture's orientation: DrawCube gives the four corners left top, left
// bottom, right bottom and right top. Face 3 starts at corner 5 because the final half turn about
// x takes it from (-1, 1, 1) to (-1, -1, -1), where corner 0 began, so b ends upright.
constexpr Face kFaces[6] = {{{0, 1, 2, 3}, {0, 0, -1}}, {{0, 3, 7, 4}, {0, -1, 0}}, {{0, 4, 5, 1}, {-1, 0, 0}},
                            {{5, 4, 7, 6}, {0, 0, 1}},  {{6, 2, 1, 5}, {0, 1, 0}},  {{6, 7, 3, 2}, {1, 0, 0}}};

Vec RotateX(Vec v, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {v.x, c * v.y + s * v.z, -s * v.y + c * v.z};
}
Vec RotateY(Vec v, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {c * v.x - s * v.z, v.y, s * v.x + c * v.z};
}
Vec RotateZ(Vec v, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {c * v.x + s * v.y, -s * v.x + c * v.y, v.z};
}

using View = fx::ConstPixelView;
using Target = fx::PixelView;
// A screen corner and the texture point it carries.
struct Vertex {
  double x, y, s, t;
};

Vertex Lerp(const Vertex& a, const Vertex& b, double f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.s + (b.s - a.s) * f, a.t + (b.t - a.t) * f};
}

// One span of row y from l to r, texture interpolated across it.
void Span(const Target& out, const View& src, int y, Vertex l, Vertex r) {
  if (l.x > r.x) std::swap(l, r);
  // Draws the pixels whose whole x lies between the ends, both included: 2.3 to 5.0 gives 3, 4 and
  // 5. The bounds also clip the span to the row.
  const int x0 = std::max(0, static_cast<int>(std::ceil(l.x)));
  const int x1 = std::min(out.width - 1, static_cast<int>(std::floor(r.x)));
  const double width = r.x - l.x;
  uint32_t* row = out.Row(y);
  for (int x = x0; x <= x1; ++x) {
    const double f = width > 0 ? (x - l.x) / width : 0.0;
    // Texture points stay inside the source frame.
    const int s = std::clamp(static_cast<int>(l.s + (r.s - l.s) * f), 0, out.width - 1);
    // The limits are out's size, so src has to be at least as large.
    const int t = std::clamp(static_cast<int>(l.t + (r.t - l.t) * f), 0, out.height - 1);
    row[x] = src.Row(t)[s];
  }
}

void FillTriangle(const Target& out, const View& src, Vertex a, Vertex b, Vertex c) {
  if ((a.y < 0 && b.y < 0 && c.y < 0) || (a.y >= out.height && b.y >= out.height && c.y >= out.height)) return;
  if ((a.x < 0 && b.x < 0 && c.x < 0) || (a.x >= out.width && b.x >= out.width && c.x >= out.width)) return;
  // A triangle without height would divide by zero on the long edge; past this line and the
  // sorting, c.y is greater than a.y.
  if ((a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y)) return;
  if (b.y < a.y) std::swap(a, b);
  if (c.y < a.y) std::swap(a, c);
  if (c.y < b.y) std::swap(b, c);
  const int y0 = std::max(0, static_cast<int>(std::ceil(a.y)));
  const int y1 = std::min(out.height - 1, static_cast<int>(std::floor(c.y)));
  for (int y = y0; y <= y1; ++y) {
    const Vertex l = Lerp(a, c, (y - a.y) / (c.y - a.y));  // the long edge
    Vertex r;
    if (y < b.y) r = Lerp(a, b, (y - a.y) / (b.y - a.y));
    else if (c.y > b.y) r = Lerp(b, c, (y - b.y) / (c.y - b.y));
    else r = b;  // flat bottom
    Span(out, src, y, l, r);
  }
}

// Corners and normals turned as the cube's kind turns at progress p.
class CubeTurn {
 public:
  CubeTurn(int kind, double p) : kind_(kind) {
    // ease runs from 0 to 1 with no slope at either end, and q equals ease * (1 - ease): 0 at the
    // ends, 0.25 halfway. The q terms in the angles therefore vanish at both ends, and the cube
    // finishes on a half turn about x and a full turn about z (kinds 0 and 2) or y (kinds 1 and
    // 3).
    ease_ = 3 * p * p - 2 * p * p * p;
    q_ = 0.25 - (ease_ - 0.5) * (ease_ - 0.5);
  }
  double ease() const { return ease_; }
  double q() const { return q_; }
  Vec operator()(Vec v) const {
    if (kind_ == 0 || kind_ == 2) {
      const double az = kTau * ease_ + 1.7 * q_;
      v = RotateX(v, kTau * ease_ / 2 - 1.7 * q_);
      v = RotateY(v, q_);
      return RotateZ(v, kind_ == 2 ? -az : az);
    }
    const double sign = kind_ == 3 ? -1 : 1;
    v = RotateY(v, sign * (-kTau * ease_ - 1.7 * q_));
    v = RotateZ(v, q_);
    return RotateX(v, sign * (1.7 * q_ - kTau * ease_ / 2));
  }

 private:
  int kind_;
  double ease_, q_;
};

void DrawCube(const Target& out, const View& a, const View& b, const CubeCell& c, double p) {
  const ProjectedCube cube = ProjectCube(c, p, out.width, out.height);
  const double left = c.cx - c.e, right = c.cx + c.e - 1, top = c.cy - c.f, bottom = c.cy + c.f - 1;
  const double tex_s[4] = {left, left, right, right}, tex_t[4] = {top, bottom, bottom, top};
  for (int fi = 0; fi < 6; ++fi) {
    if (!cube.shows[fi]) continue;
    const Face& face = kFaces[fi];
    const View& src = fi < 3 ? a : b;
    Vertex v[4];
    for (int k = 0; k < 4; ++k) v[k] = {cube.x[face.corner[k]], cube.y[face.corner[k]], tex_s[k], tex_t[k]};
    FillTriangle(out, src, v[0], v[1], v[2]);
    FillTriangle(out, src, v[0], v[2], v[3]);
  }
}

void CopyColumns(const Target& out, const View& src, int out_x, int src_x, int count, int y0, int y1) {
  if (count <= 0) return;
  for (int y = y0; y < y1; ++y) std::memcpy(out.Row(y) + out_x, src.Row(y) + src_x, static_cast<size_t>(count) * 4);
}
void CopyRows(const Target& out, const View& src, int out_y, int src_y, int count) {
  for (int r = 0; r < count; ++r)
    std::memcpy(out.Row(out_y + r), src.Row(src_y + r), static_cast<size_t>(out.width) * 4);
}

}  // namespace

ProjectedCube ProjectCube(const CubeCell& c, double p, int w, int h) {
  const CubeTurn turn(c.kind, p);
  // d peaks at 0.5 halfway, so a centre moves out by at most a quarter of its distance from the
  // frame's centre: in a frame 100 wide, 75 goes to 81.25.
  const double d = std::sqrt(turn.q());
  // The centre drifts away from the frame's centre and back.
  const double x0 = c.cx + (c.cx - w / 2.0) * d / 2;
  const double y0 = c.cy + (c.cy - h / 2.0) * d / 2;
  ProjectedCube cube;
  for (int i = 0; i < 8; ++i) {
    const Vec v = turn(kCorners[i]);
    cube.x[i] = std::trunc(v.x * c.sx + x0 - 1 + 0.5);
    cube.y[i] = std::trunc(v.y * c.sy + y0 - 1 + 0.5);
  }
  // The viewer is on the negative z side. Depth only decides which faces show; the screen position
  // ignores it, so there is no perspective.
  for (int fi = 0; fi < 6; ++fi) cube.shows[fi] = turn(kFaces[fi].normal).z < 0;
  return cube;
}

CubeCell CubeAt(const CubesGrid& g, int i, int j, double p) {
  // The cube shrinks to 0.6 of its cell, holds and grows back; the branches meet at 0.4 and 0.6
  // without a jump.
  const double size = p < 0.4 ? 1 - p : p <= 0.6 ? 0.6 : p;
  CubeCell c;
  c.cx = std::trunc(g.left + g.t * (2 * j + 1));
  c.cy = std::trunc(g.top + g.u * (2 * i + 1));
  c.sx = size * g.t;
  c.sy = size * g.u;
  c.e = static_cast<int>(g.t);
  c.f = static_cast<int>(g.u);
  c.kind = ((i + j) & 1) + 2 * (i & 1);
  return c;
}

CubesGrid MakeCubesGrid(int w, int h, int32_t cubes_across, double aspect) {
  // Real pixel aspects lie far inside [0.01, 100]; the clamp keeps the grid's
  // edges within int range.
  aspect = !(aspect > 0) || !std::isfinite(aspect) ? 1.0 : std::clamp(aspect, 0.01, 100.0);
  CubesGrid g{};
  g.n = std::clamp(cubes_across, 1, 50);
  if (g.n == 1 && w > h) {
    g.t = h / (2 * aspect);
    g.u = h / 2.0;
  } else {
    g.t = w / (2.0 * g.n);
    g.u = aspect * g.t;
  }
  if (!(g.t > 0)) return g;  // u is a positive multiple of t
  // At most one row a pixel: an absurd aspect cannot ask for millions of cubes.
  g.rows = static_cast<int>(std::min(h / (2 * g.u), static_cast<double>(h)));
  const double grid_w = 2 * g.n * g.t, grid_h = 2 * g.u * g.rows;
  // With 90 x 64, four cubes and aspect 1, t is 11.25 and two rows take 45 pixels, so top is 9.5
  // cut to 9 and bottom is 54, leaving 9 rows above and 10 below. A single cube wider than the
  // frame can make left negative, and RenderCubes then draws no side margins.
  g.left = static_cast<int>((w - grid_w) / 2);
  g.top = static_cast<int>((h - grid_h) / 2);
  g.right = static_cast<int>(g.left + grid_w);
  g.bottom = static_cast<int>(g.top + grid_h);
  return g;
}

void RenderCubes(const View& a, const View& b, const Target& out, double p, double aspect, int32_t cubes_across) {
  const int w = out.width, h = out.height;
  if (w <= 0 || h <= 0) return;
  p = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
  if (p == 0 || p == 1) {
    fx::CopyPixels(p == 0 ? a : b, out);
    return;
  }
  for (int y = 0; y < h; ++y) std::fill(out.Row(y), out.Row(y) + w, 0u);
  const CubesGrid g = MakeCubesGrid(w, h, cubes_across, aspect);
  if (g.rows <= 0) return;  // no cell fits (t is 0, or not one row): nothing more is drawn

  // Margins: they leave while p < 0.5 and come back after.
  const View& margin = p < 0.5 ? a : b;
  // At f = 0.125 the shift 8 * margin * f equals the whole margin, so none is drawn between p =
  // 0.125 and 0.875.
  const double f = p < 0.5 ? p : 1 - p;
  if (g.left > 0) {
    const int s = static_cast<int>(8 * g.left * f);
    if (s < g.left) CopyColumns(out, margin, 0, s, g.left - s, 0, h);
  }
  if (g.right < w) {
    const int s = static_cast<int>(8 * (w - g.right) * f);
    // Source and target columns are the same here: the right margin stays in place and is wiped
    // from its inner edge, while the other three slide outward.
    if (s < w - g.right) CopyColumns(out, margin, g.right + s, g.right + s, w - g.right - s, 0, h);
  }
  if (g.top > 0) {
    const int s = static_cast<int>(8 * g.top * f);
    if (s < g.top) CopyRows(out, margin, 0, s, g.top - s);
  }
  if (g.bottom < h) {
    const int s = static_cast<int>(8 * (h - g.bottom) * f);
    if (s < h - g.bottom) CopyRows(out, margin, g.bottom + s, g.bottom, h - g.bottom - s);
  }

  for (int i = 0; i < g.rows; ++i)
    for (int j = 0; j < g.n; ++j) DrawCube(out, a, b, CubeAt(g, i, j, p), p);
}

}  // namespace brimsel
