/*
 * Checks the wipe from the outside: parameter definitions, clamping, interpolation, registry
 * options, settings files and the vesker path search. The WipeTest cases build real CFxYM objects
 * against the in-memory registry and the test's own folder, so whatever a constructor is to see
 * must be written before the object is made. Settings files are assembled from a 32-byte header
 * and a block saved by another wipe. The path tests need no fixture, because they give the
 * resolver a list of names in place of the disk.
 */
#include <cstdio>

#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/tests/wipe_fixture.h"

namespace mapwipe {
namespace {

using namespace fx::le;

TEST_F(WipeTest, ParameterSetInTableOrder) {
  CFxYM e;
  ASSERT_EQ(e.GetParamCount(), 57);
  std::vector<uint8_t> block(kFxParamBlockMax);
  ASSERT_GT(e.SaveParamBlock(block.data(), nullptr, 0), 0);
  EXPECT_EQ(I32(block.data() + 16), 57);
  int off = kFxParamBlockHeader;
  std::vector<int> first;
  // Each key block begins with its parameter's id and tells its own size, so adding the size leads
  // to the next one. The ids expected are in table order, which is not numeric: 54 and 52 follow
  // 5.
  for (int i = 0; i < 6; ++i) {
    first.push_back(I32(block.data() + off));
    off += FxKeyBlockSize(block.data() + off);
  }
  EXPECT_EQ(first, (std::vector<int>{1, 3, 4, 5, 54, 52}));
  EXPECT_EQ(e.GetKeyCount(kCompletion), 2);
  EXPECT_EQ(e.FindParam(kCompletion)->GetKeyDouble(1), 100);
  EXPECT_EQ(e.FindParam(kCompletion)->GetKeyTime(1), 1.0);
  EXPECT_EQ(e.GetSelectedParamID(), kCompletion);
  // Index 0 is left out because completion, the first parameter, has two keys.
  for (int i = 1; i < 57; ++i) EXPECT_EQ(e.GetKeyCount(e.GetParamID(i)), 1) << e.GetParamID(i);
  EXPECT_EQ(Get(e, kSoftness), 20);
  EXPECT_EQ(Get(e, kUIState), -1);
  EXPECT_EQ(Get(e, kGlowX), 0.15);
  uint8_t gradient[40];
  e.GetParamValue(kEdgeColors, 0, gradient);
  // A gradient stop takes eight bytes, position first and colour word after it, so offset 4 is the
  // first stop's colour, 8 the second stop's position and 12 its colour.
  EXPECT_EQ(F32(gradient + 8), 0.2f);
  EXPECT_EQ(U32(gradient + 4), 0x00FFFFFFu);
  EXPECT_EQ(U32(gradient + 12), 0xFFFFFFFFu);
  double lo, hi;
  e.GetViewRange(kAngle, &lo, &hi);
  EXPECT_EQ(lo, -400);
  e.GetLimits(kAngle, &lo, &hi);
  EXPECT_EQ(hi, 3800);
  uint32_t c1, c2;
  WipeGraphColours(kVeskerY, c1, c2);
  EXPECT_EQ(c1, 0xFFFF0000u);
  EXPECT_EQ(e.GetGraphColor(kNoiseSpeed), 0xFFC080FFu);
}

TEST_F(WipeTest, ValuesAreHeldInTheirClampRange) {
  CFxYM e;
  // The value goes straight into the buffer, past any range check; the sync that follows is what
  // brings 40000 down to 36000.
  PutF64(e.GetValueBuffer(kRotation), 40000);
  e.SyncParamValue(kRotation, 0);
  EXPECT_EQ(Get(e, kRotation), 36000);
}

TEST_F(WipeTest, ColourKeysInterpolate) {
  CFxYM e;
  const uint8_t a[4] = {0, 100, 200, 255}, b[4] = {255, 0, 100, 55};
  uint8_t out[4];
  ASSERT_EQ(e.InterpolateSpecial(kGlowColor, 0, a, kFxInterpStraight, b, kFxInterpStraight, out), 1);
  // Even at fraction 0 one part in 256 comes from B: for the second byte (100 * 255 + 0) / 256
  // gives 99, not 100.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(out[c], (a[c] * 255 + b[c]) / 256) << c;  // m = 1
  // The search stops just short of 1 at fraction 1 (within 1e-9), so m = 255,
  // not the 256 that would give B exactly; the segment never reaches its end
  // there anyway (at a key's time its own value is taken).
  e.InterpolateSpecial(kGlowColor, 1, a, kFxInterpStraight, b, kFxInterpStraight, out);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(out[c], (a[c] + b[c] * 255) / 256) << c;
  uint8_t ga[40], gb[40], g[40];
  WipeEdgeGradientDefault(ga);
  WipeEdgeGradientDefault(gb);
  std::fill(gb + 4, gb + 8, 255);  // the first stop opaque white
  PutF32(gb + 8, 0.4f);
  ASSERT_EQ(e.InterpolateSpecial(kEdgeColors, 0.5, ga, kFxInterpStraight, gb, kFxInterpStraight, g), 1);
  // Byte 7 is the top byte of the first stop's colour word, 0 in the default gradient and 255 in
  // gb.
  EXPECT_EQ(g[7], 127);  // integer part of 0.5 x 255
  EXPECT_NEAR(F32(g + 8), 0.3f, 1e-6);
  // Ids other than the two colour parameters are refused with 0 before the buffers are touched.
  EXPECT_EQ(e.InterpolateSpecial(kOpacity, 0.5, ga, 0, gb, 0, g), 0);
  // No controls have been created, so there is no tab dialog to ask.
  EXPECT_EQ(e.GetTabState(), -1);
  Set(e, kContractAlpha, 1);
  Set(e, kMode, 5);
  // Contract alpha fills the low 16 bits and the mode the bits above: 1 and 5 make 327681.
  EXPECT_EQ(e.GetFieldOptions(), 1 | (5 << 16));
}

TEST_F(WipeTest, RegistryOptionsAtConstruction) {
  Dword("Bpp8", 1);
  Dword("Silent", 2);
  Dword("LiteDirection", 0);
  CFxYM e;
  EXPECT_EQ(e.GetBpp8(), 1);
  // SetSilent answers the value it replaces, which here shows what the constructor read.
  EXPECT_EQ(e.SetSilent(0), 2);
  EXPECT_EQ(LiteDirection.load(), 0);  // one effect's read rules every wipe of the process
}

TEST_F(WipeTest, EditorOptionsInTheirRegistryOrder) {
  CFxYM e;
  // Options() is one object for the whole process, so it is reset here rather than trusted to hold
  // its defaults.
  Options() = EditorOptions{};
  Options().ShowSafe = 1;
  e.SaveOptions();
  EXPECT_EQ(registry.writes(), 10u);
  uint32_t v = 0;
  ASSERT_EQ(fx::regvalues::RegReadDword("ShowSafe", &v), 1);
  EXPECT_EQ(v, 1u);
  Dword("TimeInFrames", 0);
  registry.Set(kWipeRegistryKey, "Tooltips", fx::regvalues::kRegSz, "0", 2);
  Options().Tooltips = 1;
  LoadOptions();
  // The display word is the reverse of the registry's: TimeInFrames 0 gives timeDisplay 1.
  EXPECT_EQ(Options().timeDisplay, 1);
  EXPECT_EQ(Options().Tooltips, 1);  // not a DWORD: the word stays
}

// ---------------------------------------------------------------- settings files

void WriteFile(const std::string& path, const char* header, const std::vector<uint8_t>& block) {
  // The zero fill pads the header to 32 bytes and supplies the NUL that the loader compares along
  // with the text.
  std::vector<uint8_t> bytes(32, 0);
  if (header) std::memcpy(bytes.data(), header, std::strlen(header));
  bytes.insert(bytes.end(), block.begin(), block.end());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::vector<uint8_t> BlockWithSoftness(double v, int version = 1) {
  CFxYM e;
  PutF64(e.GetValueBuffer(kSoftness), v);
  e.SyncParamValue(kSoftness, 0);
  std::vector<uint8_t> b(kFxParamBlockMax);
  // Saving with a list of one id gives a block that carries softness alone, so loading it leaves
  // the other parameters out of the test.
  const int ids[1] = {kSoftness};
  b.resize(static_cast<size_t>(e.SaveParamBlock(b.data(), ids, 1)));
  // The version is the block's first word and is overwritten after saving, which lets a caller
  // make a block the wipe must refuse.
  PutI32(b.data(), version);
  return b;
}

TEST_F(WipeTest, SettingsFileHeaders) {
  const auto block = BlockWithSoftness(77);
  CFxYM e;
  WriteFile(Path("old.ymf"), "Vovivazo Setings V2.0", block);
  EXPECT_EQ(e.LoadSettingsFile(Path("old.ymf").c_str(), nullptr, 0), 1);
  EXPECT_EQ(Get(e, kSoftness), 77);
  CFxYM f;
  // The header is compared byte for byte, so a small "s" in "settings" is enough to refuse the
  // file.
  WriteFile(Path("case.ymf"), "Vovivazo settings V2.5", block);
  EXPECT_EQ(f.LoadSettingsFile(Path("case.ymf").c_str(), nullptr, 0), 0);
  // A header with no byte after it is refused too.
  WriteFile(Path("short.ymf"), "Vovivazo Settings V2.5", {});
  EXPECT_EQ(f.LoadSettingsFile(Path("short.ymf").c_str(), nullptr, 0), 0);
  // Deviation from the Part, which answers 1 here: a block of version 2 is
  // not loaded, so the file counts as not loaded.
  WriteFile(Path("v2.ymf"), "Vovivazo Settings V2.5", BlockWithSoftness(5, 2));
  EXPECT_EQ(f.LoadSettingsFile(Path("v2.ymf").c_str(), nullptr, 0), 0);
  EXPECT_EQ(Get(f, kSoftness), 20);
  EXPECT_EQ(f.LoadSettingsFile(Path("missing.ymf").c_str(), nullptr, 0), 0);
}

TEST_F(WipeTest, DefaultSettings) {
  CFxYM e;
  SetText(e, kVesker, "kept.vkg");
  SetText(e, kVeskerFull, "c:\\kept.vkg");
  Set(e, kSoftness, 3);
  EXPECT_EQ(e.LoadDefaultSettings(nullptr, 0), 0);  // no default file: the definitions come back
  EXPECT_EQ(Get(e, kSoftness), 20);
  // The two vesker texts are passed over when the definitions are restored, while softness goes
  // from 3 back to 20.
  EXPECT_STREQ(reinterpret_cast<const char*>(e.GetValueBuffer(kVesker)), "kept.vkg");
  EXPECT_STREQ(reinterpret_cast<const char*>(e.GetValueBuffer(kVeskerFull)), "c:\\kept.vkg");
  WriteFile(Path("DefaultYMSettings.ymf"), kSettingsHeader, BlockWithSoftness(61));
  CFxYM fresh;
  EXPECT_EQ(Get(fresh, kSoftness), 61);  // a new wipe starts from the default file
  EXPECT_EQ(fresh.LoadDefaultSettings(nullptr, 0), 1);
}

// ---------------------------------------------------------------- vesker paths

struct FakeDisk {
  std::vector<std::string> files;
  int asked = 0;
  VeskerPathResolver::Exists Exists() {
    return [this](const std::string& p) {
      ++asked;
      return std::find(files.begin(), files.end(), p) != files.end();
    };
  }
};

std::string Resolve(VeskerPathResolver& r, const std::string& path, const std::string& full = "") {
  char buf[262] = {};
  std::memcpy(buf, path.data(), std::min<size_t>(path.size(), 261));
  r.Resolve(buf, full.c_str());
  return buf;
}

TEST(WipeVeskerPaths, MacroPathsAndTheirFallbacks) {
  FakeDisk disk;
  disk.files = {"c:\\vp\\sub\\wave.vkg", "c:\\vp\\Veskers\\- Try These Veskers\\ring.jpg", "d:\\elsewhere\\star.bmp"};
  VeskerPathResolver r("c:\\vp", disk.Exists());
  EXPECT_EQ(Resolve(r, "<RAVodira>\\sub\\wave.vkg"), "c:\\vp\\sub\\wave.vkg");
  EXPECT_EQ(Resolve(r, "<RAVodira>\\sub\\wave.bmp"), "c:\\vp\\sub\\wave.vkg");  // the ".vkg" of the same name
  // Third choice in the sample folder: ring.bmp and ring.vkg are asked for there first and are
  // missing.
  EXPECT_EQ(Resolve(r, "<RAVodira>\\old\\ring.bmp"), "c:\\vp\\Veskers\\- Try These Veskers\\ring.jpg");
  EXPECT_EQ(Resolve(r, "<RAVodira>\\star.bmp", "d:\\elsewhere\\STAR.BMP"), "c:\\vp\\star.bmp");  // the full path is missing too
  disk.files.push_back("d:\\elsewhere\\STAR.BMP");
  // The added "\x" makes this a new pair. Repeating the earlier path would return the cached
  // answer, although the file has since been added to the disk.
  EXPECT_EQ(Resolve(r, "<RAVodira>\\x\\star.bmp", "d:\\elsewhere\\STAR.BMP"), "d:\\elsewhere\\STAR.BMP");
  // The full path exists, but its file name is not gone.bmp, so it is not taken.
  EXPECT_EQ(Resolve(r, "<RAVodira>\\x\\gone.bmp", "d:\\elsewhere\\STAR.BMP"), "c:\\vp\\x\\gone.bmp");
  VeskerPathResolver none("", disk.Exists());
  EXPECT_EQ(Resolve(none, "<RAVodira>\\sub\\wave.vkg"), "");
}

TEST(WipeVeskerPaths, OldInstallationsMoveAndPairsAreCached) {
  FakeDisk disk;
  disk.files = {"c:\\new\\Veskers\\a.bmp"};
  VeskerPathResolver r("c:\\new", disk.Exists());
  EXPECT_EQ(Resolve(r, "e:\\Programs\\Vuriroz\\Vovivazo 2.5\\Veskers\\a.bmp"), "c:\\new\\Veskers\\a.bmp");
  const int asked = disk.asked;
  EXPECT_EQ(Resolve(r, "E:\\PROGRAMS\\Vuriroz\\Vovivazo 2.5\\Veskers\\a.bmp"), "c:\\new\\Veskers\\a.bmp");
  EXPECT_EQ(disk.asked, asked);  // the same pair in lower case: from the cache
  // This path holds the old installation's folder names but already lies under the program folder,
  // so it stays.
  EXPECT_EQ(Resolve(r, "c:\\new\\Vuriroz\\Vovivazo 2.5\\Veskers\\b.bmp"), "c:\\new\\Vuriroz\\Vovivazo 2.5\\Veskers\\b.bmp");
  EXPECT_EQ(Resolve(r, ""), "");
  const std::string long_path(270, 'x');
  char buf[300] = {};
  std::memcpy(buf, long_path.data(), 260);
  r.Resolve(buf, "");
  // 260 characters are the longest text that still fits a 261-byte buffer with its NUL.
  EXPECT_EQ(std::string(buf).size(), 260u);
  r.Resolve(nullptr, "");
}

}  // namespace
}  // namespace mapwipe
