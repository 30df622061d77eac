// Point operations, depth change, directional gradients, box blur and
// smoothing of the wipe's image class.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "mapfx/core/kernels/pixel.h"
#include "mapfx/core/kernels/procedural.h"
#include "mapfx/core/kernels/smoothing.h"
#include "mapwipe/core/image.h"
#include "mapwipe/core/image_rows.h"
#include "mapwipe/core/kernels.h"
#include "mapwipe/core/sampling.h"

namespace mapwipe {

using fxpix::RowAt;

int CFxImage::Invert() {
  if (!Begin() || src_.depth != dst_.depth) return 0;
  // Flipping the bits turns an 8-bit v into 255 - v, so 10 becomes 245.
  iplXorS(&src_, &dst_, 0xFFFFFFFFu);
  return End();
}

int CFxImage::DirectionalGradientGrid(float gain, float direction, int distance) {
  if (!Begin()) return 0;
  // The source is cloned even when the buffers differ, so the gradient never reads samples it has
  // already overwritten.
  IplImage* c = CloneIplHeader(&src_);
  if (!c) return 0;
  GridGradient(*c, dst_, width_, height_, gain, direction, distance);
  iplDeallocate(c, IPL_IMAGE_ALL);
  return End();
}

int CFxImage::CopyPixels() {
  if (!Begin() || !src_.imageData || !dst_.imageData) return 0;
  if (src_.imageData == dst_.imageData) return 1;
  if (!fxpix::CopyHeaderPixels(src_, dst_)) return 0;
  return End();
}

int CFxImage::ShiftLeft(int bits) {
  if (!Begin()) return 0;
  iplLShiftS(&src_, &dst_, static_cast<unsigned>(bits));
  return End();
}

int CFxImage::AddNoise(int type, int seed, int first, int second) {
  // The type is tested before Begin, so a refused call allocates no pixels.
  if ((type != 0 && type != 1) || !Begin()) return 0;
  AddHeaderNoise(&dst_, type == 0 ? 1 : 0, seed, first, second);  // the header helper counts 0 as Gaussian
  return End();
}

int CFxImage::Fill(int value) {
  if (!Begin()) return 0;
  iplSet(&dst_, value);
  return End();
}

int CFxImage::FillPattern(uint32_t columnMask, uint32_t rowMask, uint32_t a, uint32_t b) {
  if (!Begin() || src_.depth != IPL_DEPTH_8U || src_.nChannels != 4 || !fxpix::Covers(dst_, width_, height_, 4))
    return 0;
  FillTwoColourPattern(dst_, width_, height_, columnMask, rowMask, a, b);
  return End();
}

int CFxImage::MultiplyMask(CFxImage* mask) {
  if (!Begin() || src_.depth != dst_.depth || !Is8(src_.depth) || src_.nChannels != 1 ||
      !ArgCovers(mask, width_, height_, Gray) || !fxpix::Covers(src_, width_, height_, 1) ||
      !fxpix::Covers(dst_, width_, height_, 1))
    return 0;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* s = RowAt<const uint8_t>(src_, y);
    const uint8_t* m = ArgRow<const uint8_t>(*mask, y);
    uint8_t* d = RowAt<uint8_t>(dst_, y);
    // Dividing by 256 and not 255 means a full mask darkens slightly: 255 x 255 >> 8 = 254. A mask
    // of 128 over 200 gives 100.
    for (int x = 0; x < width_; ++x) d[x] = static_cast<uint8_t>((m[x] * s[x]) >> 8);
  }
  return End();
}

