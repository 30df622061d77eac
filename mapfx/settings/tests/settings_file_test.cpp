/*
 * Tests the settings table, header comparison, saving and loading, refusal messages, menu labels
 * and the fallback to saved keys. The file tests work on real files in a temporary folder that the
 * fixture makes and removes, using a small test effect with its own header text. Some write raw
 * bytes to build short, long or foreign files, while others go through WriteSettingsFile and read
 * the result back. A store that fails on purpose stands in for an interrupted save.
 */
#include "mapfx/settings/settings_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "mapfx/core/effect/tests/test_effect.h"
#include "platform/base/le.h"

namespace fxsettings {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder named after it, so tests of this fixture do not see one another's
// files. Write and Read bypass the store under test, which lets a test build broken files and
// inspect saved bytes independently.
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("fx_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run that ended before TearDown may have left, since one test counts
    // the files in the folder.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  fs::path folder_;
};

// The test effect with a settings header of its own.
struct Effect : CFxTestEffect {
  Effect() { settingsHeader = "Test Setings V1.0"; }
  // Key 0 holds the value that the tests change and compare.
  double Amount() { return FindParam(kAmount)->GetKeyDouble(0); }
  void SetAmount(double v) { FindParam(kAmount)->SetKeyDouble(0, v); }
};

// Checks that a row's position equals its type, which FindSettingsKind depends on when it indexes
// the table.
TEST(SettingsKinds, OneRowPerTypeWithItsFiles) {
  for (int t = 0; t < 13; ++t) {
    const SettingsKind* k = FindSettingsKind(t);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->type, t);
    // Strictly less than 32, because HeaderMatches needs a zero inside the field; a text of 32
    // characters could be written but not read back.
    EXPECT_LT(std::strlen(k->header), 32u);
    EXPECT_EQ(std::string(k->defaultFile).substr(std::strlen(k->defaultFile) - 4),
              t == 6 ? std::string(".kxf") : std::string(k->extension))
        << t;
  }
  EXPECT_EQ(FindSettingsKind(13), nullptr);
  EXPECT_STREQ(FindSettingsKind(0)->header, "ZezaRov Setings V1.0");
  EXPECT_STREQ(FindSettingsKind(12)->effectFolder, "\\dizarozir");
}

// The two names differ by one "V" and are tried both ways round, so neither kind accepts the
// other's files.
TEST(SettingsKinds, HeaderCompareStaysInsideItsField) {
  std::vector<uint8_t> h = MakeHeader("ZozeDeza Setings V1.0");
  EXPECT_TRUE(HeaderMatches(h.data(), "ZozeDeza Setings V1.0"));
  EXPECT_FALSE(HeaderMatches(h.data(), "ZozeDezaV Setings V1.0"));
  EXPECT_FALSE(HeaderMatches(MakeHeader("ZozeDezaV Setings V1.0").data(), "ZozeDeza Setings V1.0"));
  h[30] = 'x';  // after the terminator: does not count
  EXPECT_TRUE(HeaderMatches(h.data(), "ZozeDeza Setings V1.0"));
  std::vector<uint8_t> full(32, 'A');  // no terminator inside the field
  // The text equals the 32 bytes, so the refusal comes from the missing zero alone.
  EXPECT_FALSE(HeaderMatches(full.data(), std::string(32, 'A').c_str()));
}

