#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mapfx/core/image/displace_rows.h"
#include "mapfx/core/image/image.h"
#include "mapfx/core/image/tests/image_fixture.h"
#include "mapfx/core/kernels/tests/workers.h"
#include "platform/imaging/tests/vector_paths.h"

namespace {

using fxdisplace::Form;

// Signed 16-bit map samples spread over every smear level and beyond the
// position limit: small steps, a few pixels, far outside the frame.
void SpreadMap(CFxImage& map, uint32_t seed) {
  for (int y = 0; y < map.GetRows(); ++y)
    for (int x = 0; x < map.GetWidth(); ++x) {
      seed = seed * 1103515245u + 12345u;
      const int magnitude = 1 << ((seed >> 8) % 15);
      const int v = static_cast<int>((seed >> 16) % static_cast<uint32_t>(2 * magnitude + 1)) - magnitude;
      *fxtest::Px<int16_t>(map, x, y) = static_cast<int16_t>(v);
    }
}

// A colour image whose rows are `pad` pixels longer than its width.
struct Padded {
  std::vector<uint8_t> bytes;
  CFxImage image;
  Padded(int w, int h, int pad, int depth, uint32_t seed) {
    const int px = depth == 8 ? 4 : 8, stride = (w + pad) * px;
    bytes = fxtest::RandomBytes(seed, static_cast<size_t>(stride) * h);
    image.Attach(w, h, bytes.data(), stride, CFxImage::Color, 0, depth);
  }
};

// The source's header read bottom-up: its last row first, a negative step.
IplImage BottomUp(const IplImage& h, int rows) {
  IplImage flipped = h;
  flipped.imageData += static_cast<ptrdiff_t>(rows - 1) * h.widthStep;
  flipped.widthStep = -h.widthStep;
  return flipped;
}

// Map samples spread evenly over -limit..limit.
void EvenMap(CFxImage& map, int limit, uint32_t seed) {
  for (int y = 0; y < map.GetRows(); ++y)
    for (int x = 0; x < map.GetWidth(); ++x) {
      seed = seed * 1103515245u + 12345u;
      *fxtest::Px<int16_t>(map, x, y) =
          static_cast<int16_t>(static_cast<int>((seed >> 8) % static_cast<uint32_t>(2 * limit + 1)) - limit);
    }
}

struct Case {
  int w, h, pad;
  Form form;
  bool masked, bottomUp;
  int64_t k;
  int limit;         // of EvenMap; 0: SpreadMap
  int mapBytes = 2;  // 1: 8-bit noise maps read with offsets -128, -120
};

// The rows by DisplaceRows and by the plain loop, 8-bit colour with 16-bit maps.
void ExpectFastMatchesPlain(const Case& c) {
  const uint32_t seed = static_cast<uint32_t>(c.w * 131 + c.h * 7 + static_cast<int>(c.form) + (c.masked ? 50 : 0));
  Padded src(c.w, c.h, c.pad, 8, seed), fast(c.w, c.h, c.pad, 8, 1), plain(c.w, c.h, c.pad, 8, 1);
  CFxImage mx, my, mask;
  fxtest::Make(mx, c.w, c.h, CFxImage::Gray, 8 * c.mapBytes);
  fxtest::Make(my, c.w, c.h, CFxImage::Gray, 8 * c.mapBytes);
  fxtest::Make(mask, c.w, c.h, CFxImage::Gray, 8);
  if (c.mapBytes == 1) {
    fxtest::Noise(mx, seed + 1);
    fxtest::Noise(my, seed + 2);
  } else if (c.limit) {
    EvenMap(mx, c.limit, seed + 1);
    EvenMap(my, c.limit, seed + 2);
  } else {
    SpreadMap(mx, seed + 1);
    SpreadMap(my, seed + 2);
  }
  fxtest::Noise(mask, seed + 3);
  IplImage sh, fh, ph;
  ASSERT_TRUE(src.image.BuildIplHeader(&sh) && fast.image.BuildIplHeader(&fh) && plain.image.BuildIplHeader(&ph));
  if (c.bottomUp) sh = BottomUp(sh, c.h);
  const int64_t offX = c.mapBytes == 1 ? -128 : 0, offY = c.mapBytes == 1 ? -120 : 0;
  fxdisplace::Job job{c.form, &sh, &fh, c.w, c.h, c.mapBytes, &mx, &my, c.masked ? &mask : nullptr,
                      c.k,    c.k + 3, offX, offY};
  fxdisplace::DisplaceRows(job, 0, c.h);
  job.dst = &ph;
  fxdisplace::reference::DisplaceRows(job, 0, c.h);
  ASSERT_EQ(fast.bytes, plain.bytes) << c.w << " x " << c.h << " form " << static_cast<int>(c.form) << " mask "
                                     << c.masked << " bottom-up " << c.bottomUp << " k " << c.k << " limit "
                                     << c.limit << " map bytes " << c.mapBytes;
}

// Shapes from one pixel to frames where the deepest smear levels sample
// wholly inside (97 x 83, also with rows of 2^15 bytes) and rows whose
// positions pass the sampler's limit (8200 wide), sources top-down and
// bottom-up.
TEST(DisplaceRows, FastLoopMatchesThePlainLoop) {
  struct Shape {
    int w, h, pad;
  };
  fxi::testing::OnEveryPath([] {
    for (const Shape s : {Shape{1, 1, 0}, Shape{2, 3, 1}, Shape{7, 5, 3}, Shape{33, 17, 0}, Shape{61, 9, 5},
                          Shape{97, 83, 2}, Shape{97, 83, 8192 - 97}, Shape{8200, 2, 0}})
      for (Form form : {Form::Plain, Form::TwoSided, Form::OneSided})
        for (bool masked : {false, true})
          for (bool bottomUp : {false, true})
            for (int64_t k : {int64_t{1}, int64_t{37}, int64_t{900}, int64_t{1} << 20})
              ExpectFastMatchesPlain({s.w, s.h, s.pad, form, masked, bottomUp, k, 0});
  });
}

// 8-bit maps with their offsets, masked and not, amounts from a fraction of
// a pixel to past the 32-bit range: every form (8-bit maps sample once),
// odd widths and padded rows, sources both ways up.
TEST(DisplaceRows, EightBitMapsMatchThePlainLoop) {
  fxi::testing::OnEveryPath([] {
    for (Form form : {Form::Plain, Form::TwoSided, Form::OneSided})
      for (int64_t k : {int64_t{300}, int64_t{9000}, (int64_t{1} << 31) - 4, int64_t{1} << 33})
        for (const Case c : {Case{67, 23, 0, form, false, false, k, 0, 1}, Case{29, 41, 5, form, true, true, k, 0, 1}})
          ExpectFastMatchesPlain(c);
  });
}

// Smears of up to 40 pixels on frames where most of them sample wholly
// inside: every level of both lists on the 256-bit levels, odd widths,
// padded rows, sources both ways up.
TEST(DisplaceRows, DeepSmearsInsideMatchThePlainLoop) {
  fxi::testing::OnEveryPath([] {
    for (const Case c : {Case{201, 151, 0, Form::TwoSided, false, false, 4096, 160},
                         Case{201, 151, 0, Form::OneSided, false, false, 4096, 160},
                         Case{199, 97, 7, Form::TwoSided, true, true, 4096, 160},
                         Case{199, 97, 7, Form::OneSided, true, true, 4096, 160},
                         Case{173, 129, 3, Form::TwoSided, false, true, 2500, 300},
                         Case{173, 129, 3, Form::OneSided, true, false, 2500, 300},
                         Case{96, 64, 0, Form::TwoSided, false, false, -4096, 100},
                         // Rows across blocks of columns.
                         Case{613, 47, 5, Form::TwoSided, true, false, 4096, 160},
                         Case{613, 47, 5, Form::OneSided, false, true, 2500, 300}})
      ExpectFastMatchesPlain(c);
  });
}

struct Shape {
  int w, h, pad;
};

class DisplaceBands : public fxtest::WithWorkers {};

// The tapered form's fast rows against its plain loop on one shape and setting.
void ExpectTaperedMatchesThePlainLoop(const Shape s, int depth, int mapBytes, bool masked, uint32_t strength) {
  const uint32_t seed = static_cast<uint32_t>(s.w * 17 + s.h + depth + mapBytes * 3 + (masked ? 5 : 0));
  Padded src(s.w, s.h, s.pad, depth, seed), fast(s.w, s.h, s.pad, depth, 1), plain(s.w, s.h, s.pad, depth, 1);
  CFxImage mx, my, mask;
  fxtest::Make(mx, s.w, s.h, CFxImage::Gray, mapBytes == 2 ? 16 : 8);
  fxtest::Make(my, s.w, s.h, CFxImage::Gray, mapBytes == 2 ? 16 : 8);
  fxtest::Make(mask, s.w, s.h, CFxImage::Gray, depth);
  if (mapBytes == 2) {
    SpreadMap(mx, seed + 1);
    SpreadMap(my, seed + 2);
  } else {
    fxtest::Noise(mx, seed + 1);
    fxtest::Noise(my, seed + 2);
  }
  fxtest::Noise(mask, seed + 3);
  std::vector<int> columns(static_cast<size_t>(s.w)), rows(static_cast<size_t>(s.h));
  for (int j = 0; j < s.w; ++j) columns[static_cast<size_t>(j)] = std::min(256, 40 * j);
  for (int i = 0; i < s.h; ++i) rows[static_cast<size_t>(i)] = std::min(256, 90 * i);
  IplImage sh, fh, ph;
  ASSERT_TRUE(src.image.BuildIplHeader(&sh) && fast.image.BuildIplHeader(&fh) && plain.image.BuildIplHeader(&ph));
  const int bytes = depth == 8 ? 1 : 2;
  fxdisplace::TaperJob job{&sh,  &fh,  s.w,  s.h,  bytes, mapBytes, &mx, &my, masked ? &mask : nullptr,
                           columns.data(), rows.data(), 3000, 2500, 40, -70, -128, -120, strength};
  std::vector<uint16_t> weights(2 * static_cast<size_t>(s.w) * s.h, 0xBEEF);
  fxdisplace::TaperedRows(job, weights.data());
  job.dst = &ph;
  fxdisplace::reference::TaperedRows(job);
  ASSERT_EQ(fast.bytes, plain.bytes) << s.w << " x " << s.h << " depth " << depth << " maps " << mapBytes << " mask "
                                     << masked << " strength " << strength;
}

// Every depth and map size, masked and not, tears blended not at all, in
// part and fully, on every path.
TEST(DisplaceRows, TaperedSamplesInBandsMatchThePlainLoop) {
  fxi::testing::OnEveryPath([] {
    for (const Shape s : {Shape{1, 1, 0}, Shape{2, 5, 1}, Shape{29, 13, 2}, Shape{64, 40, 0}})
      for (int depth : {8, 16})
        for (int mapBytes : {1, 2})
          for (bool masked : {false, true})
            for (uint32_t strength : {0u, 256u, 70000u}) ExpectTaperedMatchesThePlainLoop(s, depth, mapBytes, masked, strength);
  });
}

// The tear blends' bands, each a block of columns behind the band above, on
// 4 and 8 workers: frames of one block of columns, a block and a column,
// several blocks; bands of one row and of many.
TEST_F(DisplaceBands, TearWavefrontGivesThePlainBits) {
  fxi::testing::OnEveryPath([this] {
    for (int workers : {4, 8}) {
      Workers(workers);
      for (const Shape s : {Shape{64, 8, 0}, Shape{65, 9, 1}, Shape{200, 37, 2}, Shape{131, 70, 0}})
        for (int depth : {8, 16})
          for (uint32_t strength : {256u, 70000u}) ExpectTaperedMatchesThePlainLoop(s, depth, 2, true, strength);
    }
  });
}

uint32_t Fnv(const std::vector<uint8_t>& b, uint32_t h) {
  for (uint8_t v : b) h = (h ^ v) * 16777619u;
  return h;
}

// The four forms, plain and masked, on fixed noise: one hash per source and map depth.
std::vector<uint32_t> DisplaceHashes() {
  std::vector<uint32_t> out;
  const int w = 45, h = 31;
  for (int depth : {8, 16}) {
    for (int mapDepth : {8, 16}) {
      CFxImage src, mx, my, mask8, mask16;
      fxtest::Make(src, w, h, CFxImage::Color, depth);
      fxtest::Noise(src, 21);
      fxtest::Make(mx, w, h, CFxImage::Gray, mapDepth);
      fxtest::Make(my, w, h, CFxImage::Gray, mapDepth);
      fxtest::Noise(mx, 22);
      fxtest::Noise(my, 23);
      if (mapDepth == 16) {
        // 12-bit signed values, as the effects' vector maps hold.
        for (CFxImage* m : {&mx, &my})
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              int16_t* p = fxtest::Px<int16_t>(*m, x, y);
              *p = static_cast<int16_t>(*p % 4096);
            }
      }
      fxtest::Make(mask8, w, h, CFxImage::Gray, 8);
      fxtest::Make(mask16, w, h, CFxImage::Gray, 16);
      fxtest::Noise(mask8, 24);
      fxtest::Noise(mask16, 25);
      uint32_t hash = 2166136261u;
      for (int form = 0; form < 4; ++form) {
        for (bool masked : {false, true}) {
          CFxImage dst;
          fxtest::Make(dst, w, h, CFxImage::Color, depth);
          dst.SetSource(&src);
          CFxImage* m = masked ? (form == 3 && depth == 16 ? &mask16 : &mask8) : nullptr;
          if (form == 0) dst.Displace(&mx, &my, 0.7f, 0.4f, -0.5f, 0.6f, 0, m);
          if (form == 1) dst.DisplaceSmearTwoSided(&mx, &my, 0.3f, 0.5f, 0.4f, 0.5f, 0, m);
          if (form == 2) dst.DisplaceSmear(&mx, &my, -0.6f, 0.5f, 0.2f, 0.5f, 0, m);
          if (form == 3) dst.DisplaceTapered(&mx, &my, 0.9f, 0.45f, -0.8f, 0.55f, 0.3f, 0.8f, m);
          hash = Fnv(fxtest::Bytes(dst), hash);
        }
      }
      out.push_back(hash);
    }
  }
  return out;
}

