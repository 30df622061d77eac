// Blurs and smoothing of CFxImage: box blurs through IPL, the exponential
// smoothing and Gaussian band kernels, and a small integer convolution.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/ipl_bands.h"
#include "mapfx/core/kernels/gaussian.h"
#include "mapfx/core/kernels/mix.h"
#include "mapfx/core/kernels/pixel.h"
#include "mapfx/core/kernels/smoothing.h"

namespace {

bool Is16(int depth) { return iplBytesPerSample(depth) == 2; }
bool Signed(int depth) { return (depth & IPL_DEPTH_SIGN) != 0; }

float Clamp01(float v, float hi) { return v >= 0 ? (v <= hi ? v : hi) : 0; }  // NaN gives 0

// The alpha channel of the source copied to the destination over w x h, in
// bands of rows where the two lie apart or share their layout.
void CopyAlpha(IplImage& src, IplImage& dst, int w, int h) {
  if (dst.nChannels != 4) return;
  const auto rows = [&](int first, int end) {
    // Each band works on its own header copies, because the region is a pointer in the header and
    // bands sharing one header would overwrite each other's.
    IplImage s = src, d = dst;
    // The leading 4 is IPL's channel of interest, counted from 1, so iplCopy moves the fourth
    // channel and leaves the colour as it is. The rectangle limits it to rows first..end-1.
    IplROI a{4, 0, first, w, end - first}, b{4, 0, first, w, end - first};
    s.roi = &a;
    d.roi = &b;
    iplCopy(&s, &d);
  };
  if (h > 0 && !src.roi && !dst.roi && fxpix::SameRowsOrApart(src, dst)) RunRowBands(h, rows);
  else rows(0, h);
  // The caller's headers lose their region of interest here, whichever way the copy ran.
  src.roi = dst.roi = nullptr;
}

// dst = blur(r + 1) x (u + 1) + C x (M - u), the box blur weights of BoxBlur.
void CrossfadeInto(IplImage& dst, IplImage& c, int w, int h, int u) {
  // On entry dst holds the blur of radius r + 1 and c the one of radius r. Sizes or depths that
  // don't match leave dst as it is.
  if (!fxpix::Covers(dst, w, h, dst.nChannels) || !fxpix::Covers(c, w, h, dst.nChannels) || dst.depth != c.depth)
    return;
  const bool wide = Is16(dst.depth);
  // Unsigned samples: u is the share of dst, up to 255 at 8 bits and 65535 at 16. Of these kernels
  // CrossfadeARGB alone is given its strides in pixels, hence the / 4; the others get bytes.
  if (!Signed(c.depth) && !Signed(dst.depth)) {
    if (dst.nChannels == 1 && !wide)
      Crossfade8(w, h, dst.imageData, dst.widthStep, c.imageData, c.widthStep, dst.imageData, dst.widthStep, u);
    else if (dst.nChannels == 1)
      Crossfade16(w, h, reinterpret_cast<uint16_t*>(dst.imageData), dst.widthStep,
                  reinterpret_cast<uint16_t*>(c.imageData), c.widthStep, reinterpret_cast<uint16_t*>(dst.imageData),
                  dst.widthStep, static_cast<uint16_t>(u));
    else if (!wide)
      CrossfadeARGB(w, h, reinterpret_cast<uint32_t*>(dst.imageData), dst.widthStep / 4,
                    reinterpret_cast<uint32_t*>(c.imageData), c.widthStep / 4,
                    reinterpret_cast<uint32_t*>(dst.imageData), dst.widthStep / 4, u);
    else
      CrossfadeARGB64(w, h, reinterpret_cast<uint16_t*>(dst.imageData), dst.widthStep,
                      reinterpret_cast<uint16_t*>(c.imageData), c.widthStep,
                      reinterpret_cast<uint16_t*>(dst.imageData), dst.widthStep, u);
    return;
  }
  // Signed images: 8-bit weights (16-bit ones reduced to their high byte),
  // each applied as (weight >> 5) then >> 3, then the two added.
  int weight = wide ? u >> 8 : u;
  // Both images are scaled in place, so c is used up as well and must be scratch, not the source.
  // With k = 160 a signed sample is multiplied by 160 >> 5 = 5 and shifted right by 3, which is
  // 5/8.
  for (auto [img, k] : {std::pair<IplImage*, int>{&c, 255 - weight}, {&dst, weight}}) {
    if (Signed(img->depth)) {
      iplMultiplyS(img, img, k >> 5);
      iplRShiftS(img, img, 3);
    } else {
      iplMultiplySScale(img, img, k);
    }
  }
  iplAdd(&c, &dst, &dst);
}

// Rows top..top+rows-1 of a header without a region of interest.
IplImage RowsOf(const IplImage& h, int top, int rows) {
  IplImage r = h;
  r.imageData = r.imageDataOrigin = h.imageData + static_cast<ptrdiff_t>(top) * h.widthStep;
  r.height = rows;
  r.imageSize = h.widthStep * rows;
  return r;
}

}  // namespace

