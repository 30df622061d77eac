// Temporal lag: the state follows the incoming frame with a first pair of
// rates, the output follows the state with a second pair. 8-bit frames keep
// a 16-bit state of value x 256; 16-bit frames a signed 32-bit state of
// value x 128 in the low 23 bits. Without a bound destination nothing runs
// and the answer is 0.
#include <cstdint>

#include "mapfx/core/image/image.h"
#include "mapfx/core/kernels/pixel.h"

namespace {

struct LagRates {
  int r[4][4];  // per channel: rise1, fall1, rise2, fall2
};

// One channel through both stages; unit 256 (8-bit) or 128 (16-bit).
// Rates up to 256 keep every product in 32 bits; larger ones are done in
// 64 bits and the state keeps the low bits of its type.
inline int64_t Follow(int64_t x, int64_t& state, const int* r, int unitShift, int64_t hi) {
  int64_t e = (x << unitShift) - state;
  int64_t s1 = state + ((e * (e > 0 ? r[0] : r[1])) >> 8);
  state = s1;
  int64_t e2 = (x << unitShift) - s1;
  return fxpix::Clamp((s1 + ((e2 * (e2 > 0 ? r[2] : r[3])) >> 8)) >> unitShift, 0, hi);
}

}  // namespace

int CFxImage::UpdateLag(float rise1, float fall1, float rise2, float fall2, int flag0, int flag1, int flag2,
                        int flag3) {
  if (!IsReady()) return 0;
  IplImage state;
  if (!BuildIplHeader(&state) || !HasSource() || !HasDest()) return 0;
  if (!BeginOperation() || srcHeader_.nChannels != 4) return 0;
  int w = GetWidth(), h = GetRows();
  bool eight = (dstHeader_.depth & ~IPL_DEPTH_SIGN) == 8;
  bool sixteen = (dstHeader_.depth & ~IPL_DEPTH_SIGN) == 16;
  if (eight && !(state.depth == IPL_DEPTH_16U && srcHeader_.depth == IPL_DEPTH_8U && dstHeader_.depth == 8)) return 0;
  if (sixteen && !(state.depth == IPL_DEPTH_32S && srcHeader_.depth == IPL_DEPTH_16U && dstHeader_.depth == 16))
    return 0;
  if (!eight && !sixteen) return 0;
  if (state.nChannels != 4 || !fxpix::Covers(srcHeader_, w, h, 4) || !fxpix::Covers(dstHeader_, w, h, 4)) return 0;

  const int rates[4] = {fxpix::TruncAmount(double{rise1} * 256), fxpix::TruncAmount(double{fall1} * 256),
                        fxpix::TruncAmount(double{rise2} * 256), fxpix::TruncAmount(double{fall2} * 256)};
  const int flags[4] = {flag0, flag1, flag2, flag3};
  LagRates lr;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 4; ++i) lr.r[c][i] = flags[c] ? rates[i] : 256;

  int first = 0, step = 1;
  if (GetScale() != 0x10000) {
    first = GetFieldNumber() == 1 ? 0 : 1;
    step = 2;
  }
  for (int y = first; y < h; y += step) {
    if (eight) {
      const uint8_t* s = fxpix::RowAt<const uint8_t>(srcHeader_, y);
      uint8_t* d = fxpix::RowAt<uint8_t>(dstHeader_, y);
      uint16_t* st = fxpix::RowAt<uint16_t>(state, y);
      for (int i = 0; i < w * 4; ++i) {
        int64_t v = st[i];
        d[i] = static_cast<uint8_t>(Follow(s[i], v, lr.r[i & 3], 8, 255));
        st[i] = static_cast<uint16_t>(v);
      }
    } else {
      const uint16_t* s = fxpix::RowAt<const uint16_t>(srcHeader_, y);
      uint16_t* d = fxpix::RowAt<uint16_t>(dstHeader_, y);
      int32_t* st = fxpix::RowAt<int32_t>(state, y);
      for (int i = 0; i < w * 4; ++i) {
        int64_t v = st[i] & 0x7FFFFF;
        d[i] = static_cast<uint16_t>(Follow(s[i], v, lr.r[i & 3], 7, 65535));
        st[i] = static_cast<int32_t>(static_cast<uint32_t>(v));
      }
    }
  }
  return EndOperation();
}
