// The integer quarter-circle walk that the Droplet, Rose and Clam trace their
// rings with, any point of it found without walking, and a clipped walk that
// leaves out the pieces of a ring whose points cannot reach the target.
#pragma once

#include <algorithm>
#include <cstdint>

namespace fx::lens {

// A point of the walk of radius d and its error term, which always equals
// (K - x^2 - x - y^2 + y) / 2 with K = d^2 + d - 2.
struct QuadrantWalkPoint {
  int x = 0, y = 0;
  long long e = 0;
};

// One move of the walk: down, right or both, by the sign of the error term.
inline void QuadrantStep(QuadrantWalkPoint& p) {
  if (2 * p.e < 0) {
    if (2 * p.e + p.x < 0) {
      --p.y;
      p.e += p.y;
    } else {
      ++p.x;
      --p.y;
      p.e += p.y - p.x;
    }
  } else if (2 * p.e - p.y >= 0) {
    ++p.x;
    p.e -= p.x;
  } else {
    ++p.x;
    --p.y;
    p.e += p.y - p.x;
  }
}

// The walk of radius d (>= 0): hands each point to visit(X, Y), moves, and
// goes on while keepGoing(X, Y) holds for the moved point. X never decreases
// and Y never increases; X - Y grows by 1 or 2 a move.
template <class Visit, class KeepGoing>
void QuadrantWalk(int d, Visit&& visit, KeepGoing&& keepGoing) {
  QuadrantWalkPoint p{0, d, d - 1};
  do {
    visit(p.x, p.y);
    QuadrantStep(p);
  } while (keepGoing(p.x, p.y));
}

// The points of the walk of radius d by position. The walk keeps
// y = isqrt(K - x^2 + x) in the columns 0 .. m, m the first column with
// x >= y; from the next point on it keeps x = isqrt(K - y^2 - y) + 1 in every
// row down to 0, then runs straight down. Small radii are walked.
class QuadrantPath {
 public:
  explicit QuadrantPath(int d);
  QuadrantWalkPoint Start() const { return {0, d_, d_ - 1LL}; }
  // True when the points below are computed, not walked.
  bool Direct() const { return direct_; }
  // The first point with x - y >= t.
  QuadrantWalkPoint FirstOnDiagonal(long long t) const;
  // The first point with y <= row.
  QuadrantWalkPoint FirstAtRow(long long row) const;

 private:
  long long ColumnY(long long x) const;  // y in column x of the first part
  long long RowX(long long y) const;     // x in row y of the second part
  QuadrantWalkPoint At(long long x, long long y) const;

  int d_;
  long long k_ = 0;
  long long lastColumn_ = 0, lastColumnY_ = 0;  // the first part ends at (m, y)
  long long firstRow_ = 0;                      // the second part's first row
  long long downX_ = 0;                         // the column of the run below row 0
  bool direct_ = false;
};

// Bounds of x^2 + y^2 over the points (x, y) of a direct path of radius d
// (QuadrantPath::Direct) with x in [x0, x1] and y in [y0, y1], y0 >= 0: in its
// columns K - 2y - 1 < x^2 - x + y^2 <= K, in its rows K - y < x^2 + y^2 <=
// K + 2x - 1 - y.
inline void QuadrantRadiiBounds(long long d, long long x0, long long y0, long long x1, long long y1, double& lo,
                                double& hi) {
  const double k = static_cast<double>(d) * d + d - 2;
  lo = k + std::min<double>(x0 - 2.0 * y1 - 1, -static_cast<double>(y1));
  hi = k + std::max<double>(static_cast<double>(x1), 2.0 * x1 - 1 - y0);
}

// What the points of a piece of the walk can reach: a mask of the images of
// a point that may reach the target (0: none), and whether no smaller piece
// could rule out more (then the piece is walked as it is).
struct QuadrantReach {
  uint32_t images = 0;
  bool settled = false;
};

// Pieces a clipped walk splits down to before it walks them: X - Y spans.
constexpr long long kQuadrantLeaf = 32;

template <class Visit, class MayReach>
void QuadrantClipPiece(const QuadrantPath& path, QuadrantWalkPoint a, const QuadrantWalkPoint& b, Visit& visit,
                       MayReach& mayReach, long long leaf = kQuadrantLeaf) {
  const QuadrantReach reach = mayReach(a.x, b.y, b.x, a.y);
  const uint32_t images = reach.images;
  if (images == 0) return;
  const long long ta = static_cast<long long>(a.x) - a.y, tb = static_cast<long long>(b.x) - b.y;
  if (!reach.settled && path.Direct() && tb - ta > leaf) {
    // X - Y grows by at most 2 a move: the middle point lies strictly inside.
    const QuadrantWalkPoint middle = path.FirstOnDiagonal(ta + (tb - ta) / 2);
    QuadrantClipPiece(path, a, middle, visit, mayReach, leaf);
    QuadrantClipPiece(path, middle, b, visit, mayReach, leaf);
    return;
  }
  for (; static_cast<long long>(a.x) - a.y < tb; QuadrantStep(a)) visit(a.x, a.y, images);
}

// The walk of `path` from its start up to, not including, `end` (a later
// point of it). mayReach(x0, y0, x1, y1) gets a box holding every point of a
// piece of the walk and returns its QuadrantReach; an image left out of the
// mask must be one that no point in the box can bring to the target.
// visit(X, Y, mask) gets every point of the pieces kept, in walk order.
template <class Visit, class MayReach>
void QuadrantWalkClipped(const QuadrantPath& path, const QuadrantWalkPoint& end, Visit&& visit,
                         MayReach&& mayReach) {
  QuadrantClipPiece(path, path.Start(), end, visit, mayReach);
}

// The same from `begin`, a point of the walk not after `end`, split down to
// X - Y spans of `leaf` at most where mayReach leaves the piece unsettled.
template <class Visit, class MayReach>
void QuadrantWalkClipped(const QuadrantPath& path, const QuadrantWalkPoint& begin, const QuadrantWalkPoint& end,
                         Visit&& visit, MayReach&& mayReach, long long leaf = kQuadrantLeaf) {
  QuadrantClipPiece(path, begin, end, visit, mayReach, leaf);
}

}  // namespace fx::lens
