/*
 * Filters four-byte pixels in blue, green, red, alpha order, with the rows split into bands that
 * write only their own rows. Several steps take an image that holds a blur, layer or edge response
 * on entry and the result on return, so a pixel's old bytes must be read before they are
 * overwritten. Lookup tables are finished before the loops that read them start. Region and
 * RowSlice lend views of the caller's pixels, which must outlive the view.
 */
#include "effectlib/framework/filter_steps.h"

#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/param_reading.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/simd.h"

namespace effectlib {

ImageBuffer Region(const ImageBuffer& image, int w, int h) {
  ImageBuffer view = image;
  // The copied struct points at the same pixels, so it must give up the ownership flag or they
  // would have two owners.
  view.owned = false;
  view.width = std::min(w, image.width);
  view.height = std::min(h, image.height);
  return view;
}

// Unlike Region, nothing is clamped here: the caller keeps 0 <= first <= end <= height. The stride
// is unchanged, so Row(0) of the slice is Row(first) of the image.
ImageBuffer RowSlice(const ImageBuffer& image, int first, int end) {
  ImageBuffer view = image;
  view.owned = false;
  view.pixels = image.Row(first);
  view.height = end - first;
  return view;
}

uint32_t ReadColour(IVideoHost* host, int index, uint32_t preload) {
  return ReadParam(host, index, kKindColour, ParamValue::Colour(preload)).colour() &
         0xFFFFFFu;
}

uint32_t ReadColour(IVideoHost* host, const EffectTable& table, int index) {
  return ReadParam(host, table, index).colour() & 0xFFFFFFu;
}

int CutTo(double v, int lo, int hi) {
  // Written as a negated comparison so that NaN, which compares false, leaves here and does not
  // reach the cast below, where it would be undefined.
  if (!(v > lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int>(v);
}

namespace {

// One row of GlowCombine, written so the compiler can vectorise it.
[[gnu::always_inline]] inline void GlowCombineRow(const uint8_t* s, uint8_t* d, int w, int gain, Rgb cap) {
  for (int x = 0; x < w; ++x, s += 4, d += 4) {
    const int ls = Luma(s);
    // Read before d is overwritten below. The result can pass 255: luma 200 with gain 512 gives
    // 400, which is why alpha is cut separately.
    const int lg = (Luma(d) * gain) >> 8;
    const int lift = ls < lg ? lg - ls : 0;
    // With lift 100, cap.b 128 and a picture byte of 100 the sum is 100 + 50 = 150, cut to 128.
    // The cap also applies where lift is 0, so a picture brighter than the cap is darkened.
    const int b = std::min<int>(cap.b, s[0] + ((lift * cap.b) >> 8));
    const int g = std::min<int>(cap.g, s[1] + ((lift * cap.g) >> 8));
    const int r = std::min<int>(cap.r, s[2] + ((lift * cap.r) >> 8));
    const int a = std::max<int>(s[3], std::min(lg, 255));
    d[0] = static_cast<uint8_t>(b), d[1] = static_cast<uint8_t>(g), d[2] = static_cast<uint8_t>(r);
    d[3] = static_cast<uint8_t>(a);
  }
}

// The same inlined body built for wider vectors; call it only when fxi::WideVectors() says the
// processor has them.
FXI_WIDE_LOOPS void GlowCombineRowWide(const uint8_t* s, uint8_t* d, int w, int gain, Rgb cap) {
  GlowCombineRow(s, d, w, gain, cap);
}

}  // namespace

void GlowCombine(const ImageBuffer& picture, ImageBuffer& glow, int w, int h, int gain, Rgb cap) {
  const bool wide = fxi::WideVectors();
  fxbands::RunRowBands(h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      if (wide) GlowCombineRowWide(picture.Row(y), glow.Row(y), w, gain, cap);
      else GlowCombineRow(picture.Row(y), glow.Row(y), w, gain, cap);
    }
  });
}

// Keep w within cw: a pixel outside the converted area would have its plain colour bytes mapped as
// saturation and value.
void MapInHsv(ImageBuffer& image, int w, int h, int cw, int ch, const uint8_t* saturation, const uint8_t* value) {
  // Each row by itself.
  fxbands::RunRowBands(ch, [&](int first, int end) {
    uint8_t* rows = image.Row(first);
    const fxi::Size area{cw, end - first};
    fxi::RGBToHSV_8u_AC4R(rows, image.stride, rows, image.stride, area);
    // A band can reach past h, or start there; those rows go through HSV and back without the
    // mapping.
    for (int y = first; y < std::min(end, h); ++y) {
      uint8_t* d = image.Row(y);
      for (int x = 0; x < w; ++x, d += 4) {
        d[1] = saturation[d[1]];
        d[2] = value[d[2]];
      }
    }
    fxi::HSVToRGB_8u_AC4R(rows, image.stride, rows, image.stride, area);
  });
}

void MeltInto(const ImageBuffer& picture, ImageBuffer& layer, int w, int h, int gain) {
  RunOwnRows(picture, layer, w, h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const uint8_t* k = picture.Row(y);
      uint8_t* d = layer.Row(y);
      for (int x = 0; x < w; ++x, k += 4, d += 4) {
        // Taken once before the loop because d changes under it. Layer luma 120 at gain 256 over
        // picture luma 100 gives 20, added to all four bytes, alpha included.
        const int lift = ((Luma(d) * gain) >> 8) - Luma(k);
        for (int c = 0; c < 4; ++c)
          d[c] = static_cast<uint8_t>(lift > 0 ? std::min(255, k[c] + lift) : std::min(k[c], d[c]));
      }
    }
  });
}

