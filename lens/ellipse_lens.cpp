#include "lens/ellipse_lens.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lens/edge_coverage.h"
#include "lens/highlight.h"
#include "lens/outline_frame.h"
#include "platform/imaging/simd.h"

namespace fx::lens {
namespace {

// Add 0.5, then truncate toward zero.
inline double RoundUp(double v) { return std::trunc(v + 0.5); }

// Farthest a plotted point strays from the true ellipse, in doubled-grid
// units; the walk keeps within about one unit, this is a wide margin.
constexpr double kWalkSlack = 4;

// True when no point within kWalkSlack of the ellipse lies in the doubled-grid
// rectangle [lx, hx] x [ly, hy] (relative to the centre): the ellipse's box
// misses it, or the rectangle lies deep inside the ellipse. The normalised
// radius is a norm whose unit ball holds the disc of radius min(a, b), so a
// point within slack of the curve has a radius of at least 1 - slack / min.
bool MissesTarget(double a, double b, double c, double s, double lx, double hx, double ly, double hy) {
  const double ex = std::sqrt(a * a * c * c + b * b * s * s) + kWalkSlack;
  const double ey = std::sqrt(a * a * s * s + b * b * c * c) + kWalkSlack;
  if (ex < lx || -ex > hx || ey < ly || -ey > hy) return true;
  const double m = std::min(a, b);
  if (m <= kWalkSlack) return false;
  const double limit = (1 - kWalkSlack / m) * (1 - kWalkSlack / m);
  const double xs[2] = {lx, hx}, ys[2] = {ly, hy};
  for (double dx : xs)
    for (double dy : ys) {
      const double u = (dx * c + dy * s) / a, v = (dy * c - dx * s) / b;
      if (!(u * u + v * v < limit)) return false;
    }
  return true;
}

// The conic of one ellipse on the doubled grid and the rows it may change.
struct ConicSetup {
  double X0 = 0, Y0 = 0;  // doubled-grid centre
  double b = 0;           // the semi-axis across
  double A = 0, C = 0, H = 0, F = 0, D = 0;
  bool degenerate = false;  // plots the centre alone
  bool missed = false;      // culled: no plot can change the target
  long long rowLo = 0, rowHi = -1;
};

ConicSetup SetUpConic(double centerX, double centerY, double a, double b, double rotSin, double rotCos,
                      const ConicTarget& t, bool cull) {
  ConicSetup k;
  k.X0 = std::trunc(2 * centerX);
  k.Y0 = std::trunc(2 * centerY);
  k.b = b;
  const double s = rotSin, c = rotCos;
  k.A = c * c * b * b + s * s * a * a;
  k.C = s * s * b * b + c * c * a * a;
  k.H = (b * b - a * a) * s * c;
  k.F = (c * c + s * s) * a * a * b * b;
  k.D = k.A * k.C - k.H * k.H;
  if (!(a > 0) || !(b > 0) || !(k.D > 0) || !(k.F > 0)) {
    k.degenerate = true;
    return k;
  }
  // Plotted rows that can change the target: [rowLo, rowHi].
  k.rowLo = std::max<long long>(t.offsetY, t.rowFirst);
  k.rowHi = std::min<long long>(static_cast<long long>(t.offsetY) + t.height, t.rowEnd) - 1;
  if (cull) {
    const double len = std::sqrt(c * c + s * s);
    const double lx = 2.0 * (t.offsetX) - 2 - k.X0, hx = 2.0 * (t.offsetX + t.width) - k.X0;
    const double ly = 2.0 * k.rowLo - 2 - k.Y0, hy = 2.0 * (k.rowHi + 1) - k.Y0;
    k.missed = k.rowLo > k.rowHi || MissesTarget(a, b, c / len, s / len, lx, hx, ly, hy);
  }
  return k;
}

// Quarter q runs in the frame x' = mx x, y' = my y, in which the conic has the
// cross term hq; it walks from the point of largest y' to that of largest x'.
// The residual E and its steps to (x + 1, y) and (x, y - 1) are kept up to
// date by their first and second differences.
struct ConicQuarter {
  int mx = 1, my = 1;
  double hq = 0, e = 0;
  double x = 0, y = 0, E = 0, stepX = 0, stepY = 0;
  long long steps1 = 0;  // steps of the first run
};

// The plotted row of walk ordinate y in a quarter mirrored by my.
inline long long RowOf(const ConicSetup& k, int my, double y) { return static_cast<long long>((k.Y0 + my * y) * 0.5); }

// True once a quarter's walk at ordinate y has passed the target's rows for good.
inline bool PastRows(const ConicSetup& k, int my, double y) {
  const long long row = RowOf(k, my, y);
  return my > 0 ? row < k.rowLo : row > k.rowHi;
}

// False when culling finds that quarter q cannot change the target.
bool SetUpQuarter(const ConicSetup& k, int q, bool cull, ConicQuarter& w) {
  constexpr int kMirror[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  const double A = k.A, C = k.C, D = k.D, F = k.F, H = k.H;
  w.mx = kMirror[q][0];
  w.my = kMirror[q][1];
  const double hq = (q % 2 == 0) ? H : -H;
  w.hq = hq;
  const double p = H == 0 ? 0 : RoundUp(hq * std::sqrt(F / (A * D)));
  const double qy = H == 0 ? k.b : RoundUp(std::sqrt(F * A / D));
  const double d2 = RoundUp(std::sqrt((C - hq) * (C - hq) * F / ((A + C - 2 * hq) * D)));
  w.e = RoundUp(hq * std::sqrt(F * C / D) / C);
  // Every step of the quarter moves y down by 0 or 1: the first run by at
  // most steps1, the second ends at -e, or at 2 y + e when y + e < 0. Its
  // rows are therefore monotonic, from RowOf(qy) toward RowOf(low).
  w.steps1 = std::llabs(static_cast<long long>(-p - d2));
  if (cull) {
    const double low = std::min({-w.e, qy - w.steps1, 2 * (qy - w.steps1) + w.e});
    const long long r0 = RowOf(k, w.my, qy), r1 = RowOf(k, w.my, low);
    if (std::max(r0, r1) < k.rowLo || std::min(r0, r1) > k.rowHi) return false;
  }
  const double x = -p, y = qy;
  w.x = x;
  w.y = y;
  w.E = F - (A * x * x + 2 * hq * x * y + C * y * y);
  w.stepX = -(A * (2 * x + 1) + 2 * hq * y);
  w.stepY = -(C * (1 - 2 * y) - 2 * hq * x);
  return true;
}

// Where a quarter's walk stands at one of its points: the state, the steps
// of the current run taken and the run's length. A walk resumed from a saved
// point makes the points the whole walk makes from there, bit for bit.
struct QuarterPoint {
  double x = 0, y = 0, E = 0, stepX = 0, stepY = 0;
  long long taken = 0, steps = 0;
  bool second = false;  // in the second run
};

inline QuarterPoint StartOf(const ConicQuarter& w) { return {w.x, w.y, w.E, w.stepX, w.stepY, 0, w.steps1, false}; }

// Walks quarter w of conic k from point p on, p included: visit(x, y, save)
// at every point in the quarter's own frame, save() giving the point to
// resume from. With cull the walk ends once it has passed k's rows.
template <class Visit>
void WalkQuarter(const ConicSetup& k, const ConicQuarter& w, const QuarterPoint& p, bool cull, Visit&& visit) {
  const double A = k.A, C = k.C, hq = w.hq;
  const int my = w.my;
  double x = p.x, y = p.y, E = p.E, stepX = p.stepX, stepY = p.stepY;
  long long i = p.taken, steps = p.steps;
  bool second = p.second;
  auto save = [&] { return QuarterPoint{x, y, E, stepX, stepY, i, steps, second}; };
  auto past = [&] { return cull && PastRows(k, my, y); };
  auto moveX = [&] {
    E += stepX;
    stepX -= 2 * A;
    stepY += 2 * hq;
    x += 1;
  };
  auto moveY = [&] {
    E += stepY;
    stepY -= 2 * C;
    stepX += 2 * hq;
    y -= 1;
  };
  visit(x, y, save);
  if (!second) {
    while (i < steps) {
      const double e1 = E + stepX;  // straight: (x + 1, y)
      bool diagonal = false;
      if (e1 < 0) {
        const double e2 = e1 + stepY + 2 * hq;  // diagonal: (x + 1, y - 1)
        diagonal = e2 <= 0 || e1 + e2 < 0;
      }
      moveX();
      if (diagonal) moveY();
      ++i;
      visit(x, y, save);
      if (diagonal && past()) break;
    }
    if (past()) return;
    second = true;
    i = 0;
    steps = std::llabs(static_cast<long long>(y + w.e));
  }
  while (i < steps) {
    const double e1 = E + stepY;  // straight: (x, y - 1)
    bool diagonal = false;
    if (e1 > 0) {
      const double e2 = e1 + stepX + 2 * hq;  // diagonal: (x + 1, y - 1)
      diagonal = e2 >= 0 || e1 + e2 > 0;
    }
    moveY();
    if (diagonal) moveX();
    ++i;
    visit(x, y, save);
    if (past()) break;
  }
}

// The plot of a conic's points on the pixel grid; a pixel plotted again at
// once would get the same value: skipped.
template <class Plot>
struct ConicPut {
  double X0, Y0;
  Plot& plot;
  int lastX = INT_MIN, lastY = INT_MIN;
  void operator()(double x, double y) {
    const int px = static_cast<int>((X0 + x) * 0.5), py = static_cast<int>((Y0 + y) * 0.5);
    if (px == lastX && py == lastY) return;
    lastX = px;
    lastY = py;
    plot(px, py);
  }
  // The walk skipped points off the rows: none is the last plot any more.
  void Gap() { lastX = lastY = INT_MIN; }
};

// The points where the quarters of one ring's walk first reach each strip of
// the frame's rows, strips of stripRows rows from row 0, found by one walk
// of the ring over the frame's rows.
class RingResumes {
 public:
  double radius = 0;

  // k: the ring's conic set up, with culling, for the frame's rows [0, rows).
  void Record(const ConicSetup& k, long long rows, int stripRows) {
    for (int q = 0; q < 4; ++q) {
      Quarter& own = quarters_[q];
      own.offset = static_cast<int>(points_.size());
      ConicQuarter w;
      if (k.degenerate || k.missed || !SetUpQuarter(k, q, true, w)) continue;
      // The rows [lo, hi) of the strip last reached.
      long long lo = 0, hi = 0;
      WalkQuarter(k, w, StartOf(w), true, [&](double, double y, auto&& save) {
        const long long row = RowOf(k, w.my, y);
        if ((row >= lo && row < hi) || row < 0 || row >= rows) return;
        const long long s = row / stripRows;
        lo = s * stripRows;
        hi = lo + stripRows;
        strips_.push_back(static_cast<int>(s));
        points_.push_back(save());
      });
      own.count = static_cast<int>(points_.size()) - own.offset;
    }
  }
  // The point from which quarter q first plots into strip s; null when none
  // of its points lies in the strip.
  const QuarterPoint* Find(int q, int s) const {
    const Quarter& own = quarters_[q];
    for (int i = own.offset; i < own.offset + own.count; ++i)
      if (strips_[i] == s) return &points_[i];
    return nullptr;
  }

 private:
  struct Quarter {
    int offset = 0, count = 0;
  };
  Quarter quarters_[4];
  std::vector<int> strips_;
  std::vector<QuarterPoint> points_;
};

// Traces the conic as RenderConicCore does, plot by plot; with `resumes` (and
// cull) the rows of t are those of strip `strip`, and each quarter starts
// where its walk first reaches them.
template <class Plot>
void TraceConic(double centerX, double centerY, double a, double b, double rotSin, double rotCos,
                const ConicTarget& t, bool cull, Plot&& plot, const RingResumes* resumes = nullptr, int strip = 0) {
  const ConicSetup k = SetUpConic(centerX, centerY, a, b, rotSin, rotCos, t, cull);
  ConicPut<Plot> put{k.X0, k.Y0, plot};
  if (k.degenerate) {
    put(0, 0);
    return;
  }
  if (k.missed) return;
  for (int q = 0; q < 4; ++q) {
    ConicQuarter w;
    if (!SetUpQuarter(k, q, cull, w)) continue;
    QuarterPoint from = StartOf(w);
    if (resumes) {
      // Points skipped lie off the rows: the last plot before the first in
      // them is never that pixel.
      const QuarterPoint* p = resumes->Find(q, strip);
      if (!p) {
        put.Gap();
        continue;
      }
      if (p->second || p->taken != 0) put.Gap();
      from = *p;
    }
    WalkQuarter(k, w, from, cull, [&](double x, double y, auto&&) { put(w.mx * x, w.my * y); });
  }
}

// The conic's plots in t's rows, those of strip `strip`, each quarter resumed
// where it first reaches them.
void RefractConicStrip(const LensRenderState& state, const RefractArgs& ring, double centerX, double centerY,
                       double radiusX, double radiusY, double rotSin, double rotCos, const ConicTarget& t,
                       const RingResumes& resumes, int strip) {
  TraceConic(
      centerX, centerY, radiusX, radiusY, rotSin, rotCos, t, true,
      [&](int x, int y) { RefractPixel(state, ring, x, y, t.width, t.height, t.stride, t.pixels, t.source); },
      &resumes, strip);
}

// The mask plot of a target: a subsample is set when it lies in the mask and
// in the target's rows. Marking is idempotent, so repeated plots need no check.
struct MaskPlot {
  uint8_t* mask;
  size_t rowBytes;
  unsigned width, rowSkip, rows;  // mask columns; first row and count of the target's rows
  int offsetX, offsetY;
  explicit MaskPlot(const ConicTarget& t) : mask(t.pixels), rowBytes(t.stride > 0 ? t.stride : 0) {
    width = static_cast<unsigned>(rowBytes * 8);
    const long long lo = std::max<long long>(0, static_cast<long long>(t.rowFirst) - t.offsetY);
    const long long hi = std::min<long long>(std::max(t.height, 0), static_cast<long long>(t.rowEnd) - t.offsetY);
    rowSkip = static_cast<unsigned>(lo);
    rows = hi > lo ? static_cast<unsigned>(hi - lo) : 0;
    offsetX = t.offsetX;
    offsetY = t.offsetY;
  }
  void Mark(long long px, long long py) const {
    const unsigned long long x = static_cast<unsigned long long>(px - offsetX);
    const unsigned long long y = static_cast<unsigned long long>(py - offsetY);
    if (x < width && y - rowSkip < rows) mask[y * rowBytes + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
  }
};

// The quarters of a list of rings for the mask: the rings in groups of
// kGroup, each group quarter by quarter, so that walks taken together stay
// close on the mask.
class QuarterQueue {
 public:
  static constexpr int kGroup = 8;

  QuarterQueue(double centerX, double centerY, const double* radii, int count, double xScale, double yScale,
               double rotSin, double rotCos, const ConicTarget& t, const MaskPlot& plot)
      : centerX_(centerX), centerY_(centerY), radii_(radii), count_(count), xScale_(xScale), yScale_(yScale),
        rotSin_(rotSin), rotCos_(rotCos), t_(t), plot_(plot) {}
  // The next quarter that can change the target and its ring's conic; false
  // when none is left. A degenerate ring's centre is marked on the way.
  bool Next(ConicQuarter& w, const ConicSetup*& k) {
    for (;;) {
      while (quarter_ < 4) {
        const int g = member_++;
        const int q = quarter_;
        if (member_ == size_) {
          member_ = 0;
          ++quarter_;
        }
        if (!setups_[g].degenerate && !setups_[g].missed && SetUpQuarter(setups_[g], q, true, w)) {
          k = &setups_[g];
          return true;
        }
      }
      if (ring_ >= count_) return false;
      size_ = std::min(kGroup, count_ - ring_);
      for (int g = 0; g < size_; ++g) {
        const double r = radii_[ring_++];
        ConicSetup& c = setups_[g];
        c = SetUpConic(centerX_, centerY_, r * xScale_, r * yScale_, rotSin_, rotCos_, t_, true);
        if (c.degenerate) plot_.Mark(static_cast<int>((c.X0 + 0) * 0.5), static_cast<int>((c.Y0 + 0) * 0.5));
      }
      member_ = 0;
      quarter_ = 0;
    }
  }

 private:
  double centerX_, centerY_;
  const double* radii_;
  int count_;
  double xScale_, yScale_, rotSin_, rotCos_;
  const ConicTarget& t_;
  const MaskPlot& plot_;
  // Conics handed out stay put while any lane walks them: a group is set up
  // only once all its quarters are out, and a lane copies what it keeps.
  ConicSetup setups_[kGroup];
  int ring_ = 0, size_ = 0, member_ = 0, quarter_ = 4;
};

// Every ring through the plain walk.
void MarkRingsOneByOne(double centerX, double centerY, const double* radii, int count, double xScale, double yScale,
                       double rotSin, double rotCos, const ConicTarget& t, const MaskPlot& plot) {
  for (int i = 0; i < count; ++i)
    TraceConic(centerX, centerY, radii[i] * xScale, radii[i] * yScale, rotSin, rotCos, t, true,
               [&](int x, int y) { plot.Mark(x, y); });
}

#if defined(__SSE2__)
// Eight quarters walk at once, two to an SSE2 vector (sixteen, four to a
// 256-bit vector, where the processor allows), each lane with the plain
// walk's operations in its order; a lane that finishes takes the next
// quarter. The two runs of a quarter are one step with the roles of x and y
// swapped: the first run's primary step is (x + 1, y), its test on the sign
// of the residual; the second's (x, y - 1) with the signs flipped (exact).
// The vector walk keeps only each step's diagonal flags; each lane's points
// are then replayed from them in whole numbers. Plots are not culled step by
// step: those past the target's rows fall outside its rows (the rows of a
// run are monotonic).
template <int kLanes>
class QuarterLanes {
 public:
  static constexpr int kBlock = 256;

  QuarterLanes(QuarterQueue& queue, const MaskPlot& plot) : queue_(queue), plot_(plot) {}

  void Run() {
    for (int l = 0; l < kLanes; ++l) {
      Load(l);
      Settle(l);
    }
    for (;;) {
      long long n = LLONG_MAX;
      for (int l = 0; l < kLanes; ++l) n = std::min(n, left_[l]);
      if (n == LLONG_MAX) return;
      while (n > 0) {
        const int block = static_cast<int>(std::min<long long>(n, kBlock));
        if constexpr (kLanes == 8) {
          Walk(block);
          Replay(block);
        } else {
          WalkWide(block);
          if (!ReplayWide(block)) Replay(block);
        }
        n -= block;
        for (int l = 0; l < kLanes; ++l)
          if (left_[l] != LLONG_MAX) left_[l] -= block;
      }
      for (int l = 0; l < kLanes; ++l) Settle(l);
    }
  }

 private:
  struct Job {
    int mx = 1, my = 1;
    double e = 0, twoA = 0, twoC = 0, Y0 = 0;
    long long rowLo = 0, rowHi = -1;
    long long gx = 0;  // the last point's doubled-grid column
    double y = 0;      // its walk ordinate, as the plain walk keeps it (it may be fractional)
    bool second = false;
  };

  void Load(int l) {
    ConicQuarter w;
    const ConicSetup* k = nullptr;
    if (!queue_.Next(w, k)) {
      // Idle: no steps counted, nothing replayed.
      E_[l] = P_[l] = S_[l] = dP_[l] = dS_[l] = h2_[l] = sg_[l] = 0;
      left_[l] = LLONG_MAX;
      return;
    }
    Job& j = jobs_[l];
    j.mx = w.mx;
    j.my = w.my;
    j.e = w.e;
    j.twoA = 2 * k->A;
    j.twoC = 2 * k->C;
    j.Y0 = k->Y0;
    j.rowLo = k->rowLo;
    j.rowHi = k->rowHi;
    j.second = false;
    E_[l] = w.E;
    P_[l] = w.stepX;
    S_[l] = w.stepY;
    dP_[l] = j.twoA;
    dS_[l] = j.twoC;
    h2_[l] = 2 * w.hq;
    sg_[l] = 0.0;
    // x stays whole: it starts at -p.
    const double gx = k->X0 + w.mx * w.x;
    plot_.Mark(static_cast<int>(gx * 0.5), static_cast<int>((k->Y0 + w.my * w.y) * 0.5));
    j.gx = static_cast<long long>(gx);
    j.y = w.y;
    left_[l] = w.steps1;
  }

  // Ends the lane's runs with no steps left, one after another.
  void Settle(int l) {
    while (left_[l] == 0) EndRun(l);
  }

  // The lane's run is over: on to the second run, or to the next quarter.
  void EndRun(int l) {
    Job& j = jobs_[l];
    if (!j.second) {
      const double y = j.y;
      ConicSetup k;
      k.Y0 = j.Y0;
      k.rowLo = j.rowLo;
      k.rowHi = j.rowHi;
      if (!PastRows(k, j.my, y)) {
        j.second = true;
        std::swap(P_[l], S_[l]);
        dP_[l] = j.twoC;
        dS_[l] = j.twoA;
        sg_[l] = -0.0;
        left_[l] = std::llabs(static_cast<long long>(y + j.e));
        return;
      }
    }
    Load(l);
  }

  // `count` steps of every lane; flags_[i] bit l: lane l's step i was a
  // diagonal. The state stays in locals, which no store can alias. A
  // diagonal's second move adds its step masked to zero where it is not
  // taken: that can only turn a -0 into +0, which no comparison and no later
  // nonzero value can tell apart.
  void Walk(int count) {
    constexpr int kVectors = kLanes / 2;
    const __m128d zero = _mm_setzero_pd();
    __m128d E[kVectors], P[kVectors], S[kVectors];
    for (int v = 0; v < kVectors; ++v) {
      E[v] = _mm_load_pd(E_ + 2 * v);
      P[v] = _mm_load_pd(P_ + 2 * v);
      S[v] = _mm_load_pd(S_ + 2 * v);
    }
    for (int i = 0; i < count; ++i) {
      int flags = 0;
#pragma GCC unroll 8
      for (int v = 0; v < kVectors; ++v) {
        const int o = 2 * v;
        const __m128d h2 = _mm_load_pd(h2_ + o), sg = _mm_load_pd(sg_ + o);
        const __m128d e1 = _mm_add_pd(E[v], P[v]);
        const __m128d e2 = _mm_add_pd(_mm_add_pd(e1, S[v]), h2);
        const __m128d c1 = _mm_cmplt_pd(_mm_xor_pd(e1, sg), zero);
        const __m128d c2 = _mm_cmple_pd(_mm_xor_pd(e2, sg), zero);
        const __m128d c3 = _mm_cmplt_pd(_mm_xor_pd(_mm_add_pd(e1, e2), sg), zero);
        const __m128d d = _mm_and_pd(c1, _mm_or_pd(c2, c3));
        // The primary move, then the diagonal's second one.
        const __m128d P1 = _mm_sub_pd(P[v], _mm_load_pd(dP_ + o)), S1 = _mm_add_pd(S[v], h2);
        E[v] = _mm_add_pd(e1, _mm_and_pd(d, S1));
        S[v] = _mm_sub_pd(S1, _mm_and_pd(d, _mm_load_pd(dS_ + o)));
        P[v] = _mm_add_pd(P1, _mm_and_pd(d, h2));
        flags |= _mm_movemask_pd(d) << o;
      }
      flags_[i] = static_cast<uint16_t>(flags);
    }
    for (int v = 0; v < kVectors; ++v) {
      _mm_store_pd(E_ + 2 * v, E[v]);
      _mm_store_pd(P_ + 2 * v, P[v]);
      _mm_store_pd(S_ + 2 * v, S[v]);
    }
  }

  // The same on 256-bit vectors, four lanes each; a diagonal's second move
  // is chosen, not added masked, which keeps it off the chain of a step.
  FXI_WIDE void WalkWide(int count) {
    constexpr int kVectors = kLanes / 4;
    const __m256d zero = _mm256_setzero_pd();
    __m256d E[kVectors], P[kVectors], S[kVectors];
    for (int v = 0; v < kVectors; ++v) {
      E[v] = _mm256_loadu_pd(E_ + 4 * v);
      P[v] = _mm256_loadu_pd(P_ + 4 * v);
      S[v] = _mm256_loadu_pd(S_ + 4 * v);
    }
    for (int i = 0; i < count; ++i) {
      int flags = 0;
#pragma GCC unroll 4
      for (int v = 0; v < kVectors; ++v) {
        const int o = 4 * v;
        const __m256d h2 = _mm256_loadu_pd(h2_ + o), sg = _mm256_loadu_pd(sg_ + o);
        const __m256d e1 = _mm256_add_pd(E[v], P[v]);
        const __m256d e2 = _mm256_add_pd(_mm256_add_pd(e1, S[v]), h2);
        const __m256d c1 = _mm256_cmp_pd(_mm256_xor_pd(e1, sg), zero, _CMP_LT_OS);
        const __m256d c2 = _mm256_cmp_pd(_mm256_xor_pd(e2, sg), zero, _CMP_LE_OS);
        const __m256d c3 = _mm256_cmp_pd(_mm256_xor_pd(_mm256_add_pd(e1, e2), sg), zero, _CMP_LT_OS);
        const __m256d d = _mm256_and_pd(c1, _mm256_or_pd(c2, c3));
        const __m256d P1 = _mm256_sub_pd(P[v], _mm256_loadu_pd(dP_ + o)), S1 = _mm256_add_pd(S[v], h2);
        E[v] = _mm256_blendv_pd(e1, _mm256_add_pd(e1, S1), d);
        S[v] = _mm256_blendv_pd(S1, _mm256_sub_pd(S1, _mm256_loadu_pd(dS_ + o)), d);
        P[v] = _mm256_blendv_pd(P1, _mm256_add_pd(P1, h2), d);
        flags |= _mm256_movemask_pd(d) << o;
      }
      flags_[i] = static_cast<uint16_t>(flags);
    }
    for (int v = 0; v < kVectors; ++v) {
      _mm256_storeu_pd(E_ + 4 * v, E[v]);
      _mm256_storeu_pd(P_ + 4 * v, P[v]);
      _mm256_storeu_pd(S_ + 4 * v, S[v]);
    }
  }

  // Every lane's points of the last `count` steps, the lanes side by side.
  // Per lane and diagonal flag: what the column and the ordinate move by
  // (y - 0 is y); idle lanes plot far outside every mask.
  void Replay(int count) {
    const MaskPlot plot = plot_;
    long long gx[kLanes], moveX[kLanes][2];
    double y[kLanes], moveY[kLanes][2], Y0[kLanes], my[kLanes];
    for (int l = 0; l < kLanes; ++l) {
      const Job& j = jobs_[l];
      const bool idle = left_[l] == LLONG_MAX;
      gx[l] = idle ? LLONG_MIN / 4 : j.gx;
      y[l] = idle ? 0 : j.y;
      Y0[l] = j.Y0;
      my[l] = j.my;
      moveX[l][0] = idle || !j.second ? (idle ? 0 : j.mx) : 0;
      moveX[l][1] = idle ? 0 : j.mx;
      moveY[l][0] = idle || !j.second ? 0 : 1;
      moveY[l][1] = idle ? 0 : 1;
    }
    for (int i = 0; i < count; ++i) {
      const unsigned flags = flags_[i];
#pragma GCC unroll 16
      for (int l = 0; l < kLanes; ++l) {
        const unsigned d = flags >> l & 1;
        gx[l] += moveX[l][d];
        y[l] -= moveY[l][d];
        plot.Mark(gx[l] / 2, static_cast<long long>((Y0[l] + my[l] * y[l]) * 0.5));
      }
    }
    for (int l = 0; l < kLanes; ++l) {
      jobs_[l].gx = gx[l];
      jobs_[l].y = y[l];
    }
  }

  // The same on 256-bit vectors: columns in 32-bit lanes, eight to a
  // vector, ordinates and rows in doubles, four to a vector. While columns,
  // offsets and rows stay inside 29 bits and the mask's byte offsets inside
  // 31, every truncation, test and offset comes out as above (the column's
  // division rounds toward zero; rows beyond the clamp fall outside the
  // target either way). A plot off the target ORs nothing into a byte of
  // its lane's own, 8 l of the mask: the lanes' idle ORs do not wait on one
  // another. False, with nothing done, where that does not hold or the mask
  // is shorter.
  bool ReplayWide(int count) { return WholeRows(count) ? ReplayWideAs<true>(count) : ReplayWideAs<false>(count); }

  // True when every busy lane's ordinate is whole and its doubled-grid row,
  // Y0 + my y, stays inside 29 bits for `count` steps: the rows are then
  // kept in 32-bit lanes like the columns, and come out as in doubles.
  bool WholeRows(int count) const {
    constexpr double kRange = 0x1p29;
    for (int l = 0; l < kLanes; ++l) {
      if (left_[l] == LLONG_MAX) continue;
      const Job& j = jobs_[l];
      if (!(j.y == std::trunc(j.y)) || !(std::fabs(j.Y0) < kRange) ||
          !(std::fabs(j.Y0 + j.my * j.y) + count < kRange))
        return false;
    }
    return true;
  }

  template <bool kWholeRows>
  FXI_WIDE bool ReplayWideAs(int count) {
    constexpr long long kRange = 1LL << 29;
    const MaskPlot& plot = plot_;
    const long long rowTop = static_cast<long long>(plot.rowSkip) + plot.rows;
    if (plot.width == 0 || plot.rows == 0 || static_cast<unsigned long long>(rowTop) * plot.rowBytes >= (1ULL << 31) ||
        std::llabs(plot.offsetX) + static_cast<long long>(plot.width) >= kRange ||
        std::llabs(plot.offsetY) + rowTop >= kRange ||
        static_cast<unsigned long long>(rowTop) * plot.rowBytes < 8 * kLanes)
      return false;
    alignas(32) int32_t gx[kLanes], moveX[2][kLanes], gy[kLanes], moveGY[2][kLanes];
    alignas(32) double y[kLanes], moveY[2][kLanes], Y0[kLanes], my[kLanes];
    for (int l = 0; l < kLanes; ++l) {
      const Job& j = jobs_[l];
      const bool idle = left_[l] == LLONG_MAX;
      if (!idle && std::llabs(j.gx) >= kRange) return false;
      gx[l] = idle ? static_cast<int32_t>(-4 * kRange) : static_cast<int32_t>(j.gx);
      y[l] = idle ? 0 : j.y;
      Y0[l] = j.Y0;
      my[l] = j.my;
      moveX[0][l] = idle || j.second ? 0 : j.mx;
      moveX[1][l] = idle ? 0 : j.mx;
      moveY[0][l] = idle || !j.second ? 0 : 1;
      moveY[1][l] = idle ? 0 : 1;
      if constexpr (kWholeRows) {
        gy[l] = idle ? 0 : static_cast<int32_t>(j.Y0 + j.my * j.y);
        moveGY[0][l] = static_cast<int32_t>(-j.my * moveY[0][l]);
        moveGY[1][l] = static_cast<int32_t>(-j.my * moveY[1][l]);
      }
    }
    constexpr int kColumnVectors = kLanes / 8, kRowVectors = kLanes / 4;
    const __m256i select8 = _mm256_set_epi32(128, 64, 32, 16, 8, 4, 2, 1);
    const __m256i select4 = _mm256_set_epi64x(8, 4, 2, 1);
    const __m256d half = _mm256_set1_pd(0.5), rowClamp = _mm256_set1_pd(static_cast<double>(2 * kRange));
    const __m256i offsetX = _mm256_set1_epi32(plot.offsetX), lastX = _mm256_set1_epi32(static_cast<int>(plot.width - 1));
    const __m256i offsetY = _mm256_set1_epi32(plot.offsetY), rowSkip = _mm256_set1_epi32(static_cast<int>(plot.rowSkip));
    const __m256i lastRow = _mm256_set1_epi32(static_cast<int>(plot.rows - 1));
    const __m256i rowBytes = _mm256_set1_epi32(static_cast<int>(plot.rowBytes));
    const __m256i one = _mm256_set1_epi32(1), seven = _mm256_set1_epi32(7);
    __m256i GX[kColumnVectors], spare[kColumnVectors];
    for (int v = 0; v < kColumnVectors; ++v)
      spare[v] = _mm256_add_epi32(_mm256_set_epi32(56, 48, 40, 32, 24, 16, 8, 0), _mm256_set1_epi32(64 * v));
    __m256i GY[kColumnVectors];
    __m256d Y[kRowVectors];
    for (int v = 0; v < kColumnVectors; ++v) {
      GX[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(gx + 8 * v));
      GY[v] = kWholeRows ? _mm256_load_si256(reinterpret_cast<const __m256i*>(gy + 8 * v)) : _mm256_setzero_si256();
    }
    for (int v = 0; v < kRowVectors; ++v) Y[v] = _mm256_load_pd(y + 4 * v);
    uint8_t* const mask = plot.mask;
    alignas(32) int32_t at[kLanes], bits[kLanes];
    for (int i = 0; i < count; ++i) {
      const unsigned flags = flags_[i];
      __m128i rows[kRowVectors];
#pragma GCC unroll 4
      for (int v = 0; v < (kWholeRows ? 0 : kRowVectors); ++v) {
        const int o = 4 * v;
        const __m256i f = _mm256_set1_epi64x(flags >> o & 15);
        const __m256d d = _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(f, select4), select4));
        Y[v] = _mm256_sub_pd(Y[v], _mm256_blendv_pd(_mm256_load_pd(moveY[0] + o), _mm256_load_pd(moveY[1] + o), d));
        const __m256d row =
            _mm256_mul_pd(_mm256_add_pd(_mm256_load_pd(Y0 + o), _mm256_mul_pd(_mm256_load_pd(my + o), Y[v])), half);
        const __m256d clamped = _mm256_max_pd(_mm256_min_pd(row, rowClamp), -rowClamp);
        rows[v] = _mm256_cvttpd_epi32(clamped);
      }
#pragma GCC unroll 2
      for (int v = 0; v < kColumnVectors; ++v) {
        const int o = 8 * v;
        const __m256i f = _mm256_set1_epi32(static_cast<int>(flags >> o & 255));
        const __m256i d = _mm256_cmpeq_epi32(_mm256_and_si256(f, select8), select8);
        const __m256i move = _mm256_blendv_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(moveX[0] + o)),
                                                _mm256_load_si256(reinterpret_cast<const __m256i*>(moveX[1] + o)), d);
        GX[v] = _mm256_add_epi32(GX[v], move);
        const __m256i px = _mm256_srai_epi32(_mm256_add_epi32(GX[v], _mm256_srli_epi32(GX[v], 31)), 1);
        const __m256i x = _mm256_sub_epi32(px, offsetX);
        __m256i row;
        if constexpr (kWholeRows) {
          const __m256i down =
              _mm256_blendv_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(moveGY[0] + o)),
                                 _mm256_load_si256(reinterpret_cast<const __m256i*>(moveGY[1] + o)), d);
          GY[v] = _mm256_add_epi32(GY[v], down);
          row = _mm256_srai_epi32(_mm256_add_epi32(GY[v], _mm256_srli_epi32(GY[v], 31)), 1);
        } else {
          row = _mm256_set_m128i(rows[2 * v + 1], rows[2 * v]);
        }
        const __m256i py = _mm256_sub_epi32(row, offsetY);
        const __m256i ry = _mm256_sub_epi32(py, rowSkip);
        // Unsigned x <= width - 1 and ry <= rows - 1.
        const __m256i in = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(x, lastX), x),
                                            _mm256_cmpeq_epi32(_mm256_min_epu32(ry, lastRow), ry));
        const __m256i offset = _mm256_add_epi32(_mm256_mullo_epi32(py, rowBytes), _mm256_srli_epi32(x, 3));
        _mm256_store_si256(reinterpret_cast<__m256i*>(at + o), _mm256_blendv_epi8(spare[v], offset, in));
        _mm256_store_si256(reinterpret_cast<__m256i*>(bits + o),
                           _mm256_and_si256(_mm256_sllv_epi32(one, _mm256_and_si256(x, seven)), in));
      }
