/*
 * Draws the decoded tree recursively into a map of doubles and converts the result to 8- or 12-bit
 * samples. RenderNode handles a node's tiling and renders one tile through RenderContent, which
 * draws a leaf shape or lets MixChildren join two child nodes, then applies power and grain.
 * Children go through RenderNode again, so each level has its own tiling. Areas must be zero on
 * entry, since a node with no columns or rows returns without writing. Inside the tree, a step
 * that cannot get its buffer is skipped and drawing goes on with what the area holds.
 */
#include "mapfx/core/vesker/vkg_raster.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr int kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t(1) << 27;

// Levels of the parity-offset arrangements 5..34, by parity class 0..3.
constexpr int kParityLevel[30][4] = {
    {0, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 1, 0}, {1, 0, 0, 1},  // 5-10
    {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 3, 1, 2}, {0, 2, 3, 1}, {0, 3, 2, 1},  // 11-16
    {1, 0, 2, 3}, {1, 0, 3, 2}, {2, 0, 1, 3}, {3, 0, 1, 2}, {2, 0, 3, 1}, {3, 0, 2, 1},  // 17-22
    {1, 2, 0, 3}, {1, 3, 0, 2}, {2, 1, 0, 3}, {3, 1, 0, 2}, {2, 3, 0, 1}, {3, 2, 0, 1},  // 23-28
    {1, 2, 3, 0}, {1, 3, 2, 0}, {2, 1, 3, 0}, {3, 1, 2, 0}, {2, 3, 1, 0}, {3, 2, 1, 0},  // 29-34
};

bool Between(double v, double lo, double hi) { return v >= lo && v <= hi; }

template <typename F>
void ForEach(const VkgArea& a, F f) {
  for (int y = 0; y < a.h; ++y) {
    double* row = a.p + y * a.step;
    for (int x = 0; x < a.w; ++x) f(row[x]);
  }
}

// a op b of combine modes 1..4; a for any other mode.
double Combined(int mode, double a, double b) {
  switch (mode) {
    case 1: return std::fabs(a - b);
    case 2: return a * b;
    case 3: return a > b ? a : b;
    case 4: return a > b ? b : a;
  }
  return a;
}

void RenderNode(const VkgTree& tree, int index, const VkgArea& area, double aspect);

// The mix runs from the first child at 0 to the second at 1. For modes other than cross-fade the
// pure combination sits at 0.5 and changes linearly towards a child on either side.
void MixChildren(const VkgTree& tree, int index, const VkgArea& area, double aspect) {
  const VkgBranch& b = tree.node[index].branch;
  const int first = index == 0 ? 1 : index + 1, second = index == 0 ? 4 : index + 2;
  const double X = b.mix;
  // Decoding does not limit the mix to 0..1, so -3 draws the first child alone and 7 the second.
  if (X < 0.005 || X > 0.995) {
    RenderNode(tree, X < 0.005 ? first : second, area, aspect);
  } else {
    std::vector<double> scratch;
    try {
      // Cleared because the second child may draw nothing.
      scratch.assign(static_cast<size_t>(area.w) * area.h, 0.0);
    } catch (const std::bad_alloc&) {
      return;
    }
    const VkgArea B{scratch.data(), area.w, area.h, area.w};
    RenderNode(tree, first, area, aspect);
    RenderNode(tree, second, B, aspect);
    if (b.combine == 0) {
      // The weight belongs to the first child: a mix of 0.25 gives 0.75 * first + 0.25 * second.
      VkgBlend(area, B, 1 - X);
    } else if (X > 0.495 && X < 0.505) {
      VkgCombine(area, B, b.combine);
    } else if (X <= 0.495) {
      for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) {
          // A mix of 0.25 gives half the combination and half the first child.
          const double a = area.at(x, y);
          area.at(x, y) = 2 * X * Combined(b.combine, a, B.at(x, y)) + (1 - 2 * X) * a;
        }
    } else {
      // Combine first: the area then holds the combination while B still holds the second child. A
      // mix of 0.75 weighs both by 0.5.
      VkgCombine(area, B, b.combine);
      for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) area.at(x, y) = (2 * X - 1) * B.at(x, y) + 2 * (1 - X) * area.at(x, y);
    }
  }
  // Fold works on the stretched values, so the order matters.
  if (b.normalise) VkgNormalize(area);
  VkgFold(area, b.foldScale, b.foldOffset);
}

void RenderContent(const VkgTree& tree, int index, const VkgArea& area, double aspect) {
  const VkgNode& n = tree.node[index];
  const bool leaf = index == 2 || index == 3 || index == 5 || index == 6;
  if (leaf) {
    VkgRenderShape(area, n.shape, aspect);
  } else {
    MixChildren(tree, index, area, aspect);
  }
  const double P = n.header.power;
  if (P < 0.995 || P > 1.005) VkgApplyPower(area, P);
  // Grain comes after power, so the noise of this node is not curved by it.
  if (!n.header.grainOff) VkgAddGrain(area, n.header.grain, aspect);
}