void Shine(const ImageBuffer& source, ImageBuffer& destination, int w, int h, const ShineParams& p) {
  // 6.283 is a single-precision constant on the band term, a double on the phase.
  const long double band = static_cast<long double>(6.283f) * (6.0 * p.c + 1.0);
  const long double phase = 6.283 * p.e;
  const double k[3] = {p.kb, p.kg, p.kr};
  // The shine term depends only on the sum of the three colour bytes: one
  // value per sum, computed once.
  constexpr int kSums = 3 * 255 + 1;
  long double shine[kSums];
  for (int sum = 0; sum <= 3 * 255; ++sum) {
    // The factor is 1 / 768, so v runs from 0 to about 0.996. At sum 384, v is 0.5, and with d = 0
    // the shine is (0.5 + 0.5) x b x 256.
    const double v = sum * 0.0013020833333333333;
    shine[sum] = (v + (1.0L + p.d * std::sin(band * v + phase)) * 0.5L) * p.b * 256.0L;
  }
  const auto channel = [&](int c, int byte, long double t) {
    return static_cast<uint8_t>(CutTo(static_cast<double>(p.a * byte + k[c] * t), 0, 255));
  };
  // A large picture takes every result from a table by channel, sum and
  // byte, made once (in bands of sums): fewer evaluations than pixels.
  constexpr int kEntries = 3 * kSums * 256;
  // The threshold is 294144 pixels: 640 x 480 asks for the table, 320 x 240 does not. If the
  // memory cannot be had, the pixels are computed directly through the same channel function, with
  // equal results.
  const AllocatedBlock memory(int64_t{w} * h >= kEntries / 2 ? kEntries : 0, nullptr);
  auto* table = static_cast<uint8_t*>(memory.get());
  if (table != nullptr) {
    // Different sums fill different entries, so the bands do not collide.
    fxbands::RunRowBands(kSums, [&](int first, int end) {
      for (int sum = first; sum < end; ++sum)
        for (int c = 0; c < 3; ++c)
          for (int byte = 0; byte < 256; ++byte) table[(c * kSums + sum) * 256 + byte] = channel(c, byte, shine[sum]);
    });
  }
  fxbands::RunRowBands(h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const uint8_t* s = source.Row(y);
      uint8_t* d = destination.Row(y);
      for (int x = 0; x < w; ++x, s += 4, d += 4) {
        // Summed before any byte is written, and each channel then reads just its own byte, so
        // source and destination may be the same image.
        const int sum = s[0] + s[1] + s[2];
        if (table != nullptr) {
          for (int c = 0; c < 3; ++c) d[c] = table[(c * kSums + sum) * 256 + s[c]];
        } else {
          const long double t = shine[sum];
          for (int c = 0; c < 3; ++c) d[c] = channel(c, s[c], t);
        }
        d[3] = s[3];
      }
    }
  });
}

void InkOrPaper(const ImageBuffer& picture, ImageBuffer& edges, int w, int h, float a, Rgb paper, Rgb ink) {
  const float inks[3] = {float(ink.b), float(ink.g), float(ink.r)};
  const float papers[3] = {float(paper.b), float(paper.g), float(paper.r)};
  RunOwnRows(picture, edges, w, h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const uint8_t* s = picture.Row(y);
      uint8_t* d = edges.Row(y);
      for (int x = 0; x < w; ++x, s += 4, d += 4) {
        // The choice must come before the loop below replaces the edge bytes it tests. With a =
        // 0.25, a picture byte of 200 and an ink byte of 40 give 50 + 30 = 80.
        const float* c = d[0] + d[1] + d[2] >= 400 ? inks : papers;
        for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(CutTo(a * s[i] + (1 - a) * c[i], 0, 255));
        d[3] = s[3];
      }
    }
  });
}

void ReplicateRing(ImageBuffer& image, int w, int h) {
  // The view makes the ring that of the w x h area rather than of the whole image, and sharing the
  // pixels puts the result straight into image.
  ImageBuffer area = Region(image, w, h);
  CopyReplicateBorder(area, area, 1, 1);
}

}  // namespace effectlib
