/*
 * Checks which program a link session starts for an image, given a program folder and a registered
 * path, and with what command line. A fake system records the starts, so no process runs.
 */
#include "mapwipe/core/link.h"

#include <gtest/gtest.h>

#include "mapfx/editor/link/tests/fake_link_system.h"

namespace mapwipe {
namespace {

TEST(WipeLink, StartsFromTheProgramFolderElseFromTheRegisteredPath) {
  struct Case {
    const char* folder;
    const char* registered;
    const char* started;  // null: nothing
  } cases[] = {
      {"C:\\p", "C:\\r b\\Zadure.exe", "C:\\p\\Zadure.exe"},
      {"", "C:\\r b\\Zadure.exe", "C:\\r b\\Zadure.exe"},
      {"C:\\empty", "C:\\r b\\Zadure.exe", "C:\\r b\\Zadure.exe"},
      {"C:\\empty", "C:\\r b\\missing.exe", nullptr},
      {"", "", nullptr},
  };
  for (const Case& c : cases) {
    fxlink::FakeLinkSystem sys;
    sys.files.insert("C:\\r b\\Zadure.exe");
    fxlink::LinkSession session(sys);
    const int result = session.StartLibrary(LibraryPrograms(c.folder, c.registered), "C:\\v\\a.bmp");
    EXPECT_EQ(result, c.started ? 1 : 0) << c.folder << " " << c.registered;
    ASSERT_EQ(sys.starts.size(), c.started ? 1u : 0u);
    if (c.started) {
      EXPECT_EQ(sys.starts[0].program, c.started);
      // The program is quoted because its path may hold a space, as the registered one does.
      EXPECT_EQ(sys.starts[0].line, fxlink::QuoteArgument(c.started) + " /exitp /vesker\"C:\\v\\a.bmp\"");
    }
    // The path is kept even when nothing could be started.
    EXPECT_EQ(session.current_path(), "C:\\v\\a.bmp");
  }
}

}  // namespace
}  // namespace mapwipe