TEST_F(SettingsFiles, WrittenFileLoadsIntoTheSameKindOnly) {
  Effect writer;
  writer.SetAmount(77);
  const std::string path = Path("a.tst");
  ASSERT_TRUE(WriteSettingsFile(writer, path, nullptr, 0));
  std::vector<uint8_t> bytes = Read(path);
  // More than the 32 header bytes and the 20 bytes that the length check below counts in front of
  // the block's data.
  ASSERT_GT(bytes.size(), 32u + 20u);
  EXPECT_EQ(std::memcmp(bytes.data(), MakeHeader("Test Setings V1.0").data(), 32), 0);
  // The number at offset 12 of the block plus 20 must equal the block's size, which shows that the
  // large write buffer was cut to the reported length.
  EXPECT_EQ(fx::le::I32(&bytes[32 + 12]) + 20, static_cast<int>(bytes.size()) - 32);  // nothing follows the block

  Effect reader;
  EXPECT_EQ(LoadSettingsFile(reader, path.c_str(), nullptr, 0), 1);
  // The reader is a separate effect, so the 77 can only have come from the file.
  EXPECT_EQ(reader.Amount(), 77);

  Effect other;
  other.settingsHeader = "Other Setings V1.0";
  EXPECT_EQ(LoadSettingsFile(other, path.c_str(), nullptr, 0), 0);
  // The refused file must leave the effect at its starting value of 50.
  EXPECT_EQ(other.Amount(), 50);
  EXPECT_EQ(LoadSettingsFile(reader, Path("missing.tst").c_str(), nullptr, 0), 0);
}

// Walks the size limits: 31 bytes is too short, 32 is a valid header with an empty block, and a
// block beyond 0x8000 bytes is cut.
TEST_F(SettingsFiles, ShortFilesAndLongBodies) {
  const std::vector<uint8_t> header = MakeHeader("Test Setings V1.0");
  std::vector<uint8_t> body;
  Write(Path("short"), std::vector<uint8_t>(header.begin(), header.begin() + 31));
  EXPECT_FALSE(ReadSettingsBody(Path("short"), "Test Setings V1.0", body));
  Write(Path("empty"), header);  // exactly 32 bytes: a header without a block
  EXPECT_TRUE(ReadSettingsBody(Path("empty"), "Test Setings V1.0", body));
  EXPECT_TRUE(body.empty());
  Effect e;
  // ReadSettingsBody accepts the bare header, but LoadSettingsFile has nothing to hand to the
  // effect and returns 0.
  EXPECT_EQ(LoadSettingsFile(e, Path("empty").c_str(), nullptr, 0), 0);

  std::vector<uint8_t> big = header;
  // The file has 32 + 32768 + 100 = 32900 bytes, of which the last 100 must not reach the body.
  big.resize(32 + 0x8000 + 100, 0x5A);
  Write(Path("big"), big);
  EXPECT_TRUE(ReadSettingsBody(Path("big"), "Test Setings V1.0", body));
  EXPECT_EQ(body.size(), 0x8000u);
}

// The "empty" file appears with and without needBody, as that flag alone decides its outcome.
// "other" is also a bare header, so its second case shows that the header is judged before the
// missing block.
TEST_F(SettingsFiles, ChosenFileRefusalsAsTheUserIsTold) {
  const std::vector<uint8_t> header = MakeHeader("Test Setings V1.0");
  std::vector<uint8_t> good = header;
  good.push_back(7);
  Write(Path("short"), std::vector<uint8_t>(header.begin(), header.begin() + 31));
  Write(Path("empty"), header);
  Write(Path("other"), MakeHeader("Other Setings V1.0"));
  Write(Path("good"), good);
  struct Case {
    const char* name;
    bool needBody;
    const char* refusal;
  } const cases[] = {
      {"missing", false, "Error opening file!"}, {"short", false, "Error reading file!"},
      {"other", false, "Incorrect file header!"}, {"other", true, "Incorrect file header!"},
      {"empty", false, nullptr},                  {"empty", true, "Error reading file!"},
      {"good", true, nullptr},
  };
  for (const Case& c : cases) {
    // Starts with two bytes in it, so a body that was appended to instead of replaced would have
    // size 3 for "good" and 2 for "empty".
    std::vector<uint8_t> body = {1, 2};
    const char* got = ReadChosenFile(Path(c.name), "Test Setings V1.0", c.needBody, body);
    EXPECT_STREQ(got, c.refusal) << c.name << " " << c.needBody;
    if (!c.refusal) {
      EXPECT_EQ(body.size(), std::string(c.name) == "good" ? 1u : 0u) << c.name;
    }
  }
}

