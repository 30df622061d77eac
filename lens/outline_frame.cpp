#include "lens/outline_frame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "lens/highlight.h"
#include "platform/bands/bands.h"

namespace fx::lens {
namespace {

// The frame's degree factor is 3.141592 / 180, not pi / 180.
constexpr double kFrameDegToRad = kFramePi / 180;

double Fold(double v) { return v > 1 ? 2 - v : v; }

void Release(LensBytes& v) { LensBytes().swap(v); }

void InitialiseOutput(const LensShapeArgs& a) {
  if (!a.copyFlag) return;
  if (a.cutAlpha)
    ZeroRowsInBands(a.output, a.height, a.stride);
  else
    CopyRowsInBands(a.output, a.source, a.height, a.stride);
}

// A ring's arguments before its factors: the frame's tint about the lens centre.
RefractArgs FrameRing(const OutlineFrame& f, const LensShapeArgs& a) {
  RefractArgs ring;
  ring.addR = f.addR;
  ring.addG = f.addG;
  ring.addB = f.addB;
  ring.originX = a.centerX;
  ring.originY = a.centerY;
  return ring;
}

// The frame's rows cut for the rings: one strip on one worker, else `each`
// strips a worker (at least 16 rows each), handed out in order of their
// distance from the lens centre's row.
class RowStrips {
 public:
  RowStrips(int rows, int workers, int each, double centerY) : rows_(rows) {
    const int wanted = workers <= 1 ? 1 : each * workers;
    height_ = std::max({16, (rows + wanted - 1) / wanted, (rows + kMaxStrips - 1) / kMaxStrips});
    count_ = rows <= 0 ? 0 : (rows + height_ - 1) / height_;
    for (int i = 0; i < count_; ++i) order_[i] = i;
    const double centre = std::isfinite(centerY) ? centerY : 0;
    auto distance = [&](int i) { return std::fabs((i + 0.5) * height_ - centre); };
    std::stable_sort(order_, order_ + count_, [&](int p, int q) { return distance(p) < distance(q); });
  }
  int Count() const { return count_; }
  int Height() const { return height_; }
  void Rows(int s, int& first, int& end) const {
    first = order_[s] * height_;
    end = std::min(rows_, first + height_);
  }

