/*
 * Runs the folder lookup, the registry helpers and the option words against an in-memory backend.
 * The fixture installs that backend before a test and removes it afterwards, so nothing stored by
 * one test reaches the next. The tests look at return values and also at what a failed read leaves
 * in its output.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mapfx/core/effect/app.h"
#include "mapfx/core/effect/registry.h"
#include "mapfx/core/effect/tests/test_effect.h"

namespace {

struct RegistryFixture : ::testing::Test {
  FxMemoryRegistry reg;
  void SetUp() override { FxSetRegistry(&reg); }
  // Clears the global pointer while reg is still alive; otherwise it would dangle once the fixture
  // is destroyed.
  void TearDown() override { FxSetRegistry(nullptr); }
};

using ProgramFolder = RegistryFixture;

TEST_F(ProgramFolder, TwoCutsThenLocation) {
  std::set<std::string> existing = {"c:\\tools", "D:\\Place"};
  // The set compares case exactly, so the first expectation also requires the cut path to be
  // lower-cased before it is looked up.
  auto exists = [&](const std::string& p) { return existing.count(p) > 0; };
  EXPECT_EQ(FxFindProgramFolder("C:\\Tools\\FX\\fx.dll", exists), "c:\\tools");
  EXPECT_EQ(FxFindProgramFolder("c:\\ab\\fx.dll", exists), "");  // second cut at index 2
  RegWriteString(kFxAppKey, "Location", "D:\\Place");
  EXPECT_EQ(FxFindProgramFolder("c:\\ab\\fx.dll", exists), "D:\\Place");
  EXPECT_EQ(FxFindProgramFolder("c:\\a\\fx.dll", exists), "D:\\Place");  // first cut at index 4
  EXPECT_EQ(FxFindProgramFolder("C:\\Gone\\FX\\fx.dll", exists), "D:\\Place");
  RegWriteString(kFxAppKey, "Location", std::string(260, 'x').c_str());
  EXPECT_EQ(FxFindProgramFolder("c:\\a\\fx.dll", exists), "");
}

using Registry = RegistryFixture;

TEST_F(Registry, HelpersCheckSizesTypesAndTerminate) {
  EXPECT_TRUE(RegWriteString("K", "S", std::string(1023, 'a').c_str()));
  EXPECT_FALSE(RegWriteString("K", "T", std::string(1024, 'a').c_str()));
  char buf[8];
  EXPECT_FALSE(RegReadString("K", "S", buf, sizeof buf));  // larger than the buffer
  // The size is refused before the buffer is touched, so claiming 2000 bytes for an 8-byte array
  // writes nothing.
  EXPECT_FALSE(RegReadString("K", "S", buf, 2000));        // oversized buffer refused
  RegWriteString("K", "Short", "abc");
  EXPECT_TRUE(RegReadString("k", "short", buf, sizeof buf));
  EXPECT_STREQ(buf, "abc");
  const char raw[4] = {'w', 'x', 'y', 'z'};  // stored without terminator
  reg.Set("K", "Raw", FxRegSz, raw, 4);
  EXPECT_TRUE(RegReadString("K", "Raw", buf, 5));
  EXPECT_STREQ(buf, "wxyz");

  uint32_t v = 77;
  EXPECT_FALSE(RegReadDword("K", "Short", &v));  // a REG_SZ is not a DWORD
  EXPECT_EQ(v, 77u);
  EXPECT_TRUE(RegWriteDword("K", "D", 5));
  EXPECT_TRUE(RegReadDword("K", "D", &v));
  EXPECT_EQ(v, 5u);
  uint8_t bin[3] = {1, 2, 3}, back[3] = {};
  // The count alone refuses this, before the 3-byte array is read.
  EXPECT_FALSE(RegWriteBinary("K", "B", bin, 1025));
  EXPECT_TRUE(RegWriteBinary("K", "B", bin, 3));
  EXPECT_TRUE(RegReadBinary("K", "B", back, 3));
  EXPECT_EQ(back[2], 3);
  EXPECT_FALSE(RegReadBinary("K", "B", back, 2));
  EXPECT_FALSE(RegReadDword(nullptr, "D", &v));
}

TEST_F(Registry, OptionWordsLoadAndSave) {
  CFxTestEffect e;
  RegWriteDword(e.registryKey, "TimeInFrames", 1);
  RegWriteDword(e.registryKey, "AutoHide", 0);
  // With its terminator this text takes 11 bytes, so the memory backend already refuses it for the
  // 4-byte read.
  RegWriteString(e.registryKey, "Tooltips", "wrong type");
  // A start value other than the expected 0 shows that loading sets this word.
  e.timeDisplay = 5;
  EXPECT_EQ(e.LoadOptions(), 1);
  EXPECT_EQ(e.TimeInFrames, 1);
  EXPECT_EQ(e.timeDisplay, 0);
  EXPECT_EQ(e.AutoHide, 0);
  EXPECT_EQ(e.Tooltips, 1);  // failed read keeps the word

  e.MiniUIText = 0;
  e.SaveOptions();
  uint32_t v = 9;
  EXPECT_TRUE(RegReadDword(e.registryKey, "MiniUIText", &v));
  EXPECT_EQ(v, 0u);
  reg.readOnly = true;
  e.ConfirmExit = 0;
  EXPECT_EQ(e.SaveOptions(), 1);  // failed writes go unnoticed
}

}  // namespace
