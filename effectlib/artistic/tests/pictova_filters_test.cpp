// What every Pictova filter shares: small and odd frames, hostile parameter
// cells, the whole common area written, and the fixture's committed hashes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>

#include "effectlib/artistic/tests/render.h"
#include "effectlib/framework/tests/rationed_allocator.h"
#include "platform/imaging/lib.h"
#include "effectlib/artistic/tests/pictova_fixture.h"

namespace effectlib::pictova::testing {
namespace {

namespace host = fxhost::effectlib;

// Colour bytes (and alpha where the filter writes it from the picture alone)
// do not depend on what the destination held.
bool AlphaFromPicture(int index) { return index != kColormelt && index != kHandDrawn; }

// Each frame is rendered twice from the same picture, over a destination filled with 0x00 and one
// filled with 0xFF. A byte the filter leaves unwritten keeps its fill and differs between the two
// runs, down to a 1 x 1 frame.
TEST(PictovaFilters, SmallAndOddFramesWriteTheirWholeArea) {
  for (int index = 0; index < kEffectCount; ++index) {
    for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {3, 2}, {4, 4}, {7, 5}, {13, 11}, {33, 9}}) {
      Render dark(w, h, 0x00), light(w, h, 0xFF);
      ASSERT_TRUE(dark.Run(index)) << index << " " << w << "x" << h;
      ASSERT_TRUE(light.Run(index));
      for (size_t i = 0; i < dark.out.size(); ++i) {
        // Byte 3 of each four is alpha. For the two filters AlphaFromPicture names it may follow
        // the destination, so only their colour bytes are compared.
        if (i % 4 == 3 && !AlphaFromPicture(index)) continue;
        ASSERT_EQ(dark.out[i], light.out[i]) << index << " " << w << "x" << h << " byte " << i;
      }
    }
  }
}

// One value goes into every slider and also into the frame time and rate, while each colour gets a
// word with all bits set. The last value, 1.0, is an ordinary one. Passing means that Process
// accepts the cells and gives the same bytes twice.
TEST(PictovaFilters, HostileCellsRenderWithoutFault) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (int index = 0; index < kEffectCount; ++index) {
    effectlib::IEffectLibrary* lib = NewLibrary();
    effectlib::IVideoEffect* e = lib->CreateEffect(index);
    // The description is taken before the effect is released, because the loops below still need
    // the parameter kinds to choose between a colour word and a slider.
    const host::EffectDescription d = host::Describe(e);
    e->Release();
    lib->Release();
    for (float v : {nan, inf, -inf, -5.0f, 1e30f, 1.0f}) {
      std::vector<std::pair<int, effectlib::ParamValue>> cells;
      for (size_t k = 0; k < d.params.size(); ++k) {
        const bool colour = d.params[k].kind == effectlib::kKindColour;
        cells.emplace_back(static_cast<int>(k), colour ? effectlib::ParamValue::Word(0xFFFFFFFFu) : S(v));
      }
      Render run(17, 13);
      run.info.time = v;
      run.info.frame_rate = v;
      EXPECT_TRUE(run.Run(index, cells)) << index << " " << v;
      Render again(17, 13);
      // Both runs share picture, zeroed destination, cells and frame info, so a difference must
      // come from something outside those inputs.
      again.info = run.info;
      ASSERT_TRUE(again.Run(index, cells));
      EXPECT_EQ(run.out, again.out) << index << " " << v;  // no stray reads
    }
  }
}

// One 48 byte buffer backs both frames: 3 x 4 pixels of four bytes and 4 x 4 pixels of three bytes
// both make 12 byte rows, four of them. Each filter must refuse a null source, a null destination
// and a three byte source.
TEST(PictovaFilters, MissingFramesAreRefused) {
  effectlib::IEffectLibrary* lib = NewLibrary();
  std::vector<uint8_t> px(48, 3);
  effectlib::VideoFrame four = host::MakeFrame(px.data(), 3, 4, 12);
  effectlib::VideoFrame three = host::MakeFrame(px.data(), 4, 4, 12, 3);
  host::ParamTableHost params({});
  const effectlib::FrameInfo info = host::MakeFrameInfo(0, 0, 0);
  for (int index = 0; index < kEffectCount; ++index) {
    effectlib::IVideoEffect* e = lib->CreateEffect(index);
    EXPECT_FALSE(e->Process(&params, nullptr, nullptr, &four, &info)) << index;
    EXPECT_FALSE(e->Process(&params, &four, nullptr, nullptr, &info)) << index;
    EXPECT_FALSE(e->Process(&params, &three, nullptr, &four, &info)) << index;
    e->Release();
  }
  lib->Release();
}

