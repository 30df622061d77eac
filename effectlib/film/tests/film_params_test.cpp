/*
 * Checks the parameter registry, the reading of host values, the random generator and the film
 * memory blocks, without running a picture through the effect. The registry tests number the
 * entries as a host does, counting listed ones and skipping groups. The reading tests pair one
 * parameter with a CellHost that answers with a single cell, then look at what the parameter
 * stores, clamps or keeps. The generator tests use StateBefore to force a chosen next draw, so
 * both ends of a range can be tested directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "effectlib/film/film_effect.h"
#include "effectlib/film/film_memory.h"
#include "effectlib/film/film_params.h"
#include "effectlib/film/film_random.h"
#include "effectlib/film/tests/film_host.h"

namespace effectlib::cinelka {
namespace {

using testing::CellHost;

TEST(FilmRegistry, HoldsThe33EntriesAndListsThe21InOrder) {
  const ParamRegistry& r = Registry();
  ASSERT_EQ(r.count(), kRegistryEntries);
  EXPECT_EQ(r.at(kRegistryEntries), nullptr);  // the walk ends here
  const int32_t listed_ids[kListedParams] = {101, 102, 103, 302, 303, 304, 305, 301, 502, 503, 501,
                                             201, 601, 602, 603, 707, 701, 702, 704, 705, 706};
  int listed = 0;
  for (int i = 0; i < r.count(); ++i) {
    const CRsFX_Param* p = r.at(i);
    EXPECT_EQ(p->listed(), !p->IsKind(kGroupKind)) << i;
    if (p->listed()) {
      // Stops the test before listed_ids is read past its end, should the registry list more
      // entries than expected.
      ASSERT_LT(listed, kListedParams);
      EXPECT_EQ(p->id(), listed_ids[listed]) << listed;
      ++listed;
    }
  }
  EXPECT_EQ(listed, kListedParams);
  EXPECT_EQ(listed_ids[13], 602);  // grain style is listed number 13
}

TEST(FilmRegistry, AdapterEffectDescribesTheListedEntries) {
  CRsOstranyEffect e;
  ParamInfo info;
  ASSERT_TRUE(e.GetParamInfo(13, &info));
  EXPECT_EQ(info.kind, kKindMenu);
  EXPECT_EQ(info.item_count, 7);
  // The default is a position in the item list, not the item's own value: position 1 stands for
  // value 2001.
  EXPECT_EQ(info.default_value.menu(), 1);  // dirty, value 2001
  EXPECT_STREQ(info.items[6], "Brittle");
  ASSERT_TRUE(e.GetParamInfo(2, &info));
  EXPECT_EQ(info.kind, kKindColour);
  EXPECT_EQ(info.default_value.colour(), 0xFF000000u);
  ASSERT_TRUE(e.GetParamInfo(4, &info));
  EXPECT_STREQ(info.label, "Flicker speed");
  // Ranges as the hosts show them.
  const struct {
    int listed;
    float min, max;
  } ranges[] = {{0, 0, 10}, {5, -100, 100}, {9, -100, 100}, {10, 0, 100}, {12, 0, 100}, {17, 0, 100}};
  for (const auto& r : ranges) {
    ASSERT_TRUE(e.GetParamInfo(r.listed, &info));
    EXPECT_EQ(info.kind, kKindSlider) << r.listed;
    EXPECT_EQ(info.minimum, r.min) << r.listed;
    EXPECT_EQ(info.maximum, r.max) << r.listed;
  }
  ASSERT_TRUE(e.GetParamInfo(20, &info));
  EXPECT_EQ(info.kind, kKindCheck);
  EXPECT_FALSE(e.GetParamInfo(21, &info));
  EXPECT_FALSE(e.GetParamInfo(-1, &info));
  EXPECT_EQ(e.GetPresetName(0), nullptr);
}

TEST(FilmRegistry, LookupsFindTheFirstIdOnlyOfItsKind) {
  const ParamRegistry& r = Registry();
  EXPECT_NE(r.Find(101, kIntegerKind), nullptr);
  EXPECT_EQ(r.Find(101, kPercentKind), nullptr);
  EXPECT_EQ(r.Find(999, kPercentKind), nullptr);
  double d = 7;
  r.GetPercentValue(101, d);  // wrong kind: untouched
  EXPECT_EQ(d, 7);
  uint32_t c = 5;
  r.GetColorValue(602, c);
  EXPECT_EQ(c, 5u);
}

TEST(FilmParams, HostColourIsStoredOpaqueArgb) {
  CRsFX_ColorPicker p(1, "c", 0);
  // The host's colour has red in its low byte: 17, 34 and 51 are 0x11, 0x22 and 0x33. The stored
  // form has red in bits 16 to 23 and alpha filled with 0xFF, so red and blue change places.
  CellHost host(kKindColour, ParamValue::Colour(17 | 34 << 8 | 51 << 16));
  p.ReadFromHost(&host, 3);
  EXPECT_EQ(p.value(), 0xFF112233u);
  EXPECT_EQ(host.indices, std::vector<int>{3});
}

TEST(FilmParams, MenuOutsideItsItemsKeepsThePreviousValue) {
  static constexpr MenuItem items[] = {{"a", 10}, {"b", 20}, {"c", 30}, {nullptr, 0}};
  CRsFX_Menu m(1, "m", items, 20);
  CellHost host(kKindMenu, ParamValue::Menu(2));
  // FillParamInfo has to come before ReadFromHost, because it counts the items up to the null
  // entry. Until then even position 2 is out of range, and the value stays at 0 rather than the
  // default 20.
  m.ReadFromHost(&host, 0);
  EXPECT_EQ(m.value(), 0);  // no item counted before FillParamInfo
  ParamInfo info;
  m.FillParamInfo(&info);
  EXPECT_EQ(info.item_count, 3);
  EXPECT_EQ(info.default_value.menu(), 1);
  m.ReadFromHost(&host, 0);
  EXPECT_EQ(m.value(), 30);
  host.Set(ParamValue::Menu(0));
  m.ReadFromHost(&host, 0);
  EXPECT_EQ(m.value(), 10);
  for (int bad : {3, -1, 1000}) {
    host.Set(ParamValue::Menu(bad));
    m.ReadFromHost(&host, 0);
    EXPECT_EQ(m.value(), 10) << bad;
  }
}

TEST(FilmParams, IntegerSlidersRoundHalvesAwayFromZero) {
  CRsFX_IntegerSlider p(1, "i", 0, 10, 2);
  // The host value is multiplied by the maximum, rounded and kept to the range: 0.25 gives 2.5,
  // hence 3, while 2 and -1 end at 10 and 0. The float 0.35f lies just under 0.35, so its product
  // must be rounded to float to reach 3.5 and then 4; kept in double it would be 3.49999994 and
  // give 3.
  const struct {
    float v;
    int32_t value;
  } cases[] = {{0.25f, 3}, {0.35f, 4}, {0.24f, 2}, {0.06f, 1}, {0.04f, 0}, {1, 10}, {2, 10}, {-1, 0}};
  for (const auto& c : cases) {
    CellHost host(kKindSlider, ParamValue::Slider(c.v));
    p.ReadFromHost(&host, 0);
    EXPECT_EQ(p.value(), c.value) << c.v;
  }
}

TEST(FilmParams, NumberCellsAreKeptToTheRangeAndRefusedReadsKeepTheValue) {
  CRsFX_PercentSlider p(1, "p", -100, 100, 0);
  CellHost host(kKindSlider, ParamValue::Slider(0.75f));
  p.ReadFromHost(&host, 0);
  EXPECT_FLOAT_EQ(p.value(), 75);  // 0..max from the host, whatever the minimum
  host.refuse = true;
  p.ReadFromHost(&host, 0);
  EXPECT_FLOAT_EQ(p.value(), 75);
  host.refuse = false;
  // NaN compares false with both bounds, so a plain clamp would let it through; it has to be
  // caught and stored as 0. Negative input also stops at 0, not at the minimum of -100.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), -3.0f}) {
    host.Set(ParamValue::Slider(bad));
    p.ReadFromHost(&host, 0);
    EXPECT_EQ(p.value(), 0) << bad;
  }
  host.Set(ParamValue::Slider(std::numeric_limits<float>::infinity()));
  p.ReadFromHost(&host, 0);
  EXPECT_EQ(p.value(), 100);
  CellHost wrong_kind(kKindMenu, ParamValue::Menu(0));
  p.ReadFromHost(&wrong_kind, 0);
  EXPECT_EQ(p.value(), 100);
}

TEST(FilmParams, CheckBoxReadsTheFirstByte) {
  CRsFX_CheckBox p(1, "b", 0);
  CellHost host(kKindCheck, ParamValue::Word(0x100));  // only a later byte set
  p.ReadFromHost(&host, 0);
  EXPECT_EQ(p.value(), 0);
  // A nonzero first byte is stored as 1, not as the byte itself.
  host.Set(ParamValue::Word(0x02));
  p.ReadFromHost(&host, 0);
  EXPECT_EQ(p.value(), 1);
}

TEST(FilmParams, DescriptionClearsTheRecordAndCutsTheLabel) {
  const std::string long_label(50, 'x');
  CRsFX_PercentSlider p(1, long_label.c_str(), 0, 100, 16);
  ParamInfo info;
  // Filling the record with 0xAB first makes a field that FillParamInfo leaves unwritten show up
  // as nonzero below.
  std::memset(&info, 0xAB, sizeof info);
  p.FillParamInfo(&info);
  EXPECT_EQ(std::string(info.label), std::string(39, 'x'));
  EXPECT_EQ(info.x, 0);
  EXPECT_EQ(info.shown, 0);
  EXPECT_EQ(info.kind, kKindSlider);
  EXPECT_FLOAT_EQ(info.default_value.slider(), 0.16f);
  EXPECT_FLOAT_EQ(info.maximum, 100);
  EXPECT_TRUE(p.listed());
  CRsFX_Group g(2, "g", 1);
  g.FillParamInfo(&info);
  EXPECT_FALSE(g.listed());
}

// A state whose next draw is r.
uint32_t StateBefore(uint32_t r) {
  uint32_t inverse = 1;  // of 1103515245 modulo 2^32, by Newton's steps
  // Each step doubles the number of correct low bits. The start value 1 is right in the lowest bit
  // because the multiplier is odd, so five steps give 2, 4, 8, 16 and 32 bits.
  for (int i = 0; i < 5; ++i) inverse *= 2 - 1103515245u * inverse;
  // Runs one generator step backwards: subtract the increment, then multiply by the inverse. The
  // draw is taken from bit 16 upwards, so r is shifted there and the low 16 bits are left zero.
  return ((r << 16) - 12345u) * inverse;
}

TEST(FilmRandom, DrawsTheLinearCongruentialSequence) {
  FilmRandom g{1};
  EXPECT_EQ(FilmRandom{1}.Draw(), 16838u);
  EXPECT_EQ(g.Next(0, 100), 51u);
  // The upper bound comes up only for the highest draw, 32767: 4 · 32766 / 32767 is 3.9999 and is
  // cut to 3.
  for (uint32_t r : {32766u, 32767u, 0u}) {
    FilmRandom h{StateBefore(r)};
    const uint32_t expected = r == 32767u ? 4u : r == 32766u ? 3u : 0u;
    EXPECT_EQ(h.Next(0, 4), expected) << r;
  }
  FilmRandom top{StateBefore(32767u)};
  // The bounds may come in either order; the highest draw still gives the larger one and draw 0
  // the smaller.
  EXPECT_EQ(top.NextInRange(5, -3), 5);
  FilmRandom bottom{StateBefore(0)};
  EXPECT_EQ(bottom.NextInRange(5, -3), -3);
}

TEST(FilmRandom, FloatsLieOnTheGridWithinTheirBounds) {
  FilmRandom g{99};
  for (int i = 0; i < 200; ++i) {
    const double v = g.NextFloat(-0.008, -0.01, 3);
    EXPECT_TRUE(v >= -0.01 && v <= -0.008) << v;
    EXPECT_NEAR(v * 1000, std::round(v * 1000), 1e-9);
    const double w = g.NextFloat(0.1, 0.2, 3);
    EXPECT_TRUE(w >= 0.1 && w <= 0.2) << w;
  }
  FilmRandom top{StateBefore(32767u)};
  EXPECT_EQ(top.NextFloat(0, 0.5, 0), 0.5);  // grid 0..1 clamped to the bound
}

TEST(FilmMemory, BlocksCarryTheirSizeAndShares) {
  void* p = FilmAlloc(40);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(FilmBlockSize(p), 40u);
  EXPECT_EQ(FilmShareCount(p), 0);
  FilmShare(p);
  FilmShare(p);
  // A new block has a share count of 0, so two shares take three FilmFree calls to release it. The
  // memset after this first call touches the block to show that it is still there.
  FilmFree(p);  // drops a share, keeps the block
  EXPECT_EQ(FilmShareCount(p), 1);
  std::memset(p, 1, 40);
  FilmFree(p);
  EXPECT_EQ(FilmShareCount(p), 0);
  FilmFree(p);  // gone (the sanitizers see a leak or a double free otherwise)
  FilmFree(nullptr);
  EXPECT_EQ(FilmAlloc(static_cast<size_t>(UINT32_MAX)), nullptr);
}

TEST(FilmMemory, BufferGrowsByAtLeastAHundredBytesAfterItsFirstGrowth) {
  FilmBuffer b;
  ASSERT_TRUE(b.Reserve(10));
  EXPECT_EQ(b.size(), 10u);
  std::memset(b.data(), 7, 10);
  ASSERT_TRUE(b.Reserve(20));
  // The first Reserve takes exactly what is asked. A later growth takes the larger of the request
  // and the old size plus 100: here max(20, 110) = 110, and below max(500, 210) = 500. The old
  // contents move along.
  EXPECT_EQ(b.size(), 110u);
  EXPECT_EQ(static_cast<uint8_t*>(b.data())[9], 7);
  ASSERT_TRUE(b.Reserve(100));
  EXPECT_EQ(b.size(), 110u);
  ASSERT_TRUE(b.Reserve(500));
  EXPECT_EQ(b.size(), 500u);
  EXPECT_EQ(FilmBlockSize(b.data()), 500u);
}

}  // namespace
}  // namespace effectlib::cinelka