#pragma GCC unroll 16
      for (int l = 0; l < kLanes; ++l) mask[at[l]] |= static_cast<uint8_t>(bits[l]);
    }
    for (int v = 0; v < kColumnVectors; ++v) _mm256_store_si256(reinterpret_cast<__m256i*>(gx + 8 * v), GX[v]);
    for (int v = 0; v < kRowVectors; ++v) _mm256_store_pd(y + 4 * v, Y[v]);
    alignas(32) int32_t rowsEnd[kLanes];
    for (int v = 0; v < kColumnVectors; ++v) _mm256_store_si256(reinterpret_cast<__m256i*>(rowsEnd + 8 * v), GY[v]);
    for (int l = 0; l < kLanes; ++l) {
      if (left_[l] == LLONG_MAX) continue;
      Job& j = jobs_[l];
      j.gx = gx[l];
      // A whole ordinate less its steps down at once: exact, and y - 0 where
      // it did not move.
      j.y = kWholeRows ? j.y - static_cast<double>(j.my * (gy[l] - rowsEnd[l])) : y[l];
    }
    return true;
  }

  QuarterQueue& queue_;
  const MaskPlot& plot_;
  Job jobs_[kLanes];
  alignas(32) double E_[kLanes], P_[kLanes], S_[kLanes], dP_[kLanes], dS_[kLanes], h2_[kLanes], sg_[kLanes];
  long long left_[kLanes] = {};
  uint16_t flags_[kBlock];
};
#endif

