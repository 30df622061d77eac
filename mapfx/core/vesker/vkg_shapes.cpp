// Leaf shapes and the grain pass of the gradient rasteriser.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "mapfx/core/vesker/vkg_raster.h"
#include "platform/base/crt_rand.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Between(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Period-2 triangle of |u| within 0..1.
double Triangle2(double u) {
  const double h = std::fabs(u) / 2;
  const double f = 2 * (h - std::trunc(h));
  return f > 1 ? 2 - f : f;
}

// Wrap mirrors, the other path repeats: 1.3 gives 0.7 with wrap and 0.3 without. Exactly 1 stays 1
// with wrap but restarts at 0 without.
double Output(const VkgShape& s, double t) {
  double o = t * s.multiplier + s.offset;
  if (s.wrap) return Triangle2(o);
  o = o - std::trunc(o);
  return o < 0 ? o + 1 : o;
}

double Wave(int kind, double u) {
  switch (kind) {
    case 0: return std::sin(u);
    case 1: return std::fabs(std::sin(u));
    case 2: return Triangle2(u / kPi);
    case 3: {
      const double q = std::fabs(u / kPi), f = q - std::trunc(q);
      // Below 0 the saw still rises with u: -0.25 pi gives 0.75.
      return u >= 0 ? f : 1 - f;
    }
    case 4: return std::sin(u) > 0 ? 1 : -1;
  }
  return 0;
}

// Sum of both waves at the argument; frequencies scaled by freqScale.
double Waves(const VkgShape& s, double arg, double freqScale) {
  double sum = 0;
  for (int i = 0; i < 2; ++i) sum += s.amp[i] * 0.01 * Wave(s.waveKind, s.freq[i] * freqScale * arg + s.phase[i]);
  return sum;
}

struct Frame {
  double W, H, cx, cy, E;
};

Frame SetUp(const VkgArea& a, const VkgShape& s, double aspect) {
  Frame f;
  f.W = std::max(a.w, 1);
  f.H = std::max(a.h, 1);
  // The centre is an offset from the middle as a fraction of the side: 0 at width 100 gives 49.5,
  // between the two middle samples.
  f.cx = (s.cx + 0.5) * f.W - 0.5;
  f.cy = (s.cy + 0.5) * f.H - 0.5;
  // E scales vertical distances. With the frame aspect and k = 1 an 800 x 400 area gets 2, so half
  // its height counts as much as half its width and circles become ellipses.
  f.E = s.frameAspect ? s.k * f.W / f.H : 1 / (aspect * s.k);
  // A zero or unusable aspect product gives an undistorted axis.
  if (!std::isfinite(f.E)) f.E = 1;
  return f;
}

// Reciprocal of the distance from the centre to the farther vertical edge (1), the farther
// horizontal edge (2) or the farthest corner, so a radius times the result is 1 there.
double RadialNormaliser(const Frame& f, int sizeRef) {
  const double dxmax = std::max(f.cx, f.W - f.cx), dymax = f.E * std::max(f.cy, f.H - f.cy);
  if (sizeRef == 1) return 1 / dxmax;
  if (sizeRef == 2) return 1 / dymax;
  return 1 / std::sqrt(dxmax * dxmax + dymax * dymax);
}

template <typename F>
void Draw(const VkgArea& a, const Frame& f, const VkgShape& s, F raw) {
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      // Differences run from the sample to the centre, so angle 0 lies to the left and the jump of
      // atan2 between -pi and pi to the right.
      const double dx = f.cx - x, dy = f.E * (f.cy - y);
      a.at(x, y) = Output(s, raw(dx, dy));
    }
}

}  // namespace

