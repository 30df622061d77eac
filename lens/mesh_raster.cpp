/*
 * Draws one pass of a solid lens: turns the mesh, sorts its triangles far to near and fills the
 * chosen faces with refracted source pixels, either straight into the destination or through a 4x4
 * supersample grid that is then resolved. RasterizeLensMesh first builds a list of faces with
 * their glass values, screen triangles and ordered edges; the row bands then share that list and
 * fill their own rows from it. Sorting and bounds need the turned vertices, and a grid strip is
 * resolved after every face has been filled into it. Silhouette mode draws edge lines instead.
 */
#include "lens/mesh_raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/bands/bands.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fx::lens {
namespace {

// A band's strip of the supersample grid: about what a core's cache holds.
constexpr size_t kGridStripBytes = 512 * 1024;

inline int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline int ClampTo(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Y(const float* v, int i) { return v[3 * i + 1]; }
inline float X(const float* v, int i) { return v[3 * i]; }

// n / 4 truncated toward zero.
inline long long Quarter(long long n) { return n / 4; }

// Three times the mean depth, which sorts like the mean. z grows towards the viewer, so a small
// key is a far face.
double Key(const LensMesh& m, int t) {
  const int32_t* r = &m.triangles[3 * static_cast<size_t>(t)];
  return static_cast<double>(m.vertices[3 * r[0] + 2]) + m.vertices[3 * r[1] + 2] + m.vertices[3 * r[2] + 2];
}

void SwapTriangles(LensMesh& m, std::vector<double>& key, int a, int b) {
  std::swap_ranges(&m.triangles[3 * static_cast<size_t>(a)], &m.triangles[3 * static_cast<size_t>(a)] + 3,
                   &m.triangles[3 * static_cast<size_t>(b)]);
  std::swap(key[a], key[b]);
}

struct Vec {
  double x, y, z;
};

}  // namespace

// An edge is three bytes: start vertex, end vertex and a third that the code here just carries
// along. Returns the edge whose start vertex has the largest y, the lowest point on the screen;
// among equals the last wins. The smallest y goes to lowestY.
int FindTopVertexEdge(int edgeCount, const float* v, const uint8_t* edges, double* lowestY) {
  *lowestY = 1e6;
  if (edgeCount < 1) return 1;
  double top = -1e11;
  int found = 0;
  for (int i = 0; i < edgeCount; ++i) {
    const double y = Y(v, edges[3 * i]);
    if (y >= top) {
      top = y;
      found = i;
    }
    if (y < *lowestY) *lowestY = y;
  }
  return found;
}

// Shifts the records cyclically so that edge `first` becomes edge 0: three edges with first = 1
// end up in the order 1, 2, 0. An index out of range changes nothing.
void RotateEdgeList(int edgeCount, int first, uint8_t* edges) {
  if (edgeCount < 1 || first <= 0 || first >= edgeCount) return;
  std::vector<uint8_t> copy(edges, edges + 3 * edgeCount);
  for (int i = 0; i < edgeCount; ++i) std::memcpy(edges + 3 * i, &copy[3 * ((first + i) % edgeCount)], 3);
}

// Finds the right end of a row. From `start` on it looks for an edge with growing y that reaches
// the row, the side leading back to the start vertex; when no earlier edge fits, the last one is
// taken untested. An edge from (10, 0) to (20, 10) gives 14.5 at row 4 before the conversion to
// int.
int EdgeXAtRow(int edgeCount, int start, const float* v, const uint8_t* edges, int row) {
  int i = start;
  for (; i < edgeCount - 1; ++i)
    if (Y(v, edges[3 * i + 1]) >= static_cast<float>(row) && Y(v, edges[3 * i]) <= static_cast<float>(row)) break;
  if (i >= edgeCount - 1) i = edgeCount - 1;
  const double xa = X(v, edges[3 * i]), ya = Y(v, edges[3 * i]);
  const double xb = X(v, edges[3 * i + 1]), yb = Y(v, edges[3 * i + 1]);
  if (yb == ya) return SaturatingTrunc(std::max(xa, xb) + 0.5);  // a horizontal edge on the row
  return SaturatingTrunc((xb - xa) / (yb - ya) * (row - ya) + xa + 0.5);
}

int FaceRowMaxX(int edgeCount, const float* v, int row) {
  int best = 0;
  for (int i = 0; i <= edgeCount - 2; ++i)
    if (Y(v, i) == static_cast<float>(row)) best = std::max(best, SaturatingTrunc(X(v, i)));
  return best;
}

// Fills the face's rows that lie in t's band, from the largest row number down. Edge 0 must start
// at the vertex with the largest y, and the chain must run along the left side, as
// RasterizeLensMesh arranges. Edge e gives a row's left end, the edges after it the right end.
void FillMeshFace(const LensRenderState& state, const FaceGlass& g, int edgeCount, const float* v,
                  const uint8_t* edges, int lowestRow, const FaceTarget& t, int srcWidth, int srcHeight,
                  int srcStride, const uint8_t* src) {
  RefractArgs face = g.refract;
  face.addR = std::min(face.addR + g.shadeR, 255);
  face.addG = std::min(face.addG + g.shadeG, 255);
  face.addB = std::min(face.addB + g.shadeB, 255);
  const int wx0 = std::max(0, t.windowX), wx1 = std::min(t.width - 1, t.windowX + t.windowWidth - 1);
  auto first = [&](int e) { return edges[3 * e]; };
  auto second = [&](int e) { return edges[3 * e + 1]; };
  // The last supersampled row drawn: its source row w and its columns.
  struct {
    const uint8_t* line;
    int w, xStart, xEnd;
  } done{nullptr, 0, 0, -1};
  int e = 0;
  while (e < edgeCount) {
    int row = SaturatingTrunc(Y(v, first(e)));
    // A face reaching past the bottom starts on the last row, and edges that end beyond that row
    // are passed over.
    if (row >= t.height) {
      row = t.height - 1;
      while (e < edgeCount && static_cast<float>(row) < Y(v, second(e))) ++e;
      if (e >= edgeCount) return;
    }
    int a = first(e), b = second(e);
    // A level edge has no rows to walk, so the next one takes its place. If that is level too, the
    // slope of 1.0 below avoids a division by zero.
    if (Y(v, a) == Y(v, b)) {
      if (++e >= edgeCount) return;
      row = SaturatingTrunc(Y(v, first(e)));
      a = first(e);
      b = second(e);
    }
    const double xa = X(v, a), ya = Y(v, a), xb = X(v, b), yb = Y(v, b);
    const double slope = ya == yb ? 1.0 : (xb - xa) / (yb - ya);
    if (row > 0 && static_cast<float>(row) >= static_cast<float>(yb)) {
      const float fyb = static_cast<float>(yb);
      do {
        const int wy = row - t.windowY;
        // Rows outside the band change nothing: straight on to the band's
        // top row, or to this edge's last row (or row 1) when that comes first.
        if (wy >= t.bandEnd || wy < t.bandFirst) {
          // With band rows 0..15, windowY 0, row 100 and an edge ending at y = 5, row becomes 16,
          // and the decrement at the loop's end lands on 15, the first row to draw. A row already
          // past the band jumps to the edge's last row, so the loop is left with the same row as
          // without the jump.
          const double top = std::max(1.0, std::min(std::ceil(static_cast<double>(fyb)), static_cast<double>(row)));
          int last = static_cast<int>(top);  // the lowest row the edge reaches
          while (last < row && static_cast<float>(last) < fyb) ++last;
          while (last > 1 && static_cast<float>(last - 1) >= fyb) --last;
          const int lowest = wy >= t.bandEnd ? std::max(last, t.bandEnd + t.windowY) : last;
          if (lowest < row) row = lowest;
        }
        if (wy >= 0 && wy < t.windowHeight && wy >= t.bandFirst && wy < t.bandEnd) {
          int xStart = SaturatingTrunc((row - ya) * slope + xa + 0.5);
          // Inside the edge the opposite side is searched from e + 1; exactly on the end vertex's
          // row the right end comes from the vertices on that row.
          int xEnd = static_cast<float>(row) > static_cast<float>(yb) ? EdgeXAtRow(edgeCount, e + 1, v, edges, row)
                                                                       : FaceRowMaxX(edgeCount, v, row);
          xEnd = ClampTo(xEnd, 0, t.width - 1);
          xStart = ClampTo(xStart, 0, t.width - 1);
          // Clipping to the window can leave xStart above xEnd; nothing is drawn then.
          xStart = std::max(xStart, wx0);
          xEnd = std::min(xEnd, wx1);
          if (!state.supersample) {
            for (int x = xStart; x <= xEnd; ++x)
              RefractMeshPixel(state, face, g.offsetX, g.offsetY, x - t.windowX, wy - t.pixelsRow, x, row,
                               t.windowWidth, t.windowHeight - t.pixelsRow, t.stride, t.pixels, srcWidth, srcHeight,
                               srcStride, src);
          } else {
            // The columns of one group of four share their source column and
            // so their value (the kernel reads nothing of dst): one kernel
            // call a group, copied to the rest.
            const int w = SaturatingTrunc(row / 4 + face.originY + g.sourceOffsetY);
            uint8_t* line = t.pixels + static_cast<size_t>(wy - t.pixelsRow) * t.stride;
            auto sampleGroups = [&](int from, int to) {
              RefractMeshGroups(state, face, g.offsetX, g.offsetY, from, to, t.windowX, face.originX,
                                g.sourceOffsetX, wy - t.pixelsRow, w, t.windowWidth, t.windowHeight - t.pixelsRow,
                                t.stride, t.pixels, srcWidth, srcHeight, srcStride, src);
            };
            // A pixel's value depends on its group and on w alone: the
            // columns the last row of this face with the same w drew are
            // copied from it.
            const int copyFrom = std::max(xStart, done.xStart), copyTo = std::min(xEnd, done.xEnd);
            // Grid rows 8 to 11 share w, since row / 4 is 2 for each, so later rows of such a
            // group are largely copies. done is local to this call, so the copied pixels belong to
            // this face. Columns the earlier row did not cover are sampled on either side.
            if (!state.sampleEveryRow && done.line && done.w == w && copyFrom <= copyTo) {
              sampleGroups(xStart, copyFrom - 1);
              std::memmove(line + static_cast<size_t>(copyFrom - t.windowX) * 4,
                          done.line + static_cast<size_t>(copyFrom - t.windowX) * 4,
                          static_cast<size_t>(copyTo - copyFrom + 1) * 4);
              sampleGroups(copyTo + 1, xEnd);
            } else {
              sampleGroups(xStart, xEnd);
            }
            if (xStart <= xEnd) done = {line, w, xStart, xEnd};
            else done.line = nullptr;
          }
        }
        if (--row < 1) return;
      } while (static_cast<float>(row) >= static_cast<float>(yb));
    }
    ++e;
    // Below the lowest vertex the face is complete. Otherwise the left side has a middle vertex:
    // with it at y = 10.5, edge 0 stops after row 11 and edge 1 begins at row 10.
    if (row < lowestRow) return;
  }
}

// Draws edges 0 to lastEdge as smoothed lines. Pixels are overwritten, not blended: the colour is
// stored in full and the line's coverage becomes the alpha. Without colorIsRaw, 127 is added to
// each channel first, which the caller asks for on faces towards the viewer.
void DrawFaceEdges(bool colorIsRaw, int lastEdge, const float* v, const uint8_t* edges, uint8_t* dst, int width,
                   int height, int stride, int red, int green, int blue) {
  if (!colorIsRaw) {
    red += 127;
    green += 127;
    blue += 127;
  }
  red = std::max(red, 0);
  green = std::max(green, 0);
  blue = std::max(blue, 0);
  auto put = [&](int x, int y, int w) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = dst + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
    p[1] = static_cast<uint8_t>(red);
    p[2] = static_cast<uint8_t>(green);
    p[3] = static_cast<uint8_t>(blue);
    p[0] = static_cast<uint8_t>(ClampByte(w));
  };
  for (int i = 0; i <= lastEdge; ++i) {
    const int a = edges[3 * i], b = edges[3 * i + 1];
    WalkLineSteps(
        SaturatingTrunc(X(v, a)), SaturatingTrunc(Y(v, a)), SaturatingTrunc(X(v, b)), SaturatingTrunc(Y(v, b)),
        [&](int x, int y) { put(x, y, 255); },
        [&](int lx, int ly, int nx, int ny, int e, int d) {
          // The two pixels beside the line share 255: e / d = 1 / 4 gives c = 64 and leaves 191
          // for the other.
          const int c = static_cast<int>(std::fabs(static_cast<double>(e) / d) * 255 + 0.5);
          put(lx, ly, 255 - c);
          put(nx, ny, c);
        });
  }
}

