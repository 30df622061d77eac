/*
 * Draws an image of four-byte pixels through a projective 3x3 matrix, walking the destination and
 * sampling the source. MakePlan checks the matrix and turns it into the inverse mapping, four edge
 * lines and the bounding box, which later steps only read. PlanRows limits the rows, RowSpan
 * limits each row, and DrawRow splits it into border pixels, which get an inside or coverage test,
 * and an interior run, which skips that test. Scalar and vector paths keep the same order of
 * arithmetic so that they give equal bytes. PerspectiveWarp keeps a plan between calls, so Prepare
 * must succeed before its rows are drawn.
 */
#include "platform/imaging/perspective.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/bands/bands.h"
#include "platform/imaging/geometry.h"
#include "platform/imaging/lib_view.h"
#include "platform/imaging/simd.h"

namespace fx::imaging {
namespace {

using Plan = PerspectivePlan;

bool AllFinite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// Twice the signed area of the triangle a b c, so its sign gives the direction of the turn at b.
// For (0,0), (1,0), (1,1) it is 1 * 1 - 0 * 0 = 1; walking the same points backwards gives -1.
double Cross(const double a[2], const double b[2], const double c[2]) {
  return (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
}

// Strictly convex with a consistent turn at every corner (either winding).
bool IsConvexQuad(const double q[4][2]) {
  double turns[4];
  for (int i = 0; i < 4; ++i) turns[i] = Cross(q[i], q[(i + 1) % 4], q[(i + 2) % 4]);
  const bool positive = turns[0] > 0;
  // The test is written as a negation so that a zero turn (three corners in line, or two equal)
  // and a NaN both fail. A zero first turn picks the negative branch, where 0 < 0 fails as well. A
  // self-crossing quadrilateral turns both ways and is rejected here too.
  for (double t : turns)
    if (!(positive ? t > 0 : t < 0)) return false;
  return true;
}

// Validates the transform and fills `plan`. Some refusals come after the inverse or some edges
// have been written, so the contents of `plan` count only when this returns true.
bool MakePlan(int src_width, int src_height, const double c[3][3], int interpolation, unsigned hard_edges,
              Plan& plan) {
  // The smooth-edge flag is taken off first; what remains has to equal one of the three modes
  // exactly, so any other stray bit makes the call fail.
  const int mode = interpolation & ~kSmoothEdge;
  if (mode != kInterNearest && mode != kInterLinear && mode != kInterCubic) return false;
  // With a side of one pixel, corners of the source rectangle would coincide and their images
  // could not form a quadrilateral with an area.
  if (src_width < 2 || src_height < 2 || !AllFinite(&c[0][0], 9)) return false;

  // The corners' images; the denominator must keep one sign over the source,
  // which for an affine denominator means one sign at the four corners.
  const double sx[4] = {0, double(src_width - 1), double(src_width - 1), 0};
  const double sy[4] = {0, 0, double(src_height - 1), double(src_height - 1)};
  double q[4][2];
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    // w is linear in x and y, so over the rectangle it takes its extremes at corners. Corner
    // values of 0.5 and 2 therefore rule out a zero between them, while 0.5 and -1 would put a
    // line of infinitely distant points inside the source.
    const double w = c[2][0] * sx[i] + c[2][1] * sy[i] + c[2][2];
    const int s = w > 0 ? 1 : (w < 0 ? -1 : 0);
    // A NaN compares false both ways and leaves s at 0, so it is refused together with a true
    // zero.
    if (s == 0 || (sign != 0 && s != sign)) return false;
    sign = s;
    q[i][0] = (c[0][0] * sx[i] + c[0][1] * sy[i] + c[0][2]) / w;
    q[i][1] = (c[1][0] * sx[i] + c[1][1] * sy[i] + c[1][2]) / w;
  }
  if (!AllFinite(&q[0][0], 8) || !IsConvexQuad(q)) return false;

  // Adjugate of c: the inverse up to a scale, which the division cancels.
  const double (*m)[3] = c;
  // Filled as nine values in row order through a flat pointer. A negative determinant needs no
  // care: it flips numerators and denominator alike, and MapToSource divides one by the other.
  double* inv = &plan.inverse[0][0];
  inv[0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  inv[1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
  inv[2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  inv[3] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  inv[4] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
  inv[5] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
  inv[6] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  inv[7] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
  inv[8] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  const double det = m[0][0] * inv[0] + m[0][1] * inv[3] + m[0][2] * inv[6];
  if (!(det != 0) || !AllFinite(inv, 9)) return false;

  // The mean of the corners lies strictly inside a convex quadrilateral, which makes it a sure
  // reference for the inner side of each edge.
  const double cx = (q[0][0] + q[1][0] + q[2][0] + q[3][0]) / 4;
  const double cy = (q[0][1] + q[1][1] + q[2][1] + q[3][1]) / 4;
  for (int i = 0; i < 4; ++i) {
    const double* p = q[i];
    const double* n = q[(i + 1) % 4];
    const double dx = n[0] - p[0], dy = n[1] - p[1];
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0) || !std::isfinite(length)) return false;
    // (a, b) is the edge's unit normal and k its offset, so a x + b y + k is a distance in
    // destination pixels. For the edge (10,10) to (0,10), dx = -10 and length = 10 give a = 0, b =
    // -1, k = 10: a point at y = 4 is 6 away. Without the division by length, the half-pixel ramp
    // in Coverage256 would have the wrong width.
    double a = -dy / length, b = dx / length;
    double k = -(a * p[0] + b * p[1]);
    // Turned so that the inside is positive whatever the winding. Inside, Coverage256 and RowSpan
    // all rely on this sign.
    if (a * cx + b * cy + k < 0) a = -a, b = -b, k = -k;
    plan.edges[i][0] = a;
    plan.edges[i][1] = b;
    plan.edges[i][2] = k;
  }
  plan.min_x = std::min({q[0][0], q[1][0], q[2][0], q[3][0]});
  plan.max_x = std::max({q[0][0], q[1][0], q[2][0], q[3][0]});
  plan.min_y = std::min({q[0][1], q[1][1], q[2][1], q[3][1]});
  plan.max_y = std::max({q[0][1], q[1][1], q[2][1], q[3][1]});
  plan.src_width = src_width;
  plan.src_height = src_height;
  plan.mode = mode;
  plan.smooth = (interpolation & kSmoothEdge) != 0;
  // Bit i stands for edge i, the one from corner i to corner i + 1. In source terms these are the
  // top, right, bottom and left sides, in that order; higher bits are dropped.
  plan.hard = hard_edges & 15;
  return true;
}

// Per-pixel rules, shared by both loops so that they give the same bits.

inline double EdgeDistance(const double e[3], double x, double y) { return e[0] * x + (e[1] * y + e[2]); }

// The rule without smoothing: a pixel centre exactly on an edge has distance 0 and counts as
// inside.
inline bool Inside(const Plan& p, double x, double y) {
  for (const auto& e : p.edges)
    if (EdgeDistance(e, x, y) < 0) return false;
  return true;
}

// 0 when outside, 256 for full coverage.
inline int Coverage256(const Plan& p, double x, double y) {
  // Each smooth edge contributes a ramp from 0 at half a pixel outside to 1 at half a pixel
  // inside, and the ramps multiply. A centre 0.25 inside one edge and far from the others gets
  // 0.75, returned as 192; one exactly on two edges at a corner gets 0.5 * 0.5, returned as 64.
  double coverage = 1;
  for (int i = 0; i < 4; ++i) {
    const double d = EdgeDistance(p.edges[i], x, y);
    // A hard edge gives all or nothing. The tolerance kOnEdge keeps a centre that lies on the line
    // but comes out slightly negative through rounding.
    if ((p.hard >> i) & 1) {
      if (d < -kOnEdge) return 0;
      continue;
    }
    const double c = d + 0.5;
    if (c <= 0) return 0;
    if (c < 1) coverage *= c;
  }
  // A product below 1/512 rounds to 0, and DrawPixel then treats the pixel as outside.
  return static_cast<int>(coverage * 256 + 0.5);
}

// Maps a destination point back to source coordinates. The bracketing matters: the y and constant
// terms are added first, as in the vector loops, which compute that sum once per row. Another
// grouping could round differently and make border and interior pixels disagree. Smooth edges also
// draw centres just outside the quadrilateral; the clamp makes those repeat the source's border
// pixels and keeps the samplers' indices in range.
inline void MapToSource(const Plan& p, double x, double y, double& u, double& v) {
  const double(&m)[3][3] = p.inverse;
  const double r = 1 / (m[2][0] * x + (m[2][1] * y + m[2][2]));
  u = (m[0][0] * x + (m[0][1] * y + m[0][2])) * r;
  v = (m[1][0] * x + (m[1][1] * y + m[1][2])) * r;
  // Clamp to the pixel centres; NaN falls to 0.
  u = u > 0 ? std::min(u, double(p.src_width - 1)) : 0.0;
  v = v > 0 ? std::min(v, double(p.src_height - 1)) : 0.0;
}

// A view of the source that owns nothing: the pixels and tables have to outlive it. The stride is
// signed, so rows may run upwards in memory.
struct Source {
  const uint8_t* pixels;
  ptrdiff_t stride;
  int width, height;
  const uint8_t* const* tables;  // per channel, null: as stored
  // The pixel at (x, y), each byte through its channel's table.
  void Texel(int x, int y, uint8_t out[4]) const {
    std::memcpy(out, pixels + y * stride + x * 4, 4);
    if (tables == nullptr) return;
    for (int k = 0; k < 4; ++k)
      if (tables[k] != nullptr) out[k] = tables[k][out[k]];
  }
};

// Coordinates arrive clamped to 0 or more, so adding 0.5 and truncating rounds half up: 2.5 takes
// pixel 3. The largest value, width - 1, still truncates to width - 1.
inline void SampleNearest(const Source& s, double u, double v, uint8_t out[4]) {
  const int x = std::min(static_cast<int>(u + 0.5), s.width - 1);
  const int y = std::min(static_cast<int>(v + 0.5), s.height - 1);
  s.Texel(x, y, out);
}

inline void SampleLinear(const Source& s, double u, double v, uint8_t out[4]) {
  // Truncation equals floor here because u and v are never negative after MapToSource.
  const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
  // Weights run from 0 to 256 inclusive. A fraction of 0.999 gives 255.744 + 0.5, so 256, which
  // puts the whole weight on the next pixel without moving x0.
  const int wx = static_cast<int>((u - x0) * 256 + 0.5), wy = static_cast<int>((v - y0) * 256 + 0.5);
  // On the last column or row the neighbour is the pixel itself, so nothing beyond the image is
  // read.
  const int x1 = x0 + 1 < s.width ? x0 + 1 : x0;
  const int y1 = y0 + 1 < s.height ? y0 + 1 : y0;
  uint8_t a[4], b[4], c[4], d[4];  // local copies: the output may not alias them
  s.Texel(x0, y0, a);
  s.Texel(x1, y0, b);
  s.Texel(x0, y1, c);
  s.Texel(x1, y1, d);
  uint8_t result[4];
  for (int k = 0; k < 4; ++k) {
    const int top = a[k] * (256 - wx) + b[k] * wx;
    const int bottom = c[k] * (256 - wx) + d[k] * wx;
    // Both passes scale by 256, so the sum is scaled by 65536 and 32768 is half a unit. With 100
    // and 200 at wx = 64, a row gives 100 * 192 + 200 * 64 = 32000; two such rows give 125 at any
    // wy. The largest sum, 255 * 65536 + 32768, fits an int.
    result[k] = static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
  }
  std::memcpy(out, result, 4);
}

#if defined(__SSE2__)
// SampleLinear in integers on four channels at once. The second pass splits
// each row sum (below 2^16) into its high and low bytes so that the signed
// 16-bit multiply-add stays exact: (t (256 - wy) + b wy + 32768) >> 16 with
// t = 256 th + tl, b = 256 bh + bl.
template <bool kTables>
inline void SampleLinearPacked(const Source& s, double u, double v, uint8_t* out) {
  // Index and weights must be computed exactly as in SampleLinear, since the leftover and border
  // pixels of the same row go through that function.
  const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
  const int wx = static_cast<int>((u - x0) * 256 + 0.5), wy = static_cast<int>((v - y0) * 256 + 0.5);
  __m128i ab, cd;  // a pixel and its right neighbour (itself at the last column), then the row below
  if constexpr (kTables) {
    const int x1 = x0 + 1 < s.width ? x0 + 1 : x0;
    const int y1 = y0 + 1 < s.height ? y0 + 1 : y0;
    uint8_t t[4][4];
    s.Texel(x0, y0, t[0]);
    s.Texel(x1, y0, t[1]);
    s.Texel(x0, y1, t[2]);
    s.Texel(x1, y1, t[3]);
    int32_t q[4];
    std::memcpy(q, t, sizeof q);
    ab = _mm_unpacklo_epi32(_mm_cvtsi32_si128(q[0]), _mm_cvtsi32_si128(q[1]));
    cd = _mm_unpacklo_epi32(_mm_cvtsi32_si128(q[2]), _mm_cvtsi32_si128(q[3]));
  } else {
    const uint8_t* r0 = s.pixels + y0 * s.stride + x0 * 4;
    const uint8_t* r1 = y0 + 1 < s.height ? r0 + s.stride : r0;
    // One 8-byte load takes a pixel and its right neighbour. On the last column it would run past
    // the row's pixels, so only 4 bytes are read and repeated.
    if (x0 + 1 < s.width) {
      ab = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0));
      cd = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1));
    } else {
      int32_t a, c;
      std::memcpy(&a, r0, 4);
      std::memcpy(&c, r1, 4);
      ab = _mm_set1_epi32(a);
      cd = _mm_set1_epi32(c);
    }
  }
  const __m128i zero = _mm_setzero_si128();
  ab = _mm_unpacklo_epi8(ab, zero);
  cd = _mm_unpacklo_epi8(cd, zero);
  // Each 32-bit lane holds the weight of the left (or upper) pixel in its low half and that of the
  // other in its high half, matching the order of the interleaved samples. The multiply-add then
  // yields one weighted sum per channel.
  const __m128i kx = _mm_set1_epi32((wx << 16) | (256 - wx)), ky = _mm_set1_epi32((wy << 16) | (256 - wy));
  const __m128i top = _mm_madd_epi16(_mm_unpacklo_epi16(ab, _mm_srli_si128(ab, 8)), kx);
  const __m128i bottom = _mm_madd_epi16(_mm_unpacklo_epi16(cd, _mm_srli_si128(cd, 8)), kx);
  const __m128i low = _mm_set1_epi32(0xFF);
  // A row sum reaches 255 * 256 = 65280, which a signed 16-bit lane would read as negative. Split,
  // it is 255 and 0; with wy = 128 the high parts give 255 * 256 = 65280, shifted back up by 8 to
  // 16711680, and the rounding shift returns 255.
  const __m128i high_pairs = _mm_or_si128(_mm_srli_epi32(top, 8), _mm_slli_epi32(_mm_srli_epi32(bottom, 8), 16));
  const __m128i low_pairs = _mm_or_si128(_mm_and_si128(top, low), _mm_slli_epi32(_mm_and_si128(bottom, low), 16));
  const __m128i sum = _mm_add_epi32(_mm_slli_epi32(_mm_madd_epi16(high_pairs, ky), 8), _mm_madd_epi16(low_pairs, ky));
  __m128i result = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32768)), 16);
  // The values are already within 0..255, so the saturating packs only narrow them.
  result = _mm_packs_epi32(result, result);
  result = _mm_packus_epi16(result, result);
  const int32_t bytes = _mm_cvtsi128_si32(result);
  std::memcpy(out, &bytes, 4);
}
#endif