// Blends two box blurs of neighbouring whole radii by the fraction between them, so the strength
// grows without steps. On a frame, amount 0.25 gives radius 7.5: r = 7, boxes of 15 x 15 and 17 x
// 17, and u = 127 of 255 at 8 bits. The smaller blur goes to c, the larger to the destination, and
// CrossfadeInto then mixes c into it.
int CFxImage::BoxBlur(float amount) {
  if (!IsReady()) return 0;
  amount = Clamp01(amount, 4);
  if (!BeginOperation()) return 0;
  // Boxes of radius k: (2k + 1) square on frames, (4k + 1) x (2k + 1) on fields.
  const bool frame = GetScale() == 0x10000;
  const float radius = amount * (frame ? 30 : 15);
  const int r = static_cast<int>(radius);
  auto box = [frame](int k) {
    const int columns = frame ? 2 * k + 1 : 4 * k + 1;
    return [columns, k](IplImage* s, IplImage* d) { iplBlur(s, d, columns, 2 * k + 1, columns / 2, k); };
  };
  const int bytes = iplBytesPerSample(srcHeader_.depth);
  IplImage* c = nullptr;
  IplImage scratchHeader;
  if (r > 0 && (bytes == 1 || bytes == 2)) {
    // Both boxes in bands from the source (a copy of it when the destination
    // shares its pixels), the smaller into scratch of the source's layout.
    const IplImage* from = fxpix::PixelsApart(srcHeader_, dstHeader_) ? &srcHeader_ : KeptCopy(srcHeader_);
    if (!from) return 0;
    uint8_t* scratch = KeptScratch(static_cast<size_t>(srcHeader_.widthStep) * srcHeader_.height);
    if (!scratch) return 0;
    // The scratch header takes over the source's stride, depth and region pointer, and just its
    // data is moved. That is why c->roi is tested before the strips below.
    scratchHeader = srcHeader_;
    c = &scratchHeader;
    c->imageData = c->imageDataOrigin = scratch;
    fxpix::IplRowBands(*from, *c, box(r));
    fxpix::IplRowBands(*from, dstHeader_, box(r + 1));
  } else {
    // With r = 0 the smaller box is a single pixel, so a plain copy of the source serves as that
    // blur.
    if (!(c = KeptCopy(srcHeader_))) return 0;
    if (r > 0) box(r)(c, c);
    if (fxpix::PixelsApart(srcHeader_, dstHeader_)) fxpix::IplRowBands(srcHeader_, dstHeader_, box(r + 1));
    else fxpix::IplRowBands(*c, dstHeader_, box(r + 1));
  }
  float f = Clamp01(radius - static_cast<float>(r), 1);
  int u = static_cast<int>(f * (Is16(srcHeader_.depth) ? 65535 : 255));
  int w = GetWidth(), h = GetRows();
  // RowsOf moves the data pointer, which would shift a region of interest along with it, so strips
  // need headers without one.
  if (h > 0 && !srcHeader_.roi && !dstHeader_.roi && !c->roi && fxpix::SameRowsOrApart(srcHeader_, dstHeader_)) {
    // The crossfade and the source's alpha a strip of rows at a time, while the rows are in the cache.
    constexpr int kStrip = 16;
    // The bands here count strips, not rows: h = 40 gives (40 + 15) / 16 = 3 strips, the last of 8
    // rows.
    RunRowBands((h + kStrip - 1) / kStrip, [&](int first, int end) {
      for (int k = first; k < end; ++k) {
        const int top = k * kStrip, rows = std::min(kStrip, h - top);
        IplImage d = RowsOf(dstHeader_, top, rows), blur = RowsOf(*c, top, rows), from = RowsOf(srcHeader_, top, rows);
        CrossfadeInto(d, blur, w, rows, u);
        // Comes after the crossfade so that the copied alpha is the last thing written to these
        // rows. CopyAlpha may call RunRowBands again from inside this band, so band runs can nest.
        CopyAlpha(from, d, w, rows);
      }
    });
  } else {
    CrossfadeInto(dstHeader_, *c, w, h, u);
    CopyAlpha(srcHeader_, dstHeader_, w, h);
  }
  return EndOperation();
}