// Node content with the node's own tiling and arrangement.
void RenderNode(const VkgTree& tree, int index, const VkgArea& area, double aspect) {
  const VkgNodeHeader& h = tree.node[index].header;
  const int W = area.w, H = area.h;
  const int64_t C = h.columns, R = h.rows;
  if (C <= 0 || R <= 0 || W <= 0 || H <= 0) return;
  if (C == 1 && R == 1) {
    RenderContent(tree, index, area, aspect);
    return;
  }
  // Tiles are at least 2 samples a side; 100 samples in 3 columns give 33.
  int tw = std::max<int>(static_cast<int>(W / C), 2), th = std::max<int>(static_cast<int>(H / R), 2);
  int64_t cols, rows;
  if (h.fit) {
    // Three tiles of 33 leave one of 100 samples uncovered, so the tile grows to 34: with a step
    // of 33.33 samples, offset 33 inside a tile does occur.
    if (C * tw < W) ++tw;
    if (R * th < H) ++th;
    cols = C;
    rows = R;
  } else {
    // Without fit the tile keeps its size and a partial one fills the rest: 100 / 33 gives 3
    // columns, plus 1.
    cols = W / tw + (C * tw < W ? 1 : 0);
    rows = H / th + (R * th < H ? 1 : 0);
  }
  if (cols == 0 || rows == 0) return;

  // The tile is rendered in the area's top-left corner when it fits there
  // (so the grain sees the area's row step), else on its own; either way the
  // arrangement reads from an untouched copy.
  std::vector<double> tile;
  try {
    tile.assign(static_cast<size_t>(tw) * th, 0.0);
  } catch (const std::bad_alloc&) {
    return;
  }
  const VkgArea T{tile.data(), tw, th, tw};
  const bool inArea = tw <= W && th <= H;
  if (inArea) {
    const VkgArea corner{area.p, tw, th, area.step};
    RenderContent(tree, index, corner, aspect);
    for (int y = 0; y < th; ++y) std::copy_n(&corner.at(0, y), tw, &T.at(0, y));
  } else {
    RenderContent(tree, index, T, aspect);
  }

  const int M = h.arrangement;
  enum { kRepeat, kColumns, kRows, kParity, kNone } kind;
  if (M == 0 || h.tileRange == 1.0 || ((M == 1 || M == 2) && C == 1) || ((M == 3 || M == 4) && R == 1))
    kind = kRepeat;
  else if (M < 0 || M > 34)
    kind = kNone;
  else if (M <= 2)
    kind = kColumns;
  else if (M <= 4)
    kind = kRows;
  else
    kind = kParity;
  // The area already holds the tile in its corner if it fitted there, and these returns leave it
  // at that. The column and row checks also keep N - 1 below from being 0.
  if (kind == kNone) return;
  if (kind == kColumns && cols < 2) return;
  if (kind == kRows && rows < 2) return;
  if (kind == kParity && cols < 2) return;

  const double Tr = h.tileRange;
  // Tiles are scaled by g and raised by level * s, with g + highest level * s = 1. A tile range of
  // 0 over 4 columns gives g = s = 0.25, so the tiles share out 0..1 in quarters.
  double g = 1, s = 0;
  if (kind == kColumns || kind == kRows) {
    const double N = static_cast<double>(kind == kColumns ? cols : rows);
    g = 1 / N + (1 - 1 / N) * Tr;
    s = (1 - g) / (N - 1);
  } else if (kind == kParity) {
    if (M <= 10) {
      g = (Tr + 1) / 2;
      s = 1 - g;
    } else {
      g = 0.75 * Tr + 0.25;
      s = (1 - g) / 3;
    }
  }

  // Fixed point with 16 fraction bits holds the fractional tile size; counts of at most 65536 keep
  // both steps above 0.
  const int64_t colStep = h.fit ? (int64_t(W) * 65536) / C : 0, rowStep = h.fit ? (int64_t(H) * 65536) / R : 0;
  for (int y = 0; y < H; ++y) {
    int64_t ty, py;
    if (h.fit) {
      ty = (int64_t(y) * 65536) / rowStep;
      py = ((int64_t(y) * 65536) % rowStep) >> 16;
    } else {
      ty = y / th;
      py = y % th;
    }
    py = std::min<int64_t>(py, th - 1);
    for (int x = 0; x < W; ++x) {
      const bool inTile = x < tw && y < th;
      int64_t tx, px;
      if (h.fit) {
        tx = (int64_t(x) * 65536) / colStep;
        px = ((int64_t(x) * 65536) % colStep) >> 16;
      } else {
        tx = x / tw;
        px = x % tw;
      }
      px = std::min<int64_t>(px, tw - 1);
      const int k = static_cast<int>(2 * (ty & 1) + (tx & 1));
      // The top-left tile is already in the area unless it was rendered on its own.
      if (kind == kRepeat && inTile) {
        if (!inArea) area.at(x, y) = T.at(x, y);
        continue;
      }
      const int sx = static_cast<int>(h.flip[k][0] ? tw - 1 - px : px);
      const int sy = static_cast<int>(h.flip[k][1] ? th - 1 - py : py);
      const double v = T.at(sx, sy);
      switch (kind) {
        case kRepeat: area.at(x, y) = v; break;
        case kColumns: area.at(x, y) = v * g + static_cast<double>(M == 2 ? tx : cols - 1 - tx) * s; break;
        case kRows: area.at(x, y) = v * g + static_cast<double>(M == 4 ? ty : rows - 1 - ty) * s; break;
        default: area.at(x, y) = v * g + kParityLevel[M - 5][k] * s; break;
      }
    }
  }
}