// Weights a 4 by 4 block from one pixel before the truncated coordinate to two after it. Positions
// beyond the image take the nearest border pixel: with x0 = 0 the columns are 0, 0, 1, 2. Rows are
// combined first, then the four row results.
inline void SampleCubic(const Source& s, double u, double v, uint8_t out[4]) {
  const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
  float wx[4], wy[4];
  fxi::CubicWeights(static_cast<float>(u - x0), wx);
  fxi::CubicWeights(static_cast<float>(v - y0), wy);
  int xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    xs[i] = std::clamp(x0 - 1 + i, 0, s.width - 1);
    ys[i] = std::clamp(y0 - 1 + i, 0, s.height - 1);
  }
  double sum[4] = {0, 0, 0, 0};
  for (int j = 0; j < 4; ++j) {
    double row[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      uint8_t q[4];
      s.Texel(xs[i], ys[j], q);
      for (int k = 0; k < 4; ++k) row[k] += wx[i] * q[k];
    }
    for (int k = 0; k < 4; ++k) sum[k] += wy[j] * row[k];
  }
  for (int k = 0; k < 4; ++k) {
    // Limited before the conversion, because turning a double outside the byte's range into
    // uint8_t is undefined in C++.
    const double r = std::floor(sum[k] + 0.5);
    out[k] = static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
  }
}

