/*
 * Checks the panel's registry-backed options, its settings-file loading and the parameter reload.
 * The fixture installs an in-memory registry under kWipeRegistryKey before each test, so what a
 * test writes and what the tested functions write meet in one place. The last two tests work on
 * other data: one writes real files to a temporary folder, the other saves one effect object's
 * parameters and reloads them into another. PanelOpts() outlives a test, so the test that changes
 * it resets it at both ends.
 */
#include "mapwipe/editor/panel_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mapwipe/effect/panel_options.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/wipe.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {
namespace {

class PanelRules : public ::testing::Test {
 protected:
  void SetUp() override { fx::regvalues::Configure(kWipeRegistryKey, &registry); }
  // The backend is a pointer to a fixture member, so it is detached here, before that member is
  // destroyed.
  void TearDown() override { fx::regvalues::Configure(nullptr, nullptr); }
  fx::regvalues::MemoryBackend registry;
};

// Without Ctrl the stored DWORD decides, and a missing value or one of another type counts as 1:
// the text "0" still gives 1.
TEST_F(PanelRules, CtrlTurnsTheHostIntegrationOffWhateverIsStored) {
  struct Case {
    bool ctrl;
    int stored;  // -1: no value; 7: stored as text
    int expected;
  } const cases[] = {{false, -1, 1}, {false, 0, 0}, {false, 1, 1}, {true, -1, 0}, {true, 1, 0}, {false, 7, 1}};
  for (const Case& c : cases) {
    // Assigning over the member empties it while the configured pointer stays valid, so no second
    // Configure is needed.
    registry = fx::regvalues::MemoryBackend();
    if (c.stored == 7)
      fx::regvalues::RegWriteString("FxExt", "0");
    else if (c.stored >= 0)
      fx::regvalues::RegWriteDword("FxExt", static_cast<uint32_t>(c.stored));
    EXPECT_EQ(HostIntegration(c.ctrl), c.expected) << "ctrl " << c.ctrl << " stored " << c.stored;
  }
}

TEST_F(PanelRules, OptionWordsReadWhenTheyReadAndAutoAddIsNeverWritten) {
  PanelOpts() = PanelOptions();
  fx::regvalues::RegWriteDword("AutoAdd", 0);
  fx::regvalues::RegWriteDword("AutoOpen", 1);
  fx::regvalues::RegWriteString("AutoHide", "0");  // not a DWORD: the word stays
  ReadPanelOptions();
  EXPECT_EQ(PanelOpts().AutoAdd, 0);
  EXPECT_EQ(PanelOpts().AutoOpen, 1);
  EXPECT_EQ(PanelOpts().AutoClose, 1);
  EXPECT_EQ(PanelOpts().AutoHide, 1);
  EXPECT_EQ(PanelOpts().MiniUIText, 1);

  registry = fx::regvalues::MemoryBackend();
  PanelOpts().AutoAdd = 0;
  PanelOpts().MiniUIText = 0;
  WritePanelOptions();
  EXPECT_FALSE(registry.Has(kWipeRegistryKey, "AutoAdd"));
  uint32_t v = 9;
  for (const char* name : {"AutoOpen", "AutoClose", "AutoHide", "MiniUIText"})
    EXPECT_TRUE(fx::regvalues::RegReadDword(name, &v)) << name;
  EXPECT_EQ(v, 0u);  // MiniUIText, the last read
  PanelOpts() = PanelOptions();
}

TEST_F(PanelRules, LoadFolders) {
  EXPECT_EQ(LoadDialogFolder(""), "");
  EXPECT_EQ(LoadDialogFolder("c:\\wipe"), "c:\\wipe\\Saved Settings\\");
  // A remembered folder counts only inside the base folder; this one lies outside, so the default
  // is returned.
  fx::regvalues::RegWriteString("Load Settings Path", "D:\\Elsewhere\\");
  EXPECT_EQ(LoadDialogFolder("c:\\wipe"), "c:\\wipe\\Saved Settings\\");
  fx::regvalues::RegWriteString("Load Settings Path", "C:\\Wipe\\Mine\\");  // inside, another case
  EXPECT_EQ(LoadDialogFolder("c:\\wipe"), "C:\\Wipe\\Mine\\");

  registry = fx::regvalues::MemoryBackend();
  // An empty path or an empty name writes nothing; otherwise the path is stored without the name,
  // keeping its last backslash.
  RememberLoadFolder("c:\\x\\a.ymf", "");
  RememberLoadFolder("", "a.ymf");
  EXPECT_FALSE(registry.Has(kWipeRegistryKey, "Load Settings Path"));
  RememberLoadFolder("c:\\x\\a.ymf", "a.ymf");
  char text[64] = {};
  ASSERT_TRUE(fx::regvalues::RegReadString("Load Settings Path", text, sizeof text));
  EXPECT_STREQ(text, "c:\\x\\");
}

TEST_F(PanelRules, SettingsFilesTheLoadRefuses) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "wipe_panel_rules";
  fs::remove_all(root);
  fs::create_directories(root);
  // Fills the file with 0x41, then zeroes up to 32 bytes and copies the header over them without
  // its terminator. Those zeros end the text; with a null header the first 32 bytes hold no zero
  // at all.
  auto file = [&](const char* name, const char* header, size_t size) {
    std::vector<uint8_t> bytes(size, 0x41);
    if (header) {
      std::fill(bytes.begin(), bytes.begin() + std::min<size_t>(size, 32), 0);
      std::memcpy(bytes.data(), header, std::min(size, std::strlen(header)));
    }
    const std::string path = (root / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  };
  // A file needs 32 bytes, so 31 fails as a read error, and bytes past 32 + 0x8000 are dropped:
  // 32900 bytes yield 32800. The V2.0 header passes with one t in Setings and not with two, so
  // keep the spellings.
  const struct {
    std::string path;
    const char* refusal;
    size_t bytes;
  } cases[] = {
      {(root / "missing.ymf").string(), "Error opening file!", 0},
      {file("short.ymf", "Vovivazo Settings V2.5", 31), "Error reading file!", 0},
      {file("wording.ymf", "Vovivazo Settings V2.0", 40), "Not a Vovivazo 2 file!", 0},
      {file("unended.ymf", nullptr, 64), "Not a Vovivazo 2 file!", 0},
      {file("old.ymf", "Vovivazo Setings V2.0", 40), nullptr, 40},
      {file("header.ymf", "Vovivazo Settings V2.5", 32), nullptr, 32},
      {file("long.ymf", "Vovivazo Settings V2.5", 32 + 0x8000 + 100), nullptr, 32 + 0x8000},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes;
    const char* refusal = ReadPanelSettings(c.path, bytes);
    EXPECT_STREQ(refusal ? refusal : "", c.refusal ? c.refusal : "") << c.path;
    if (!c.refusal) {
      EXPECT_EQ(bytes.size(), c.bytes) << c.path;
    }
  }
  fs::remove_all(root);
}

TEST_F(PanelRules, ReloadKeepsOnlyAKeyframedSelection) {
  CFxYM source;
  double opacity = 40;
  std::memcpy(source.GetValueBuffer(kOpacity), &opacity, sizeof opacity);
  source.SyncParamValue(kOpacity, 0);
  std::vector<uint8_t> block(kFxParamBlockMax);
  block.resize(static_cast<size_t>(source.SaveParamBlock(block.data(), nullptr, 0)));

  CFxYM e;
  ASSERT_TRUE(e.IsKeyframed(kCompletion));
  ASSERT_FALSE(e.IsKeyframed(kOpacity));
  e.SelectParam(kCompletion);
  ReloadBlock(e, block.data(), block.size(), nullptr, 0);
  EXPECT_EQ(e.GetSelectedParamID(), kCompletion);
  double got = 0;
  e.GetParamValue(kOpacity, e.GetProgress(), &got);
  EXPECT_EQ(got, 40);
  // Opacity has no keyframes, so the selection falls back to the first parameter even though the
  // 10-byte block loads nothing.
  e.SelectParam(kOpacity);
  ReloadBlock(e, block.data(), std::min<size_t>(block.size(), 10), nullptr, 0);  // too short: nothing loads
  EXPECT_EQ(e.GetSelectedParamID(), e.GetParamID(0));
}

}  // namespace
}  // namespace mapwipe