// Ascending keys put the farthest triangle first, so nearer faces are filled over it.
void SortTrianglesByDepth(LensMesh& m) {
  const int n = m.triangleCount;
  std::vector<double> key(n);
  for (int i = 0; i < n; ++i) key[i] = Key(m, i);
  if (n < 100) {
    // A pass leaves everything after its last swap in order, so the next one stops there. Keys 3 1
    // 2 5 become 1 2 3 5 with the last swap at 1; the second pass compares one pair and ends the
    // loop. Equal keys keep their order.
    for (int end = n - 1; end > 0;) {
      int lastSwap = 0;
      for (int i = 0; i < end; ++i)
        if (key[i + 1] < key[i]) {
          SwapTriangles(m, key, i, i + 1);
          lastSwap = i;
        }
      end = lastSwap;
    }
    return;
  }
  // The last round, with gap 1, is a plain insertion sort, so the list ends up sorted whatever the
  // wider gaps left. Equal keys can change places here.
  for (int gap = n / 2; gap > 0; gap /= 2)
    for (int p = gap; p < n; ++p)
      for (int q = p - gap; q >= 0; --q) {
        if (!(key[q + gap] < key[q])) break;
        SwapTriangles(m, key, q, q + gap);
      }
}

// Blends n pixels of src over dst, alpha in byte 0. Colour is weighted by the source alpha alone,
// while the alphas add up: alpha 100, red 200 under alpha 100, red 100 gives alpha 200, red 160.
// An empty dst pixel takes src as it is.
void CompositeOver(uint8_t* dst, const uint8_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i, dst += 4, src += 4) {
    const int sa = src[0], da = dst[0];
    if (sa == 0) continue;
    if (sa == 255) {
      dst[0] = 255;
      std::memcpy(dst + 1, src + 1, 3);
    } else if (da == 0) {
      std::memcpy(dst, src, 4);
    } else {
      const double alpha = sa / 255.0;
      dst[0] = static_cast<uint8_t>(da == 255 ? 255 : std::min(da + sa, 255));
      for (int c = 1; c < 4; ++c) dst[c] = static_cast<uint8_t>(dst[c] * (1 - alpha) + src[c] * alpha);
    }
  }
}