// Anything other than nearest or linear is taken as cubic; MakePlan has already refused other
// modes. Where the mode is a template argument, the choice can be settled at compile time.
inline void Sample(int mode, const Source& s, double u, double v, uint8_t out[4]) {
  if (mode == kInterNearest)
    SampleNearest(s, u, v, out);
  else if (mode == kInterLinear)
    SampleLinear(s, u, v, out);
  else
    SampleCubic(s, u, v, out);
}

// Blends all four bytes alike, the fourth included, with weights that add up to 256. A new value
// of 200 over 100 at coverage 64 gives (12800 + 19200 + 128) >> 8 = 125. Full coverage copies
// without reading the destination.
inline void Put(uint8_t* d, const uint8_t s[4], int coverage) {
  if (coverage >= 256) {
    d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
    return;
  }
  for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>((s[k] * coverage + d[k] * (256 - coverage) + 128) >> 8);
}

// One destination pixel by the rules above.
inline void DrawPixel(const Plan& p, int mode, bool smooth, const Source& s, uint8_t* d, int x, int y) {
  const double fx = x, fy = y;
  int coverage = 256;
  // Pixels outside leave before MapToSource. Its denominator keeps one sign within the
  // quadrilateral, but farther out it may reach zero.
  if (smooth) {
    coverage = Coverage256(p, fx, fy);
    if (coverage == 0) return;
  } else if (!Inside(p, fx, fy)) {
    return;
  }
  double u, v;
  MapToSource(p, fx, fy, u, v);
  // Sampled into a local buffer because Put still needs the old destination bytes for the blend.
  uint8_t texel[4];
  Sample(mode, s, u, v, texel);
  Put(d, texel, coverage);
}