int CFxImage::ConvertDepth(int depth) {
  // The buffer is replaced by a new one, so the image must own its pixels and have no source or
  // destination bound.
  if (source_ || dest_ || !pixels_ || attached_ || !IsReady()) return 0;
  const int row = ImageRowBytes(width_, height_, kind_, depth);
  IplImage from;
  if (row == 0 || !BuildIplHeader(&from)) return 0;
  auto* p = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(height_), static_cast<size_t>(row)));
  if (!p) return 0;
  // Starting from a copy of the old header keeps size, channels and origin, and only what depends
  // on the sample size is replaced.
  IplImage to = from;
  to.depth = depth;
  to.widthStep = row;
  to.imageSize = row * height_;
  to.imageData = to.imageDataOrigin = p;
  iplConvert(&from, &to);
  // The old buffer goes only after the conversion has read it. The failure exits all lie above, so
  // a refused change leaves the image as it was.
  std::free(pixels_);
  pixels_ = p;
  stride_ = row;
  depth_ = depth;
  return 1;
}

int CFxImage::OffsetByMap(CFxImage* map) {
  if (!Begin() || !Is8(src_.depth) || src_.nChannels != 4 || !ArgCovers(map, width_, height_, Gray) ||
      !fxpix::Covers(src_, width_, height_, 4) || !fxpix::Covers(dst_, width_, height_, 4) || !Is8(dst_.depth))
    return 0;
  // Outside mode 1 the stored limits are ignored and the full byte range applies.
  const int lo = levelMode_ == 1 ? levelLow_ : 0, hi = levelMode_ == 1 ? levelHigh_ : 255;
  const bool wide = Is16(map->GetDepth());
  if (!wide && !Is8(map->GetDepth())) return End();
  auto level = [&](int v) { return static_cast<uint32_t>(v < lo ? lo : v > hi ? hi : v) & 0xFF; };
  for (int y = 0; y < height_; ++y) {
    const uint32_t* s = RowAt<const uint32_t>(src_, y);
    uint32_t* d = RowAt<uint32_t>(dst_, y);
    for (int x = 0; x < width_; ++x) {
      int u;
      uint32_t alpha;
      if (wide) {
        // The shift keeps the sign: a map value of 160 adds 10 and -160 subtracts 10. Small values
        // from 0 to 15 give 0 and take the plain copy.
        u = ArgRow<const int16_t>(*map, y)[x] >> 4;
        if (u == 0) {
          d[x] = s[x];
          continue;
        }
        alpha = s[x] & 0xFF000000u;
      } else {
        // A map byte of 128 is neutral, 138 adds 20, 0 subtracts 256 and 255 adds 254. Alpha is
        // read from the destination here, so it has to hold something meaningful beforehand.
        u = 2 * ArgRow<const uint8_t>(*map, y)[x] - 256;
        alpha = d[x] & 0xFF000000u;
      }
      uint32_t out = alpha;
      // The sum is formed as a signed int and limited before packing, so no channel carries into
      // its neighbour: 250 + 10 becomes 255 in the full range.
      for (int c = 0; c < 3; ++c) out |= level(static_cast<int>((s[x] >> (8 * c)) & 0xFF) + u) << (8 * c);
      d[x] = out;
    }
  }
  return End();
}