// One box of whole radius with no crossfade, so the strength moves in steps. Amount 0.5 gives r =
// 5 and an 11 x 11 box on a frame, and r = 2 with 9 x 5 on fields.
int CFxImage::BoxBlurSmall(float amount) {
  if (!IsReady()) return 0;
  amount = Clamp01(amount, 1);
  if (!BeginOperation()) return 0;
  if (amount < 0.01f) {
    if (srcHeader_.imageData != dstHeader_.imageData) iplCopy(&srcHeader_, &dstHeader_);
    return 1;
  }
  // The source read where it is when the destination lies apart from it.
  IplImage* c = fxpix::PixelsApart(srcHeader_, dstHeader_) ? &srcHeader_ : KeptCopy(srcHeader_);
  if (!c) return 0;
  bool frame = GetScale() == 0x10000;
  int r = static_cast<int>(amount * (frame ? 10 : 5));
  int bw = frame ? 2 * r + 1 : 4 * r + 1;
  const auto box = [&](IplImage* s, IplImage* d) { iplBlur(s, d, bw, 2 * r + 1, bw / 2, r); };
  if (r > 0) fxpix::IplRowBands(*c, dstHeader_, box);
  else iplCopy(c, &dstHeader_);
  CopyAlpha(srcHeader_, dstHeader_, GetWidth(), GetRows());
  return EndOperation();
}

namespace {

enum class Line { SmoothRows, SmoothColumns, GaussRows, GaussColumns, SelectRows, SelectColumns };

}  // namespace

// One band kernel picked by the working image's kind and depth; the buffers
// are the bound source and destination as the working image addresses them.
static int RunLineKernel(CFxImage& img, Line op, const float* v, float extra) {
  const int w = img.GetWidth(), h = img.GetRows(), ss = img.GetSourceRowStep(), ds = img.GetDestRowStep();
  const uint8_t* s = img.GetSourcePixels();
  uint8_t* d = img.GetDestPixels();
  const bool wide = Is16(img.GetDepth()), gray = img.GetKind() == CFxImage::Gray;
  auto s16 = reinterpret_cast<const int16_t*>(s);
  auto d16 = reinterpret_cast<int16_t*>(d);
  auto s32 = reinterpret_cast<const uint32_t*>(s);
  auto d32 = reinterpret_cast<uint32_t*>(d);
  auto s64 = reinterpret_cast<const uint16_t*>(s);
  auto d64 = reinterpret_cast<uint16_t*>(d);
  const bool columns = op == Line::SmoothColumns || op == Line::GaussColumns || op == Line::SelectColumns;
  if (op == Line::SmoothRows || op == Line::SmoothColumns) {
    // Rates are scaled by 255 for the kernels. A gray image reads v[0] alone, so its caller may
    // pass a single value; four-channel images need four.
    float r[4] = {v[0] * 255, 0, 0, 0};
    if (!gray)
      for (int c = 1; c < 4; ++c) r[c] = v[c] * 255;
    if (gray && wide) return (columns ? SmoothColumns16 : SmoothRows16)(w, h, s16, ss, d16, ds, r[0]);
    if (gray) return (columns ? SmoothColumns8 : SmoothRows8)(w, h, s, ss, d, ds, r[0]);
    if (wide) return (columns ? SmoothColumns64 : SmoothRows64)(w, h, s64, ss, d64, ds, r[0], r[1], r[2], r[3]);
    return (columns ? SmoothColumnsARGB : SmoothRowsARGB)(w, h, s32, ss, d32, ds, r[0], r[1], r[2], r[3]);
  }
  float z[4] = {v[0] * 30, 0, 0, 0};
  if (!gray)
    for (int c = 1; c < 4; ++c) z[c] = v[c] * 30;
  const bool selective = op == Line::SelectRows || op == Line::SelectColumns;
  if (gray && !wide) return 0;
  // For gray images extra is used as the Gaussian's extent. The selective operations pass 1
  // instead, so their threshold has no effect on gray.
  if (gray)
    return (columns ? GaussianColumns16 : GaussianRows16)(w, h, s16, ss, d16, ds, z[0], selective ? 1.0f : extra);
  if (selective && wide)
    return (columns ? SelectiveGaussianColumns64 : SelectiveGaussianRows64)(w, h, s64, ss, d64, ds, z[0], z[1], z[2],
                                                                             z[3], extra);
  if (selective)
    return (columns ? SelectiveGaussianColumnsARGB : SelectiveGaussianRowsARGB)(w, h, s32, ss, d32, ds, z[0], z[1],
                                                                                 z[2], z[3], extra);
  if (wide) return (columns ? GaussianColumns64 : GaussianRows64)(w, h, s64, ss, d64, ds, z[0], z[1], z[2], z[3]);
  return (columns ? GaussianColumnsARGB : GaussianRowsARGB)(w, h, s32, ss, d32, ds, z[0], z[1], z[2], z[3]);
}