// A pixel known to lie well inside the quadrilateral: full coverage.
inline void DrawInteriorPixel(const Plan& p, int mode, const Source& s, uint8_t* d, int x, int y) {
  double u, v;
  MapToSource(p, x, y, u, v);
  Sample(mode, s, u, v, d);
}

#if defined(__i386__) || defined(__x86_64__)
// SampleLinearPacked on four pixels at once, their coordinates mapped as in
// DrawInteriorRun on four doubles. A pixel on the last column (u = width - 1,
// so wx = 0) is taken as its left neighbour with wx = 256, the same sums,
// so that every pixel reads 8 bytes of its row and 8 of the row below;
// likewise on the last row. Returns the first pixel left undrawn.
// The 8 bytes at each of four offsets, two to a 128-bit lane.
FXI_WIDE inline __m256i FourPairs(const uint8_t* base, const int32_t at[4]) {
  // The second load fills the upper half of the register and leaves the first in place. Each
  // 8-byte group is a pixel followed by its right neighbour.
  auto two = [base](int32_t a, int32_t b) {
    const __m128d first = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + a)));
    return _mm_castpd_si128(_mm_loadh_pd(first, reinterpret_cast<const double*>(base + b)));
  };
  return _mm256_inserti128_si256(_mm256_castsi128_si256(two(at[0], at[1])), two(at[2], at[3]), 1);
}

// The same eight bytes each read through its channel's table (every entry
// of `tables` set).
FXI_WIDE inline __m256i FourMappedPairs(const uint8_t* base, const int32_t at[4], const uint8_t* const tables[4]) {
  // The bytes cover two pixels, so i & 3 picks the channel's table for both of them.
  auto pair = [&](int32_t a) {
    const uint8_t* q = base + a;
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = tables[i & 3][q[i]];
    int64_t v;
    std::memcpy(&v, b, 8);
    return v;
  };
  return _mm256_setr_epi64x(pair(at[0]), pair(at[1]), pair(at[2]), pair(at[3]));
}