namespace {

// One output pixel from its block's channel sums and brightest subsamples.
inline void ResolveBlock(uint8_t* p, const int* sum, const int* top) {
  // The mean alpha is cut to a whole number, so a block whose alphas sum to less than 16 leaves
  // the pixel alone.
  const int alpha = ClampByte(sum[0] / 16);
  if (alpha == 0) return;
  if (alpha == 255) {
    p[0] = 255;
    for (int c = 1; c < 4; ++c) p[c] = static_cast<uint8_t>(ClampByte(sum[c] / 16));
  } else if (p[0] == 0) {
    // Uncovered subsamples are 0 and would darken a mean, so a partly covered block uses each
    // channel's brightest value. Eight opaque subsamples of red 200 give alpha 127 and red 200;
    // the mean red would be 100.
    p[0] = static_cast<uint8_t>(alpha);
    for (int c = 1; c < 4; ++c) p[c] = static_cast<uint8_t>(top[c]);
  } else {
    // The larger alpha is kept, not the sum. Red 100 under a brightest red of 200 at alpha 127
    // becomes 149.
    p[0] = static_cast<uint8_t>(std::max(static_cast<int>(p[0]), alpha));
    for (int c = 1; c < 4; ++c)
      p[c] = static_cast<uint8_t>(std::min(p[c] * (1 - alpha / 255.0) + top[c] * alpha / 255.0, 255.0));
  }
}

// The blocks of output row y that land in the frame: [i0, i1).
inline bool BlockSpan(int width, int height, int blocksX, int x0, int y, int& i0, int& i1) {
  if (y < 0 || y >= height) return false;
  // x0 is negative when the grid starts left of the frame: x0 = -3, 10 blocks and a width of 5
  // give blocks 3 to 7, output columns 0 to 4.
  i0 = std::max(0, -x0);
  i1 = std::min(blocksX, width - x0);
  return i0 < i1;
}

}  // namespace

