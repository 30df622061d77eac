#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>
#include <vector>

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif

#include "lens/arc_lenses.h"
#include "lens/edge_coverage.h"
#include "lens/outline_frame.h"
#include "platform/imaging/simd.h"

namespace fx::lens {

namespace {

// ModulateRosePoint's factor for a point of direction theta.
double PetalFactor(double petals, double depth, double theta, double phase) {
  const double s = std::fabs(std::sin((theta + phase) * petals + std::numbers::pi / 4));
  return (s - 1) * depth + 1;
}

// True when every value within `slack` of v truncates alike; t is then v
// truncated.
bool Certain(double v, double slack, int& t) {
  if (!(std::fabs(v) < 1e9)) return false;
  const long long lo = static_cast<long long>(v - slack), hi = static_cast<long long>(v + slack);
  t = static_cast<int>(v);
  return lo == hi;
}

// Two groups of four images: each lane the plain loop's operations in its
// order; a value below 1e9 within a slack below 1 truncates as a 32-bit one.
FXI_WIDE [[gnu::noinline]] bool PlacePetalImagesWide(const PetalImages& p, uint32_t images, int (&xs)[8],
                                                     int (&ys)[8]) {
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
  const __m256d zx = _mm256_set1_pd(p.zx), zy = _mm256_set1_pd(p.zy), one = _mm256_set1_pd(1);
  const __m256d depth = _mm256_set1_pd(p.depth), slack = _mm256_set1_pd(p.slack), limit = _mm256_set1_pd(1e9);
  for (int g = 0; g < 8; g += 4) {
    const __m256d sum = _mm256_add_pd(_mm256_mul_pd(zx, _mm256_loadu_pd(p.sinC + g)),
                                      _mm256_mul_pd(_mm256_mul_pd(_mm256_loadu_pd(p.sign + g), zy), _mm256_loadu_pd(p.cosC + g)));
    const __m256d petal = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_and_pd(sum, absMask), one), depth), one);
    __m256d x = _mm256_mul_pd(_mm256_loadu_pd(p.px + g), petal), y = _mm256_mul_pd(_mm256_loadu_pd(p.py + g), petal);
    if (p.xScale < 1) x = _mm256_mul_pd(x, _mm256_set1_pd(p.xScale));
    if (p.yScale < 1) y = _mm256_mul_pd(y, _mm256_set1_pd(p.yScale));
    int ok = 0xF;
    for (const __m256d v : {x, y}) {
      ok &= _mm256_movemask_pd(_mm256_cmp_pd(_mm256_and_pd(v, absMask), limit, _CMP_LT_OQ));
      const __m128i lo = _mm256_cvttpd_epi32(_mm256_sub_pd(v, slack)), hi = _mm256_cvttpd_epi32(_mm256_add_pd(v, slack));
      ok &= _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(lo, hi)));
    }
    if ((images >> g & 0xF & ~ok) != 0) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(xs + g), _mm256_cvttpd_epi32(x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ys + g), _mm256_cvttpd_epi32(y));
  }
  return true;
}

}  // namespace

bool PlacePetalImagesPlain(const PetalImages& p, uint32_t images, int (&xs)[8], int (&ys)[8]) {
  for (int i = 0; i < 8; ++i) {
    if (!(images >> i & 1)) continue;
    const double s = std::fabs(p.zx * p.sinC[i] + p.sign[i] * p.zy * p.cosC[i]);
    const double petal = (s - 1) * p.depth + 1;
    double x = p.px[i] * petal, y = p.py[i] * petal;
    if (p.xScale < 1) x *= p.xScale;
    if (p.yScale < 1) y *= p.yScale;
    if (!Certain(x, p.slack, xs[i]) || !Certain(y, p.slack, ys[i])) return false;
  }
  return true;
}

bool PlacePetalImages(const PetalImages& p, uint32_t images, int (&xs)[8], int (&ys)[8]) {
#if defined(__i386__) || defined(__x86_64__)
  if (fxi::WideVectors()) return PlacePetalImagesWide(p, images, xs, ys);
#endif
  return PlacePetalImagesPlain(p, images, xs, ys);
}