// Draws whole groups of four and leaves up to three pixels at the end to the caller. For each
// chunk the first pass stores byte offsets and packed weights, and the second pass loads the
// samples and blends them.
template <bool kTables>
FXI_WIDE [[gnu::noinline]] int DrawLinearRunWide(const Plan& p, const Source& s, uint8_t* row, int x, int last, int y) {
  const double(&m)[3][3] = p.inverse;
  const double fy = y;
  const __m256d ku = _mm256_set1_pd(m[0][1] * fy + m[0][2]), kv = _mm256_set1_pd(m[1][1] * fy + m[1][2]);
  const __m256d kw = _mm256_set1_pd(m[2][1] * fy + m[2][2]);
  const __m256d m00 = _mm256_set1_pd(m[0][0]), m10 = _mm256_set1_pd(m[1][0]), m20 = _mm256_set1_pd(m[2][0]);
  const __m256d one = _mm256_set1_pd(1), zero = _mm256_setzero_pd();
  const __m256d max_u = _mm256_set1_pd(double(p.src_width - 1)), max_v = _mm256_set1_pd(double(p.src_height - 1));
  const __m256d k256 = _mm256_set1_pd(256), half = _mm256_set1_pd(0.5), step = _mm256_set1_pd(4);
  const __m128i last_x = _mm_set1_epi32(s.width - 1), last_y = _mm_set1_epi32(s.height - 1);
  const __m128i stride = _mm_set1_epi32(static_cast<int32_t>(s.stride)), k256i = _mm_set1_epi32(256);
  // Channels without a table read through the identity.
  uint8_t identity[256];
  const uint8_t* tables[4] = {};
  if constexpr (kTables) {
    for (int i = 0; i < 256; ++i) identity[i] = static_cast<uint8_t>(i);
    for (int k = 0; k < 4; ++k) tables[k] = s.tables[k] != nullptr ? s.tables[k] : identity;
  }
  const uint8_t* top_row = s.pixels;
  // One offset serves both rows. This holds because the adjustment below never leaves y0 on the
  // last row, so the row after it exists.
  const uint8_t* next_row = s.pixels + s.stride;
  // Bytes a0..a3 b0..b3 of the lane's first (then second) pixel as a b pairs of 16-bit values.
  const __m256i pairs_first = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, 0, -1, 4, -1, 1,
                                               -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  // Adding 16-bit words of 8 byte by byte raises the source indices by 8 and adds 0 to the -1
  // entries, which go on producing zero bytes.
  const __m256i pairs_second = _mm256_add_epi8(pairs_first, _mm256_set1_epi16(8));
  const __m256i even = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), odd = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
  const __m256i low = _mm256_set1_epi32(0xFF), round = _mm256_set1_epi32(32768);
  __m256d fx = _mm256_setr_pd(x, x + 1, x + 2, x + 3);
  // A chunk's coordinates first, then its samples: two short chains of
  // dependent steps rather than one long one.
  constexpr int kChunk = 64;
  alignas(16) int32_t offsets[kChunk], kxs[kChunk], kys[kChunk];
  while (x + 3 <= last) {
    // Rounded down to a multiple of four. A run of 70 pixels goes as 64, then 4, and the last 2
    // are returned undrawn.
    const int n = std::min(kChunk, (last - x + 1) & ~3);
    for (int i = 0; i < n; i += 4) {
      const __m256d r = _mm256_div_pd(one, _mm256_add_pd(_mm256_mul_pd(m20, fx), kw));
      const __m256d mu = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(m00, fx), ku), r);
      const __m256d mv = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(m10, fx), kv), r);
      // The comparison is false for a NaN or a value not above 0, and the mask then gives 0, just
      // as the scalar clamp does.
      const __m256d u = _mm256_and_pd(_mm256_cmp_pd(mu, zero, _CMP_GT_OQ), _mm256_min_pd(mu, max_u));
      const __m256d v = _mm256_and_pd(_mm256_cmp_pd(mv, zero, _CMP_GT_OQ), _mm256_min_pd(mv, max_v));
      __m128i x0 = _mm256_cvttpd_epi32(u), y0 = _mm256_cvttpd_epi32(v);
      __m128i wx = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(u, _mm256_cvtepi32_pd(x0)), k256), half));
      __m128i wy = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(v, _mm256_cvtepi32_pd(y0)), k256), half));
      // The comparison gives -1 in matching lanes: adding it steps one pixel back, and subtracting
      // -1 << 8 adds 256 to the weight. With a width of 10 and u = 9, x0 = 9 and wx = 0 become 8
      // and 256, which still reads pixel 9 alone.
      const __m128i at_x = _mm_cmpeq_epi32(x0, last_x), at_y = _mm_cmpeq_epi32(y0, last_y);
      x0 = _mm_add_epi32(x0, at_x), wx = _mm_sub_epi32(wx, _mm_slli_epi32(at_x, 8));
      y0 = _mm_add_epi32(y0, at_y), wy = _mm_sub_epi32(wy, _mm_slli_epi32(at_y, 8));
      _mm_store_si128(reinterpret_cast<__m128i*>(offsets + i),
                      _mm_add_epi32(_mm_mullo_epi32(y0, stride), _mm_slli_epi32(x0, 2)));
      // Fetched ahead: a shrunk picture is read far apart, from memory.
      for (int k = i; k < i + 4; ++k) {
        _mm_prefetch(reinterpret_cast<const char*>(top_row + offsets[k]), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(next_row + offsets[k]), _MM_HINT_T0);
      }
      _mm_store_si128(reinterpret_cast<__m128i*>(kxs + i), _mm_or_si128(_mm_slli_epi32(wx, 16), _mm_sub_epi32(k256i, wx)));
      _mm_store_si128(reinterpret_cast<__m128i*>(kys + i), _mm_or_si128(_mm_slli_epi32(wy, 16), _mm_sub_epi32(k256i, wy)));
      // Column numbers are whole and far below 2^53, so repeated adding stays exact and gives the
      // same x as a fresh conversion.
      fx = _mm256_add_pd(fx, step);
    }
    for (int i = 0; i < n; i += 4, x += 4) {
      const int32_t* at = offsets + i;
      __m256i ab, cd;
      if constexpr (kTables) {
        ab = FourMappedPairs(top_row, at, tables);
        cd = FourMappedPairs(next_row, at, tables);
      } else {
        ab = FourPairs(top_row, at);
        cd = FourPairs(next_row, at);
      }
      const __m256i kx = _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kxs + i)));
      const __m256i ky = _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kys + i)));
      __m256i out[2];
      for (int half_index = 0; half_index < 2; ++half_index) {
        // Lanes hold pixels 0 and 2, then 1 and 3.
        const __m256i pick = half_index == 0 ? pairs_first : pairs_second;
        const __m256i lanes = half_index == 0 ? even : odd;
        // Copies one pixel's weight pair across a whole 128-bit lane, so that all four channels of
        // the pixel share it.
        const __m256i kxl = _mm256_permutevar8x32_epi32(kx, lanes), kyl = _mm256_permutevar8x32_epi32(ky, lanes);
        const __m256i top = _mm256_madd_epi16(_mm256_shuffle_epi8(ab, pick), kxl);
        const __m256i bottom = _mm256_madd_epi16(_mm256_shuffle_epi8(cd, pick), kxl);
        const __m256i high_pairs =
            _mm256_or_si256(_mm256_srli_epi32(top, 8), _mm256_slli_epi32(_mm256_srli_epi32(bottom, 8), 16));
        const __m256i low_pairs =
            _mm256_or_si256(_mm256_and_si256(top, low), _mm256_slli_epi32(_mm256_and_si256(bottom, low), 16));
        const __m256i sum = _mm256_add_epi32(_mm256_slli_epi32(_mm256_madd_epi16(high_pairs, kyl), 8),
                                             _mm256_madd_epi16(low_pairs, kyl));
        out[half_index] = _mm256_srli_epi32(_mm256_add_epi32(sum, round), 16);
      }
      // Lanes: pixels 0 1, then 2 3; bytes in the first quadword of each.
      const __m256i words = _mm256_packs_epi32(out[0], out[1]);
      // The pack leaves pixels 0 1 in quadword 0 and pixels 2 3 in quadword 2; the selector 0x08
      // brings those two together in the lower 16 bytes.
      const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4), _mm256_castsi256_si128(bytes));
    }
  }
  return x;
}
#endif