// Each known type computes a raw value per sample, which Draw sends through Output. An unknown
// type leaves the area as it was.
void VkgRenderShape(const VkgArea& a, const VkgShape& s, double aspect) {
  const Frame f = SetUp(a, s, aspect);
  const bool waves = s.amp[0] != 0 || s.amp[1] != 0;
  const bool curved = !Between(s.exponent, 0.995, 1.005);
  switch (s.type) {
    case 0: {
      const double b = RadialNormaliser(f, s.sizeRef);
      Draw(a, f, s, [&](double dx, double dy) {
        double t = b * std::sqrt(dx * dx + dy * dy);
        if (curved) t = std::pow(t, s.exponent);
        // The curve goes first so that the waves scale with the curved radius; field72 adds a part
        // that does not depend on the radius. A whole frequency closes the pattern around the
        // circle.
        if (waves) t += Waves(s, std::atan2(dy, dx), 1) * (t + s.field72);
        return t;
      });
      break;
    }
    case 1: {
      const double b = RadialNormaliser(f, s.sizeRef);
      const bool spiral = !Between(s.field72, -0.005, 0.005) || waves || curved;
      Draw(a, f, s, [&](double dx, double dy) {
        double t = std::atan2(dy, dx) / kPi;
        if (spiral) {
          double rho = b * std::sqrt(dx * dx + dy * dy);
          if (curved) rho = std::pow(rho, s.exponent);
          // One unit of t is half a turn, so field72 = 1 adds 180 degrees at the reference radius.
          t += s.field72 * rho;
          if (waves) t += Waves(s, rho * kPi, 1);
        }
        return t;
      });
      break;
    }
    case 2: {
      double L;
      switch (s.sizeRef) {
        case 0: L = std::sqrt(f.W * f.W + f.H * f.E * f.H * f.E); break;
        case 1: L = f.W; break;
        case 2: L = f.H * f.E; break;
        default: L = std::max(f.W, f.H); break;
      }
      const double alpha = s.field72 * kPi, ca = std::cos(alpha), sa = std::sin(alpha), e = s.exponent;
      Draw(a, f, s, [&](double dx, double dy) {
        const double l = (ca * dx + sa * dy) / L, q = (ca * dy - sa * dx) / L;
        double t;
        // Both branches map l = 0.5 to 0.5 and bend what lies between: l = 0.25 with exponent 2
        // gives (0.25 + 0.5) / 4 = 0.1875. The negative side raises -n, since a fractional power
        // of a negative number is NaN.
        if (e >= 1) {
          const double n = 2 * l;
          t = l >= 0 ? (std::pow(n, e) + n) / 4 : (n - std::pow(-n, e)) / 4;
        } else {
          t = (std::sin(l * kPi) * (1 - e) + 2 * e * l) / 2;
        }
        if (waves) t += Waves(s, q, 2 * kPi);
        return t;
      });
      break;
    }
    case 3: {
      double L;
      switch (s.sizeRef) {
        case 0: L = std::sqrt(f.W * f.W + f.H * f.E * f.H * f.E); break;
        case 2: L = f.H * f.E; break;
        default: L = f.W; break;
      }
      const double h = L / 2;
      const int n = std::clamp(s.sides, 2, 32);
      const double rf = s.rotation - std::trunc(s.rotation);
      double sn[33], cs[33];
      // Before twist, each direction points through the middle of its side's sector: 45, 135, 225
      // and 315 degrees for 4 unrotated sides. Dividing by h makes the dot product below 1 at
      // distance h. Entry n backs the upper bound of the index clamp, so 32 sides need 33 entries.
      for (int j = 0; j <= n; ++j) {
        double phi = j * 2 * kPi / n + kPi / n - rf * 2 * kPi;
        const double tw = s.twist * kPi / 2;
        phi += s.altTwist && (j % 2 == 0) ? -tw : tw;
        sn[j] = std::sin(phi) / h;
        cs[j] = std::cos(phi) / h;
      }
      Draw(a, f, s, [&](double dx, double dy) {
        // Rotation and angle add up to no less than -1.5, so adding 33 makes the sum positive
        // before its whole part is dropped.
        double u = rf + std::atan2(dy, dx) / (2 * kPi) + 33;
        u = u - std::trunc(u);
        if (!(u >= 0 && u < 1)) u = 0;
        const int j = std::min(static_cast<int>(n * u), n);
        return dy * sn[j] + dx * cs[j];
      });
      break;
    }
    default: break;
  }
}