// The bits every form gave before its rows were banded and sped up.
TEST(DisplaceRows, FormsKeepTheirCommittedBits) {
  EXPECT_EQ(DisplaceHashes(), (std::vector<uint32_t>{0x39046710, 0x5BB86B6C, 0xD080F017, 0x17FCEAF5}));
}

TEST_F(DisplaceBands, WorkersGiveTheBitsOfOne) {
  for (int depth : {8, 16}) {
    Padded src(75, 41, 2, depth, 9);
    CFxImage mx, my, mask;
    fxtest::Make(mx, 75, 41, CFxImage::Gray, 16);
    fxtest::Make(my, 75, 41, CFxImage::Gray, 16);
    fxtest::Make(mask, 75, 41, CFxImage::Gray, 8);
    SpreadMap(mx, 4);
    SpreadMap(my, 5);
    fxtest::Noise(mask, 6);
    auto run = [&](int workers, int form) {
      Workers(workers);
      Padded dst(75, 41, 2, depth, 1);
      dst.image.SetSource(&src.image);
      const int r = form == 0   ? dst.image.Displace(&mx, &my, 0.01f, 0, 0.02f, 0, 0, &mask)
                    : form == 1 ? dst.image.DisplaceSmearTwoSided(&mx, &my, 0.01f, 0, 0.02f, 0, 0, &mask)
                    : form == 2 ? dst.image.DisplaceSmear(&mx, &my, 0.01f, 0, 0.02f, 0, 0, &mask)
                                : dst.image.DisplaceTapered(&mx, &my, 0.01f, 0, 0.02f, 0, 0.3f, 0.8f, &mask);
      EXPECT_EQ(r, 1);
      return dst.bytes;
    };
    // The tapered form (3) on 8-bit colour; 16-bit colour takes a 16-bit mask.
    for (int form = 0; form < (depth == 8 ? 4 : 3); ++form)
      EXPECT_EQ(run(4, form), run(1, form)) << depth << " form " << form;
  }
}

}  // namespace