// Pixels x..last of row y, all well inside: MapToSource's operations, with
// the row's terms taken once and two pixels mapped at a time where SSE2 is
// (packed doubles round as the scalar ones do, so the bits are the same).
template <int kMode>
void DrawInteriorRun(const Plan& p, const Source& s, uint8_t* row, int x, int last, int y) {
#if defined(__i386__) || defined(__x86_64__)
  // The wide loop keeps offsets in 32 bits.
  if (kMode == kInterLinear && fxi::WideVectors() &&
      std::abs(int64_t{s.stride}) * s.height + int64_t{s.width} * 4 <= int64_t{INT32_MAX})
    x = s.tables == nullptr ? DrawLinearRunWide<false>(p, s, row, x, last, y)
                            : DrawLinearRunWide<true>(p, s, row, x, last, y);
#endif
#if defined(__SSE2__)
  const double(&m)[3][3] = p.inverse;
  const double fy = y;
  const __m128d ku = _mm_set1_pd(m[0][1] * fy + m[0][2]), kv = _mm_set1_pd(m[1][1] * fy + m[1][2]);
  const __m128d kw = _mm_set1_pd(m[2][1] * fy + m[2][2]);
  const __m128d m00 = _mm_set1_pd(m[0][0]), m10 = _mm_set1_pd(m[1][0]), m20 = _mm_set1_pd(m[2][0]);
  const __m128d one = _mm_set1_pd(1), zero = _mm_setzero_pd();
  const __m128d max_u = _mm_set1_pd(double(p.src_width - 1)), max_v = _mm_set1_pd(double(p.src_height - 1));
  const __m128d step = _mm_set1_pd(2);
  // x may already have been moved on by the wide loop, so the coordinates start from its present
  // value and not from the start of the run.
  __m128d fx = _mm_set_pd(x + 1, x);
  alignas(16) double u[2], v[2];
  for (; x + 1 <= last; x += 2) {
    const __m128d r = _mm_div_pd(one, _mm_add_pd(_mm_mul_pd(m20, fx), kw));
    const __m128d mu = _mm_mul_pd(_mm_add_pd(_mm_mul_pd(m00, fx), ku), r);
    const __m128d mv = _mm_mul_pd(_mm_add_pd(_mm_mul_pd(m10, fx), kv), r);
    // u > 0 ? min(u, max) : 0, NaN to 0.
    _mm_store_pd(u, _mm_and_pd(_mm_cmpgt_pd(mu, zero), _mm_min_pd(mu, max_u)));
    _mm_store_pd(v, _mm_and_pd(_mm_cmpgt_pd(mv, zero), _mm_min_pd(mv, max_v)));
    if (kMode == kInterLinear && s.tables == nullptr) {
      SampleLinearPacked<false>(s, u[0], v[0], row + x * 4);
      SampleLinearPacked<false>(s, u[1], v[1], row + x * 4 + 4);
    } else if (kMode == kInterLinear) {
      SampleLinearPacked<true>(s, u[0], v[0], row + x * 4);
      SampleLinearPacked<true>(s, u[1], v[1], row + x * 4 + 4);
    } else {
      Sample(kMode, s, u[0], v[0], row + x * 4);
      Sample(kMode, s, u[1], v[1], row + x * 4 + 4);
    }
    fx = _mm_add_pd(fx, step);
  }
#endif
  // Takes the odd pixel left over, or the whole run where SSE2 is absent.
  for (; x <= last; ++x) DrawInteriorPixel(p, kMode, s, row + x * 4, x, y);
}

// The x range of row y where every edge distance is at least `reach`:
// widened by a pixel when `widen` (so that rounding never drops a pixel the
// per-pixel rule would draw), narrowed by one otherwise (so that every pixel
// in it passes that rule for certain). False when empty.
bool RowSpan(const Plan& p, double y, double reach, bool widen, int width, int& first, int& last) {
  // The bounds stay in double until the end: a nearly level edge can put its crossing far beyond
  // the range of an int, and only values limited to 0..width - 1 are converted.
  double lo = 0, hi = width - 1;
  for (const auto& e : p.edges) {
    const double rest = e[1] * y + e[2] - reach;  // a x + rest >= 0
    // For an almost horizontal edge the distance hardly changes with x and the division would blow
    // up. The row is judged as a whole instead, with one pixel of slack in the direction `widen`
    // asks for.
    if (std::fabs(e[0]) < 1e-12) {
      if (widen ? rest < -1 : rest < 1) return false;
      continue;
    }
    // An edge with a > 0 bounds the span from the left, one with a < 0 from the right. For x - 10
    // >= 0 the bound is 10, so the widened span starts at 9 and the narrowed one at 11.
    const double bound = -rest / e[0];
    if (e[0] > 0)
      lo = std::max(lo, widen ? std::floor(bound) - 1 : std::ceil(bound) + 1);
    else
      hi = std::min(hi, widen ? std::ceil(bound) + 1 : std::floor(bound) - 1);
  }
  if (!(lo <= hi)) return false;
  first = static_cast<int>(lo);
  last = static_cast<int>(hi);
  return true;
}

