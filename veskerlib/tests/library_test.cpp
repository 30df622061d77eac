/*
 * Checks the library object between stored bytes and the running program. Most tests build a body,
 * turn it into bytes with WriteLibrary, let the library read them and then look at its options and
 * folders or write it back and parse the result. The path given to Read and Write decides the
 * format, so the same bytes can give a full library or an empty one. The last tests cover the
 * status bar path and the helpers for folder images and visibility.
 */
#include <gtest/gtest.h>

#include "veskerlib/library.h"

namespace veskerlib {
namespace {

using Bytes = std::vector<uint8_t>;

// Several switches hold values above 1 on purpose: they show which fields are cut to their lowest
// bit on reading and which pass unchanged.
LibraryBody Stored() {
  LibraryBody b;
  b.flags = 2;
  b.reverse_preview = 3;
  b.soft_edges = 2;
  b.large_icons = 5;
  b.toolbar = 3;
  b.left_pane = 0;
  b.status_bar = 7;
  b.left_pane_width = 411;
  b.folder_name = "Wipes";
  b.hidden_size_mask = 0x11;
  CPageData wipes;
  wipes.name = "Wipes";
  wipes.path = "C:\\V\\Wipes";
  wipes.entries = {{"C:\\V\\Wipes\\a.bmp", 0x004000}, {"C:\\V\\Wipes\\B.vkg", 0x0000FF}};
  b.folders = {wipes};
  return b;
}

// Case does not matter when a format is recognised, and the dot is part of the four characters, so
// a bare "khf" has no format.
TEST(Library, FormatByTheLastFourCharacters) {
  EXPECT_EQ(FormatOfPath("C:\\LIB.KHF"), LibraryFormat::Current);
  EXPECT_EQ(FormatOfPath("old.Vjc"), LibraryFormat::Older);
  EXPECT_EQ(FormatOfPath("lib.khf.txt"), std::nullopt);
  EXPECT_EQ(FormatOfPath("khf"), std::nullopt);
  EXPECT_EQ(SavePathFor("C:\\Old.vjc"), "C:\\Old.khf");
  EXPECT_EQ(SavePathFor("C:\\OLD.VJC"), "C:\\OLD.khf");
  EXPECT_EQ(SavePathFor("C:\\LIB.KHF"), "C:\\LIB.KHF");
  EXPECT_EQ(SaveAsPath("C:\\mine"), "C:\\mine.khf");
  EXPECT_EQ(SaveAsPath("C:\\mine.khf"), "C:\\mine.khf");
  // Save As compares the extension with exact case, so ".KHF" gets a second one, although
  // SavePathFor accepts it as it is.
  EXPECT_EQ(SaveAsPath("C:\\mine.KHF"), "C:\\mine.KHF.khf");
}

// The flags value 2 has bit 0 clear and bit 1 set: no animated preview, but double speed. The
// other switches keep bit 0 only: 3 gives 1, 2 gives 0, 5 gives 1 and 7 gives 1, while the toolbar
// stays 3 and the width 411.
TEST(Library, ReadKeepsBitZeroOfFlagsButToolbarAndWidthAsRead) {
  VeskerLibrary lib;
  const Bytes bytes = WriteLibrary(Stored(), LibraryFormat::Current);
  ASSERT_TRUE(lib.Read(bytes, "C:\\LIB.KHF"));
  EXPECT_EQ(lib.options.animated_preview, 0u);
  EXPECT_EQ(lib.options.double_speed, 1u);
  EXPECT_EQ(lib.options.reverse_preview, 1u);
  EXPECT_EQ(lib.options.soft_edges, 0u);
  EXPECT_EQ(lib.options.large_icons, 1u);
  EXPECT_EQ(lib.options.toolbar, 3u);
  EXPECT_EQ(lib.options.left_pane, 0u);
  EXPECT_EQ(lib.options.status_bar, 1u);
  EXPECT_EQ(lib.options.left_pane_width, 411u);
  EXPECT_EQ(lib.options.hidden_size_mask, 0x11u);
  // The stored folder name only waits for the tree; the current name stays empty until the folder
  // is selected.
  EXPECT_EQ(lib.folder_to_select, "Wipes");
  EXPECT_TRUE(lib.pending_selection);
  EXPECT_EQ(lib.current_folder_name, "");
  ASSERT_EQ(lib.folders.size(), 1u);

  // closed before the tree selected it: the folder waiting is kept
  LibraryBody early;
  // While the selection is pending, Write stores the waiting name. Storing the empty current name
  // would lose the user's folder.
  ASSERT_EQ(ReadLibrary(lib.Write("C:\\LIB.KHF"), LibraryFormat::Current, early), ArchiveError::None);
  EXPECT_EQ(early.folder_name, "Wipes");

  // written back in the current format, also under an upper-case name
  lib.pending_selection = false;
  lib.current_folder_name = "Wipes";
  LibraryBody back;
  ASSERT_EQ(ReadLibrary(lib.Write("C:\\LIB.KHF"), LibraryFormat::Current, back), ArchiveError::None);
  EXPECT_EQ(back.reverse_preview, 1u);
  EXPECT_EQ(back.toolbar, 3u);
  // The two options are packed again: double speed goes back to bit 1, giving 2.
  EXPECT_EQ(back.flags, 2u);
  EXPECT_EQ(back.folder_name, "Wipes");
  EXPECT_EQ(back.folders[0].entries[1].colour, 0x0000FFu);
}

// Fields the older format lacks take fixed values on reading: toolbar 1, size mask 0 and colour
// 0x808080 for each entry. The stored colours and the mask 0x11 would show if they came through.
TEST(Library, OlderFormatReadsAndWritesCurrent) {
  VeskerLibrary lib;
  LibraryBody old = Stored();
  old.toolbar = 0;  // not stored in the older format
  ASSERT_TRUE(lib.Read(WriteLibrary(old, LibraryFormat::Older), "C:\\Old.vjc"));
  EXPECT_EQ(lib.options.toolbar, 1u);
  EXPECT_EQ(lib.options.hidden_size_mask, 0u);
  for (const CVeskerData& e : lib.folders.front().entries) EXPECT_EQ(e.colour, 0x808080u);
  const std::string target = SavePathFor("C:\\Old.vjc");
  LibraryBody now;
  ASSERT_EQ(ReadLibrary(lib.Write(target), LibraryFormat::Current, now), ArchiveError::None);
  EXPECT_EQ(now.toolbar, 1u);
  EXPECT_EQ(now.folders[0].entries[0].colour, 0x808080u);
}

// An unknown extension and a damaged file both leave no folders but differ in the result: the
// first read succeeds, the second fails.
TEST(Library, OtherNamesAndBadFiles) {
  VeskerLibrary lib(false);
  EXPECT_EQ(lib.options.status_bar, 0u);  // no install location: new libraries hide the status bar
  const Bytes bytes = WriteLibrary(Stored(), LibraryFormat::Current);
  EXPECT_TRUE(lib.Read(bytes, "C:\\lib.txt"));
  EXPECT_TRUE(lib.folders.empty());
  EXPECT_FALSE(lib.pending_selection);
  EXPECT_TRUE(lib.Write("C:\\lib.txt").empty());

  ASSERT_TRUE(lib.Read(bytes, "C:\\lib.khf"));
  lib.current_folder = &lib.folders.front();
  // The bytes hold 5 for this option, which would read as 1, so a 0 after the failed read proves
  // that no option was taken over.
  lib.options.large_icons = 0;
  EXPECT_FALSE(lib.Read(Bytes(bytes.begin(), bytes.end() - 3), "C:\\cut.khf"));
  EXPECT_TRUE(lib.folders.empty());
  // The pointer led into the folder list that has just been emptied, so it must be cleared along
  // with it.
  EXPECT_EQ(lib.current_folder, nullptr);
  EXPECT_EQ(lib.options.large_icons, 0u);  // options as they were
}

// Selecting a folder sets the current folder and its name, looks up the highlighted path among the
// entries and resets the clicked icon.
TEST(Library, SelectFolderFindsTheHighlightedVesker) {
  VeskerLibrary lib;
  ASSERT_TRUE(lib.Read(WriteLibrary(Stored(), LibraryFormat::Current), "a.khf"));
  // This entry has index 2 and differs from entry 0 only in case, so both match the highlighted
  // path.
  lib.folders.front().entries.push_back({"c:\\v\\wipes\\A.BMP", 1});
  lib.highlighted_path = "C:\\V\\Wipes\\a.bmp";
  lib.clicked_icon_index = 4;
  lib.SelectFolder("Wipes");
  EXPECT_EQ(lib.current_folder, &lib.folders.front());
  EXPECT_EQ(lib.current_folder_name, "Wipes");
  EXPECT_EQ(lib.highlighted_index, 2);  // the last one, without regard to case
  EXPECT_EQ(lib.clicked_icon_index, 0);
  // Folder names, unlike entry paths, are compared with exact case. A name that is not found
  // clears the selection and the highlighted index.
  lib.SelectFolder("wipes");  // exact case
  EXPECT_EQ(lib.current_folder, nullptr);
  EXPECT_EQ(lib.current_folder_name, "");
  EXPECT_EQ(lib.folder_to_select, "");
  EXPECT_EQ(lib.highlighted_index, -1);
  lib.SetTreeState("Wipes", 0x20);
  EXPECT_EQ(lib.folders.front().tree_state, 0x20u);
}

// Up to 63 characters the path is shown whole.
TEST(Library, StatusPathShortensFromSixtyFourCharacters) {
  VeskerLibrary lib;
  lib.highlighted_path = std::string(63, 'a');
  EXPECT_EQ(lib.StatusPath(), lib.highlighted_path);
  // This path has 3 + 40 + 1 + 30 + 6 = 80 characters. The cut falls at a backslash, so the shown
  // part starts with a whole component.
  lib.highlighted_path = "C:\\" + std::string(40, 'a') + "\\" + std::string(30, 'b') + "\\x.bmp";
  EXPECT_EQ(lib.StatusPath(), "...\\" + std::string(30, 'b') + "\\x.bmp");
  // Without a backslash there is no component to start at, and the last 60 characters are kept.
  lib.highlighted_path = std::string(70, 'c');
  EXPECT_EQ(lib.StatusPath(), "..." + std::string(60, 'c'));
}

// Disk folders have image 0, or 8 with "Demo" in the name; virtual ones have 4, whatever the name.
// Entries add 2, so the demo folder goes from 8 to 10 and, once its path is cleared, to 6.
TEST(FolderTree, NamesImagesAndTheSizeFilter) {
  EXPECT_EQ(FolderNameComponents(" A\\B"), (std::vector<std::string>{" A", "B"}));
  EXPECT_EQ(FolderNameComponents("C"), (std::vector<std::string>{"C"}));
  CPageData f;
  f.name = "Demo Wipes";
  EXPECT_EQ(FolderImage(f, true), 4);  // no path: virtual
  f.path = "C:\\Demo Wipes";
  EXPECT_EQ(FolderImage(f, true), 8);
  // With the second argument false the name is ignored and the demo folder gets the ordinary
  // image.
  EXPECT_EQ(FolderImage(f, false), 0);
  f.entries.push_back({"x.bmp", 0});
  EXPECT_EQ(FolderImage(f, true), 10);
  f.path.clear();
  EXPECT_EQ(FolderImage(f, true), 6);

  // The mask 29 is 16 + 8 + 4 + 1. It hides 720x480 but not 720x486, and a name without a size
  // always stays visible.
  EXPECT_FALSE(IsFolderVisible("Wipes 720x480", 29));
  EXPECT_TRUE(IsFolderVisible("Wipes 720x486", 29));
  EXPECT_TRUE(IsFolderVisible("Wipes", 29));
  // All five low bits are set, yet the folder shows: the size is recognised only with a small "x".
  EXPECT_TRUE(IsFolderVisible("Wipes 720X480", 31));
  EXPECT_FALSE(IsFolderVisible("A\\768x576", 16));
}

}  // namespace
}  // namespace veskerlib