bool SizeOk(int width, int height, int rowStep) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         int64_t(width) * height <= kMaxPixels && rowStep >= width;
}

// The work map shares the output's row step, so both are indexed alike; output samples between the
// width and the row step are not written.
template <typename T>
void Rasterize(int width, int height, int rowStep, const VkgDescription* d, T* out, double aspect, double full) {
  if (!d || !out || !SizeOk(width, height, rowStep)) return;
  std::vector<double> work;
  VkgTree tree;
  try {
    work.assign(static_cast<size_t>(rowStep) * height, 0.0);
  } catch (const std::bad_alloc&) {
    return;
  }
  VkgDecode(*d, &tree);
  VkgRenderTiled(tree, VkgArea{work.data(), width, height, rowStep}, aspect);
  for (int y = 0; y < height; ++y) {
    const double* src = work.data() + static_cast<size_t>(y) * rowStep;
    T* dst = out + static_cast<size_t>(y) * rowStep;
    for (int x = 0; x < width; ++x) {
      double v = src[x];
      v = v >= 0 ? (v <= 1 ? v : 1) : 0;  // also NaN
      dst[x] = static_cast<T>(static_cast<int>(v * full));
    }
  }
}

}  // namespace

void VkgRenderTiled(const VkgTree& tree, const VkgArea& area, double aspect) { RenderNode(tree, 0, area, aspect); }

void VkgApplyPower(const VkgArea& a, double power) {
  ForEach(a, [&](double& v) { v = std::pow(v, power); });
}

// Mirrors values back into 0..1: scale 2 and offset 0 turn 0.75 into 1.5 and then into 0.5.
void VkgFold(const VkgArea& a, double s, double o) {
  const double r = std::fmod(o, 1.0);
  if (Between(s, 0.995, 1.005) && r > -0.005 && r < 0.005) return;
  ForEach(a, [&](double& v) {
    const double h = std::fabs(o + s * v);
    const double f = 2 * (h / 2 - std::trunc(h / 2));
    v = f > 1 ? 2 - f : f;
  });
}

void VkgNormalize(const VkgArea& a) {
  double lo = 1.0, hi = 0.0;
  ForEach(a, [&](double& v) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  });
  lo = std::max(lo, 0.0);
  hi = std::min(hi, 1.0);
  // Flat maps, and maps reaching both 0.01 or less and 0.99 or more, stay as they are. A range of
  // 0.2..0.6 is stretched by 2.5, so 0.4 becomes 0.5.
  if (!(lo < hi) || !(lo > 0.01 || hi < 0.99)) return;
  const double k = 1 / (hi - lo);
  ForEach(a, [&](double& v) { v = (v - lo) * k; });
}

void VkgBlend(const VkgArea& first, const VkgArea& second, double w) {
  for (int y = 0; y < first.h; ++y)
    for (int x = 0; x < first.w; ++x) first.at(x, y) = (1 - w) * second.at(x, y) + w * first.at(x, y);
}

void VkgCombine(const VkgArea& first, const VkgArea& second, int mode) {
  for (int y = 0; y < first.h; ++y)
    for (int x = 0; x < first.w; ++x) first.at(x, y) = Combined(mode, first.at(x, y), second.at(x, y));
}

void VkgRasterize8(int width, int height, int rowStep, const VkgDescription* d, uint8_t* out, double aspect) {
  Rasterize(width, height, rowStep, d, out, aspect, 255.0);
}

void VkgRasterize12(int width, int height, int rowStep, const VkgDescription* d, uint16_t* out, double aspect) {
  Rasterize(width, height, rowStep, d, out, aspect, 4095.0);
}