// The norm N of the rings' family (N = r on ring r, semi-axes r xScale and
// r yScale) on the doubled grid about the ellipses' centre, and how far a
// block's keys can lie from N at its centre: every point of a walk lies
// within kWalkSlack of its ellipse, so within 2 kWalkSlack / min(xScale,
// yScale) of its N; a block's doubled-grid points (2 px - 1 .. 2 px + 15
// from its first column px: truncation toward zero folds -1 into 0) lie
// within N(9, +-9) of its centre's.
class ConicRingKeys {
 public:
  ConicRingKeys(double centerX, double centerY, double xScale, double yScale, double rotSin, double rotCos)
      : X0_(std::trunc(2 * centerX)), Y0_(std::trunc(2 * centerY)) {
    const double len = std::sqrt(rotSin * rotSin + rotCos * rotCos);
    const double s = rotSin / len, c = rotCos / len, xx = xScale * xScale, yy = yScale * yScale;
    A_ = c * c * yy + s * s * xx;
    C_ = s * s * yy + c * c * xx;
    H_ = (yy - xx) * s * c;
    F_ = xx * yy;
    usable_ = xScale > 0 && yScale > 0 && F_ > 0 && A_ * C_ - H_ * H_ > 0 && std::isfinite(len) &&
              std::isfinite(X0_) && std::isfinite(Y0_);
    if (usable_)
      reach_ = 2 * kWalkSlack / std::min(xScale, yScale) + std::max(Norm(9, 9), Norm(9, -9)) + 1;
  }
  bool Usable() const { return usable_; }
  bool Span(long long x, long long y, double& lo, double& hi) const {
    const double n = Norm(2.0 * x + 7 - X0_, 2.0 * y + 7 - Y0_);
    lo = n - reach_;
    hi = n + reach_;
    return true;
  }