void ModulateRosePoint(double petals, double depth, double& x, double& y, double phase) {
  const double f = PetalFactor(petals, depth, LensDirection(0, 0, x, y), phase);
  x *= f;
  y *= f;
}

namespace {

// LensDirection(0, 0, x, y) for the mirror images (+-u, +-v) and (+-v, +-u)
// of one point (u, v >= 0): they share the length and the two arc cosines.
class MirrorDirections {
 public:
  MirrorDirections(double u, double v) : u_(u), v_(v), length_(std::sqrt(u * u + v * v)) {}
  double operator()(double x, double y) {
    constexpr double pi = std::numbers::pi;
    const double dx = std::fabs(x), dy = std::fabs(y);
    if (dx == 0 && dy == 0) return 0;
    if (x >= 0 && y > 0) return Arc(dx);
    if (x < 0 && y > 0) return Arc(dy) + pi / 2;
    if (x < 0) return Arc(dx) + pi;
    return Arc(dy) + 3 * pi / 2;
  }

 private:
  // acos(w / length) for w, which is u or v.
  double Arc(double w) {
    double& a = w == u_ ? arcU_ : arcV_;
    if (!(a >= 0)) a = std::acos(w / length_);
    return a;
  }
  double u_, v_, length_;
  double arcU_ = -1, arcV_ = -1;
};

// The petal factors of a point's eight images from one power in place of
// eight sines. Image i's sine takes k theta_i + c_i, with k the petal count,
// c_i a constant of the image and theta_i the point's arc from the x axis,
// theta, or from the y axis, a quarter turn less theta. With m = 2k a whole
// number, e^(i k theta) = z^m for z = e^(i theta / 2), the direction of
// (u + |(u, v)|, v). Each factor is then within the error Slack bounds of the
// one the sines give, so a plot taken from it is the same wherever no
// coordinate that close truncates otherwise.
class FastPetals {
 public:
  FastPetals(double petals, double depth, double phase) : petals_(petals), depth_(depth) {
    constexpr double pi = std::numbers::pi;
    const double m = 2 * petals;
    usable_ = m >= 1 && m <= 64 && m == std::trunc(m) && std::fabs(phase) <= 8 && depth >= 0 && depth <= 1;
    if (!usable_) return;
    power_ = static_cast<int>(m);
    // Image i as Trace lists them: whether its arc is from the y axis, and
    // its quarter turns.
    constexpr struct {
      bool fromY;
      double turn;
    } kArcs[8] = {{false, 0}, {true, pi / 2},  {true, 3 * pi / 2},  {false, pi},
                  {true, 0},  {false, pi / 2}, {false, 3 * pi / 2}, {true, pi}};
    for (int i = 0; i < 8; ++i) {
      // sin(k (pi / 2 - theta) + c) = Im(conj(z^m) e^(i (c + k pi / 2))).
      const bool y = kArcs[i].fromY;
      const double c = petals * (kArcs[i].turn + phase) + pi / 4 + (y ? petals * pi / 2 : 0);
      sign_[i] = y ? -1 : 1;
      cosC_[i] = std::cos(c);
      sinC_[i] = std::sin(c);
    }
  }
  bool Usable() const { return usable_; }

  // sin and cos of image i's argument k theta_i + c_i at the point (hu, hv),
  // both > 0, and the sign with which the argument turns with theta.
  void Phases(double hu, double hv, double (&sines)[8], double (&cosines)[8]) const {
    const double length = std::sqrt(hu * hu + hv * hv);
    const double wx = hu + length, wn = 1 / std::sqrt(wx * wx + hv * hv);
    double zx, zy;
    Power(wx * wn, hv * wn, zx, zy);
    for (int i = 0; i < 8; ++i) {
      sines[i] = zx * sinC_[i] + sign_[i] * zy * cosC_[i];
      cosines[i] = zx * cosC_[i] - sign_[i] * zy * sinC_[i];
    }
  }
  double Turning(int i) const { return sign_[i]; }

