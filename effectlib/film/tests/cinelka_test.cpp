/*
 * Drives the library through its public interfaces as a host would: create the library, create
 * effects by factory index, ask for rows, presets and frames, then release. Each test expects 0
 * from the library's last Release, so a reference left open fails it. The registry belongs to the
 * process and outlives a single library, while the generator is reseeded only by the hash test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effectlib/film/cinelka.h"
#include "effectlib/film/film_effect.h"
#include "effectlib/film/tests/cinelka_facts.h"
#include "effectlib/film/tests/cinelka_fixture.h"
#include "effectlib/framework/library_services.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::cinelka {
namespace {

namespace host = fxhost::effectlib;

TEST(Cinelka, ProtocolOfTheLibraryAndItsFilters) {
  IEffectLibrary* lib = NewLibrary();
  testing::CheckLibrary(testing::InterfaceCalls(), lib, kLibraryFacts);
  // The five filters have indices 0 to 4, so 5 is the first one past the end.
  EXPECT_EQ(lib->CreateEffect(5), nullptr);
  EXPECT_EQ(LibraryServices::Instance().help_file(), "Cinelka.chm");
  EXPECT_EQ(lib->Release(), 0u);
}

TEST(Cinelka, TheRegistryIsBuiltOncePerProcess) {
  IEffectLibrary* first = NewLibrary();
  ParamRegistry* registry = &Registry();
  // Taken before the second library exists, so a rebuild that kept the registry object but
  // replaced its entries would still be noticed.
  CRsFX_Param* entry = registry->at(5);
  IEffectLibrary* second = NewLibrary();
  EXPECT_EQ(&Registry(), registry);
  EXPECT_EQ(Registry().at(5), entry);
  EXPECT_EQ(Registry().count(), kRegistryEntries);
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_EQ(second->Release(), 0u);
}

// Each filter's description as a host walks it: past the last row is false.
TEST(Cinelka, DescriptionsEndAfterTheirLastRows) {
  IEffectLibrary* lib = NewLibrary();
  const int rows[kEffectCount] = {5, 7, 11, 15, 27};
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = lib->CreateEffect(i);
    ParamInfo info{};
    // For the first filter this asks row 4, its last, and then row 5, which must be refused.
    EXPECT_TRUE(e->GetParamInfo(rows[i] - 1, &info)) << i;
    EXPECT_FALSE(e->GetParamInfo(rows[i], &info)) << i;
    EXPECT_EQ(e->Release(), 0u);
  }
  EXPECT_EQ(lib->Release(), 0u);
}

// Presets are stored as cells: shown values over the slider's range.
TEST(Cinelka, PresetsAreStoredAsCells) {
  IEffectLibrary* lib = NewLibrary();
  IVideoEffect* look = lib->CreateEffect(4);
  ParamValue v;
  ASSERT_STREQ(look->GetPresetName(19), "Super 8");
  ASSERT_TRUE(look->GetPresetValue(19, 1, &v));
  EXPECT_FLOAT_EQ(v.slider(), 0.06f);  // Y jitter 0.6 of 0..10
  ASSERT_TRUE(look->GetPresetValue(19, 8, &v));
  // (31 + 100) / 200 = 0.655.
  EXPECT_FLOAT_EQ(v.slider(), 0.655f);  // tint 31 of -100..100
  ASSERT_TRUE(look->GetPresetValue(19, 7, &v));
  // Red sits in the lowest byte: red 230, green 143, blue 57.
  EXPECT_EQ(v.colour(), 230u | 143u << 8 | 57u << 16);
  ASSERT_TRUE(look->GetPresetValue(19, 18, &v));
  EXPECT_EQ(v.menu(), 2);
  ASSERT_TRUE(look->GetPresetValue(19, 25, &v));
  EXPECT_EQ(v.bytes[0], 1);  // thick
  // The filter has 24 presets and 27 rows, so 24 and 27 are the first numbers past each end.
  EXPECT_FALSE(look->GetPresetValue(24, 0, &v));
  EXPECT_FALSE(look->GetPresetValue(0, 27, &v));
  EXPECT_EQ(look->Release(), 0u);
  EXPECT_EQ(lib->Release(), 0u);
}

TEST(Cinelka, FixtureHashesWithTheGeneratorSeeded) {
  IEffectLibrary* lib = NewLibrary();
  // Seeded once, outside the loop: a filter goes on from the state the one before it left.
  // Changing the order, or how many numbers one filter draws, can therefore change the hashes of
  // the filters after it.
  SeedFilmGenerator(fixture::kSeed);
  const std::vector<uint8_t> source = host::FixturePicture(fixture::kWidth, fixture::kHeight);
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = lib->CreateEffect(i);
    const host::EffectDescription d = host::Describe(e);
    host::ParamTableHost params(d.params);
    params.Apply(d, fixture::kRenders[i].preset);
    std::vector<uint8_t> a = source, out(source.size(), 0);
    VideoFrame fa = host::MakeFrame(a.data(), fixture::kWidth, fixture::kHeight, fixture::kWidth * 4);
    VideoFrame fo = host::MakeFrame(out.data(), fixture::kWidth, fixture::kHeight, fixture::kWidth * 4);
    const FrameInfo info = host::MakeFrameInfo(0.5, fixture::kTime, 25);
    ASSERT_TRUE(e->Process(&params, &fa, nullptr, &fo, &info));
    EXPECT_EQ(host::Fnv1a(out.data(), out.size()), fixture::kRenders[i].hash) << i << std::hex << " 0x"
                                                                              << host::Fnv1a(out.data(), out.size());
    // A plain copy of the source would have a stable hash too; this makes sure the preset really
    // changed the picture.
    EXPECT_NE(out, source) << i;
    EXPECT_EQ(e->Release(), 0u);
  }
  EXPECT_EQ(lib->Release(), 0u);
}

}  // namespace
}  // namespace effectlib::cinelka
