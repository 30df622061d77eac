// The frame shared by the flat ("outline") lens renderers: initialise the
// output, shade and light the source, refract concentric rings of the shape
// from the rim inward, smooth the rim, restore the source.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "lens/edge_coverage.h"
#include "lens/lens_kernels.h"
#include "lens/quadrant_walk.h"
#include "lens/render_lens.h"
#include "platform/bands/bands.h"

namespace fx::lens {

// The frame's value of pi (light reversal, the degree factor 3.141592 / 180).
constexpr double kFramePi = 3.141592;

// Quantities the frame derives from LensShapeArgs, shared with the shape.
struct OutlineFrame {
  int addR = 0, addG = 0, addB = 0;  // tint offsets (glass bytes - 127; the bytes in silhouette mode)
  double outerRadius = 1;            // R in the shape's tracing unit, at least 1
  double refractionFactor = 1;       // 1 + 0.005 x refraction
  double curvatureExponent = 0;      // curvature / 300
  double aberrationStep = 0;         // aberration x 0.001
  double turn = 0, turnSin = 0, turnCos = 1;  // radians, whole turns removed
  double xScale = 1, yScale = 1;     // outline scale along the shape's own axes
  double extentX = 1, extentY = 1;   // relative extent along the frame axes, for the figures
  int figureKind = -1;               // HighlightFigureKind of highlightMode
};

// The innermost ring that plots each pixel of a frame, rings numbered from
// the rim inward: -1 where none does. Rings may be noted in any order and on
// any worker; the frame's pixels are sampled afterwards, each once, with the
// ring noted there (the ring drawn last wins a pixel, and the rings run from
// the rim inward).
class RingWinners {
 public:
  // False when the map cannot be made.
  bool Make(int width, int height);
  // Every pixel of rows first .. end - 1 to -1.
  void Clear(int first, int end);
  // Ring k plots pixel (x, y); pixels outside the frame are skipped.
  void Note(int x, int y, int32_t k) const {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(height_))
      return;
    std::atomic_ref<int32_t> cell(cells_[static_cast<size_t>(y) * width_ + x]);
    int32_t old = cell.load(std::memory_order_relaxed);
    while (old < k && !cell.compare_exchange_weak(old, k, std::memory_order_relaxed)) {
    }
  }
  // Row y's rings, width values.
  const int32_t* Row(int y) const { return cells_ + static_cast<size_t>(y) * width_; }

 private:
  std::vector<int32_t, UnsetAllocator<int32_t>> own_;
  int32_t* cells_ = nullptr;
  int width_ = 0, height_ = 0;
};