  // How far a plotted coordinate of a point no farther than `length` may lie
  // from the sines' one anywhere on the walk (no coordinate below 1/2).
  double SlackWithin(double length) const { return Slack(0.5, 0.5, length); }

  // The images in `images` of the point (hu, hv), both > 0, each handed to
  // plot(i, X, Y) as Trace truncates it; false, with nothing plotted, unless
  // every coordinate is certain.
  template <class Plot>
  bool PlotImages(const OutlineFrame& f, double hu, double hv, uint32_t images, Plot& plot) const {
    const double length = std::sqrt(hu * hu + hv * hv);
    const double wx = hu + length, wn = 1 / std::sqrt(wx * wx + hv * hv);
    double zx, zy;
    Power(wx * wn, hv * wn, zx, zy);
    const PetalImages p{{hu, -hu, hu, -hu, hv, -hv, hv, -hv},
                        {hv, hv, -hv, -hv, hu, hu, -hu, -hu},
                        zx, zy, depth_, Slack(hu, hv, length), f.xScale, f.yScale, sinC_, cosC_, sign_};
    int xs[8], ys[8];
    if (!PlacePetalImages(p, images, xs, ys)) return false;
    for (int i = 0; i < 8; ++i)
      if (images >> i & 1) plot(i, xs[i], ys[i]);
    return true;
  }

 private:
  // How far a plotted coordinate of a point of length `length` may lie from
  // the sines' one. The sines' arc cosine takes u / length or v / length,
  // each a few units in the last place off, which moves the arc by up to
  // that over the arc's sine (v / length or u / length); the other
  // roundings of both ways stay far below 1e-11 for arguments up to 500.
  double Slack(double hu, double hv, double length) const {
    constexpr double kUnit = 1.2e-16, kRest = 1e-11;
    const double arc = 16 * kUnit * length / std::min(hu, hv);
    return length * (petals_ * arc + kRest) * (depth_ + 1) + 1e-9;
  }

  // (x, y) = (bx, by)^m as complex numbers.
  void Power(double bx, double by, double& x, double& y) const {
    x = 1;
    y = 0;
    for (int e = power_;;) {
      if (e & 1) {
        const double t = x * bx - y * by;
        y = x * by + y * bx;
        x = t;
      }
      e >>= 1;
      if (e == 0) break;
      const double t = bx * bx - by * by;
      by = 2 * bx * by;
      bx = t;
    }
  }

  double petals_, depth_;
  bool usable_ = false;
  int power_ = 1;
  double sign_[8] = {}, cosC_[8] = {}, sinC_[8] = {};
};

// Where a point's images land, to within a bound, without their sines: the
// petal factor of image i is psi_i(P) = (|sin(k theta_i + c_i)| - 1) depth + 1,
// smooth wherever the sine keeps its sign, with second derivative at most
// depth (k^2 + k) / rho^2 along any line (rho the distance from the origin).
// Near a centre C it lies within depth (k^2 + k) |P - C|^2 / (2 rho_min^2) of
// its tangent plane, and a coordinate, at most rho_max times the factor,
// within rho_max times that. A window about C is used while |P - C| <= L.
class PetalWindow {
 public:
  PetalWindow(const FastPetals& fast, const OutlineFrame& f, double petals, double depth)
      : fast_(fast), xScale_(f.xScale), yScale_(f.yScale), petals_(petals), depth_(depth) {}