int CFxImage::DirectionalGradient(float gain, float turns) {
  if (!Begin()) return 0;
  IplImage* c = CloneIplHeader(&src_);
  if (!c) return 0;
  if (src_.nChannels == 1 && dst_.nChannels == 1 && fxpix::Covers(*c, width_, height_, 1) &&
      fxpix::Covers(dst_, width_, height_, 1)) {
    const double a = double{turns} * 6.283185307;
    // The step is one pixel long in 16.16: turns = 0 gives dx = 65536 and dy = 0, so the left and
    // right neighbours are compared. On a field the rows are further apart in the picture, hence
    // the halved dy.
    const int64_t dx = fxpix::TruncAmount(std::cos(a) * 65536);
    int64_t dy = fxpix::TruncAmount(std::sin(a) * 65536);
    if (scale_ != 0x10000) dy /= 2;
    const int mx = width_ - 1, my = height_ - 1;
    auto at = [](int64_t v) { return static_cast<int32_t>(fxpix::Clamp(v, INT32_MIN, INT32_MAX)); };
    if (Is16(dst_.depth) && Is16(c->depth)) {
      const int64_t g = fxpix::TruncAmount(255.0 * double{gain});
      const auto* plane = reinterpret_cast<const int16_t*>(c->imageData);
      const int step = c->widthStep / 2;
      for (int i = 0; i < height_; ++i) {
        int16_t* d = RowAt<int16_t>(dst_, i);
        for (int j = 0; j < width_; ++j) {
          const int64_t x = int64_t{j} * 65536, y = int64_t{i} * 65536;
          const int64_t diff = SampleBilinear16S(mx, my, at(x - dx), at(y - dy), plane, step) -
                               SampleBilinear16S(mx, my, at(x + dx), at(y + dy), plane, step);
          // Signed samples need no offset, so a flat area gives 0. With gain 1, g is 255 and a
          // difference of 100 becomes 25500 >> 8 = 99.
          d[j] = static_cast<int16_t>(fxpix::Clamp((g * diff) >> 8, INT16_MIN, INT16_MAX));
        }
      }
    } else if (Is8(dst_.depth) && Is8(c->depth)) {
      const int64_t g = fxpix::TruncAmount(double{gain} * (dst_.depth == IPL_DEPTH_8S ? 127 : 255));
      for (int i = 0; i < height_; ++i) {
        uint8_t* d = RowAt<uint8_t>(dst_, i);
        for (int j = 0; j < width_; ++j) {
          const int64_t x = int64_t{j} * 65536, y = int64_t{i} * 65536;
          const int64_t v = g * (int64_t{SampleBilinear8Clamped(mx, my, at(x - dx), at(y - dy), c->imageData,
                                                                c->widthStep)} -
                                 SampleBilinear8Clamped(mx, my, at(x + dx), at(y + dy), c->imageData, c->widthStep));
          // Unlike the 16-bit case, the result is centred on 128, which stands for no slope. The
          // limits on v match what fits after the shift: -32768 gives 0 and 32767 gives 255. With
          // g = 255 a difference of 60 gives 59 + 128 = 187.
          d[j] = static_cast<uint8_t>(v < -32768 ? 0 : v > 32767 ? 255 : (v >> 8) + 128);
        }
      }
    }
  }
  iplDeallocate(c, IPL_IMAGE_ALL);
  return End();
}

int CFxImage::BoxBlur(float amount) {
  if (!Begin()) return 0;
  if (!(amount >= 0)) amount = 0;  // NaN too
  if (amount > 1) amount = 1;
  IplImage* c = CloneIplHeader(&src_);
  if (!c) return 0;
  // The radius is split into a whole part r and a fraction f, and the boxes for r and r + 1 are
  // mixed by f. An amount of 0.25 on a frame is 7.5, so r = 7, f = 0.5 and the boxes are 15 and 17
  // pixels wide.
  int r;
  double f;
  int inner[4], outer[4];  // columns, rows, anchor x, anchor y
  if (scale_ == 0x10000) {
    r = static_cast<int>(amount * 30);
    f = std::clamp(double{amount} * 30 - r, 0.0, 1.0);
    const int in[4] = {2 * r + 1, 2 * r + 1, r, r}, out[4] = {2 * r + 3, 2 * r + 3, r + 1, r + 1};
    std::copy(in, in + 4, inner);
    std::copy(out, out + 4, outer);
  } else {
    r = static_cast<int>(amount * 15);
    f = std::clamp(double{amount} * 15 - r, 0.0, 1.0);
    const int in[4] = {2 * r + 1, 4 * r - 1, r, (4 * r - 1) / 2}, out[4] = {2 * r + 3, 4 * r + 3, r + 1, (4 * r + 3) / 2};
    std::copy(in, in + 4, inner);
    std::copy(out, out + 4, outer);
  }
  // At r = 0 the clone stays unblurred and serves as the inner picture. The field formula would
  // give -1 rows there, which this test keeps from the library.
  if (r > 0) iplBlur(c, c, inner[0], inner[1], inner[2], inner[3]);
  iplBlur(&src_, &dst_, outer[0], outer[1], outer[2], outer[3]);
  const int F = static_cast<int>(f * 255);
  if (src_.depth & IPL_DEPTH_SIGN) {
    iplMultiplyS(c, c, (255 - F) >> 5);
    iplRShiftS(c, c, 3);
    iplMultiplyS(&dst_, &dst_, F >> 5);
    iplRShiftS(&dst_, &dst_, 3);
  } else {
    // The weights add up to 255: f = 0.5 gives F = 127 for the outer box and 128 for the inner
    // one, so a flat area keeps its level.
    iplMultiplySScale(c, c, 255 - F);
    iplMultiplySScale(&dst_, &dst_, F);
  }
  iplAdd(c, &dst_, &dst_);
  if (dst_.nChannels == 4) {
    // Channel of interest 4 limits the copy to alpha. The regions are hung on copies of the
    // headers, so src_ and dst_ do not keep pointers to these locals after the return.
    IplROI sr{4, 0, 0, src_.width, src_.height}, dr{4, 0, 0, dst_.width, dst_.height};
    IplImage s = src_, d = dst_;
    s.roi = &sr;
    d.roi = &dr;
    iplCopy(&s, &d);
  }
  iplDeallocate(c, IPL_IMAGE_ALL);
  return End();
}