// The SSE2 path below has to hand ResolveBlock the same sums and maxima as this loop, or the
// picture would depend on the build.
void ResolveSupersamplePlain(uint8_t* dst, int width, int height, int stride, const uint8_t* grid, int blocksX,
                             int blocksY, int gridStride, int x0, int y0) {
  for (int j = 0; j < blocksY; ++j) {
    int i0, i1;
    if (!BlockSpan(width, height, blocksX, x0, y0 + j, i0, i1)) continue;
    for (int i = i0; i < i1; ++i) {
      int sum[4] = {0, 0, 0, 0}, top[4] = {0, 0, 0, 0};
      for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a) {
          const uint8_t* g = grid + static_cast<size_t>(4 * j + b) * gridStride + static_cast<size_t>(4 * i + a) * 4;
          for (int c = 0; c < 4; ++c) {
            sum[c] += g[c];
            top[c] = std::max(top[c], static_cast<int>(g[c]));
          }
        }
      ResolveBlock(dst + static_cast<size_t>(y0 + j) * stride + static_cast<size_t>(x0 + i) * 4, sum, top);
    }
  }
}

void ResolveSupersample(uint8_t* dst, int width, int height, int stride, const uint8_t* grid, int blocksX,
                        int blocksY, int gridStride, int x0, int y0) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (int j = 0; j < blocksY; ++j) {
    int i0, i1;
    if (!BlockSpan(width, height, blocksX, x0, y0 + j, i0, i1)) continue;
    const uint8_t* rows = grid + static_cast<size_t>(4 * j) * gridStride;
    uint8_t* out = dst + static_cast<size_t>(y0 + j) * stride + static_cast<size_t>(x0) * 4;
    for (int i = i0; i < i1; ++i) {
      // The block's four rows of four pixels; sums stay below 4096 in 16 bits.
      const uint8_t* g = rows + static_cast<size_t>(i) * 16;
      const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g));
      const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + gridStride));
      const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + 2 * static_cast<size_t>(gridStride)));
      const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + 3 * static_cast<size_t>(gridStride)));
      // Alpha first: a block with no alpha changes nothing.
      const __m128i alphaMask = _mm_set1_epi32(0xFF);
      // Alpha is the low byte of each 32-bit lane, so this adds the alphas by column; four zero
      // columns mean an empty block.
      const __m128i a = _mm_add_epi32(_mm_add_epi32(_mm_and_si128(r0, alphaMask), _mm_and_si128(r1, alphaMask)),
                                      _mm_add_epi32(_mm_and_si128(r2, alphaMask), _mm_and_si128(r3, alphaMask)));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
      // Bytes are widened before adding because a channel can reach 16 x 255 = 4080. lo holds the
      // sums of columns 0 and 1, hi those of columns 2 and 3.
      __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(r0, zero), _mm_unpacklo_epi8(r1, zero)),
                                 _mm_add_epi16(_mm_unpacklo_epi8(r2, zero), _mm_unpacklo_epi8(r3, zero)));
      __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(r0, zero), _mm_unpackhi_epi8(r1, zero)),
                                 _mm_add_epi16(_mm_unpackhi_epi8(r2, zero), _mm_unpackhi_epi8(r3, zero)));
      __m128i s = _mm_add_epi16(lo, hi);
      s = _mm_add_epi16(s, _mm_srli_si128(s, 8));
      __m128i m = _mm_max_epu8(_mm_max_epu8(r0, r1), _mm_max_epu8(r2, r3));
      m = _mm_max_epu8(m, _mm_srli_si128(m, 8));
      m = _mm_max_epu8(m, _mm_srli_si128(m, 4));
      alignas(16) uint16_t sums[8];
      _mm_store_si128(reinterpret_cast<__m128i*>(sums), s);
      const uint32_t tops = static_cast<uint32_t>(_mm_cvtsi128_si32(m));
      const int sum[4] = {sums[0], sums[1], sums[2], sums[3]};
      const int top[4] = {static_cast<int>(tops & 0xFF), static_cast<int>((tops >> 8) & 0xFF),
                          static_cast<int>((tops >> 16) & 0xFF), static_cast<int>(tops >> 24)};
      ResolveBlock(out + static_cast<size_t>(i) * 4, sum, top);
    }
  }