  // The images in `images` of (hu, hv), both > 0, whose plots may change
  // the mask.
  uint32_t Unsettled(double hu, double hv, uint32_t images, const CoverageProbe& probe) {
    double du = hu - cu_, dv = hv - cv_;
    double d2 = du * du + dv * dv;
    if (!(d2 <= reach2_)) {
      Centre(hu, hv);
      du = dv = d2 = 0;
    }
    const uint32_t sure = images & smooth_;
    if (sure == 0) return images;
    const double e = bound_ * d2 + margin_;
    const double pts[8][2] = {{hu, hv}, {-hu, hv}, {hu, -hv}, {-hu, -hv},
                              {hv, hu}, {-hv, hu}, {hv, -hu}, {-hv, -hu}};
    return (images & ~smooth_) | ImagesLeftUnsettled(sure, 8, e, probe, [&](int i, double& x, double& y) {
             const double psi = psi_[i] + gu_[i] * du + gv_[i] * dv;
             x = pts[i][0] * psi;
             y = pts[i][1] * psi;
             if (xScale_ < 1) x *= xScale_;
             if (yScale_ < 1) y *= yScale_;
           });
  }

 private:
  void Centre(double hu, double hv) {
    cu_ = hu;
    cv_ = hv;
    smooth_ = 0;
    const double rho = std::sqrt(hu * hu + hv * hv);
    const double curve = depth_ * (petals_ * petals_ + petals_);
    // The window's reach: the bound near 0.1 of a subsample, at most rho / 4.
    double reach = std::min({64.0, rho / 4, curve > 0 ? std::sqrt(0.2 * rho / curve) : 64.0});
    reach = std::max(reach, 1.0);
    reach2_ = reach * reach;
    const double rhoMin = rho - reach, rhoMax = rho + reach;
    if (!(rhoMin > 0) || !(rhoMax < 1e8)) return;
    bound_ = rhoMax * curve / (2 * rhoMin * rhoMin);
    // The sines' own error, this window's roundings and the power's.
    margin_ = fast_.SlackWithin(rhoMax) + 1e-12 * rhoMax + 1e-6;
    if (bound_ * reach2_ + margin_ > 0.75) return;
    double sines[8], cosines[8];
    fast_.Phases(hu, hv, sines, cosines);
    // Directions within the window lie within asin(reach / rho) <= reach /
    // rhoMin of the centre's; the sine moves by at most k a radian.
    const double turn = petals_ * reach / rhoMin * 1.01 + 1e-9;
    const double rho2 = rho * rho;
    for (int i = 0; i < 8; ++i) {
      if (!(std::fabs(sines[i]) > turn)) continue;
      psi_[i] = (std::fabs(sines[i]) - 1) * depth_ + 1;
      const double slope = depth_ * (sines[i] > 0 ? 1 : -1) * fast_.Turning(i) * petals_ * cosines[i];
      gu_[i] = slope * -hv / rho2;
      gv_[i] = slope * hu / rho2;
      smooth_ |= 1u << i;
    }
  }

  const FastPetals& fast_;
  double xScale_, yScale_, petals_, depth_;
  double cu_ = 0, cv_ = 0, reach2_ = -1, bound_ = 0, margin_ = 0;
  uint32_t smooth_ = 0;
  double psi_[8] = {}, gu_[8] = {}, gv_[8] = {};
};

class RoseShape final : public OutlineShape {
 public:
  double OuterRadius(const LensShapeArgs& a) const override { return a.width * a.scale * 0.5 * 0.0013; }
  double RingStep() const override { return 0.5; }

  void TraceRing(const LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a, const RefractArgs& ring,
                 double r) const override {
    const int cx = static_cast<int>(a.centerX), cy = static_cast<int>(a.centerY);
    const RingTarget frame = MakeRingTarget(a.centerX, a.centerY, 0, a.rowFirst, a.width - 1, std::min(a.height, a.rowEnd) - 1);
    const RingTarget* target = state.wholeRings ? nullptr : &frame;
    if (target && Misses(f, a, cx, cy, r, 0, a.rowFirst, a.width, std::min(a.height, a.rowEnd))) return;
    const FastPetals fast(a.petalCount, a.roseDepth, -f.turn);
    Trace(f, a, fast, static_cast<int>(2 * r), target, [&](int x, int y) {
      RefractPixel(state, ring, x + cx, y + cy, a.width, a.height, a.stride, a.output, a.source);
    });
  }