// What a shape puts into the frame. Calls are per ring or per render, never
// per pixel.
class OutlineShape {
 public:
  virtual ~OutlineShape() = default;
  // Lens radius in the tracing unit before the raise to 1: half-pixels for
  // shapes traced on the half-pixel grid, pixels for the others.
  virtual double OuterRadius(const LensShapeArgs& args) const = 0;
  // Distance between rings in the tracing unit: 1 on the half-pixel grid,
  // 0.5 on the pixel grid (the rings always lie half a pixel apart).
  virtual double RingStep() const = 0;
  // Rings run down from trunc(R) - 1 while r >= 0 and r > InnerRadius().
  virtual double InnerRadius() const { return -1; }
  // The base of the profile power for ring r (r / R for a plain lens).
  virtual double ProfileBase(const OutlineFrame& f, double r) const { return r / f.outerRadius; }
  // Changes a shape makes to the frame's derived quantities.
  virtual void AdjustFrame(OutlineFrame&, const LensShapeArgs&) const {}
  // The two highlight figures; the default places them about the lens centre.
  virtual void PlaceHighlights(const OutlineFrame& f, const LensShapeArgs& args) const;
  virtual void TraceRing(const LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& args,
                         const RefractArgs& ring, double r) const = 0;
  // Called once, outside a band, before the rings top - step x k, k = 0 ..
  // count - 1, are traced strip by strip, each strip the rows [s x stripRows,
  // (s + 1) x stripRows) of the frame (the last one shorter), with the rows
  // of TraceRing's args those of a strip. A shape may prepare what its
  // strips share: it returns how many jobs RunStripJob(0 .. n - 1) are to do
  // that, on any worker in any order, before StripsPrepared(whether every
  // job found its buffers). TraceRing must give the same pixels either way.
  virtual int PrepareStrips(const LensRenderState&, const OutlineFrame&, const LensShapeArgs&, double /*top*/,
                            double /*step*/, long long /*count*/, int /*stripRows*/) const {
    return 0;
  }
  virtual bool RunStripJob(int /*job*/) const { return true; }
  virtual void StripsPrepared(bool /*done*/) const {}
  // A second series of rings, drawn after the first (the Droplet's tail),
  // or, inner first, before it. `ring` carries the tint and origin; the
  // shape sets the factors.
  virtual void TraceMoreRings(const LensRenderState&, const OutlineFrame&, const LensShapeArgs&, RefractArgs&,
                              bool /*innerFirst*/) const {}
  // Marks the outline on the subsample grid, reduces and blends the rim
  // (LensModeFiltered only). False when a buffer cannot be made.
  virtual bool SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& args) const = 0;
  // A copy for one band of rows when the shape keeps scratch between calls;
  // null when every band may share this one.
  virtual std::unique_ptr<OutlineShape> CopyForBand() const { return nullptr; }
  // True when SmoothEdge runs once on the calling thread after the bands of
  // rings, over the whole frame (it may use the band workers itself); false
  // when each band of rows smooths its own rows.
  virtual bool SmoothsOnCaller() const { return false; }
  // True when a ring traced for a few rows costs about what those rows hold
  // of it: the rows are then cut into strips that the workers take one at a
  // time; false: one band of rows a worker.
  virtual bool TracesRowsApart() const { return true; }
  // True when NoteRing can stand for TraceRing: the frame then notes every
  // ring over the whole frame into a RingWinners map, on the band workers,
  // and samples each pixel once. Only for shapes with no further rings.
  virtual bool NotesRings() const { return false; }
  // Notes as ring k every pixel that TraceRing would draw of ring r, over
  // every row of the frame; may run on any worker, beside other rings.
  virtual void NoteRing(const OutlineFrame&, const LensShapeArgs&, double /*r*/, int32_t /*k*/,
                        const RingWinners&) const {}
};

// The rim smoothing's mask and coverage for a box of boxWidth x boxRows
// pixels whose top-left frame pixel is (boxX, boxY), kept only where the blend
// can change the frame: pixel pairs whose left pixel lies in columns 0 ..
// width - 2, rows inside the frame and inside args' band of rows. Subsamples
// are given in the whole box. The box owns its buffers.
class EdgeMaskBox {
 public:
  // False when the buffers cannot be made; an empty box makes none.
  bool Make(LensRenderState& state, const LensShapeArgs& args, long long boxX, long long boxY, long long boxWidth,
            long long boxRows);
  // The box of 2k + 1 pixels square about the truncated lens centre, whose
  // mask centre is (4k + trunc(4 x centerFracX), 4k + trunc(4 x centerFracY)).
  bool MakeAboutCentre(LensRenderState& state, const LensShapeArgs& args, long long k);
  int MaskCentreX() const { return maskCentreX_; }
  int MaskCentreY() const { return maskCentreY_; }
  bool Empty() const { return rowBytes_ == 0; }
  // Marks subsample (x, y) of the box; outside the kept part nothing happens.
  void Mark(int x, int y) { MarkInto(mask_.data(), x, y); }
  // The box's mask bits (edge_coverage.h), rows of (X1() - X0()) / 8 bytes.
  const uint8_t* MaskBits() const { return mask_.data(); }
  // The same in a mask laid out like the box's.
  void MarkInto(uint8_t* mask, int x, int y) const {
    MarkCoverageSample(x - offsetX_, y - offsetY_, mask, rowBytes_, rows_ * 4);
  }
  // Runs mark(i, mask) for every ring i of 0 .. count - 1 on the band
  // workers, each worker into a mask laid out like the box's that it only
  // adds bits to (one the box's own, the others zeroed and ORed into it
  // after): the bits do not depend on the order of the rings or on which
  // worker marks which. Call it outside a band. False when a mask cannot be
  // made.
  template <class MarkRing>
  bool MarkRingsShared(int count, const MarkRing& mark);
  // The same with each worker's rings handed over at once:
  // markRings(rings, n, mask) marks rings[0 .. n - 1], false when it fails.
  template <class MarkRings>
  bool MarkRingListsShared(int count, const MarkRings& markRings);
  // Keeps of `rings` (ring keys, in any order; ascending after) those that
  // may still set a subsample of the mask: span(x, y, lo, hi) bounds by
  // [lo, hi] the keys of the rings whose plots can land in the 8 x 8
  // subsamples from (x, y) of the box (false: none can); rings whose every
  // such block is wholly set already would change nothing. Call it outside a
  // band. False when a buffer cannot be made.
  template <class BlockSpan>
  bool KeepRingsLeftToMark(std::vector<double>& rings, const BlockSpan& span) const;
  // The kept part in subsamples of the box: [x0, x1) x [y0, y1).
  int X0() const { return offsetX_; }
  int Y0() const { return offsetY_; }
  int X1() const { return offsetX_ + rowBytes_ * 8; }
  int Y1() const { return offsetY_ + rows_ * 4; }
  // Reduces the mask and blends the box into args.output against sourceCopy.
  void Blend(const LensRenderState& state, const LensShapeArgs& args);
  // The same in bands of rows on the band workers; call it outside a band.
  void BlendInBands(const LensRenderState& state, const LensShapeArgs& args);