namespace {

// The grain's generator belongs to the thread that renders.
thread_local fx::CrtRand grainRand;

int Clamp(int64_t v, int last) { return static_cast<int>(v < 0 ? 0 : (v > last ? last : v)); }

}  // namespace

// Builds an 8-bit noise plane, passes it through contrast, zoom and relief as requested, and
// blends it into the area last, because relief reads the picture's slopes from there. Zoom and
// relief read one plane, write the other and swap the pointers.
void VkgAddGrain(const VkgArea& a, const VkgGrain& g, double aspect) {
  const double A = g.amount;
  if (!(A >= 0.005) || a.w <= 0 || a.h <= 0) return;
  fx::CrtRand& rnd = grainRand;
  // The fixed seed makes a repeated request give the same grain; an extra or reordered Next call
  // would change it.
  rnd.Seed(1234);
  const int W = a.w, H = a.h;
  const double D = 400 / std::sqrt(double(W) * W + double(H) * H);
  double zx = g.width, zy = g.height;
  const double c = g.contrast, r = g.relief;

  if (zx < 0.001 && zy < 0.001 && c < 0.005 && r < 0.005) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        double& v = a.at(x, y);
        v = std::clamp(rnd.Next() * (A / 32767) + v * (1 - A), 0.0, 1.0);
      }
    return;
  }

  const size_t n = static_cast<size_t>(W) * H;
  std::vector<uint8_t> planes;
  try {
    planes.resize(2 * n);
  } catch (const std::bad_alloc&) {
    return;
  }
  uint8_t* noise = planes.data();
  uint8_t* other = planes.data() + n;
  for (size_t i = 0; i < n; ++i) noise[i] = static_cast<uint8_t>(rnd.Next() >> 7);

  if (c > 0.005) {
    uint8_t table[256];
    const double e = 32 * c + 1;
    for (int i = 0; i < 256; ++i) {
      const double v = i / 255.0;
      // The exponent pulls levels towards the middle: contrast 1/32 makes it 2, and 0.75 becomes
      // 0.5 + 0.25 / 2 = 0.625.
      const double t = v > 0.5 ? 0.5 + std::pow((v - 0.5) * 2, e) / 2 : 0.5 - std::pow((0.5 - v) * 2, e) / 2;
      table[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(255 * t), 0, 255));
    }
    for (size_t i = 0; i < n; ++i) noise[i] = table[noise[i]];
  }

  if (zx >= 0.001 || zy >= 0.001) {
    double mx, my;
    if (g.zoomMode == 1 || g.zoomMode == 2) {
      zx = std::max(zx, 0.001);
      zy = std::max(zy, 0.001);
      const double base = g.zoomMode == 1 ? 2.896 : 1.448;
      // The source advances by 1 - mx per output sample, so one noise sample covers about 1 / (1 -
      // mx) of them: width 320 and zx 0.1 in mode 1 give about 16.
      mx = std::pow(0.5, base / (W * zx));
      my = std::pow(0.5, base / (H * zy));
      if (g.zoomMode == 2) {
        // Above 0.5 the soft mode widens faster: 0.75 raises mx to the power 1/3, about three
        // times the size.
        if (zx > 0.5) mx = std::pow(mx, 0.5 / ((zx - 0.5) * 4 + 0.5));
        if (zy > 0.5) my = std::pow(my, 0.5 / ((zy - 0.5) * 4 + 0.5));
        if (zx > 0.999) mx = std::pow(zx, D);
        if (zy > 0.999) my = std::pow(zy, D);
      }
    } else {
      mx = std::pow(zx, D);
      my = std::pow(zy, D);
    }
    const int64_t stepX = static_cast<int64_t>((1 - mx) * 65536), stepY = static_cast<int64_t>((1 - my) * 65536);
    // Centres the part that is read: width 100 and mx = 0.5 start at 25 and span 50 source
    // samples.
    const int64_t startX = static_cast<int64_t>((W / 2.0 - W * (1 - mx) / 2) * 65536);
    const int64_t startY = static_cast<int64_t>((H / 2.0 - H * (1 - my) / 2) * 65536);
    for (int j = 0; j < H; ++j) {
      const int64_t yj = startY + j * stepY;
      const int yi = Clamp(yj >> 16, H - 1), y1 = std::min(yi + 1, H - 1);
      const double fy = g.zoomMode == 1 ? 0 : static_cast<double>(yj & 0xFFFF);
      int64_t xp = startX;
      for (int i = 0; i < W; ++i) {
        xp += stepX;
        const int xi = Clamp(xp >> 16, W - 1), x1 = std::min(xi + 1, W - 1);
        const double fx = g.zoomMode == 1 ? 0 : static_cast<double>(xp & 0xFFFF);
        const uint8_t* r0 = noise + static_cast<size_t>(yi) * W;
        const uint8_t* r1 = noise + static_cast<size_t>(y1) * W;
        const double top = (r0[xi] * (65536 - fx) + r0[x1] * fx) / 65536;
        const double bottom = (r1[xi] * (65536 - fx) + r1[x1] * fx) / 65536;
        other[static_cast<size_t>(j) * W + i] =
            static_cast<uint8_t>(std::clamp(static_cast<int>(bottom * fy / 65536 + top * (65536 - fy) / 65536), 0, 255));
      }
    }
    std::swap(noise, other);
  }

  if (r >= 0.005) {
    // One smear step in 1/65536 samples: 320 x 240 with a row step of 320 and relief 1 gives
    // 81920, or 1.25 samples. The row step takes part, so rendering into an area with another step
    // changes the grain.
    const double len = (W / 320.0) * (H / 240.0) * static_cast<double>(a.step) * r * 256;
    const double beta = g.reliefAngle * kPi / 180;
    int lo = 255, hi = 0;
    auto sample = [&](int64_t px, int64_t py) {
      const int xi = Clamp(px / 65536, W - 1), yi = Clamp(py / 65536, H - 1);
      const int x1 = std::min(xi + 1, W - 1), y1 = std::min(yi + 1, H - 1);
      const int64_t fx = px & 0xFFFF, fy = py & 0xFFFF;
      const uint8_t* r0 = noise + static_cast<size_t>(yi) * W;
      const uint8_t* r1 = noise + static_cast<size_t>(y1) * W;
      const int64_t top = (r0[x1] * fx + r0[xi] * (65536 - fx)) >> 16;
      const int64_t bottom = (r1[x1] * fx + r1[xi] * (65536 - fx)) >> 16;
      return ((65536 - fy) * top + fy * bottom) >> 16;
    };
    constexpr int kTaps[8] = {1, -1, 2, -2, 3, -3, 4, -4};
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const double gx = a.at(std::min(x + 1, W - 1), y) - a.at(std::max(x - 1, 0), y);
        const double gy = a.at(x, std::min(y + 1, H - 1)) - a.at(x, std::max(y - 1, 0));
        const double phi = std::atan2(gx, aspect * gy);
        const double ox = std::sin(phi + beta) * len, oy = aspect * len * std::cos(phi + beta);
        // The limit keeps the cast and the multiplication by up to 4 within 64 bits.
        const int64_t dxo = std::isfinite(ox) ? static_cast<int64_t>(std::clamp(ox, -1e12, 1e12)) : 0;
        const int64_t dyo = std::isfinite(oy) ? static_cast<int64_t>(std::clamp(oy, -1e12, 1e12)) : 0;
        int64_t sum = 0;
        for (int m : kTaps) sum += sample(int64_t(x) * 65536 + m * dxo, int64_t(y) * 65536 + m * dyo);
        const int v = static_cast<int>(sum >> 3);
        other[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>(v);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    if (lo < hi) {
      // Spreads the result over the byte range: 100..200 gives k = 655, so 200 becomes 65500 >> 8
      // = 255. A flat plane is left alone, which also avoids dividing by 0.
      const int k = 65535 / (hi - lo);
      for (size_t i = 0; i < n; ++i) other[i] = static_cast<uint8_t>(((other[i] - lo) * k) >> 8);
    }
    std::swap(noise, other);
  }

  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double& v = a.at(x, y);
      v = A * (noise[static_cast<size_t>(y) * W + x] * 0.00392156862745098) + (1 - A) * v;
    }
}