  bool SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a) const override {
    const double R = f.outerRadius;
    EdgeMaskBox box;
    if (!box.MakeAboutCentre(state, a, static_cast<long long>(R))) return false;
    if (box.Empty()) return true;
    const int mx = box.MaskCentreX(), my = box.MaskCentreY();
    const RingTarget kept = MakeRingTarget(mx, my, box.X0(), box.Y0(), box.X1() - 1, box.Y1() - 1);
    const RingTarget* target = state.wholeRings ? nullptr : &kept;
    const FastPetals fast(a.petalCount, a.roseDepth, -f.turn);
    const double outer = 4 * R - 13;
    std::vector<double> rings;
    try {
      for (double r = outer; r >= 0; r -= 1)
        if (!target || !Misses(f, a, mx, my, r, box.X0(), box.Y0(), box.X1(), box.Y1())) rings.push_back(r);
    } catch (const std::bad_alloc&) {
      return false;
    }
    // A test of a point against the mask costs about what plotting its
    // images does: it pays only where the rings crowd onto what is marked,
    // more of them reaching the mask than twice its diagonal in subsamples
    // (a deep rose far larger than the frame).
    const bool crowded = static_cast<double>(rings.size()) > 2 * std::hypot(box.X1() - box.X0(), box.Y1() - box.Y0());
    // Each worker marks its share of the rings into a mask of its own, read
    // back by its own probe.
    const bool marked = box.MarkRingListsShared(static_cast<int>(rings.size()), [&](const int* ids, int n, uint8_t* mask) {
      std::vector<double> radii;
      if (!RadiiOf(rings, ids, n, radii)) return false;
      CoverageProbe probe(mask, (box.X1() - box.X0()) / 8, box.Y1() - box.Y0(), static_cast<long long>(mx) - box.X0(),
                          static_cast<long long>(my) - box.Y0());
      ForEachMaskRing(outer, radii.data(), n, target != nullptr, crowded ? &probe : nullptr, [&](double r, int part, int parts) {
        Trace(f, a, fast, static_cast<int>(2 * r + 0.5), target, [&](int x, int y) { box.MarkInto(mask, x + mx, y + my); },
              target && crowded ? &probe : nullptr, WalkPart{part, parts});
      });
      return true;
    });
    if (!marked) return false;
    box.BlendInBands(state, a);
    return true;
  }
  bool SmoothsOnCaller() const override { return true; }

