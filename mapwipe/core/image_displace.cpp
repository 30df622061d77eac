// Tapered displacement of the wipe's image class.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "mapfx/core/kernels/pixel.h"
#include "mapfx/core/kernels/procedural.h"
#include "mapwipe/core/image.h"
#include "mapwipe/core/image_rows.h"

namespace mapwipe {
namespace {

// Edge weights of n positions: 256, ramped from 0 over n x taper / 2 at both ends.
void TaperWeights(int32_t* w, int n, float taper) {
  // With n = 100 and taper 0.5 the ramp is 25 positions long: w[0] = 0, w[5] = 5 x 256 / 25 = 51,
  // mirrored at w[94], and 256 in the middle. A taper of 0.001 or less, or NaN, leaves the weights
  // flat.
  std::fill(w, w + n, 256);
  if (!(taper > 0.001f)) return;
  const float cw = static_cast<float>(n) * taper * 0.5f;
  for (int j = 0; j < n / 2 && j < cw; ++j) {
    w[j] = static_cast<int32_t>(static_cast<float>(j) * 256 / cw);
    w[n - 1 - j] = w[j];
  }
}

// (previous x w + v x (256 - w)) >> 8 per channel, w from a jump past one pixel.
uint32_t SoftenTear(uint32_t v, uint32_t previous, int64_t distance) {
  // Called for distances above 65536, one pixel in 16.16, so w runs from 1 to 128. A jump of two
  // pixels or more mixes both colours evenly; the previous one never outweighs the new.
  const int64_t w = (std::min<int64_t>(distance - 65536, 65535) >> 9) + 1;
  uint32_t out = 0;
  for (int c = 0; c < 32; c += 8)
    out |= static_cast<uint32_t>((((previous >> c) & 0xFF) * w + ((v >> c) & 0xFF) * (256 - w)) >> 8) << c;
  return out;
}

int32_t Pos(int64_t v) { return static_cast<int32_t>(fxpix::Clamp(v, INT32_MIN, INT32_MAX)); }

}  // namespace

int CFxImage::DisplaceTapered(CFxImage* xMap, CFxImage* yMap, float xAmount, float xCentre, float yAmount,
                              float yCentre, float taper, CFxImage* weight) {
  if (!Begin() || !Is8(src_.depth) || src_.nChannels != 4 || !ArgCovers(xMap, width_, height_, Gray) ||
      !ArgCovers(yMap, width_, height_, Gray) || !fxpix::Covers(src_, width_, height_, 4) ||
      !fxpix::Covers(dst_, width_, height_, 4) || (weight && !ArgCovers(weight, width_, height_, Gray)))
    return 0;
  IplImage* clone;
  const IplImage* s = Readable(clone);
  if (!s) return 0;
  const int w = width_, h = height_;
  // Column and row weights, the previous row's positions and results.
  std::unique_ptr<int32_t[]> colW(new (std::nothrow) int32_t[static_cast<size_t>(w)]);
  std::unique_ptr<int32_t[]> rowW(new (std::nothrow) int32_t[static_cast<size_t>(h)]);
  std::unique_ptr<int64_t[]> prevY(new (std::nothrow) int64_t[static_cast<size_t>(w)]);
  std::unique_ptr<uint32_t[]> prevOut(new (std::nothrow) uint32_t[static_cast<size_t>(w)]);
  if (!colW || !rowW || !prevY || !prevOut) {
    if (clone) iplDeallocate(clone, IPL_IMAGE_ALL);
    return 0;
  }
  TaperWeights(colW.get(), w, taper);
  TaperWeights(rowW.get(), h, taper);
  const float K = static_cast<float>(w) * xAmount, L = static_cast<float>(h) * yAmount;
  const bool wide = Is16(xMap->GetDepth());
  const bool xSigned = (xMap->GetDepth() & IPL_DEPTH_SIGN) != 0, ySigned = (yMap->GetDepth() & IPL_DEPTH_SIGN) != 0;
  if (wide || Is8(xMap->GetDepth())) {
    // These factors turn map units into 16.16 positions. For an 8-bit map with w = 1000, xAmount
    // 0.1 and centre 0.5, kx is 640 and cx is -127. A map byte of 255 then gives 255 - 127 - 1 =
    // 127 at full weight, and 127 x 640 = 81280 is about 1.24 pixels.
    const int64_t kx = wide ? fxpix::TruncAmount(K * 0.4f) : fxpix::TruncAmount(K * 6.4f);
    const int64_t ky = wide ? fxpix::TruncAmount(L * 0.53333336f) : fxpix::TruncAmount(L * 8.533334f);
    const int64_t cx = wide ? fxpix::TruncAmount((double{xCentre} - 0.5) * 8192) : fxpix::TruncAmount(xCentre * -255.0f);
    const int64_t cy = wide ? fxpix::TruncAmount((double{yCentre} - 0.5) * 8192) : fxpix::TruncAmount(yCentre * -255.0f);
    auto mapValue = [&](const CFxImage& m, bool sgn, int i, int j) -> int64_t {
      if (!wide) return ArgRow<const uint8_t>(m, i)[j];
      return sgn ? int64_t{ArgRow<const int16_t>(m, i)[j]} : int64_t{ArgRow<const uint16_t>(m, i)[j]};
    };
    const auto* plane = reinterpret_cast<const uint32_t*>(s->imageData);
    // The row step is counted in pixels because the plane is addressed as 32-bit words.
    const int step = s->widthStep / 4;
    for (int i = 0; i < h; ++i) {
      uint32_t* d = fxpix::RowAt<uint32_t>(dst_, i);
      const uint8_t* wm = weight ? ArgRow<const uint8_t>(*weight, i) : nullptr;
      int64_t prevX = 0;
      for (int j = 0; j < w; ++j) {
        int64_t q, r;
        if (wide) {
          q = (mapValue(*xMap, xSigned, i, j) * colW[j]) >> 8;
          r = (mapValue(*yMap, ySigned, i, j) * rowW[i]) >> 8;
        } else {
          q = ((mapValue(*xMap, false, i, j) + cx - 1) * colW[j]) >> 8;
          r = ((mapValue(*yMap, false, i, j) + cy - 1) * rowW[i]) >> 8;
        }
        if (wm) {
          q = (q * wm[j]) >> 8;
          r = (r * wm[j]) >> 8;
        }
        const int64_t x = wide ? (q - cx) * kx + int64_t{j} * 65536 : kx * q + int64_t{j} * 65536;
        const int64_t y = wide ? int64_t{i} * 65536 + (r - cy) * ky : int64_t{i} * 65536 + ky * r;
        uint32_t v = SampleBilinearARGB(w - 1, h - 1, Pos(x), Pos(y), plane, step);
        // The first row and column have no neighbour to compare with. Undisplaced neighbours lie
        // exactly 65536 apart, which is not above the limit, so only stretched or folded places
        // are softened. The horizontal step uses the left pixel as already softened, and the
        // vertical one then works on its result.
        if (i > 0 && j > 0) {
          if (std::llabs(x - prevX) > 65536) v = SoftenTear(v, d[j - 1], std::llabs(x - prevX));
          if (std::llabs(y - prevY[j]) > 65536) v = SoftenTear(v, prevOut[j], std::llabs(y - prevY[j]));
        }
        d[j] = v;
        // Stored after use: until here prevOut[j] and prevY[j] still belong to the row above.
        prevOut[j] = v;
        prevY[j] = y;
        prevX = x;
      }
    }
  }
  if (clone) iplDeallocate(clone, IPL_IMAGE_ALL);
  return End();
}

}  // namespace mapwipe