// The cases sit on both sides of the limits: 4 and 5 characters for dropping the extension, 23 and
// 24 for shortening. A path without a backslash is taken whole, and only the part from its last
// dot goes.
TEST(RecentMenu, LabelsKeepTheShortenedFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\data\\My very long preset name for tests.zkf", "My very long preset n.."},
      {"C:\\data\\soft.zkf", "soft"},
      {"C:\\data\\a.zk", "a.zk"},          // 4 characters: kept whole
      {"C:\\data\\ab.zk", "ab"},
      {"C:\\data\\.hidden", ".hidden"},    // a leading dot is no extension
      {"C:\\data\\no extension", "no extension"},
      {"plain.name.zkf", "plain.name"},
      {"C:\\data\\exactly twenty-three ch.zkf", "exactly twenty-three ch"},
      {"C:\\data\\exactly twenty-four char.zkf", "exactly twenty-four c.."},
  };
  for (const auto& [path, label] : cases) EXPECT_EQ(RecentMenuLabel(path), label) << path;
}

// Fails half-way through writing the temporary file.
class FailingStore : public StdioFileStore {
 protected:
  // Leaves a partly written temporary file and reports failure, so WriteReplacing has to clean up
  // without renaming.
  bool WriteAll(std::FILE* f, const uint8_t* data, size_t n) override {
    std::fwrite(data, 1, n / 2, f);
    return false;
  }
};

TEST_F(SettingsFiles, InterruptedWriteLeavesTheOldFileWhole) {
  Effect e;
  const std::string path = Path("keep.tst");
  ASSERT_TRUE(WriteSettingsFile(e, path, nullptr, 0));
  const std::vector<uint8_t> before = Read(path);
  // Changes the effect after the first save, so the new block differs from the old one and an
  // unwanted replacement would show in the bytes.
  e.SetAmount(3);
  FailingStore failing;
  EXPECT_FALSE(WriteSettingsFile(e, path, nullptr, 0, failing));
  EXPECT_EQ(Read(path), before);
  int files = 0;
  // Counts regular files in the folder; a forgotten temporary file would make it 2.
  for (const auto& entry : fs::directory_iterator(folder_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);  // no temporary file is left behind
  EXPECT_TRUE(WriteSettingsFile(e, path, nullptr, 0));  // a whole write replaces it
  EXPECT_NE(Read(path), before);
}

// Runs the same call without and then with a default file, so the result 0 or 1 tells which source
// was used.
TEST_F(SettingsFiles, DefaultsFromTheDefaultFileOrTheSavedKeys) {
  Effect e;
  e.effectFolder = "\\test";
  e.defaultSettingsName = "DefaultTestSettings.tst";
  e.SetAmount(10);
  // This parameter's id lies outside 1 to 3, so its 9 must survive the restore.
  e.FindParam(CFxTestEffect::kOffsetX)->SetKeyDouble(0, 9);
  // No file: ids 1..3 go back to their saved keys, the others keep their values.
  EXPECT_EQ(LoadDefaultSettings(e, folder_.string(), 3, nullptr, 0), 0);
  EXPECT_EQ(e.Amount(), 50);
  EXPECT_EQ(e.FindParam(CFxTestEffect::kOffsetX)->GetKeyDouble(0), 9);
  EXPECT_EQ(DefaultSettingsPath("", e), "");

  // The store creates no folders, so this one must exist before the save can open its temporary
  // file.
  fs::create_directories(folder_ / "test");
  const std::string path = DefaultSettingsPath(folder_.string(), e);
  EXPECT_EQ(path, folder_.string() + "\\test\\DefaultTestSettings.tst");
  e.SetAmount(25);
  ASSERT_TRUE(WriteSettingsFile(e, StdioFileStore::Native(path), nullptr, 0));
  // Moves the value away from the saved 25, so finding 25 afterwards proves that the file was
  // loaded; the saved key would have given 50.
  e.SetAmount(60);
  EXPECT_EQ(LoadDefaultSettings(e, folder_.string(), 3, nullptr, 0), 1);
  EXPECT_EQ(e.Amount(), 25);
}

}  // namespace
}  // namespace fxsettings
