/*
 * Runs the filling of a new library, the custom files folder and the frame size filter against a
 * fake file system. Fixture joins a library, that file system, a prompt with a fixed answer and a
 * recording host into the LibraryFolders object that FillDefaultLibrary and AddCustomFiles work
 * through. Each case builds its own Fixture, so folders added in one do not show in another.
 */
#include <gtest/gtest.h>

#include "veskerlib/default_library.h"
#include "veskerlib/tests/fake_file_system.h"
#include "veskerlib/tests/folder_host.h"

namespace veskerlib {
namespace {

using Strings = std::vector<std::string>;

struct Fixture {
  Fixture() {
    for (const char* f : {"C:\\Prog\\Veskers", "C:\\Prog\\Veskers\\Brenzo Veskers", "C:\\Prog\\Veskers\\Irises1",
                          "C:\\Prog\\Veskers\\- Try These Veskers"}) {
      fs.folders.insert(f);
    }
    fs.AddFile("C:\\Prog\\Veskers\\Brenzo Veskers\\a.bmp");
    fs.AddFile("C:\\Prog\\Veskers\\Irises1\\i.vkg");
  }
  VeskerLibrary lib;
  FakeFileSystem fs;
  fx::FixedPrompt prompt{fx::PromptAnswer::Ok};
  RecordingHost host{lib};
  // Built from the four members above, so it must stay declared after them: members are
  // initialised in order of declaration.
  LibraryFolders ops{lib, fs, prompt, host};
  std::string path;
};

TEST(DefaultLibrary, FavoritesAndEachVeskerSubFolderWithThePreferredOneWaiting) {
  Fixture s;
  // The fourth argument stands for a found install location. The empty s.path is filled in by the
  // call, one level above the vesker folder.
  ASSERT_TRUE(FillDefaultLibrary(s.ops, s.lib, "C:\\Prog\\Veskers", kTryTheseFolderName, s.path));
  // the install location was found: "- Try These Veskers" is not added
  EXPECT_EQ(Names(s.lib), (Strings{" Favorites", "Brenzo Veskers", "Irises1"}));
  EXPECT_EQ(s.path, "C:\\Prog\\Library.khf");
  // "Irises1" is not "Veskers\Irises1"
  EXPECT_TRUE(s.lib.pending_selection);
  EXPECT_EQ(s.lib.folder_to_select, "Brenzo Veskers");
  EXPECT_EQ(TakePendingSelection(s.lib), "Brenzo Veskers");
  EXPECT_EQ(TakePendingSelection(s.lib), "");  // used once

  // without an install location the try-these folder is added and preferred
  Fixture t;
  t.fs.AddFile("C:\\Prog\\Veskers\\- Try These Veskers\\t.png");
  t.path = "C:\\Elsewhere\\Mine.khf";
  // The empty fourth argument is the only install information passed; the same folder on disk is
  // now taken in and preferred.
  ASSERT_TRUE(FillDefaultLibrary(t.ops, t.lib, "C:\\Prog\\Veskers", "", t.path));
  EXPECT_EQ(Names(t.lib), (Strings{" Favorites", "- Try These Veskers", "Brenzo Veskers", "Irises1"}));
  EXPECT_EQ(t.lib.folder_to_select, "- Try These Veskers");
  EXPECT_EQ(t.path, "C:\\Elsewhere\\Mine.khf");  // a library with a path keeps it
}

TEST(DefaultLibrary, WithoutAVeskerFolderOnlyFavoritesAndTheCallerAsksForAFolder) {
  Fixture s;
  // False even though " Favorites" was added: the result tells the caller that no vesker folder
  // was there to fill from.
  EXPECT_FALSE(FillDefaultLibrary(s.ops, s.lib, "", "", s.path));
  EXPECT_EQ(Names(s.lib), (Strings{" Favorites"}));
  EXPECT_FALSE(s.lib.pending_selection);
  EXPECT_EQ(s.path, "");
}

TEST(DefaultLibrary, YourCustomFilesAddedAlsoEmptyThenRefreshed) {
  Fixture s;
  AddCustomFiles(s.ops, "C:\\Prog\\");
  EXPECT_TRUE(s.lib.folders.empty());  // not on disk
  s.fs.folders.insert("C:\\Prog\\Veskers\\Your Custom Files");
  AddCustomFiles(s.ops, "C:\\Prog\\");
  ASSERT_EQ(Names(s.lib), (Strings{"Your Custom Files"}));
  EXPECT_TRUE(s.lib.folders.front().entries.empty());
  s.fs.AddFile("C:\\Prog\\Veskers\\Your Custom Files\\mine.tga");
  // The second fill must find the folder by its name and renew its entries; appending would make
  // Names list it twice.
  AddCustomFiles(s.ops, "C:\\Prog\\");
  ASSERT_EQ(Names(s.lib), (Strings{"Your Custom Files"}));
  EXPECT_EQ(EntryPaths(s.lib.folders.front()), (Strings{"C:\\Prog\\Veskers\\Your Custom Files\\mine.tga"}));
}

TEST(SizeFilter, EachShowOnlyCommandHidesTheOtherFourSizes) {
  VeskerLibrary lib;
  for (const char* size : kFrameSizes) lib.folders.push_back(CPageData{{}, std::string("Wipes ") + size, "", 0});
  const unsigned ids[5] = {32826, 32828, 32827, 32825, 32829};
  // Five bits, one per size, where a set bit hides that size. Each mask is 31 less one bit: 31 - 1
  // = 30 shows only the first size, 31 - 16 = 15 only the last.
  const uint32_t masks[5] = {30, 29, 27, 23, 15};
  for (int i = 0; i < 5; ++i) {
    const SizeFilterCommand& c = kSizeFilterCommands[i];
    EXPECT_EQ(c.id, ids[i]);
    EXPECT_EQ(c.mask, masks[i]);
    EXPECT_TRUE(AnyFolderNameContains(lib, c.size));
    for (const char* size : kFrameSizes) {
      // Tests all sizes against each mask, so both a wrongly hidden and a wrongly shown folder
      // fail.
      EXPECT_EQ(IsFolderVisible(std::string("Wipes ") + size, c.mask), std::string(size) == c.size) << c.id << size;
    }
    // A name without a frame size is not subject to the filter and stays visible under all five
    // masks.
    EXPECT_TRUE(IsFolderVisible("Wipes", c.mask));
  }
  EXPECT_FALSE(AnyFolderNameContains(lib, "720X480"));
}

}  // namespace
}  // namespace veskerlib