using effectlib::testing::RationedAllocator;

// Budgets 0 to 7 make memory run out at different points of each filter. Run must still return
// true, as a refused allocation is not reported as a failed call.
TEST(PictovaFilters, RefusedMemoryLeavesNoLeakAndAPlainResult) {
  for (int index = 0; index < kEffectCount; ++index) {
    for (int budget = 0; budget < 8; ++budget) {
      RationedAllocator memory(budget);
      Render run(15, 11, 0x33);
      run.allocator = &memory;
      // Parameter 2 at 0.8 turns on the pencil layer of the hand drawn filter.
      ASSERT_TRUE(run.Run(index, {{2, S(0.8f)}})) << index << " " << budget;
      // Run has released both effect and library by now, so a block still live here was not given
      // back by either.
      EXPECT_EQ(memory.live, 0) << index << " " << budget;
    }
  }
  RationedAllocator none(0);
  const std::vector<uint8_t> untouched(15 * 11 * 4, 0x33);
  // With no memory at all these three return true and leave the destination as it was: all 660
  // bytes (15 x 11 x 4) still hold 0x33.
  for (int index : {kDreamglow, kColormelt, kHandDrawn}) {
    Render run(15, 11, 0x33);
    run.allocator = &none;
    ASSERT_TRUE(run.Run(index));
    EXPECT_EQ(run.out, untouched) << index;
  }
  Render ghost(15, 11, 0x33);  // no blur memory: fog and shine skipped, the picture kept
  ghost.allocator = &none;
  ASSERT_TRUE(ghost.Run(kGhost, {{3, S(1.0f)}}));
  EXPECT_EQ(ghost.out, ghost.source);
  Render colorize(15, 11, 0x33);  // no hue planes: the picture through HSV and back
  colorize.allocator = &none;
  ASSERT_TRUE(colorize.Run(kColorize));
  // The expected bytes are computed and not taken from the source, since a trip through 8 bit HSV
  // can round a colour to a neighbouring value. Both conversions work in place with a row step of
  // 60 bytes, 15 pixels of four.
  std::vector<uint8_t> round_trip = colorize.source;
  fxi::RGBToHSV_8u_AC4R(round_trip.data(), 60, round_trip.data(), 60, fxi::Size{15, 11});
  fxi::HSVToRGB_8u_AC4R(round_trip.data(), 60, round_trip.data(), 60, fxi::Size{15, 11});
  EXPECT_EQ(colorize.out, round_trip);
}

// The same fixture gives these bytes natively and from Pictova.dll under Wine.
TEST(PictovaFilters, FixtureHashes) {
  // The hashes cover alpha as well, and some filters let the destination show there. The zero
  // canvas and the frame info that Render uses by default are therefore part of what is pinned;
  // changing either can change the hashes.
  for (int index = 0; index < kEffectCount; ++index) {
    Render defaults(fixture::kWidth, fixture::kHeight);
    ASSERT_TRUE(defaults.Run(index));
    Render first(fixture::kWidth, fixture::kHeight);
    ASSERT_TRUE(first.Run(index, {}, 0));
    const uint64_t a = host::Fnv1a(defaults.out.data(), defaults.out.size());
    const uint64_t b = host::Fnv1a(first.out.data(), first.out.size());
    // On a mismatch the message prints the index and the hash just computed in hex, in the form
    // the table uses.
    EXPECT_EQ(a, fixture::kHashes[index].defaults) << index << std::hex << " 0x" << a;
    EXPECT_EQ(b, fixture::kHashes[index].first_preset) << index << std::hex << " 0x" << b;
  }
}

}  // namespace
}  // namespace effectlib::pictova::testing
