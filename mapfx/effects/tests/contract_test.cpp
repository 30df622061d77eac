// The contract every effect keeps: neutral settings give the input back, the
// whole destination is written, the worker count does not change a bit, and
// extreme or corrupt values render without a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "mapfx/core/kernels/tests/workers.h"
#include "mapfx/effects/tests/effect_fixture.h"
#include "platform/base/le.h"

namespace fxeffects::test {
namespace {

constexpr unsigned kTypes[] = {0, 1, 2, 4, 5, 8, 9, 10, 11, 12};

// Settings that leave the picture as it is.
void Neutral(CFxEffect& e, unsigned type) {
  if (type == 0) {
    SetValue(e, 2, 0);   // no blur
    SetValue(e, 29, 0);  // no edge refill
  } else if (type == 1) {
    for (int id : {1, 2, 3}) SetValue(e, id, 1);  // gains 1, offsets one whole number
    SetValue(e, 35, 0);
  } else if (type == 2) {
    SetValue(e, 2, 0);   // no displacement
    SetValue(e, 21, 0);  // no relief; the shading is off by default
    SetValue(e, 43, 0);
  } else if (type == 4) {
    SetValue(e, 1, 0);  // the band stands outside the levels
    SetValue(e, 30, 0);
  } else if (type == 5) {
    SetValue(e, 8, 0);   // every stage off
    SetValue(e, 23, 0);  // no edge trim
  } else if (type == 8 || type == 11) {
    for (int id : {3, 4}) SetValue(e, id, 0);  // the lag is not shown
  } else if (type == 9) {
    SetValue(e, 1, 0);  // one frame a step
  } else if (type == 10) {
    SetValue(e, 5, 0);  // no flash
  }
}

// Settings that make every effect work: blurs, styles, masks, borders.
void Busy(CFxEffect& e, unsigned type) {
  if (type == 0) {
    SetValue(e, 1, 1);   // fast blur
    SetValue(e, 2, 40);
    SetValue(e, 3, 4);   // unsharp mask
    SetValue(e, 7, 1);   // vesker mask
    SetValue(e, 24, 50);
    SetValue(e, 13, 20);
    SetValue(e, 5, 6);
    SetValue(e, 6, 40);
  } else if (type == 1) {
    SetValue(e, 9, 30);
    SetValue(e, 12, 4);  // both warp and shift by the map
    SetValue(e, 29, 40);
    SetValue(e, 28, 5);
    SetValue(e, 10, 2);
    SetValue(e, 11, 2);
  } else if (type == 2) {
    SetValue(e, 37, 50);  // half map, half luminance
    SetValue(e, 2, 20);
    SetValue(e, 13, 40);  // shading
    SetValue(e, 11, 30);
    SetValue(e, 22, 50);  // texture
    SetValue(e, 23, 30);
    SetValue(e, 25, 40);
    SetValue(e, 26, 60);
  } else if (type == 4) {
    SetValue(e, 12, 60);  // the source's luminance in the map
    SetValue(e, 15, 5);
    SetValue(e, 17, 40);
    SetValue(e, 25, 30);
  } else if (type == 5) {
    SetValue(e, 1, 30);  // displacement
    SetValue(e, 2, 20);
    SetValue(e, 6, 30);
    SetValue(e, 16, 50);  // second light
    SetValue(e, 18, 1);   // alpha mask
  } else if (type == 8 || type == 11) {
    for (int id : {3, 4}) SetValue(e, id, -1);  // the lag shows
    SetValue(e, 1, 50);
    SetValue(e, 8, 1);
  } else if (type == 9) {
    SetValue(e, 1, 5);
    SetValue(e, 2, 50);
    SetValue(e, 3, 30);
    SetValue(e, 4, 1);  // lighter
    SetValue(e, 5, 1);  // freeze behind
  } else if (type == 10) {
    SetValue(e, 3, 20);
    SetValue(e, 4, 40);
    SetValue(e, 6, 0x3080FF);
  } else {
    for (int id : {1, 2, 3, 4}) SetValue(e, id, id * 2);
    SetValue(e, 6, 60);
    SetValue(e, 8, 70);
  }
}

TEST(Contract, NeutralSettingsGiveTheInputBack) {
  for (unsigned type : kTypes)
    for (bool deep : {false, true}) {
      auto e = Make(type);
      Neutral(*e, type);
      const Pixels a = Card(37, 23, deep, type + 3);
      EXPECT_EQ(Render(*e, a), a) << type << (deep ? " 16-bit" : " 8-bit");
    }
}

TEST(Contract, TheWholeDestinationIsWritten) {
  for (unsigned type : kTypes)
    for (bool deep : {false, true})
      for (int fieldFlags : {3, 1, 2}) {
        auto e = Make(type);
        Busy(*e, type);
        const Pixels a = Card(41, 30, deep, 7);
        RenderOptions o;
        o.fieldFlags = fieldFlags;
        const Pixels out = Render(*e, a, o);  // filled with 0xA5 first
        const int rows = fieldFlags == 3 ? 30 : 15;  // a one-field buffer holds its rows first
        int canary = 0, outside = 0;
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 41; ++x) {
            bool all = true;
            for (int c = 0; c < 4; ++c) all = all && out.At(x, y, c) == (deep ? 0xA5A5 : 0xA5);
            (y < rows ? canary : outside) += all;
          }
        EXPECT_EQ(canary, 0) << type << " deep " << deep << " field " << fieldFlags;
        EXPECT_EQ(outside, (30 - rows) * 41) << type << " deep " << deep << " field " << fieldFlags;
      }
}

TEST(Contract, TheCommonTailFollowsEveryEffect) {
  for (unsigned type : kTypes) {
    if (type == 2 || type == 5) continue;  // with every stage off they pass the source through untouched
    auto e = Make(type);
    Neutral(*e, type);
    SetValue(*e, type == 0 ? 25 : type == 1 ? 31 : type == 4 ? 26 : 11, 1);  // "CCIR Levels"
    SetValue(*e, type == 0 ? 25 : type == 1 ? 31 : 11, 1);  // "CCIR Levels""
    SetValue(*e, type == 0 ? 25 : type == 1 ? 31 : type == 8 || type == 11 ? 8 : type == 9 ? 6 : type == 10 ? 10 : 11, 1);  // "CCIR Levels"
    const Pixels a = Card(30, 20, false, 1);
    const Pixels out = Render(*e, a);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(out.At(x, y, c), std::clamp(a.At(x, y, c), 16, 240)) << type;
  }
}

class ContractWorkers : public fxtest::WithWorkers {};

TEST_F(ContractWorkers, OneAndEightWorkersGiveTheSameBits) {
  for (unsigned type : kTypes)
    for (bool deep : {false, true}) {
      // Two renders of each effect in the same state: effects that keep frames keep them per effect.
      auto e1 = Make(type), e8 = Make(type);
      const Pixels a = Card(96, 72, deep, 11), b = Card(96, 72, deep, 12);
      std::vector<Pixels> outs[2];
      for (int i = 0; i < 2; ++i) {
        CFxEffect& e = i == 0 ? *e1 : *e8;
        Busy(e, type);
        Workers(i == 0 ? 1 : 8);
        outs[i] = {Render(e, a), Render(e, b)};
      }
      EXPECT_EQ(outs[0], outs[1]) << type << " deep " << deep;
    }
}

// Values no editor would store: huge, negative, NaN, out-of-range words and
// texts without a terminator, straight into the effect's keys.
void Corrupt(CFxEffect& e, uint32_t seed) {
  const double doubles[] = {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, -1, 1e9, 0.5, 101, -0.0};
  const int32_t ints[] = {INT32_MIN, INT32_MAX, -1, 13, 14, 255, 8192, -100000};
  for (int i = 0; i < e.GetParamCount(); ++i) {
    seed = seed * 1103515245u + 12345u;
    CFxParam* p = e.FindParam(e.GetParamID(i));
    uint8_t* key = p->GetKeyValuePtr(0);
    const unsigned pick = (seed >> 16) & 7;
    if (p->GetType() == FxTypeText)
      std::memset(key, 'A' + static_cast<int>(pick), static_cast<size_t>(p->GetValueSize()));
    else if (p->GetValueSize() == 8)
      fx::le::PutF64(key, doubles[pick]);
    else
      fx::le::PutI32(key, (seed >> 20) & 1 ? ints[pick] : static_cast<int32_t>(seed));
  }
}

TEST(Contract, ExtremeValuesAndOddSizesRenderSafely) {
  const int sizes[][2] = {{1, 1}, {2, 2}, {1, 9}, {9, 1}, {3, 5}, {17, 9}, {70, 4}};
  uint32_t seed = 1;
  for (unsigned type : kTypes)
    for (const auto& s : sizes)
      for (int round = 0; round < 4; ++round) {
        auto e = Make(type);
        Corrupt(*e, seed++);
        const bool deep = round & 1;
        const Pixels a = Card(s[0], s[1], deep, seed);
        RenderOptions o;
        o.fieldFlags = round < 2 ? 3 : 1 + (round & 1);
        o.lowerFieldFirst = round == 3;
        o.frames = 1 + round;
        o.frame = round;
        o.withBlock = round != 1;  // the block, or the keys as they stand
        if (!o.withBlock) {
          // ProcessFrame reloads the defaults without a block: render the corrupt keys directly.
          Pixels out = Blank(s[0], s[1], deep);
          CFxFrame fa, fd;
          fa.Init(s[0], s[1], s[0] * a.PixelBytes(), const_cast<uint8_t*>(a.bytes.data()), 3 | (deep ? 0x100 : 0));
          fd.Init(s[0], s[1], s[0] * a.PixelBytes(), out.bytes.data(), 3 | (deep ? 0x100 : 0));
          e->BindFrames(&fa, &fa, &fd, 0);
          e->Render(3);
        } else {
          // Whatever the values, the destination is written.
          const Pixels out = Render(*e, a, o);
          const int rows = o.fieldFlags == 3 ? s[1] : s[1] / 2;
          int canary = 0;
          for (int y = 0; y < rows; ++y)
            for (int x = 0; x < s[0]; ++x) canary += out.At(x, y, 0) == (deep ? 0xA5A5 : 0xA5) &&
                                                   out.At(x, y, 3) == (deep ? 0xA5A5 : 0xA5);
          EXPECT_EQ(canary, 0) << type << ' ' << s[0] << 'x' << s[1] << " round " << round;
        }
      }
}

}  // namespace
}  // namespace fxeffects::test