 private:
  // The first-octant walk of radius d on the doubled grid, each point in
  // its eight mirror images, modulated, scaled along the frame's axes and
  // truncated for plot(X, Y). With a target, the images that cannot reach it
  // are left out and the factors come from FastPetals where it is certain;
  // with a probe of the mask plot marks, so are the images whose plots
  // PetalWindow shows to land on settled subsamples.
  // With a target, only `part` of the walk is traced.
  template <class Plot>
  static void Trace(const OutlineFrame& f, const LensShapeArgs& a, const FastPetals& fast, int d,
                    const RingTarget* target, Plot&& plot, const CoverageProbe* probe = nullptr, WalkPart part = {}) {
    const bool useFast = target && fast.Usable();
    PetalWindow window(fast, f, a.petalCount, a.roseDepth);
    const bool useWindow = useFast && probe;
    // Plots truncated; with a target, a plot that repeats its image's last
    // is left out (it would change nothing).
    int lastX[8], lastY[8];
    std::fill(lastX, lastX + 8, INT_MIN);
    std::fill(lastY, lastY + 8, INT_MIN);
    auto put = [&](int i, int px, int py) {
      if (target) {
        if (px == lastX[i] && py == lastY[i]) return;
        lastX[i] = px;
        lastY[i] = py;
      }
      plot(px, py);
    };
    auto visit = [&](int u, int v, uint32_t images) {
      const double hu = u / 2.0, hv = v / 2.0;
      if (useWindow && u > 0 && v > 0) {
        images = window.Unsettled(hu, hv, images, *probe);
        if (images == 0) return;
      }
      if (useFast && u > 0 && v > 0 && fast.PlotImages(f, hu, hv, images, put)) return;
      const double pts[8][2] = {{hu, hv},  {-hu, hv},  {hu, -hv},  {-hu, -hv},
                                {hv, hu},  {-hv, hu},  {hv, -hu},  {-hv, -hu}};
      MirrorDirections direction(hu, hv);
      for (int i = 0; i < 8; ++i) {
        if (!(images >> i & 1)) continue;
        double x = pts[i][0], y = pts[i][1];
        // The reference takes each direction as it stands.
        const double theta = target ? direction(x, y) : LensDirection(0, 0, x, y);
        const double petal = PetalFactor(a.petalCount, a.roseDepth, theta, -f.turn);
        x *= petal;
        y *= petal;
        if (f.xScale < 1) x *= f.xScale;
        if (f.yScale < 1) y *= f.yScale;
        put(i, SaturatingTrunc(x), SaturatingTrunc(y));
      }
    };
    if (!target) {
      QuadrantWalk(d, [&](int u, int v) { visit(u, v, ~0u); }, [](int x, int y) { return y >= x; });
      return;
    }
    const QuadrantPath path(d);
    auto bound = [&](int j) { return path.FirstOnDiagonal(WalkPart::Diagonal(-d, 1, j, part.count)); };
    QuadrantWalkClipped(path, bound(part.index), bound(part.index + 1), visit, [&](int u0, int v0, int u1, int v1) {
      return ImagesReaching(f, a, *target, u0, v0, u1, v1);
    });
  }

  // The images (bits in the order Trace lists them) of the walk's points in
  // [u0, u1] x [v0, v1] that can reach the target. The petal factor keeps a
  // point's direction and scales its distance by [1 - depth, 1], or by the
  // factor's range over the image's directions; the outline scale shrinks
  // each axis.
  static QuadrantReach ImagesReaching(const OutlineFrame& f, const LensShapeArgs& a, const RingTarget& t, int u0,
                                      int v0, int u1, int v1) {
    constexpr double pi = std::numbers::pi;
    // Image (x, y) of (u, v) with x = sx (swap ? v : u), y = sy (swap ? u : v);
    // `turn` is the direction of the image of (1, 0).
    constexpr struct {
      bool swap;
      double sx, sy, turn;
    } kImages[8] = {{false, 1, 1, 0},      {false, -1, 1, pi},    {false, 1, -1, 0},      {false, -1, -1, pi},
                    {true, 1, 1, pi / 2}, {true, -1, 1, pi / 2}, {true, 1, -1, -pi / 2}, {true, -1, -1, -pi / 2}};
    const double depth = a.roseDepth;
    const double near = std::hypot(u0, std::max(v0, 0)) / 2, far = std::hypot(u1, std::max(v1, -v0)) / 2;
    if (t.Misses(near * (1 - depth) * std::min(f.xScale, f.yScale), far)) return {0, true};
    if (t.Holds(far)) return {0xFF, true};
    // The box's points run in direction from corner (u1, v0) to corner (u0, v1).
    const double lowLength = std::hypot(u1, v0), highLength = std::hypot(u0, v1);
    if (v0 < 0 || lowLength == 0 || highLength == 0) return {0xFF, false};  // the centre itself
    const double low[2] = {u1 / lowLength, v0 / lowLength}, high[2] = {u0 / highLength, v1 / highLength};
    double phi0 = 0, phi1 = 0;
    if (depth > 0) {
      phi0 = std::atan2(v0, u1);
      phi1 = std::atan2(v1, u0);
    }
    QuadrantReach reach{0, true};
    for (int i = 0; i < 8; ++i) {
      const auto& m = kImages[i];
      const double pl[2] = {m.sx * low[m.swap], m.sy * low[!m.swap]};
      const double ph[2] = {m.sx * high[m.swap], m.sy * high[!m.swap]};
      const bool turnsWith = (m.sx * m.sy > 0) != m.swap;  // keeps the sense of rotation
      const double* p = turnsWith ? pl : ph;
      const double* q = turnsWith ? ph : pl;
      // 0: misses the target, 1: may reach it, 2: lies in it.
      auto verdict = [&](double petalLo, double petalHi) {
        double box[4];
        SectorBox(p, q, near * petalLo, far * petalHi, box);
        const double lx = box[0] * f.xScale + t.centerX, hx = box[2] * f.xScale + t.centerX;
        const double ly = box[1] * f.yScale + t.centerY, hy = box[3] * f.yScale + t.centerY;
        return t.MissesBox(lx, ly, hx, hy) ? 0 : (t.HoldsBox(lx, ly, hx, hy) ? 2 : 1);
      };
      int v = verdict(1 - depth, 1);
      if (v == 1 && depth > 0) {
        // The petal phase over the image's directions, widened for rounding.
        constexpr double kPhaseSlack = 1e-6;
        const bool up = turnsWith;
        const double lo = (up ? phi0 : -phi1) + m.turn - f.turn, hi = (up ? phi1 : -phi0) + m.turn - f.turn;
        const double p0 = lo * a.petalCount + pi / 4 - kPhaseSlack, p1 = hi * a.petalCount + pi / 4 + kPhaseSlack;
        double sLo = std::min(std::fabs(std::sin(p0)), std::fabs(std::sin(p1)));
        double sHi = std::max(std::fabs(std::sin(p0)), std::fabs(std::sin(p1)));
        if (std::ceil(p0 / pi) <= std::floor(p1 / pi)) sLo = 0;              // a zero of sin inside
        if (std::ceil(p0 / pi - 0.5) <= std::floor(p1 / pi - 0.5)) sHi = 1;  // a peak inside
        v = verdict((sLo - 1) * depth + 1, (sHi - 1) * depth + 1);
      }
      if (v == 0) continue;
      reach.images |= 1u << i;
      reach.settled = reach.settled && v == 2;
    }
    return reach;
  }