#else
  ResolveSupersamplePlain(dst, width, height, stride, grid, blocksX, blocksY, gridStride, x0, y0);
#endif
}

// Returns false when the grid would be too large or a strip cannot be allocated; in the second
// case other bands may already have changed the destination. A supersampled lens wholly outside
// the frame counts as success. The mesh is turned and reordered in place, so another call on it
// starts from the turned mesh.
bool RasterizeLensMesh(const LensRenderState& state, LensMesh& m, const MeshPass& p) {
  // Spreads the channels apart: aberration 0.2 gives g = 0.9 x 1.2 = 1.08, so red gets 1.08 and
  // green 1.1664 times the refraction of blue.
  const double g = p.aberration == 0 ? 1 : (1 - p.aberration / 2) * (1 + p.aberration);
  FaceGlass faceGlass;
  faceGlass.refract.addR = p.addR;
  faceGlass.refract.addG = p.addG;
  faceGlass.refract.addB = p.addB;
  faceGlass.refract.kB = p.refraction;
  faceGlass.refract.kR = g * p.refraction;
  faceGlass.refract.kG = g * g * p.refraction;
  faceGlass.refract.originX = p.centerX;
  faceGlass.refract.originY = p.centerY;
  Vec L{std::cos(p.lightElevation) * std::sin(p.lightAzimuth), std::cos(p.lightElevation) * std::cos(p.lightAzimuth),
        std::sin(p.lightElevation)};
  const double ll = std::sqrt(L.x * L.x + L.y * L.y + L.z * L.z);
  if (ll != 0 && ll != 1) L = {L.x / ll, L.y / ll, L.z / ll};

  RotateMesh(m, p.tiltX, p.tiltY, p.turn);
  SortTrianglesByDepth(m);
  double minX = 1e6, minY = 1e6, maxX = -1e6, maxY = -1e6;
  for (int i = 0; i < m.vertexCount; ++i) {
    minX = std::min(minX, static_cast<double>(m.vertices[3 * i]));
    maxX = std::max(maxX, static_cast<double>(m.vertices[3 * i]));
    minY = std::min(minY, static_cast<double>(m.vertices[3 * i + 1]));
    maxY = std::max(maxY, static_cast<double>(m.vertices[3 * i + 1]));
  }

  FaceTarget target{p.destination, p.width, p.height, 0, 0, p.width, p.height, p.stride};
  double dx = p.centerX, dy = p.centerY;
  long long blockX0 = 0, blockY0 = 0, blocksX = 0, blocksY = 0;
  const bool super = state.supersample && state.renderMode != LensModeSilhouette;
  if (super) {
    // The extent plus a margin of 12, rounded up to whole blocks of four: -10..11 gives 33, then
    // 36. An empty mesh makes the length negative, which is raised to 1 first.
    auto gridSide = [](double lo, double hi) {
      long long n = static_cast<long long>(hi - lo + 12);
      if (n < 1) n = 1;
      return (n + 3) / 4 * 4;
    };
    const long long W4 = gridSide(minX, maxX), H4 = gridSide(minY, maxY);
    // Column of the lens centre in the grid, its fraction kept in quarter pixels. minX = -10 and
    // centerX = 50.25 give 8 + 4 + 1 = 13, so the leftmost vertex is at column 3. sourceOffsetX is
    // then -2 and ox 47, and 47 + 13 / 4 = 50.25 is the centre's output position again.
    const long long offX = 4 * Quarter(static_cast<long long>(-minX)) + 4 +
                           static_cast<long long>(4 * (p.centerX - std::trunc(p.centerX)));
    const long long offY = 4 * Quarter(static_cast<long long>(-minY)) + 4 +
                           static_cast<long long>(4 * (p.centerY - std::trunc(p.centerY)));
    faceGlass.sourceOffsetX = static_cast<double>(Quarter(static_cast<long long>(minX)));
    faceGlass.sourceOffsetY = static_cast<double>(Quarter(static_cast<long long>(minY)));
    const long long ox = static_cast<long long>(faceGlass.sourceOffsetX + p.centerX - 1);
    const long long oy = static_cast<long long>(faceGlass.sourceOffsetY + p.centerY - 1);
    // Only the blocks that land in the frame are kept.
    blockX0 = std::max(0LL, -ox);
    blockY0 = std::max(0LL, -oy);
    const long long bx1 = std::min(W4 / 4, p.width - ox), by1 = std::min(H4 / 4, p.height - oy);
    blocksX = bx1 - blockX0;
    blocksY = by1 - blockY0;
    if (blocksX <= 0 || blocksY <= 0) return true;
    // A block takes 64 bytes; past the range of int the call fails before anything is drawn.
    if (16 * blocksX * blocksY * 4 > 0x7FFFFFFF) return false;
    // The target spans the whole grid, its window just the blocks inside the frame. pixels stays
    // null until a band sets its own strip.
    target = {nullptr, static_cast<int>(W4), static_cast<int>(H4), static_cast<int>(4 * blockX0),
              static_cast<int>(4 * blockY0), static_cast<int>(4 * blocksX), static_cast<int>(4 * blocksY),
              static_cast<int>(16 * blocksX)};
    dx = static_cast<double>(offX);
    dy = static_cast<double>(offY);
    // From here on these are output positions, not grid blocks: with ox = -3 the first kept block,
    // 3, becomes column 0.
    blockX0 += ox;
    blockY0 += oy;
  }

  constexpr uint8_t kEdgeTemplate[9] = {0, 1, 0, 1, 2, 0, 2, 0, 0};
  const int style = p.solidStyle & 0xFF;
  const int light[3] = {p.lightR, p.lightG, p.lightB};
  const LensMesh& mesh = m;
  // Every face to draw, in order, with its glass and screen triangle: made
  // once, filled by every band.
  struct Face {
    FaceGlass glass;
    float screen[9];
    uint8_t edges[9];
    int lowest;
    bool facing;
  };
  std::vector<Face> faces;
  faces.reserve(static_cast<size_t>(mesh.triangleCount));
  for (int t = 0; t < mesh.triangleCount; ++t) {
    const int32_t* tri = &mesh.triangles[3 * static_cast<size_t>(t)];
    const float* va = &mesh.vertices[3 * tri[0]];
    const float* vb = &mesh.vertices[3 * tri[1]];
    const float* vc = &mesh.vertices[3 * tri[2]];
    const Vec u{static_cast<double>(va[0]) - vb[0], static_cast<double>(va[1]) - vb[1],
                static_cast<double>(va[2]) - vb[2]};
    const Vec w{static_cast<double>(vc[0]) - vb[0], static_cast<double>(vc[1]) - vb[1],
                static_cast<double>(vc[2]) - vb[2]};
    Vec n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    // An edge-on triangle, n.z = 0, counts as turned away. passByte selects the faces turned away;
    // a silhouette with passByte set takes both kinds.
    const bool facing = n.z > 0;
    const bool draw = (facing && !p.passByte) || (!facing && p.passByte) ||
                      (state.renderMode == LensModeSilhouette && p.passByte);
    if (!draw) continue;
    Face& f = faces.emplace_back();
    f.facing = facing;
    f.glass = faceGlass;
    // A triangle without area keeps its zero normal, which avoids a division by zero and gives I =
    // 0 and no offset.
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len != 0 && len != 1) n = {n.x / len, n.y / len, n.z / len};
    int shade[3] = {0, 0, 0};
    if (style >= 2) {
      const double d = n.x * L.x + n.y * L.y + n.z * L.z;
      const double I = d * d * d * p.faceLight;
      for (int c = 0; c < 3; ++c) {
        const double s = style == 2 ? light[c] * I : (style == 3 ? light[c] + 155 * I : light[c] - 155 * I);
        shade[c] = ClampByte(SaturatingTrunc(s));
      }
    }
    f.glass.shadeR = shade[0];
    f.glass.shadeG = shade[1];
    f.glass.shadeB = shade[2];
    f.glass.offsetX = n.x * p.curvature;
    f.glass.offsetY = n.y * p.curvature;
    float* screen = f.screen;
    const float* src3[3] = {va, vb, vc};
    for (int k = 0; k < 3; ++k) {
      screen[3 * k] = static_cast<float>(src3[k][0] + dx);
      screen[3 * k + 1] = static_cast<float>(src3[k][1] + dy);
      screen[3 * k + 2] = src3[k][2];
    }
    std::memcpy(f.edges, kEdgeTemplate, 9);
    double lowest;
    const int top = FindTopVertexEdge(3, screen, f.edges, &lowest);
    RotateEdgeList(3, top, f.edges);
    // B and C, the ends of edge 1, in the order that keeps edge 0 the left side.
    {
      // The coordinates are swapped and the indices left alone, so the edges still form the chain
      // A-B, B-C, C-A that FillMeshFace follows.
      const int A = f.edges[0], B = f.edges[3], C = f.edges[4];
      const double db = LensDirection(screen[3 * A], screen[3 * A + 1], screen[3 * B], screen[3 * B + 1]);
      const double dc = LensDirection(screen[3 * A], screen[3 * A + 1], screen[3 * C], screen[3 * C + 1]);
      if (dc - db < 0 || dc - db > 3.141592) std::swap_ranges(screen + 3 * B, screen + 3 * B + 3, screen + 3 * C);
    }
    f.lowest = SaturatingTrunc(lowest);
  }
  // Every face in order, filled into the rows of `band`.
  auto drawFaces = [&](const FaceTarget& band) {
    for (const Face& f : faces)
      FillMeshFace(state, f.glass, 3, f.screen, f.edges, f.lowest, band, p.width, p.height, p.stride, p.source);
  };
  if (state.renderMode == LensModeSilhouette) {
    // Lines cross rows: one band.
    for (const Face& f : faces)
      DrawFaceEdges(!f.facing, 2, f.screen, f.edges, p.destination, p.width, p.height, p.stride, p.addR, p.addG,
                    p.addB);
  } else if (super) {
    // A band of block rows fills and resolves a few block rows at a time in
    // a grid strip of its own, small enough to stay in the cache.
    const int gridStride = static_cast<int>(16 * blocksX);
    const size_t blockRowBytes = static_cast<size_t>(4) * gridStride;
    // At least one block row, however wide, and at most 64: 500 blocks across take 32000 bytes a
    // block row, so a strip holds 16; 100 across would fit 81 and get 64.
    const int strip = static_cast<int>(std::clamp<size_t>(kGridStripBytes / blockRowBytes, 1, 64));
    std::atomic<bool> failed{false};
    fxbands::RunRowBands(static_cast<int>(blocksY), [&](int first, int end) {
      const int rows = std::min(strip, end - first);
      // nothrow turns a failed allocation into a flag that is checked after the bands, instead of
      // an exception leaving the callback.
      std::unique_ptr<uint8_t[]> own(new (std::nothrow) uint8_t[rows * blockRowBytes]);
      if (!own) {
        failed.store(true);
        return;
      }
      for (int at = first; at < end; at += rows) {
        const int stop = std::min(end, at + rows);
        FaceTarget band = target;
        band.pixels = own.get();
        // Row 0 of the strip stands for grid row 4 * at.
        band.pixelsRow = band.bandFirst = 4 * at;
        band.bandEnd = 4 * stop;
        // The strip is reused, and a subsample that no face covers has to read as 0 in
        // ResolveBlock.
        std::memset(own.get(), 0, (stop - at) * blockRowBytes);
        drawFaces(band);
        ResolveSupersample(p.destination, p.width, p.height, p.stride, own.get(), static_cast<int>(blocksX),
                           stop - at, gridStride, static_cast<int>(blockX0), static_cast<int>(blockY0) + at);
      }
    });
    if (failed.load()) return false;
  } else {
    fxbands::RunRowBands(p.height, [&](int first, int end) {
      // Bands write to separate rows of the destination, so no strip and no resolve step are
      // needed.
      FaceTarget band = target;
      band.bandFirst = first;
      band.bandEnd = end;
      drawFaces(band);
    });
  }
  return true;
}

}  // namespace fx::lens