namespace {

enum class Axis { Rows, Columns };

}  // namespace

// The smoothing kernels by kind and sign; 1 when not ready, else 0.
static int Smooth(CFxImage& img, const float* rates, Axis axis) {
  // The return values run against the other operations: 0 is the normal end and also the answer to
  // missing rates or pixels.
  if (!img.IsReady()) return 1;
  IplImage d;
  // The header itself is not used afterwards. Building it allocates the destination if needed, so
  // it must happen before the pixel pointers and steps are read. Source pixels are not allocated
  // here for a bound source and must exist already. This exit drops the source binding too.
  if (!rates || !img.GetDestHeader(&d) || !img.GetSourcePixels()) {
    img.ClearSource();
    return 0;
  }
  const int w = img.GetWidth(), h = img.GetRows();
  const uint8_t* s = img.GetSourcePixels();
  uint8_t* t = img.GetDestPixels();
  const int ss = img.GetSourceRowStep(), ds = img.GetDestRowStep();
  const bool sgn = (img.GetDepth() & IPL_DEPTH_SIGN) != 0, rows = axis == Axis::Rows;
  const float r0 = rates[0] * 255;
  // The choice goes by kind and sign, not by sample size: signed gray goes to the 16-bit kernels
  // and unsigned gray to the 8-bit ones.
  if (img.GetKind() == CFxImage::Gray && sgn) {
    auto* s16 = reinterpret_cast<const int16_t*>(s);
    auto* d16 = reinterpret_cast<int16_t*>(t);
    rows ? SmoothRows16(w, h, s16, ss, d16, ds, r0) : SmoothColumns16(w, h, s16, ss, d16, ds, r0);
  } else if (img.GetKind() == CFxImage::Gray) {
    rows ? SmoothRows8(w, h, s, ss, t, ds, r0) : SmoothColumns8(w, h, s, ss, t, ds, r0);
  } else if (!sgn) {
    auto* s32 = reinterpret_cast<const uint32_t*>(s);
    auto* d32 = reinterpret_cast<uint32_t*>(t);
    const float r1 = rates[1] * 255, r2 = rates[2] * 255, r3 = rates[3] * 255;
    rows ? mapwipe::SmoothRowsARGB(w, h, s32, ss, d32, ds, r0, r1, r2, r3)
         : SmoothColumnsARGB(w, h, s32, ss, d32, ds, r0, r1, r2, r3);
  }
  img.ClearSource();
  return 0;
}

int CFxImage::SmoothRows(const float* rates) { return Smooth(*this, rates, Axis::Rows); }

int CFxImage::SmoothColumns(const float* rates) { return Smooth(*this, rates, Axis::Columns); }