 private:
  double Norm(double x, double y) const {
    return std::sqrt(std::max(0.0, (A_ * x * x + 2 * H_ * x * y + C_ * y * y) / F_));
  }
  double X0_, Y0_, A_ = 0, C_ = 0, H_ = 0, F_ = 0, reach_ = 0;
  bool usable_ = false;
};

// Ellipse and Torus share everything but the ring range, the profile base
// and the placing of the figures.
class ConicShape : public OutlineShape {
 public:
  double OuterRadius(const LensShapeArgs& a) const override { return a.width * a.scale * 0.0013; }
  double RingStep() const override { return 1; }

  // Each ring walked once over the frame's rows, a job a ring, to find
  // where its quarters reach each strip.
  int PrepareStrips(const LensRenderState&, const OutlineFrame& f, const LensShapeArgs& a, double top, double step,
                    long long count, int stripRows) const override {
    resumes_.clear();
    ready_ = false;
    if (count <= 0 || count > INT_MAX || stripRows <= 0 || a.height <= stripRows) return 0;
    try {
      resumes_.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
      return 0;
    }
    frame_ = &f;
    args_ = &a;
    top_ = top;
    step_ = step;
    stripRows_ = stripRows;
    return static_cast<int>(count);
  }

  bool RunStripJob(int i) const override {
    const OutlineFrame& f = *frame_;
    const LensShapeArgs& a = *args_;
    const double r = top_ - step_ * static_cast<double>(i);
    const ConicSetup k = SetUpConic(a.centerX, a.centerY, r * f.xScale, r * f.yScale, f.outerRadius * f.turnSin,
                                    f.outerRadius * f.turnCos, FrameTarget(a, 0, a.height), true);
    try {
      resumes_[i].radius = r;
      resumes_[i].Record(k, a.height, stripRows_);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  void StripsPrepared(bool done) const override {
    ready_ = done;
    if (!done) resumes_.clear();
  }

  void TraceRing(const LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a, const RefractArgs& ring,
                 double r) const override {
    const ConicTarget t = FrameTarget(a, a.rowFirst, a.rowEnd);
    const double rotSin = f.outerRadius * f.turnSin, rotCos = f.outerRadius * f.turnCos;
    if (const RingResumes* resumes = ResumesOf(a, r)) {
      RefractConicStrip(state, ring, a.centerX, a.centerY, r * f.xScale, r * f.yScale, rotSin, rotCos, t, *resumes,
                        a.rowFirst / stripRows_);
      return;
    }
    RenderConicCore(state, ring, a.centerX, a.centerY, r * f.xScale, r * f.yScale, rotSin, rotCos, t);
  }

  bool NotesRings() const override { return true; }
  void NoteRing(const OutlineFrame& f, const LensShapeArgs& a, double r, int32_t k,
                const RingWinners& winners) const override {
    TraceConic(a.centerX, a.centerY, r * f.xScale, r * f.yScale, f.outerRadius * f.turnSin,
               f.outerRadius * f.turnCos, FrameTarget(a, 0, a.height), true,
               [&](int x, int y) { winners.Note(x, y, k); });
  }

  bool SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a) const override;
  bool SmoothsOnCaller() const override { return true; }

 protected:
  // Mask rings run down from 4R - 19 while r' >= 0 and r' > this.
  virtual double MaskInnerRadius(const OutlineFrame&) const { return -1; }

 private:
  static ConicTarget FrameTarget(const LensShapeArgs& a, int rowFirst, int rowEnd) {
    ConicTarget t;
    t.plotCode = 250;
    t.width = a.width;
    t.height = a.height;
    t.stride = a.stride;
    t.pixels = a.output;
    t.source = a.source;
    t.rowFirst = rowFirst;
    t.rowEnd = rowEnd;
    return t;
  }
  // Ring r's points for the strip of rows a.rowFirst .. a.rowEnd - 1; null
  // when the strip or the ring is not one prepared.
  const RingResumes* ResumesOf(const LensShapeArgs& a, double r) const {
    if (!ready_ || a.rowFirst < 0 || a.rowFirst % stripRows_ != 0 ||
        a.rowEnd != std::min(a.height, a.rowFirst + stripRows_) || !(r <= top_))
      return nullptr;
    const double i = (top_ - r) / step_;
    if (!(i < static_cast<double>(resumes_.size()))) return nullptr;
    const RingResumes& own = resumes_[static_cast<size_t>(i)];
    return own.radius == r ? &own : nullptr;
  }

  // The rings' points for the strips, prepared once a render.
  mutable std::vector<RingResumes> resumes_;
  mutable const OutlineFrame* frame_ = nullptr;
  mutable const LensShapeArgs* args_ = nullptr;
  mutable double top_ = 0, step_ = 1;
  mutable int stripRows_ = 1;
  mutable bool ready_ = false;
};

bool ConicShape::SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a) const {
  const double R = f.outerRadius;
  // The box: n x n pixels (the lens's diameter).
  const long long n = static_cast<long long>(R + 1);
  const long long m = static_cast<long long>(R) / 2;
  EdgeMaskBox box;
  if (!box.Make(state, a, static_cast<long long>(a.centerX - m), static_cast<long long>(a.centerY - m), n, n))
    return false;
  if (box.Empty()) return true;

  ConicTarget t;
  t.plotCode = -250;
  t.width = box.X1() - box.X0();
  t.height = box.Y1() - box.Y0();
  t.stride = t.width / 8;
  t.offsetX = box.X0();
  t.offsetY = box.Y0();
  // Mask centre in subsamples of the whole box.
  const double maskX = static_cast<double>(4 * m) + std::trunc(4 * state.centerFracX);
  const double maskY = static_cast<double>(4 * m) + std::trunc(4 * state.centerFracY);
  const double inner = MaskInnerRadius(f);
  const double rotSin = R * f.turnSin, rotCos = R * f.turnCos;
  const auto mark = [&](const std::vector<double>& rings) {
    return box.MarkRingListsShared(static_cast<int>(rings.size()), [&](const int* ids, int n, uint8_t* mask) {
      std::vector<double> radii;
      try {
        radii.resize(static_cast<size_t>(n));
      } catch (const std::bad_alloc&) {
        return false;
      }
      // Neighbouring rings one after another: their walks share the mask's cache lines.
      for (int i = 0; i < n; ++i) radii[i] = rings[ids[i]];
      std::sort(radii.begin(), radii.end());
      ConicTarget own = t;
      own.pixels = mask;
      MarkConicRings(maskX, maskY, radii.data(), n, f.xScale, f.yScale, rotSin, rotCos, own);
      return true;
    });
  };
  // Every second ring first: rings half a subsample apart mostly plot what
  // their neighbours plot, and the mask is a union, so the rings between are
  // marked afterwards only where they may still set a subsample (all at
  // once for the reference).
  std::vector<double> rings[2];
  try {
    int i = 0;
    for (double r = 4 * R - 19; r >= 0 && r > inner; r -= 1) rings[state.MaskPass(i++)].push_back(r);
    if (!mark(rings[0])) return false;
    const ConicRingKeys keys(maskX, maskY, f.xScale, f.yScale, rotSin, rotCos);
    if (keys.Usable() &&
        !box.KeepRingsLeftToMark(rings[1], [&](long long x, long long y, double& lo, double& hi) {
          return keys.Span(x, y, lo, hi);
        }))
      return false;
    if (!mark(rings[1])) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  box.BlendInBands(state, a);
  return true;
}

class EllipseShape final : public ConicShape {};

class TorusShape final : public ConicShape {
 public:
  explicit TorusShape(const LensShapeArgs& a)
      : innerRadius_((1 - a.ringWidth * 0.001) * a.width * a.scale * 0.0013) {}

  double InnerRadius() const override { return innerRadius_; }

  // 0 on the ring's middle line, close to 1 at its edges.
  double ProfileBase(const OutlineFrame& f, double r) const override {
    const double R = f.outerRadius, Ri = innerRadius_;
    return 2 * std::fabs((Ri + R) / 2 - r) / ((R - Ri) + 1);
  }

  // Each figure twice, about the ring's middle line on both sides along the
  // light direction.
  void PlaceHighlights(const OutlineFrame& f, const LensShapeArgs& a) const override {
    const double R = f.outerRadius, Ri = innerRadius_;
    const double phis[2] = {a.lightDirection, a.lightDirection + kFramePi};
    for (double phi : phis)
      PlaceHighlight(a.source, a.width, a.height, a.stride, a.lightElevation, a.shine * 0.5,
                     a.lightDirection + kFramePi, a.centerX + std::cos(phi) * (Ri + R) * 0.25,
                     a.centerY + std::sin(phi) * (Ri + R) * 0.25, R, R * a.highlightSize * 0.01, f.extentX,
                     f.extentY, a.lightColor, f.figureKind, a.starAngle, a.rowFirst, a.rowEnd);
    for (double phi : phis)
      PlaceHighlight(a.source, a.width, a.height, a.stride, a.lightElevation, a.shine, a.lightDirection,
                     a.centerX + std::cos(phi) * (Ri + R) * 0.25, a.centerY + std::sin(phi) * (Ri + R) * 0.25,
                     (R - Ri) * 0.5, (R - Ri) * 0.25 * a.highlightSize * 0.01, f.extentX, f.extentY, a.lightColor,
                     f.figureKind, a.starAngle, a.rowFirst, a.rowEnd);
  }

 protected:
  double MaskInnerRadius(const OutlineFrame&) const override { return (innerRadius_ + 1) * 4; }

 private:
  double innerRadius_;
};

}  // namespace

