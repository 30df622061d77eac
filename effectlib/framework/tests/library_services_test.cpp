/*
 * Tests LibraryServices against a fake platform that scripts the module path and records help
 * requests, so path handling can be checked without a real module or help viewer. On Windows a
 * last test runs the shared instance against the system itself.
 */
#include <gtest/gtest.h>

#include "effectlib/framework/library_services.h"

namespace effectlib {
namespace {

class FakePlatform final : public LibraryServices::Platform {
 public:
  std::string ModulePath(HMODULE) override { return path; }
  intptr_t OpenHelp(HWND, const std::string& p, int context) override {
    opened = p;
    opened_context = context;
    return 42;
  }
  std::string path = "C:\\Plug-ins\\Effects\\Kaboral.dll";
  std::string opened;
  int opened_context = 0;
};

TEST(LibraryServices, FolderAndHelpPathFromTheModule) {
  FakePlatform platform;
  LibraryServices services(platform);
  EXPECT_EQ(services.ShowHelp(nullptr, 101), 0);  // not initialised
  EXPECT_TRUE(services.Initialize(nullptr, nullptr, "Kaboral.chm"));
  // The folder keeps its trailing backslash, so folder and file name join into the help path
  // without a separator.
  EXPECT_EQ(services.module_folder(), "C:\\Plug-ins\\Effects\\");
  EXPECT_EQ(services.ShowHelp(nullptr, 103), 42);
  EXPECT_EQ(platform.opened, "C:\\Plug-ins\\Effects\\Kaboral.chm");
  EXPECT_EQ(platform.opened_context, 103);
}

TEST(LibraryServices, FirstRegistrationWins) {
  FakePlatform platform;
  LibraryServices services(platform);
  ASSERT_TRUE(services.Initialize(nullptr, nullptr, "Pictova.chm"));
  // Changed after the first registration, so a second one that reread the path would show in the
  // folder below.
  platform.path = "D:/other/place.dll";
  EXPECT_FALSE(services.Initialize(nullptr, nullptr, "Other.chm"));
  EXPECT_EQ(services.help_file(), "Pictova.chm");
  EXPECT_EQ(services.module_folder(), "C:\\Plug-ins\\Effects\\");
}

TEST(LibraryServices, FolderCutsAtEitherSlashAndLongNamesAreCut) {
  EXPECT_EQ(ModuleFolderOf("D:/a\\b/c.dll"), "D:/a\\b/");
  // With no slash there is no folder to cut, so the answer is empty.
  EXPECT_EQ(ModuleFolderOf("c.dll"), "");
  FakePlatform platform;
  LibraryServices services(platform);
  ASSERT_TRUE(services.Initialize(nullptr, nullptr, std::string(300, 'x').c_str()));
  EXPECT_EQ(services.help_file().size(), 259u);
}

}  // namespace
}  // namespace effectlib

#ifdef _WIN32
#include <windows.h>

namespace effectlib {
namespace {

TEST(LibraryServices, WindowsTakesTheModuleFolderFromTheSystem) {
  LibraryServices& services = LibraryServices::Instance();
  // Instance is shared by the whole process and only a first registration succeeds, so nothing in
  // this program may initialise it earlier.
  ASSERT_TRUE(services.Initialize(GetModuleHandleA(nullptr), nullptr, "Test.chm"));
  char path[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
  const std::string folder = services.module_folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(std::string(path).rfind(folder, 0), 0u);
  EXPECT_EQ(services.HelpPath(), folder + "Test.chm");
}

}  // namespace
}  // namespace effectlib
#endif