int CFxImage::ExtractChannel(int selector, int check) {
  // Begin has to succeed first, because the channel count tested after it comes from the header it
  // builds.
  if (!Begin() || (check == 4 && dst_.nChannels > 2)) return 0;
  if (selector == 4) {
    if (src_.nChannels < 3) {
      iplCopy(&src_, &dst_);
    } else {
      // Tells the library the order of the channels in memory so that its gray weights meet the
      // right colours; the 4 bytes include the terminating zero. Only the header in src_ changes,
      // and Begin builds it anew.
      std::memcpy(src_.channelSeq, "BGR", 4);
      iplColorToGray(&src_, &dst_);
    }
    return End();
  }
  if (!Is8(src_.depth) || !Is8(dst_.depth) || !fxpix::Covers(src_, width_, height_, 4) || !dst_.imageData ||
      dst_.width < width_ || dst_.height < height_)
    return 0;
  for (int y = 0; y < height_; ++y) {
    const uint32_t* s = RowAt<const uint32_t>(src_, y);
    uint8_t* d = RowAt<uint8_t>(dst_, y);
    for (int x = 0; x < width_; ++x) d[x] = static_cast<uint8_t>(s[x] >> 24);
  }
  return End();
}

namespace {

// Colour 8-bit source and destination covering width x rows.
bool ColourPair(const IplImage& s, const IplImage& d, int w, int h) {
  return Is8(s.depth) && Is8(d.depth) && fxpix::Covers(s, w, h, 4) && fxpix::Covers(d, w, h, 4);
}

}  // namespace

int CFxImage::InvertAlpha() {
  if (!Begin() || !ColourPair(src_, dst_, width_, height_)) return 0;
  for (int y = 0; y < height_; ++y) {
    const uint32_t* s = RowAt<const uint32_t>(src_, y);
    uint32_t* d = RowAt<uint32_t>(dst_, y);
    // Only the top byte is flipped, so alpha becomes 255 minus itself and the colours pass
    // through: 0x40 turns into 0xBF.
    for (int x = 0; x < width_; ++x) d[x] = s[x] ^ 0xFF000000u;
  }
  return End();
}

int CFxImage::ScaleAlpha(double amount) {
  if (!Begin() || !ColourPair(src_, dst_, width_, height_)) return 0;
  const uint32_t a = static_cast<uint32_t>(fxpix::TruncSat(amount * 255, 0, 255));
  for (int y = 0; y < height_; ++y) {
    const uint32_t* s = RowAt<const uint32_t>(src_, y);
    uint32_t* d = RowAt<uint32_t>(dst_, y);
    for (int x = 0; x < width_; ++x) {
      // Multiplying by 258 and shifting by 16 stands in for a division by about 254. An amount of
      // 0.5 gives a = 127, and opaque alpha becomes 127 x 255 x 258 >> 16 = 127. The largest
      // product fits in 32 bits and the result in a byte. The two ends are handled apart so that 0
      // clears alpha and 255 keeps it exactly.
      const uint32_t alpha = a == 0 ? 0 : a == 255 ? s[x] >> 24 : (a * (s[x] >> 24) * 258) >> 16;
      d[x] = (s[x] & 0x00FFFFFF) | (alpha << 24);
    }
  }
  return End();
}

int CFxImage::ColorizeByTable(CFxImage* map, const uint32_t* table) {
  if (!table || !Begin() || !ColourPair(src_, dst_, width_, height_) || !ArgCovers(map, width_, height_, Gray))
    return 0;
  if (Is8(map->GetDepth()))
    for (int y = 0; y < height_; ++y) {
      const uint8_t* m = ArgRow<const uint8_t>(*map, y);
      uint32_t* d = RowAt<uint32_t>(dst_, y);
      // The map byte indexes the table directly, so the table needs 256 entries. Alpha comes from
      // the table as well, and the source's pixels are not read although its format must fit.
      for (int x = 0; x < width_; ++x) d[x] = table[m[x]];
    }
  return End();
}

}  // namespace mapwipe