// One destination row of the warp.
template <int kMode, bool kSmooth>
void DrawRow(const Plan& p, const Source& s, uint8_t* dst, int dst_width, ptrdiff_t dst_stride, int y, double reach) {
  // The outer span is widened and asks for distances of at least -reach, so with smooth edges it
  // includes the half-pixel fringe. DrawPixel then decides for each of its border pixels.
  int lo, hi;
  if (!RowSpan(p, y, -reach, true, dst_width, lo, hi)) return;
  uint8_t* row = dst + y * dst_stride;
  // Well inside (distance above 0.5 plus a margin), coverage is full and
  // the inside test passes: those pixels skip both.
  int inner_lo = hi + 1, inner_hi = hi;
  if (RowSpan(p, y, reach + 1e-3, false, dst_width, inner_lo, inner_hi)) {
    inner_lo = std::max(inner_lo, lo);
    inner_hi = std::min(inner_hi, hi);
  } else {
    // An empty inner range placed just past hi makes the first loop below cover the whole row and
    // the other two do nothing.
    inner_lo = hi + 1, inner_hi = hi;
  }
  int x = lo;
  for (; x < inner_lo && x <= hi; ++x) DrawPixel(p, kMode, kSmooth, s, row + x * 4, x, y);
  if (x <= inner_hi) {
    DrawInteriorRun<kMode>(p, s, row, x, inner_hi, y);
    x = inner_hi + 1;
  }
  for (; x <= hi; ++x) DrawPixel(p, kMode, kSmooth, s, row + x * 4, x, y);
}

// The destination rows [first, end) the plan can write.
void PlanRows(const Plan& p, int dst_height, int& first, int& end) {
  // Smoothing reaches half a pixel beyond the outline, and one more row on each side absorbs
  // rounding. With min_y = 10.2 and smoothing, the first row is floor(9.7) - 1 = 8; rows that turn
  // out empty are dropped by RowSpan.
  const double reach = p.smooth ? 0.5 : 0.0;
  const double top = std::max(0.0, std::floor(p.min_y - reach) - 1);
  const double bottom = std::min(double(dst_height - 1), std::ceil(p.max_y + reach) + 1);
  first = end = 0;
  if (!(top <= bottom)) return;
  first = static_cast<int>(top);
  end = static_cast<int>(bottom) + 1;
}

// Rows first..end - 1 of the destination, in order.
template <int kMode, bool kSmooth>
void DrawRowRange(const Plan& p, const Source& s, uint8_t* dst, int dst_width, ptrdiff_t dst_stride, int first,
                  int end) {
  const double reach = kSmooth ? 0.5 : 0.0;
  for (int y = first; y < end; ++y) DrawRow<kMode, kSmooth>(p, s, dst, dst_width, dst_stride, y, reach);
}

using RowRangeDrawer = void (*)(const Plan&, const Source&, uint8_t*, int, ptrdiff_t, int, int);

// Mode and smoothness are folded into one key, mode * 2 + smooth, and matched to a function
// compiled for that pair. The choice is made once for a range of rows and not for each pixel.
RowRangeDrawer PickDrawer(const Plan& p) {
  switch (p.mode * 2 + (p.smooth ? 1 : 0)) {
    case kInterNearest * 2: return DrawRowRange<kInterNearest, false>;
    case kInterNearest * 2 + 1: return DrawRowRange<kInterNearest, true>;
    case kInterLinear * 2: return DrawRowRange<kInterLinear, false>;
    case kInterLinear * 2 + 1: return DrawRowRange<kInterLinear, true>;
    case kInterCubic * 2: return DrawRowRange<kInterCubic, false>;
    default: return DrawRowRange<kInterCubic, true>;
  }
}

void WarpRows(const Plan& p, const Source& s, uint8_t* dst, int dst_width, int dst_height, ptrdiff_t dst_stride) {
  int first_row, end_row;
  PlanRows(p, dst_height, first_row, end_row);
  if (first_row >= end_row) return;
  const int rows = end_row - first_row;
  const RowRangeDrawer draw = PickDrawer(p);
  // Rows are independent unless the destination is drawn over the source.
  const bool apart = !fxi::SpansMeet(fxi::ByteSpan(s.pixels, s.stride, 0, s.height - 1, 0, int64_t{s.width} * 4 - 1),
                                     fxi::ByteSpan(dst, dst_stride, first_row, end_row - 1, 0,
                                                   int64_t{dst_width} * 4 - 1));
  // Band numbers count from 0 at the first row to draw, hence the shift by first_row. The lambda
  // refers to locals of this function and is valid only until it returns.
  auto band = [&](int band_first, int band_end) {
    draw(p, s, dst, dst_width, dst_stride, first_row + band_first, first_row + band_end);
  };
  // When source and destination share memory, a row may read what an earlier one wrote. Running
  // them as one band in order keeps the result independent of how the rows would be divided.
  if (apart) fxbands::RunRowBands(rows, band);
  else band(0, rows);
}

bool CheckImages(const uint8_t* src, int src_width, int src_height, const uint8_t* dst, int dst_width,
                 int dst_height) {
  return src != nullptr && dst != nullptr && src_width >= 2 && src_height >= 2 && dst_width >= 1 && dst_height >= 1;
}

}  // namespace