 private:
  // Ring of share position p: outer and inner rings alternate, so that
  // every run of positions holds rings of about the same total length.
  static int RingAt(int p, int count) { return p % 2 == 0 ? p / 2 : count - 1 - p / 2; }
  // ORs the first n masks of others_ into the box's mask in bands of rows.
  void MergeOthers(size_t n);
  // Runs work(first, end, mask) for the bands of 0 .. count - 1 on the band
  // workers, each marking a mask laid out like the box's: the first band to
  // start the box's own, each other a zeroed one, ORed into the box's after;
  // false when a mask cannot be made or work fails.
  template <class Work>
  bool MarkInOwnMasks(int count, const Work& work);

  std::vector<uint8_t> mask_;      // 1 bit a subsample (edge_coverage.h)
  // The other bands' masks, kept from call to call: made and cleared once.
  std::vector<std::vector<uint8_t>> others_;
  std::vector<uint8_t> coverage_;  // 4 bits a pixel
  int rowBytes_ = 0, rows_ = 0, offsetX_ = 0, offsetY_ = 0;
  long long frameX_ = 0, frameY_ = 0;  // frame pixel of the kept part's top left
  int maskCentreX_ = 0, maskCentreY_ = 0;
};

template <class Work>
bool EdgeMaskBox::MarkInOwnMasks(int count, const Work& work) {
  if (Empty() || count <= 0) return true;
  // A band a worker at most: FxWorkerCount's largest value.
  constexpr size_t kMostBands = 8;
  try {
    if (others_.size() < kMostBands - 1) others_.resize(kMostBands - 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::atomic<bool> failed{false}, taken{false};
  std::atomic<size_t> nextOther{0};
  fxbands::RunRowBands(count, [&](int first, int end) {
    // Marking only sets bits: a mask already holding some gives the same union.
    if (!taken.exchange(true)) {
      if (!work(first, end, mask_.data())) failed.store(true);
      return;
    }
    const size_t i = nextOther.fetch_add(1);
    if (i >= others_.size()) {
      failed.store(true);
      return;
    }
    // A mask kept from an earlier call holds only bits merged into the box's.
    std::vector<uint8_t>& own = others_[i];
    try {
      if (own.size() != mask_.size()) own.assign(mask_.size(), 0);
    } catch (const std::bad_alloc&) {
      failed.store(true);
      return;
    }
    if (!work(first, end, own.data())) failed.store(true);
  });
  if (failed.load()) {
    others_.clear();
    return false;
  }
  MergeOthers(nextOther.load());
  return true;
}

template <class MarkRings>
bool EdgeMaskBox::MarkRingListsShared(int count, const MarkRings& markRings) {
  return MarkInOwnMasks(count, [&](int first, int end, uint8_t* mask) {
    std::vector<int> rings;
    try {
      rings.reserve(static_cast<size_t>(end - first));
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (int p = first; p < end; ++p) rings.push_back(RingAt(p, count));
    return markRings(rings.data(), end - first, mask);
  });
}

template <class MarkRing>
bool EdgeMaskBox::MarkRingsShared(int count, const MarkRing& mark) {
  // Rings of one shape can differ in cost by far more than their length
  // says: the workers take them a few at a time.
  constexpr int kChunk = 4;
  std::atomic<int> next{0};
  return MarkInOwnMasks(count, [&](int, int, uint8_t* mask) {
    for (int p; (p = next.fetch_add(kChunk)) < count;)
      for (int q = p; q < std::min(count, p + kChunk); ++q) mark(RingAt(q, count), mask);
    return true;
  });
}

template <class BlockSpan>
bool EdgeMaskBox::KeepRingsLeftToMark(std::vector<double>& rings, const BlockSpan& span) const {
  std::sort(rings.begin(), rings.end());
  // needed[k] > 0 after a running sum: ring k may set a subsample.
  std::vector<int> needed;
  try {
    needed.assign(rings.size() + 1, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::mutex adding;
  std::atomic<bool> failed{false};
  const int maskRows = 4 * rows_, blockRows = (maskRows + 7) / 8;
  fxbands::RunRowBands(blockRows, [&](int first, int end) {
    std::vector<int> own;
    try {
      own.assign(needed.size(), 0);
    } catch (const std::bad_alloc&) {
      failed.store(true);
      return;
    }
    for (int by = first; by < end; ++by) {
      const int y0 = 8 * by, y1 = std::min(maskRows, y0 + 8);
      for (int bx = 0; bx < rowBytes_; ++bx) {
        uint8_t all = 0xFF;
        for (int y = y0; y < y1 && all == 0xFF; ++y) all &= mask_[static_cast<size_t>(y) * rowBytes_ + bx];
        if (all == 0xFF) continue;
        double lo, hi;
        if (!span(offsetX_ + 8 * bx, offsetY_ + y0, lo, hi)) continue;
        const auto a = std::lower_bound(rings.begin(), rings.end(), lo);
        const auto b = std::upper_bound(a, rings.end(), hi);
        if (a == b) continue;
        ++own[a - rings.begin()];
        --own[b - rings.begin()];
      }
    }
    std::lock_guard<std::mutex> lock(adding);
    for (size_t k = 0; k < own.size(); ++k) needed[k] += own[k];
  });
  if (failed.load()) return false;
  size_t kept = 0;
  long long depth = 0;
  for (size_t k = 0; k < rings.size(); ++k)
    if ((depth += needed[k]) > 0) rings[kept++] = rings[k];
  rings.resize(kept);
  return true;
}

// True when no point whose distance from (cx, cy) lies in [inner, outer] is
// inside the rectangle [x0, x1] x [y0, y1]: a ring there can be skipped.
bool AnnulusMisses(double cx, double cy, double inner, double outer, double x0, double y0, double x1, double y1);

// The pixels [x0, x1] x [y0, y1] a ring's plots can change, for culling the
// exact points of a ring about (centerX, centerY) before they are plotted:
// the box is widened by kPlotSlack, which covers every plot's truncation.
struct RingTarget {
  static constexpr double kPlotSlack = 3;
  double centerX = 0, centerY = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // widened
  double nearest = 0, farthest = 0;       // from the centre to the widened box
  double inside = -1;                     // the widest disc about the centre in it; -1 outside
  // True when no point at a distance in [lo, hi] from the centre is in it.
  bool Misses(double lo, double hi) const { return hi < nearest || lo > farthest; }
  // True when every point closer to the centre than hi is in it.
  bool Holds(double hi) const { return hi < inside; }
  // The same for the box [lx, hx] x [ly, hy] of exact points.
  bool MissesBox(double lx, double ly, double hx, double hy) const {
    return hx < x0 || lx > x1 || hy < y0 || ly > y1;
  }
  bool HoldsBox(double lx, double ly, double hx, double hy) const {
    return lx >= x0 && hx <= x1 && ly >= y0 && hy <= y1;
  }
};
RingTarget MakeRingTarget(double centerX, double centerY, double x0, double y0, double x1, double y1);

// The frame's quantities for a lens of radius outerRadius (tracing unit,
// raised to 1 here).
OutlineFrame DeriveOutlineFrame(const LensShapeArgs& args, double outerRadius, bool silhouette);

// Runs the frame for one shape; writes args.output, gives args.source back as
// it found it. The rings and the rim run in bands of rows on the band
// executor's workers, finished before the call returns. When a work buffer
// cannot be made the output stays as the initialisation made it (a copy of
// the source, or transparent black with cutAlpha).
void RunOutlineFrame(LensRenderState& state, const LensShapeArgs& args, const OutlineShape& shape);

// Profile and channel factors of ring r: p by the curvature, kB = p x
// refractionFactor, kR = kB x f, kG = kR x f with the aberration factor f.
void RingFactors(const OutlineFrame& f, double profileBase, double r, double& kB, double& kR, double& kG);

}  // namespace fx::lens
