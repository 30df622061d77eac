// Vovivazo.dll under Wine: loaded by path, its seven exports by their plain
// names, the six settings rendered to the bits the native build renders.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "testhost/mapwipe/mapwipe_module.h"
#include "testhost/mapwipe/tests/wipe_settings.h"

namespace fxhost {
namespace {

// Looks in the folder of the running test program, so the result does not depend on the working
// directory.
std::string BesideTest(const char* file) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return (std::filesystem::path(path).parent_path() / file).string();
}

// Writes the registry value before loading the DLL, so it is in place whenever the plug-in reads
// it.
class VovivazoDll : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QuietWipe(error)) << error;
    ASSERT_TRUE(m.Load(BesideTest("Vovivazo.dll"), error)) << error;
  }
  MapWipeModule m;
  std::string error;
};

TEST_F(VovivazoDll, SevenUndecoratedExportsAndThePanelWaits) {
  // GetProcAddress compares names exactly, so this finds nothing unless the export carries a
  // leading underscore.
  EXPECT_EQ(GetProcAddress(m.handle(), "_ProcessFrame"), nullptr);
  EXPECT_EQ(GetProcAddress(m.handle(), "GetDefaultData"), nullptr);  // not the wipe's
  void* e = m.Exports().OpenEffect();
  ASSERT_NE(e, nullptr);
  m.Exports().CloseEffect(e);
  m.Exports().CloseEffect(nullptr);
  // The 7 is a marker: without a panel, GetData must return 0 and leave the buffer alone. The
  // later calls with null arguments have no result to check and only need to return.
  uint8_t buf[16] = {7};
  EXPECT_EQ(m.Exports().GetData(nullptr, buf), 0);
  EXPECT_EQ(buf[0], 7);
  EXPECT_EQ(m.Exports().OpenExtDialog(nullptr, 0), nullptr);
  m.Exports().SetData(nullptr, buf, 1);
  m.Exports().CloseExtDialog(nullptr);
  m.Exports().ProcessFrame(nullptr, nullptr);
}

TEST_F(VovivazoDll, TheSixSettingsRenderTheNativeBits) {
  const auto hashes = SettingHashes(m.Exports(), error);
  ASSERT_EQ(hashes.size(), kSettingHashes.size()) << error;
  for (size_t i = 0; i < hashes.size(); ++i)
    EXPECT_EQ(hashes[i], kSettingHashes[i]) << WipeSettings()[i].name << " 0x" << std::hex << hashes[i];
}

TEST_F(VovivazoDll, ModeThreeAndBottomUpRecords) {
  MapWipeHost host(m.Exports());
  ASSERT_TRUE(host.SetSources(MakeCardA(40, 30), MakeCardB(40, 30), error) && host.Open(error)) << error;
  host.mode = 3;
  host.bottomUp = 1;
  Picture out;
  // Index 99 of 100 frames is progress 99 / 99 = 1. Render returns the top row first even for a
  // bottom-up record, so the output compares directly with the card.
  ASSERT_TRUE(host.Render(99, 100, out, error));
  EXPECT_EQ(host.Record().pixelsA, nullptr);
  EXPECT_EQ(out.bgra, MakeCardB(40, 30).bgra);  // the last frame: source B everywhere
}

}  // namespace
}  // namespace fxhost