namespace {

// The band kernels read the working image's extent from both buffers.
bool LineBuffersFit(const IplImage& s, const IplImage& d, int w, int h, int kind) {
  int ch = kind == CFxImage::Gray ? 1 : 4;
  return s.depth == d.depth && fxpix::Covers(s, w, h, ch) && fxpix::Covers(d, w, h, ch);
}

}  // namespace

// Defines one row or column method. The return value runs opposite to Convolve's: 1 for a null
// array or a failed BeginOperation, 0 otherwise, even where buffers that don't fit or samples over
// two bytes made it skip the kernel. ClearSource runs in both of those 0 cases.
#define FX_LINE_OP(decl, op, values, extra)                                                        \
  int CFxImage::decl {                                                                             \
    if (!values || !BeginOperation()) return 1;                                                    \
    if (LineBuffersFit(srcHeader_, dstHeader_, GetWidth(), GetRows(), GetKind()) &&               \
        iplBytesPerSample(GetDepth()) <= 2)                                                        \
      RunLineKernel(*this, op, values, extra);                                                     \
    ClearSource();                                                                                 \
    return 0;                                                                                      \
  }

FX_LINE_OP(SmoothRows(const float* rates), Line::SmoothRows, rates, 0)
FX_LINE_OP(SmoothColumns(const float* rates), Line::SmoothColumns, rates, 0)
FX_LINE_OP(GaussianBlurRows(const float* sizes, float extent), Line::GaussRows, sizes, extent)
FX_LINE_OP(GaussianBlurColumns(const float* sizes, float extent), Line::GaussColumns, sizes, extent)
FX_LINE_OP(SelectiveBlurRows(const float* sizes, float threshold), Line::SelectRows, sizes, threshold)
FX_LINE_OP(SelectiveBlurColumns(const float* sizes, float threshold), Line::SelectColumns, sizes, threshold)

#undef FX_LINE_OP

int CFxImage::Convolve(int columns, int rows, int anchorX, int anchorY, const int* coefficients, int shift) {
  if (!BeginOperation()) return 0;
  // shift is the right shift IPL applies to the sum: coefficients adding up to 16 with a shift of
  // 4 keep the level of a flat area.
  IplConvKernel* k = iplCreateConvKernel(columns, rows, anchorX, anchorY, coefficients, shift);
  if (!k) return 0;
  // The kernel reads the neighbours of each pixel, so it works from a copy that writing the
  // destination can't change.
  IplImage* c = KeptCopy(srcHeader_);
  if (!c) {
    iplDeleteConvKernel(k);
    return 0;
  }
  // iplConvolve2D takes an array of kernels, here &k with a length of 1. The bands use k, so it is
  // deleted after IplRowBands returns.
  fxpix::IplRowBands(*c, dstHeader_, [&k](IplImage* s, IplImage* d) { iplConvolve2D(s, d, &k, 1, IPL_SUM); });
  iplDeleteConvKernel(k);
  return 1;
}