 private:
  static constexpr int kMaxStrips = 64;
  int rows_, height_ = 1, count_ = 0;
  int order_[kMaxStrips] = {};
};

}  // namespace

void OutlineShape::PlaceHighlights(const OutlineFrame& f, const LensShapeArgs& a) const {
  const double R = f.outerRadius;
  PlaceHighlight(a.source, a.width, a.height, a.stride, a.lightElevation, a.shine * 0.5, a.lightDirection + kFramePi,
                 a.centerX, a.centerY, R, R * a.highlightSize * 0.01, f.extentX, f.extentY, a.lightColor,
                 f.figureKind, a.starAngle, a.rowFirst, a.rowEnd);
  PlaceHighlight(a.source, a.width, a.height, a.stride, a.lightElevation, a.shine, a.lightDirection, a.centerX,
                 a.centerY, R * 0.5, R * 0.25 * a.highlightSize * 0.01, f.extentX, f.extentY, a.lightColor,
                 f.figureKind, a.starAngle, a.rowFirst, a.rowEnd);
}

inline long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool EdgeMaskBox::Make(LensRenderState&, const LensShapeArgs& a, long long boxX, long long boxY,
                       long long boxWidth, long long boxRows) {
  rowBytes_ = rows_ = 0;
  others_.clear();
  const long long pairs = (boxWidth + 1) / 2;
  const long long i0 = std::max(0LL, FloorDiv(1 - boxX, 2));
  const long long i1 = std::min(pairs, FloorDiv(a.width - 2 - boxX, 2) + 1);
  const long long j0 = std::max({0LL, -boxY, a.rowFirst - boxY});
  const long long j1 = std::min({boxRows, a.height - boxY, a.rowEnd - boxY});
  if (i0 >= i1 || j0 >= j1) return true;  // the blend would change nothing
  const int rowBytes = static_cast<int>(i1 - i0), rows = static_cast<int>(j1 - j0);
  try {
    mask_.assign(static_cast<size_t>(rowBytes) * 4 * rows, 0);
    coverage_.assign(static_cast<size_t>(rowBytes) * rows, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  rowBytes_ = rowBytes;
  rows_ = rows;
  offsetX_ = static_cast<int>(8 * i0);
  offsetY_ = static_cast<int>(4 * j0);
  frameX_ = boxX + 2 * i0;
  frameY_ = boxY + j0;
  return true;
}

bool RingWinners::Make(int width, int height) {
  own_.clear();
  cells_ = nullptr;
  width_ = height_ = 0;
  if (width <= 0 || height <= 0) return false;
  try {
    own_.resize(static_cast<size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  cells_ = own_.data();
  width_ = width;
  height_ = height;
  return true;
}

void RingWinners::Clear(int first, int end) {
  std::fill(cells_ + static_cast<size_t>(first) * width_, cells_ + static_cast<size_t>(end) * width_, -1);
}

bool EdgeMaskBox::MakeAboutCentre(LensRenderState& state, const LensShapeArgs& a, long long k) {
  maskCentreX_ = static_cast<int>(4 * k + static_cast<long long>(4 * state.centerFracX));
  maskCentreY_ = static_cast<int>(4 * k + static_cast<long long>(4 * state.centerFracY));
  return Make(state, a, static_cast<long long>(a.centerX) - k, static_cast<long long>(a.centerY) - k, 2 * k + 1,
              2 * k + 1);
}

void EdgeMaskBox::MergeOthers(size_t n) {
  if (n == 0) return;
  fxbands::RunRowBands(4 * rows_, [&](int first, int end) {
    const size_t skip = static_cast<size_t>(first) * rowBytes_, bytes = static_cast<size_t>(end - first) * rowBytes_;
    for (size_t i = 0; i < n; ++i) OrCoverageMask(mask_.data() + skip, others_[i].data() + skip, bytes);
  });
}

void EdgeMaskBox::Blend(const LensRenderState& state, const LensShapeArgs& a) {
  if (Empty()) return;
  ReduceCoverageMask(state.coverageTable, rowBytes_ * 2, rows_, rowBytes_, mask_.data(), coverage_.data());
  BlendEdgeCoverage(static_cast<int>(frameX_), static_cast<int>(frameY_), a.width, a.height, rowBytes_ * 2, rows_,
                    rowBytes_, a.stride, a.stride, a.output, state.sourceCopy.data(), coverage_.data(), a.cutAlpha);
}

void EdgeMaskBox::BlendInBands(const LensRenderState& state, const LensShapeArgs& a) {
  if (Empty()) return;
  // Each pixel row reads its own four mask rows and writes its own rows.
  fxbands::RunRowBands(rows_, [&](int first, int end) {
    const size_t skip = static_cast<size_t>(first) * rowBytes_;
    ReduceCoverageMask(state.coverageTable, rowBytes_ * 2, end - first, rowBytes_, mask_.data() + 4 * skip,
                       coverage_.data() + skip);
    BlendEdgeCoverage(static_cast<int>(frameX_), static_cast<int>(frameY_ + first), a.width, a.height,
                      rowBytes_ * 2, end - first, rowBytes_, a.stride, a.stride, a.output, state.sourceCopy.data(),
                      coverage_.data() + skip, a.cutAlpha);
  });
}

namespace {

// Squared distances from (cx, cy) to the nearest and the farthest point of
// [x0, x1] x [y0, y1].
void BoxDistances(double cx, double cy, double x0, double y0, double x1, double y1, double& nearest2,
                  double& farthest2) {
  const double nx = std::max(x0 - cx, std::max(0.0, cx - x1)), ny = std::max(y0 - cy, std::max(0.0, cy - y1));
  const double fx = std::max(std::fabs(cx - x0), std::fabs(cx - x1)), fy = std::max(std::fabs(cy - y0), std::fabs(cy - y1));
  nearest2 = nx * nx + ny * ny;
  farthest2 = fx * fx + fy * fy;
}

}  // namespace

bool AnnulusMisses(double cx, double cy, double inner, double outer, double x0, double y0, double x1, double y1) {
  double nearest2, farthest2;
  BoxDistances(cx, cy, x0, y0, x1, y1, nearest2, farthest2);
  // An inner bound at or below 0 holds the centre itself.
  return nearest2 > outer * outer || (inner > 0 && farthest2 < inner * inner);
}

RingTarget MakeRingTarget(double centerX, double centerY, double x0, double y0, double x1, double y1) {
  RingTarget t;
  t.centerX = centerX;
  t.centerY = centerY;
  t.x0 = x0 - RingTarget::kPlotSlack;
  t.y0 = y0 - RingTarget::kPlotSlack;
  t.x1 = x1 + RingTarget::kPlotSlack;
  t.y1 = y1 + RingTarget::kPlotSlack;
  double nearest2, farthest2;
  BoxDistances(centerX, centerY, t.x0, t.y0, t.x1, t.y1, nearest2, farthest2);
  t.nearest = std::sqrt(nearest2);
  t.farthest = std::sqrt(farthest2);
  if (nearest2 == 0)
    t.inside = std::min(std::min(centerX - t.x0, t.x1 - centerX), std::min(centerY - t.y0, t.y1 - centerY));
  return t;
}

void RingFactors(const OutlineFrame& f, double profileBase, double r, double& kB, double& kR, double& kG) {
  const double a = f.aberrationStep, c = f.curvatureExponent;
  const double aberration = a == 0 ? 1 : (a + 1) * (r <= 0 ? 1 : 1 - a / r);
  const double p = c >= 0 ? std::pow(profileBase, c + 1) + 0.5 : 1 - std::pow(profileBase, 3 - c);
  kB = p * f.refractionFactor;
  kR = kB * aberration;
  kG = kR * aberration;
}

OutlineFrame DeriveOutlineFrame(const LensShapeArgs& a, double outerRadius, bool silhouette) {
  OutlineFrame f;
  const int neutral = silhouette ? 0 : 127;
  f.addR = static_cast<int>(a.glassColor & 0xFF) - neutral;
  f.addG = static_cast<int>((a.glassColor >> 8) & 0xFF) - neutral;
  f.addB = static_cast<int>((a.glassColor >> 16) & 0xFF) - neutral;
  const double R = outerRadius < 1.0 ? 1.0 : outerRadius;
  f.outerRadius = R;
  f.refractionFactor = (R * a.refraction * 0.005 + R) / R;
  f.curvatureExponent = a.curvature / 300;
  f.aberrationStep = a.aberration * 0.001;
  double rotation = a.rotation;
  if (std::fabs(rotation) > 360) rotation -= 360 * std::trunc(rotation / 360);
  f.turn = rotation * kFrameDegToRad;
  f.turnSin = std::sin(f.turn);
  f.turnCos = std::cos(f.turn);
  if (a.aspect > 0) f.xScale = 1 - a.aspect / 1500;
  if (a.aspect < 0) f.yScale = 1 + a.aspect / 1500;
  if (f.xScale <= 0 || f.xScale > 1) f.xScale = 1;
  if (f.yScale <= 0 || f.yScale > 1) f.yScale = 1;
  const double as = std::fabs(f.turnSin), ac = std::fabs(f.turnCos);
  f.extentX = Fold(std::fabs((f.yScale - 1) * as + (f.xScale - 1) * ac + 1));
  f.extentY = Fold(std::fabs((f.yScale - 1) * ac - (f.xScale - 1) * as + 1));
  f.figureKind = HighlightFigureKind(a.highlightMode);
  return f;
}

void RunOutlineFrame(LensRenderState& state, const LensShapeArgs& a, const OutlineShape& shape) {
  const size_t bytes = static_cast<size_t>(a.stride) * a.height;
  InitialiseOutput(a);

  const bool silhouette = state.renderMode == LensModeSilhouette;
  state.centerFracX = a.centerX - std::trunc(a.centerX);
  state.centerFracY = a.centerY - std::trunc(a.centerY);

  const double R = shape.OuterRadius(a);
  if (a.centerX < -R || a.centerY < -R || a.centerX > a.width + R || a.centerY > a.height + R) return;
  OutlineFrame f = DeriveOutlineFrame(a, R, silhouette);
  shape.AdjustFrame(f, a);

  if (!silhouette) {
    try {
      state.sourceCopy.resize(bytes);
    } catch (const std::bad_alloc&) {
      Release(state.sourceCopy);
      return;
    }
  }

  const bool filtered = state.renderMode == LensModeFiltered;
  std::atomic<bool> noBuffer{false};
  const int workers = fxbands::FxWorkerCount.load();
  // Whether the output and the source the rings read lie apart.
  const uintptr_t out0 = reinterpret_cast<uintptr_t>(a.output), src0 = reinterpret_cast<uintptr_t>(a.source);
  const bool apart = out0 + bytes <= src0 || src0 + bytes <= out0;
  const RowStrips strips(a.height, workers, shape.TracesRowsApart() ? 4 : 1, a.centerY);
  // The rings run from top down by step while r >= 0 and r > InnerRadius();
  // below 2^45 ring k lies at top - k x step, exactly.
  const double inner = shape.InnerRadius(), step = shape.RingStep(), top = std::trunc(f.outerRadius) - 1;
  const bool counted = top < 0x1p45;
  long long count = 0;
  if (counted)
    for (double r = top; r >= 0 && r > inner; r -= step) {
      if (silhouette && r < f.outerRadius - 2) break;
      ++count;
    }

  // Drawn inner first, each pixel is sampled once, by the innermost ring
  // that plots it: where the shape can and the rows are cut among workers,
  // the rings are noted over the whole frame apart (a ring's walk then runs
  // once, not once a strip) and the pixels sampled after. Not where the
  // output is the source it reads.
  constexpr long long kMostNoted = 1LL << 24;
  // Rings a job: the workers' rings lie apart, off each other's cache lines.
  constexpr int kNotedRings = 32;
  RingWinners winners;
  std::vector<RefractArgs> noted;
  bool noting = apart && !state.outerFirst && counted && !silhouette && strips.Count() > 1 && count > 0 &&
                count <= kMostNoted && shape.NotesRings() && winners.Make(a.width, a.height);
  if (noting) {
    try {
      noted.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
      noting = false;
    }
  }
  if (noting) fxbands::RunRowBands(a.height, [&](int first, int end) { winners.Clear(first, end); });

  // The source is copied, shaded and lit band by band: each of its pixels
  // changes by itself. The work the shape's strips share, or the noting of
  // the rings, needs no pixel and runs beside it.
  const int jobs = noting ? static_cast<int>((count + kNotedRings - 1) / kNotedRings)
                   : counted && strips.Count() > 1 ? shape.PrepareStrips(state, f, a, top, step, count, strips.Height())
                                                   : 0;
  auto noteRings = [&](int job) {
    const long long end = std::min<long long>(count, static_cast<long long>(job + 1) * kNotedRings);
    // Inner first: a pixel the next ring plots again is already its own.
    for (long long k = end - 1; k >= static_cast<long long>(job) * kNotedRings; --k) {
      const double r = top - step * static_cast<double>(k);
      RefractArgs& ring = noted[static_cast<size_t>(k)];
      ring = FrameRing(f, a);
      RingFactors(f, shape.ProfileBase(f, r), r, ring.kB, ring.kR, ring.kG);
      shape.NoteRing(f, a, r, static_cast<int32_t>(k), winners);
    }
  };
  const int bandRows = std::max(16, a.height / (8 * std::max(1, workers)));
  const int bands = silhouette ? 0 : (a.height + bandRows - 1) / bandRows;
  if (bands > 0 || jobs > 0) {
    std::atomic<int> nextBand{0}, nextJob{0};
    std::atomic<bool> jobsDone{true};
    fxbands::RunRowBands(std::max(bands, jobs), [&](int, int) {
      for (int b; (b = nextBand.fetch_add(1)) < bands;) {
        const int first = b * bandRows, end = std::min(a.height, first + bandRows);
        const size_t skip = static_cast<size_t>(first) * a.stride;
        std::memcpy(state.sourceCopy.data() + skip, a.source + skip, static_cast<size_t>(end - first) * a.stride);
        ShadeSquare(a.source + skip, a.width, end - first, a.stride, -a.shine / 3,
                    static_cast<int>(std::trunc(a.centerX)), static_cast<int>(std::trunc(a.centerY)) - first,
                    static_cast<int>(std::trunc(1.5 * f.outerRadius)));
        LensShapeArgs band = a;
        band.rowFirst = first;
        band.rowEnd = end;
        shape.PlaceHighlights(f, band);
      }
      for (int j; (j = nextJob.fetch_add(1)) < jobs;)
        if (noting)
          noteRings(j);
        else if (!shape.RunStripJob(j))
          jobsDone.store(false);
    });
    if (jobs > 0 && !noting) shape.StripsPrepared(jobsDone.load());
  }

  // Each strip of rows runs every ring in order, plotting only into its
  // rows, then smooths its rows of the rim: every pixel sees the writes one
  // pass over the whole frame makes, in the same order, however the rows are
  // cut. A lens crowds its rings into some rows far more than others, so the
  // workers take strips one at a time, those nearest the centre first. With
  // the rings noted a strip costs what its pixels do, for any shape.
  const RowStrips cut = noting ? RowStrips(a.height, workers, 4, a.centerY) : strips;
  std::atomic<int> nextStrip{0};
  fxbands::RunRowBands(a.height, [&](int, int) {
    std::unique_ptr<OutlineShape> copy;
    try {
      copy = shape.CopyForBand();
    } catch (const std::bad_alloc&) {
      noBuffer.store(true);
      return;
    }
    const OutlineShape& own = copy ? *copy : shape;
    for (int s; (s = nextStrip.fetch_add(1)) < cut.Count();) {
      int first = 0, end = 0;
      cut.Rows(s, first, end);
      LensShapeArgs band = a;
      band.rowFirst = first;
      band.rowEnd = end;
      if (noting) {
        // The rings noted: each pixel sampled by its own.
        for (int y = first; y < end; ++y) {
          const int32_t* row = winners.Row(y);
          for (int x = 0; x < a.width; ++x)
            if (row[x] >= 0)
              RefractPixel(state, noted[static_cast<size_t>(row[x])], x, y, a.width, a.height, a.stride, a.output,
                           a.source);
        }
      } else {
        RefractArgs ring = FrameRing(f, a);
        ring.rowFirst = first;
        ring.rowEnd = end;
        auto draw = [&](double r) {
          RingFactors(f, own.ProfileBase(f, r), r, ring.kB, ring.kR, ring.kG);
          own.TraceRing(state, f, band, ring, r);
        };
        // The ring drawn last at a pixel wins, and the rings run from the rim
        // inward: drawn inner first, each pixel is sampled once, by the ring
        // that wins it. Not where the output is the source it reads, nor for
        // radii where stepping and multiplying could differ.
        std::vector<uint8_t> drawn;
        if (apart && !state.outerFirst && counted) {
          try {
            ring.drawnRowBytes = (a.width + 7) / 8;
            drawn.assign(static_cast<size_t>(ring.drawnRowBytes) * (end - first), 0);
            ring.drawn = drawn.data();
          } catch (const std::bad_alloc&) {
            ring.drawn = nullptr;
          }
        }
        if (ring.drawn) {
          own.TraceMoreRings(state, f, band, ring, true);
          for (long long k = count - 1; k >= 0; --k) draw(top - step * static_cast<double>(k));
        } else {
          for (double r = top; r >= 0 && r > inner; r -= step) {
            if (silhouette && r < f.outerRadius - 2) break;
            draw(r);
          }
          own.TraceMoreRings(state, f, band, ring, false);
        }
        ring.drawn = nullptr;
      }
      if (filtered && !own.SmoothsOnCaller() && !own.SmoothEdge(state, f, band)) noBuffer.store(true);
    }
  });
  if (filtered && shape.SmoothsOnCaller() && !noBuffer.load() && !shape.SmoothEdge(state, f, a)) noBuffer.store(true);
  if (noBuffer.load()) {
    // No work buffers: the render stops at the initialised output.
    if (a.cutAlpha)
      std::memset(a.output, 0, bytes);
    else
      std::memcpy(a.output, silhouette ? a.source : state.sourceCopy.data(), bytes);
  }

  if (!silhouette) {
    CopyRowsInBands(a.source, state.sourceCopy.data(), a.height, a.stride);
    Release(state.sourceCopy);
  }
  state.centerFracX = state.centerFracY = 0;
}

}  // namespace fx::lens