void RenderConicCore(const LensRenderState& state, const RefractArgs& ring, double centerX, double centerY,
                     double radiusX, double radiusY, double rotSin, double rotCos, const ConicTarget& t, bool cull) {
  if (t.plotCode >= 0) {
    TraceConic(centerX, centerY, radiusX, radiusY, rotSin, rotCos, t, cull, [&](int x, int y) {
      RefractPixel(state, ring, x, y, t.width, t.height, t.stride, t.pixels, t.source);
    });
  } else {
    TraceConic(centerX, centerY, radiusX, radiusY, rotSin, rotCos, t, cull, [&](int x, int y) {
      MarkCoverageSample(x - t.offsetX, y - t.offsetY, t.pixels, t.stride, t.height);
    });
  }
}

void RenderConicStrips(const LensRenderState& state, const RefractArgs& ring, double centerX, double centerY,
                       double radiusX, double radiusY, double rotSin, double rotCos, const ConicTarget& t,
                       int stripRows) {
  if (stripRows <= 0 || t.height <= 0) return;
  ConicTarget frame = t;
  frame.rowFirst = 0;
  frame.rowEnd = t.height;
  RingResumes resumes;
  resumes.Record(SetUpConic(centerX, centerY, radiusX, radiusY, rotSin, rotCos, frame, true), t.height, stripRows);
  for (int first = 0, s = 0; first < t.height; first += stripRows, ++s) {
    ConicTarget strip = t;
    strip.rowFirst = first;
    strip.rowEnd = std::min(t.height, first + stripRows);
    if (t.plotCode >= 0) {
      RefractArgs band = ring;
      band.rowFirst = strip.rowFirst;
      band.rowEnd = strip.rowEnd;
      RefractConicStrip(state, band, centerX, centerY, radiusX, radiusY, rotSin, rotCos, strip, resumes, s);
    } else {
      TraceConic(
          centerX, centerY, radiusX, radiusY, rotSin, rotCos, strip, true,
          [&](int x, int y) {
            if (y >= strip.rowFirst && y < strip.rowEnd) MarkCoverageSample(x, y, t.pixels, t.stride, t.height);
          },
          &resumes, s);
    }
  }
}

void MarkConicRings(double centerX, double centerY, const double* radii, int count, double xScale, double yScale,
                    double rotSin, double rotCos, const ConicTarget& t, ConicMarking how) {
  const MaskPlot plot(t);
#if defined(__SSE2__)
  if (how == ConicMarking::kLanes) {
    QuarterQueue queue(centerX, centerY, radii, count, xScale, yScale, rotSin, rotCos, t, plot);
    if (fxi::WideVectors())
      QuarterLanes<16>(queue, plot).Run();
    else
      QuarterLanes<8>(queue, plot).Run();
    return;
  }
#endif
  MarkRingsOneByOne(centerX, centerY, radii, count, xScale, yScale, rotSin, rotCos, t, plot);
}

void RenderEllipseLens(LensRenderState& state, const LensShapeArgs& args) {
  RunOutlineFrame(state, args, EllipseShape());
}

void RenderTorusLens(LensRenderState& state, const LensShapeArgs& args) {
  RunOutlineFrame(state, args, TorusShape(args));
}

}  // namespace fx::lens
