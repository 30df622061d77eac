/*
 * Checks the start-up decisions: which install folder, library, vesker folder and help page follow
 * from arguments, program path, registry and files. The functions are called directly with
 * strings, while a registry in memory and a fake file system stand in for the machine. Tables pair
 * inputs with expected results, many of them near misses. Some tests build on state left by their
 * earlier steps, so the order of lines inside them matters.
 */
#include <gtest/gtest.h>

#include "platform/regvalues/reg_values.h"
#include "veskerlib/startup.h"
#include "veskerlib/tests/fake_file_system.h"

namespace veskerlib {
namespace {

class Startup : public testing::Test {
 protected:
  // FindInstallFolder and ChooseLibrary take no registry argument; they reach this one through
  // Configure, which must therefore run first.
  void SetUp() override { fx::regvalues::Configure(kProgramKey, &registry); }
  // Drops the pointer before the fixture, and the registry in it, is destroyed.
  void TearDown() override { fx::regvalues::Configure(nullptr, nullptr); }
  fx::regvalues::MemoryBackend registry;
  FakeFileSystem fs;
};

// The plugin switch needs exactly six characters in lower case: "/exit" has five and "-exitpp"
// seven. A path follows "/vesker" inside the same argument, so its spaces are kept.
TEST(CommandLine, PluginModeAndPreselection) {
  struct Case {
    std::vector<std::string> args;
    bool plugin;
    const char* vesker;
  } cases[] = {
      {{"/exitp"}, true, ""},
      {{"-exitq"}, true, ""},  // the fifth character is not used
      {{"/exit"}, false, ""},
      {{"-exitpp"}, false, ""},
      {{"/EXITP"}, false, ""},
      {{"exitp", "C:\\lib.khf"}, false, ""},  // arguments without "/" or "-" are ignored
      {{"/vesker"}, false, ""},
      {{"/exitp", "/veskerC:\\A B\\x.bmp"}, true, "C:\\A B\\x.bmp"},
      {{"-veskerD:\\w.vkg", "/VESKERx"}, false, "D:\\w.vkg"},
  };
  for (const Case& c : cases) {
    const CommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.started_by_plugin, c.plugin) << c.args[0];
    EXPECT_EQ(cl.preselected_vesker, c.vesker) << c.args[0];
  }
}

TEST_F(Startup, InstallFolderFromLocationOrProgramPath) {
  // The last backslash decides: the first path has one at 16, but its last is at 18, so the folder
  // is accepted.
  struct Case {
    const char* program;
    const char* folder;
  } by_path[] = {
      {"C:\\Program Files\\Z\\Zadure.exe", "C:\\Program Files\\Z"},
      {"C:\\abcdefghijklmn\\Zadure.exe", "C:\\abcdefghijklmn"},  // backslash at index 17
      {"C:\\abcdefghijklm\\Zadure.exe", ""},                     // at 16
      {"Zadure.exe", ""},
  };
  for (const Case& c : by_path) {
    const InstallFolder f = FindInstallFolder(c.program);
    EXPECT_EQ(f.folder, c.folder) << c.program;
    EXPECT_FALSE(f.location_found);
    EXPECT_EQ(f.try_these_name, "");
  }
  // The size counts the terminating zero, so 1 means an empty string.
  ASSERT_TRUE(registry.Set(kInstallKey, "Location", fx::regvalues::kRegSz, "", 1));
  InstallFolder f = FindInstallFolder("C:\\Program Files\\Z\\Zadure.exe");
  EXPECT_TRUE(f.location_found);
  EXPECT_EQ(f.try_these_name, "- Try These Veskers");
  EXPECT_EQ(f.folder, "C:\\Program Files\\Z");  // an empty Location still marks it found
  ASSERT_TRUE(registry.Set(kInstallKey, "Location", fx::regvalues::kRegSz, "D:\\Vuriroz\\Zadure", 18));
  // The only backslash of this path is at index 2, too early to give a folder, so the result can
  // only come from Location.
  EXPECT_EQ(FindInstallFolder("C:\\Z.exe").folder, "D:\\Vuriroz\\Zadure");
  const std::string too_long(300, 'x');
  ASSERT_TRUE(registry.Set(kInstallKey, "Location", fx::regvalues::kRegSz, too_long.c_str(), 301));
  EXPECT_FALSE(FindInstallFolder("C:\\Z.exe").location_found);
  EXPECT_EQ(ProgramFolder("C:\\Prog\\Zadure.exe"), "C:\\Prog\\");
}

TEST_F(Startup, KhIniLineRules) {
  // The files a.Khf, .khf and lib.vjc exist, so they are refused for the mixed-case extension, the
  // length of 7 and the other extension.
  fs.AddFile("C:\\a.khf");
  fs.AddFile("C:\\a.Khf");
  fs.AddFile("C:\\a.KHF");
  fs.AddFile("C:\\.khf");
  fs.AddFile("C:\\lib.vjc");
  struct Case {
    const char* ini;
    const char* chosen;
  } cases[] = {
      {"C:\\a.khf", "C:\\a.khf"},  // exactly 8 characters
      {"C:\\a.KHF\r\nnext", "C:\\a.KHF"},
      {"C:\\a.Khf", ""},
      {"C:\\.khf", ""},
      {"C:\\lib.vjc", ""},
      {"C:\\gone.khf", ""},
      {" C:\\a.khf", ""},  // the line as it stands
  };
  for (const Case& c : cases) {
    fs.AddFile("C:\\Inst\\kh.ini", c.ini);
    EXPECT_EQ(ChooseLibrary("C:\\Inst", "C:\\Prog\\", fs), c.chosen) << c.ini;
  }
  // a refused line falls back to the program's own library
  fs.AddFile("C:\\Prog\\Library.khf");
  // kh.ini still holds the last line of the table, which was refused.
  EXPECT_EQ(ChooseLibrary("C:\\Inst", "C:\\Prog\\", fs), "C:\\Prog\\Library.khf");
  // 400 bytes without a line break are cut at 260.
  EXPECT_EQ(FirstLine(std::vector<uint8_t>(400, 'a')).size(), 260u);
}

TEST_F(Startup, LibraryFromTheRegistryWithoutInstallFolder) {
  fs.AddFile("C:\\Prog\\Library.khf");
  fs.AddFile("C:\\Inst\\kh.ini", "C:\\a.khf");
  EXPECT_EQ(ChooseLibrary("", "C:\\Prog\\", fs), "C:\\Prog\\Library.khf");  // kh.ini is not read
  ASSERT_EQ(fx::regvalues::RegWriteString("File", "E:\\mine.vjc"), 1);
  // The registry's file is chosen although fs does not hold it, and ahead of the Library.khf that
  // exists.
  EXPECT_EQ(ChooseLibrary("", "C:\\Prog\\", fs), "E:\\mine.vjc");
  fs.files.erase("C:\\Prog\\Library.khf");
  ASSERT_EQ(fx::regvalues::RegWriteString("File", ""), 1);
  EXPECT_EQ(ChooseLibrary("", "C:\\Prog\\", fs), "");
}

TEST_F(Startup, LastLibraryGoesToKhIniOrTheRegistry) {
  ASSERT_TRUE(RecordLastLibrary("C:\\L\\x.khf", "C:\\Inst", fs));
  EXPECT_EQ(fs.Text("C:\\Inst\\kh.ini"), "C:\\L\\x.khf");
  EXPECT_FALSE(registry.Has(kProgramKey, "File"));
  ASSERT_TRUE(RecordLastLibrary("C:\\L\\y.khf", "", fs));
  char file[64];
  ASSERT_EQ(fx::regvalues::RegReadString("File", file, sizeof file), 1);
  EXPECT_STREQ(file, "C:\\L\\y.khf");
}

TEST_F(Startup, VeskerFolderOnlyInPluginMode) {
  fs.folders.insert("C:\\Prog\\Veskers");
  EXPECT_EQ(VeskerFolder(true, "C:\\Prog\\", fs), "C:\\Prog\\Veskers");
  EXPECT_EQ(VeskerFolder(false, "C:\\Prog\\", fs), "");
  // No Veskers folder was added under D:\, so plugin mode alone is not enough.
  EXPECT_EQ(VeskerFolder(true, "D:\\", fs), "");
}

TEST(Help, PagesAndFolder) {
  // The low half of the context counts too: 0x10000 gives ws01.htm, 0x10001 gives ws03.htm.
  struct Case {
    uint32_t context;
    const char* page;
  } cases[] = {
      {0, "ws03.htm"},       {0x20080, "ws03.htm"}, {0x40007, "ws03.htm"}, {0x10005, "ws03.htm"},
      {0x10001, "ws03.htm"}, {0x1FFFF, "ws03.htm"}, {0x20082, "ws01.htm"}, {0x10000, "ws01.htm"},
      {0x20000, "ws01.htm"}, {0x40002, "ws01.htm"},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpPage(c.context, false), c.page) << std::hex << c.context;
  EXPECT_EQ(HelpPage(0, true), "ws01.htm");
  EXPECT_EQ(HelpFolder("C:\\Inst", "C:\\Prog\\"), "C:\\Inst\\Help\\");
  EXPECT_EQ(HelpFolder("", "C:\\Prog\\"), "C:\\Prog\\Help\\");
}

}  // namespace
}  // namespace veskerlib