  // The box [b0, b2] x [b1, b3] of the points at distances [lo, hi] whose
  // directions run counter-clockwise from unit vector p to unit vector q, at
  // most a quarter turn on.
  static void SectorBox(const double* p, const double* q, double lo, double hi, double (&b)[4]) {
    b[0] = std::min({lo * p[0], lo * q[0], hi * p[0], hi * q[0]});
    b[2] = std::max({lo * p[0], lo * q[0], hi * p[0], hi * q[0]});
    b[1] = std::min({lo * p[1], lo * q[1], hi * p[1], hi * q[1]});
    b[3] = std::max({lo * p[1], lo * q[1], hi * p[1], hi * q[1]});
    if (p[1] <= 0 && q[1] >= 0) b[2] = hi;   // through +x
    if (p[1] >= 0 && q[1] <= 0) b[0] = -hi;  // through -x
    if (p[0] >= 0 && q[0] <= 0) b[3] = hi;   // through +y
    if (p[0] <= 0 && q[0] >= 0) b[1] = -hi;  // through -y
  }

  // Points of ring r lie between (1 - depth) r x min scale and r from the
  // centre, give or take the walk's drift and the truncation.
  static bool Misses(const OutlineFrame& f, const LensShapeArgs& a, double cx, double cy, double r, double x0,
                     double y0, double x1, double y1) {
    const double inner = (1 - a.roseDepth) * r * std::min(f.xScale, f.yScale) - 3;
    return AnnulusMisses(cx, cy, inner, r + 3, x0 - 1, y0 - 1, x1 + 1, y1 + 1);
  }
};

}  // namespace

void RenderRoseLens(LensRenderState& state, const LensShapeArgs& args) { RunOutlineFrame(state, args, RoseShape()); }

}  // namespace fx::lens
