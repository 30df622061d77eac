// YUV, 4:2:2 YCbCr and HSV conversions of the library primitives (formulas in lib.h).
#include <algorithm>
#include <cmath>

#include "platform/imaging/lib.h"
#include "platform/imaging/lib_view.h"

namespace fxi {
namespace {

inline uint8_t Clamp8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
// Rounded value of a 16.16 fixed-point number (arithmetic shift: floor).
inline int Fix(int v) { return (v + 32768) >> 16; }

template <class F>
bool PerPixel(const uint8_t* src, int srcStep, int srcBpp, uint8_t* dst, int dstStep, int dstBpp, Size roi, F f) {
  if (!ViewOk(src, srcStep, roi, srcBpp) || !ViewOk(dst, dstStep, roi, dstBpp)) return false;
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t* in = RowOf(src, srcStep, y);
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int x = 0; x < roi.width; ++x) f(in + x * srcBpp, out + x * dstBpp);
  }
  return true;
}

inline void Yuv(const uint8_t* p, uint8_t* q) {
  const int r = p[0], g = p[1], b = p[2];
  const int y = Fix(19595 * r + 38470 * g + 7471 * b);
  const int u = Fix(-9641 * r - 18927 * g + 28568 * b) + 128;
  const int v = Fix(40290 * r - 33738 * g - 6552 * b) + 128;
  q[0] = Clamp8(y), q[1] = Clamp8(u), q[2] = Clamp8(v);
}

}  // namespace

namespace reference {
bool RGBToYUV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  return PerPixel(src, srcStep, 4, dst, dstStep, 4, roi, Yuv);
}
}  // namespace reference

// Rows of plain integer arithmetic that the compiler vectorises.
bool RGBToYUV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  if (!ViewOk(src, srcStep, roi, 4) || !ViewOk(dst, dstStep, roi, 4)) return false;
  for (int yy = 0; yy < roi.height; ++yy) {
    const uint8_t* __restrict in = RowOf(src, srcStep, yy);
    uint8_t* out = RowOf(dst, dstStep, yy);
    if (in == out) {
      reference::RGBToYUV_8u_AC4R(in, 0, out, 0, Size{roi.width, 1});
      continue;
    }
    for (int x = 0; x < roi.width; ++x) {
      const int r = in[4 * x], g = in[4 * x + 1], b = in[4 * x + 2];
      const int y = (19595 * r + 38470 * g + 7471 * b + 32768) >> 16;
      const int u = ((-9641 * r - 18927 * g + 28568 * b + 32768) >> 16) + 128;
      const int v = ((40290 * r - 33738 * g - 6552 * b + 32768) >> 16) + 128;
      out[4 * x] = static_cast<uint8_t>(y);
      out[4 * x + 1] = static_cast<uint8_t>(std::clamp(u, 0, 255));
      out[4 * x + 2] = static_cast<uint8_t>(std::clamp(v, 0, 255));
    }
  }
  return true;
}

bool YUVToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  return PerPixel(src, srcStep, 4, dst, dstStep, 4, roi, [](const uint8_t* p, uint8_t* q) {
    const int y = p[0], u = p[1] - 128, v = p[2] - 128;
    const int r = y + Fix(74711 * v), g = y - Fix(25822 * u + 38076 * v), b = y + Fix(133169 * u);
    q[0] = Clamp8(r), q[1] = Clamp8(g), q[2] = Clamp8(b);
  });
}

bool YCbCr422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  const Size pairs{(roi.width + 1) / 2, roi.height};
  if (roi.width < 1 || !ViewOk(src, srcStep, pairs, 4) || !ViewOk(dst, dstStep, roi, 3)) return false;
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t* in = RowOf(src, srcStep, y);
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int x = 0; x < roi.width; ++x) {
      const uint8_t* pair = in + (x / 2) * 4;
      const int l = 76284 * (pair[x & 1 ? 2 : 0] - 16), cb = pair[1] - 128, cr = pair[3] - 128;
      out[3 * x] = Clamp8(Fix(l + 104595 * cr));
      out[3 * x + 1] = Clamp8(Fix(l - 25690 * cb - 53281 * cr));
      out[3 * x + 2] = Clamp8(Fix(l + 132186 * cb));
    }
  }
  return true;
}

bool RGBToYCbCr422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  const Size pairs{(roi.width + 1) / 2, roi.height};
  if (roi.width < 1 || !ViewOk(src, srcStep, roi, 3) || !ViewOk(dst, dstStep, pairs, 4)) return false;
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t* in = RowOf(src, srcStep, y);
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int k = 0; k < pairs.width; ++k) {
      const uint8_t* a = in + 6 * k;
      const uint8_t* b = 2 * k + 1 < roi.width ? a + 3 : a;
      auto luma = [](const uint8_t* p) { return Clamp8(16 + Fix(16829 * p[0] + 33039 * p[1] + 6416 * p[2])); };
      auto cb = [](const uint8_t* p) { return -9714 * p[0] - 19071 * p[1] + 28785 * p[2]; };
      auto cr = [](const uint8_t* p) { return 28785 * p[0] - 24104 * p[1] - 4681 * p[2]; };
      out[4 * k] = luma(a);
      out[4 * k + 1] = Clamp8(128 + ((cb(a) + cb(b) + 65536) >> 17));
      out[4 * k + 2] = luma(b);
      out[4 * k + 3] = Clamp8(128 + ((cr(a) + cr(b) + 65536) >> 17));
    }
  }
  return true;
}

bool RGBToHSV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  return PerPixel(src, srcStep, 4, dst, dstStep, 4, roi, [](const uint8_t* p, uint8_t* q) {
    const int r = p[0], g = p[1], b = p[2];
    const int v = std::max({r, g, b}), d = v - std::min({r, g, b});
    double h = 0, s = 0;
    if (v > 0 && d > 0) {
      s = double(d) / v * 255.0;
      if (b == v) h = 4.0 + double(r - g) / d;
      else if (g == v) h = 2.0 + double(b - r) / d;
      else h = double(g - b) / d;
      h *= 255.0 / 6.0;
      if (h < 0) h += 255.0;
    }
    q[0] = static_cast<uint8_t>(h + 0.499999);
    q[1] = static_cast<uint8_t>(s + 0.499999);
    q[2] = static_cast<uint8_t>(v);
  });
}

bool HSVToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  return PerPixel(src, srcStep, 4, dst, dstStep, 4, roi, [](const uint8_t* p, uint8_t* q) {
    const int H = p[0], S = p[1], V = p[2];
    if (S == 0) {
      q[0] = q[1] = q[2] = static_cast<uint8_t>(V);
      return;
    }
    const double hp = H * 6.0 / 255.0, s = S / 255.0;
    int i = static_cast<int>(std::floor(hp));
    const double f = hp - i;
    if (i >= 6) i = 0;
    auto rnd = [](double x) { return Clamp8(static_cast<int>(std::floor(x + 0.5))); };
    const uint8_t v = static_cast<uint8_t>(V), pp = rnd(V * (1 - s)), qq = rnd(V * (1 - s * f)),
                  t = rnd(V * (1 - s * (1 - f)));
    const uint8_t table[6][3] = {{v, t, pp}, {qq, v, pp}, {pp, v, t}, {pp, qq, v}, {t, pp, v}, {v, pp, qq}};
    q[0] = table[i][0], q[1] = table[i][1], q[2] = table[i][2];
  });
}

}  // namespace fxi
