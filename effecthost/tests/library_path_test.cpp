/*
 * Checks two string helpers that write into a caller's buffer: one replaces the file name in a
 * module's path to find a library next to it, the other widens a preset name into a fixed number
 * of UTF-16 units. Both report failure through their result, and the path helper also empties its
 * output then.
 */
#include "effecthost/library_path.h"

#include <gtest/gtest.h>

#include "effecthost/preset_name.h"

namespace effecthost {
namespace {

TEST(LibraryPathBeside, TheModuleFolderAndTheFileName) {
  std::string out = "stale";
  EXPECT_TRUE(LibraryPathBeside("C:\\Program Files\\Reriz\\KelvoranHost.dll", "Kelvoran.dll", out));
  EXPECT_EQ(out, "C:\\Program Files\\Reriz\\Kelvoran.dll");
  // Only the last backslash counts: the dot in the folder name and the missing extension of the
  // module play no part.
  EXPECT_TRUE(LibraryPathBeside("\\\\server\\a.b\\x", "Pictova.dll", out));
  EXPECT_EQ(out, "\\\\server\\a.b\\Pictova.dll");
}

TEST(LibraryPathBeside, NoBackslashOrTooLongLoadsNothing) {
  std::string out = "stale";
  EXPECT_FALSE(LibraryPathBeside("KelvoranHost.dll", "Kelvoran.dll", out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(LibraryPathBeside("C:/Reriz/KelvoranHost.dll", "Kelvoran.dll", out));
  // 259 bytes and the NUL fit; 260 do not.
  const std::string folder = "C:\\" + std::string(259 - 3 - 12 - 1, 'f') + "\\";
  EXPECT_TRUE(LibraryPathBeside(folder + "KelvoranHost.dll", "Kelvoran.dll", out));
  EXPECT_EQ(out.size(), 259u);
  EXPECT_FALSE(LibraryPathBeside("C:\\f" + folder.substr(3) + "KelvoranHost.dll", "Kelvoran.dll", out));
  EXPECT_EQ(out, "");
}

TEST(WidenPresetName, BoundedAndTerminated) {
  char16_t out[6];
  // The filler keeps a zero already in the buffer from passing for the terminator.
  std::fill(std::begin(out), std::end(out), u'#');
  ASSERT_TRUE(WidenPresetName("Cube Change", out, 6));
  EXPECT_EQ(std::u16string(out), u"Cube ");
  ASSERT_TRUE(WidenPresetName("Wave", out, 6));
  EXPECT_EQ(std::u16string(out), u"Wave");
  // Room for one unit is taken by the terminator, and that still counts as success.
  ASSERT_TRUE(WidenPresetName("\xE9t\xE9", out, 1));
  EXPECT_EQ(out[0], u'\0');
  // Bytes widen as unsigned values; sign extension would turn 0xE9 into 0xFFE9.
  ASSERT_TRUE(WidenPresetName("\xE9", out, 6));
  EXPECT_EQ(out[0], u'\xE9');
  EXPECT_FALSE(WidenPresetName("x", out, 0));
  EXPECT_FALSE(WidenPresetName(nullptr, out, 6));
}

}  // namespace
}  // namespace effecthost