// Finds the matrix that takes the source corners (0,0), (w-1,0), (w-1,h-1), (0,h-1) to quad[0]
// through quad[3]. `coeffs` is written only on success.
bool GetPerspectiveTransform(int width, int height, const double quad[4][2], double coeffs[3][3]) {
  if (width < 2 || height < 2 || quad == nullptr || coeffs == nullptr) return false;
  if (!AllFinite(&quad[0][0], 8) || !IsConvexQuad(quad)) return false;
  const double x0 = quad[0][0], y0 = quad[0][1], x1 = quad[1][0], y1 = quad[1][1];
  const double x2 = quad[2][0], y2 = quad[2][1], x3 = quad[3][0], y3 = quad[3][1];
  // Unit square (0,0) (1,0) (1,1) (0,1) onto the quad.
  const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
  double a, b, c, d, e, f, g = 0, h = 0;
  // Both sums are zero exactly when the corners form a parallelogram. No perspective terms are
  // needed then, and g and h stay 0.
  if (sx == 0 && sy == 0) {
    a = x1 - x0, b = x2 - x1, c = x0;
    d = y1 - y0, e = y2 - y1, f = y0;
  } else {
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    // g and h solve g dx1 + h dx2 = sx and g dy1 + h dy2 = sy by Cramer's rule; den is the
    // determinant of that system.
    const double den = dx1 * dy2 - dx2 * dy1;
    if (den == 0) return false;
    g = (sx * dy2 - dx2 * sy) / den;
    h = (dx1 * sy - sx * dy1) / den;
    // Follows from the corner conditions: (1, 0) has to land on x1, so (a + c) / (g + 1) = x1 and
    // a = x1 - x0 + g x1. The other three come about in the same way.
    a = x1 - x0 + g * x1, b = x3 - x0 + h * x3, c = x0;
    d = y1 - y0 + g * y1, e = y3 - y0 + h * y3, f = y0;
  }
  // Source pixels (x, y) -> unit square (x / (w - 1), y / (h - 1)).
  const double kx = 1.0 / (width - 1), ky = 1.0 / (height - 1);
  // Scaling the input only multiplies the first two columns. For a width of 101, kx is 0.01 and
  // pixel 100 arrives at 1.
  const double out[3][3] = {{a * kx, b * ky, c}, {d * kx, e * ky, f}, {g * kx, h * ky, 1}};
  if (!AllFinite(&out[0][0], 9)) return false;
  std::copy(&out[0][0], &out[0][0] + 9, &coeffs[0][0]);
  return true;
}

// `coeffs` leads from source to destination; the inversion happens in the plan. Destination pixels
// outside the quadrilateral keep their values, and a false return leaves the whole destination
// untouched.
bool WarpPerspective_8u_C4R(const uint8_t* src, int src_width, int src_height, ptrdiff_t src_stride, uint8_t* dst,
                            int dst_width, int dst_height, ptrdiff_t dst_stride, const double coeffs[3][3],
                            int interpolation, const uint8_t* const channel_tables[4], unsigned hard_edges) {
  Plan p;
  if (!CheckImages(src, src_width, src_height, dst, dst_width, dst_height) || coeffs == nullptr ||
      !MakePlan(src_width, src_height, coeffs, interpolation, hard_edges, p))
    return false;
  const Source s{src, src_stride, src_width, src_height, channel_tables};
  WarpRows(p, s, dst, dst_width, dst_height, dst_stride);
  return true;
}

// Applies the per-pixel rule to every destination pixel in order, with no row limits, interior
// runs or bands. Its output is what the faster path has to reproduce.
bool WarpPerspectiveReference_8u_C4R(const uint8_t* src, int src_width, int src_height, ptrdiff_t src_stride,
                                     uint8_t* dst, int dst_width, int dst_height, ptrdiff_t dst_stride,
                                     const double coeffs[3][3], int interpolation,
                                     const uint8_t* const channel_tables[4], unsigned hard_edges) {
  Plan p;
  if (!CheckImages(src, src_width, src_height, dst, dst_width, dst_height) || coeffs == nullptr ||
      !MakePlan(src_width, src_height, coeffs, interpolation, hard_edges, p))
    return false;
  const Source s{src, src_stride, src_width, src_height, channel_tables};
  for (int y = 0; y < dst_height; ++y)
    for (int x = 0; x < dst_width; ++x) DrawPixel(p, p.mode, p.smooth, s, dst + y * dst_stride + x * 4, x, y);
  return true;
}

bool PerspectiveWarp::Prepare(const uint8_t* src, int src_width, int src_height, ptrdiff_t src_stride,
                              const double coeffs[3][3], int interpolation, const uint8_t* const channel_tables[4],
                              unsigned hard_edges) {
  // No destination is known yet, so the source stands in for it as a 1 by 1 image to satisfy the
  // shared check.
  ready_ = CheckImages(src, src_width, src_height, src, 1, 1) && coeffs != nullptr &&
           MakePlan(src_width, src_height, coeffs, interpolation, hard_edges, plan_);
  src_ = src;
  src_stride_ = src_stride;
  has_tables_ = channel_tables != nullptr;
  // The four table pointers are copied, so the caller's array may go away after this call; the
  // tables themselves and the source pixels have to stay until the last DrawRows.
  for (int k = 0; k < 4; ++k) tables_[k] = has_tables_ ? channel_tables[k] : nullptr;
  return ready_;
}

// Gives the same range that DrawRows clips to, so a caller can divide just these rows. It is
// empty, 0 to 0, when Prepare failed or the height is below 1.
void PerspectiveWarp::Rows(int dst_height, int& first, int& end) const {
  first = end = 0;
  if (ready_ && dst_height >= 1) PlanRows(plan_, dst_height, first, end);
}

// `dst` points at row 0 of the whole destination and dst_height is its full height, even when only
// some rows are asked for. No member is changed, so the rows can be drawn in several calls from
// one Prepare.
void PerspectiveWarp::DrawRows(uint8_t* dst, int dst_width, int dst_height, ptrdiff_t dst_stride, int first_row,
                               int end_row) const {
  if (!ready_ || dst == nullptr || dst_width < 1 || dst_height < 1) return;
  int first, end;
  PlanRows(plan_, dst_height, first, end);
  // Clipped to the plan's rows, so a request reaching beyond the picture, or missing it
  // altogether, writes nothing outside it.
  first = std::max(first, first_row);
  end = std::min(end, end_row);
  if (first >= end) return;
  const Source s{src_, src_stride_, plan_.src_width, plan_.src_height, has_tables_ ? tables_ : nullptr};
  PickDrawer(plan_)(plan_, s, dst, dst_width, dst_stride, first, end);
}

}  // namespace fx::imaging
