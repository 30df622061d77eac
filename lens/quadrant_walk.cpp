#include "lens/quadrant_walk.h"

#include <algorithm>
#include <cmath>

#include "platform/base/saturate.h"

namespace fx::lens {
namespace {

// Radii below this are walked: the two parts need room to form.
constexpr int kDirectRadius = 16;

// floor(sqrt(n)) for n >= 0.
long long FloorSqrt(long long n) {
  long long r = static_cast<long long>(std::sqrt(static_cast<double>(n)));
  while (r > 0 && r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// A first guess at the root of a quadratic, clamped to [lo, hi].
long long Guess(double v, long long lo, long long hi) { return fx::TruncSat<long long>(v, lo, hi); }

}  // namespace

// Column x (x < y) moves right when x^2 + x + y^2 <= K, else diagonally, and
// never down: y = isqrt(K - x^2 + x) holds into the next column. Once x >= y,
// row y moves down when x^2 + y^2 - y > K, else diagonally, and never right:
// x = isqrt(K - y^2 - y) + 1 holds into the next row, from the point after
// column m on (checked here). Below row 0, x^2 + y^2 - y > K only grows.
QuadrantPath::QuadrantPath(int d) : d_(d) {
  if (d < kDirectRadius) return;
  const long long dd = d;
  k_ = dd * dd + dd - 2;
  long long x = Guess(std::sqrt(k_ / 2.0), 0, dd);
  while (x > 0 && x - 1 >= ColumnY(x - 1)) --x;
  while (x < ColumnY(x)) ++x;
  lastColumn_ = x;
  lastColumnY_ = ColumnY(x);
  QuadrantWalkPoint next = At(lastColumn_, lastColumnY_);
  QuadrantStep(next);
  if (next.y < 0 || next.x < next.y || next.x != RowX(next.y)) return;  // walked instead
  firstRow_ = next.y;
  downX_ = RowX(0);
  direct_ = true;
}

long long QuadrantPath::ColumnY(long long x) const { return FloorSqrt(k_ - x * x + x); }

long long QuadrantPath::RowX(long long y) const { return FloorSqrt(k_ - y * y - y) + 1; }

QuadrantWalkPoint QuadrantPath::At(long long x, long long y) const {
  return {static_cast<int>(x), static_cast<int>(y), (k_ - x * x - x - y * y + y) / 2};
}

QuadrantWalkPoint QuadrantPath::FirstOnDiagonal(long long t) const {
  QuadrantWalkPoint p = Start();
  if (!direct_) {
    while (static_cast<long long>(p.x) - p.y < t) QuadrantStep(p);
    return p;
  }
  if (t <= -static_cast<long long>(d_)) return p;
  // Near x - y = t on x^2 + y^2 = K.
  const double root = std::sqrt(std::max(0.0, 2.0 * k_ - static_cast<double>(t) * t));
  if (t <= lastColumn_ - lastColumnY_) {
    long long x = Guess((t + root) / 2, 0, lastColumn_);
    while (x > 0 && (x - 1) - ColumnY(x - 1) >= t) --x;
    while (x - ColumnY(x) < t) ++x;
    return At(x, ColumnY(x));
  }
  if (t <= downX_) {
    long long y = Guess((root - t) / 2, 0, firstRow_);
    while (y < firstRow_ && RowX(y + 1) - (y + 1) >= t) ++y;
    while (RowX(y) - y < t) --y;
    return At(RowX(y), y);
  }
  return At(downX_, downX_ - t);
}

QuadrantWalkPoint QuadrantPath::FirstAtRow(long long row) const {
  QuadrantWalkPoint p = Start();
  if (!direct_) {
    while (p.y > row) QuadrantStep(p);
    return p;
  }
  if (row >= d_) return p;
  if (row >= lastColumnY_) {
    const double rr = static_cast<double>(row);
    long long x = Guess(std::sqrt(std::max(0.0, k_ - rr * rr)), 0, lastColumn_);
    while (x > 0 && ColumnY(x - 1) <= row) --x;
    while (ColumnY(x) > row) ++x;
    return At(x, ColumnY(x));
  }
  if (row >= 0) {
    const long long y = std::min(row, firstRow_);
    return At(RowX(y), y);
  }
  return At(downX_, row);
}

}  // namespace fx::lens
