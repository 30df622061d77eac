/*
 * Runs the folder operations against an in-memory or a real disk tree and checks three results
 * together: the library's folder list, the calls recorded by the host and the prompts asked. Scans
 * of source folders come first, with their naming, merging and loop handling; virtual folders,
 * single entries and refreshing follow. Most expectations compare whole lists, because the order
 * of folders and entries is part of the behaviour. Host records add up over a test, so some tests
 * clear them before the step they look at.
 */
#include <gtest/gtest.h>

#include "veskerlib/folder_ops.h"
#include "veskerlib/tests/disk_file_system.h"
#include "veskerlib/tests/fake_file_system.h"
#include "veskerlib/tests/folder_host.h"

namespace veskerlib {
namespace {

using Strings = std::vector<std::string>;

// A library, its folder operations and what they told the host.
template <typename Files>
struct Folders {
  // The host keeps a reference to the library, and the operations are built from all four members
  // above them. Members are constructed in declaration order, so `ops` has to stay last and `lib`
  // ahead of `host`.
  VeskerLibrary lib;
  Files fs;
  fx::FixedPrompt prompt{fx::PromptAnswer::Ok};
  RecordingHost host{lib};
  LibraryFolders ops{lib, fs, prompt, host};
};

// One scan of a mixed tree covers the file filter, the order of folders and entries, the images
// and the progress calls. The folder name starts at the last component of the added path, so
// C:\V\Wipes\Soft becomes Wipes\Soft.
TEST(SourceFolder, ScanNamesFoldersByTheAddedFoldersParentAndSortsEntries) {
  Folders<DiskFileSystem> s;
  s.fs.MakeFile("C:\\V\\Wipes\\notes.txt");
  s.fs.MakeFile("C:\\V\\Wipes\\Soft\\b.bmp");
  s.fs.MakeFile("C:\\V\\Wipes\\Soft\\X.VKG");
  s.fs.MakeFile("C:\\V\\Wipes\\Soft\\a.tga");
  s.fs.MakeFile("C:\\V\\Wipes\\Soft\\x.JPEG");  // not a vesker: five-letter extension
  s.fs.MakeFolder("C:\\V\\Wipes\\Soft\\Fine");
  s.fs.MakeFile("C:\\V\\Empty\\readme.txt");

  s.ops.AddSourceFolderWithProgress("C:\\V\\Wipes", "C:\\V\\Wipes");
  // sub-folders first; Wipes holds no vesker but a sub-folder does; Fine is empty
  EXPECT_EQ(Names(s.lib), (Strings{"Wipes\\Soft", "Wipes"}));
  // X.VKG comes last although "X" is below "a" in byte order, so a scan does not order titles by
  // their bytes as AddEntry does.
  EXPECT_EQ(EntryPaths(s.lib.folders.front()),
            (Strings{"C:\\V\\Wipes\\Soft\\a.tga", "C:\\V\\Wipes\\Soft\\b.bmp", "C:\\V\\Wipes\\Soft\\X.VKG"}));
  EXPECT_EQ(s.lib.folders.front().entries[0].colour, 0x004000u);
  EXPECT_EQ(s.lib.folders.back().path, "C:\\V\\Wipes");
  // Image 2 is a disk folder with entries, image 0 one without. The nodes are reported in the
  // order in which the folders join the library.
  EXPECT_EQ(s.host.inserted, (std::vector<std::pair<std::string, int>>{{"Wipes\\Soft", 2}, {"Wipes", 0}}));
  EXPECT_EQ(s.host.ranges, (std::vector<int>{15}));
  EXPECT_EQ(s.host.positions, (std::vector<int>{1, 2}));  // one step per sub-folder
  EXPECT_EQ(s.host.progress_ended, 1);
  EXPECT_EQ(s.host.first_root_selected, 1);  // the library had no folders

  // an empty folder adds nothing
  EXPECT_FALSE(s.ops.AddSourceFolder("C:\\V\\Empty", "C:\\V\\Empty", true, false));
  EXPECT_EQ(s.lib.folders.size(), 2u);
  // unless empty folders are kept
  EXPECT_FALSE(s.ops.AddSourceFolder("C:\\V\\Empty", "C:\\V\\Empty", true, true));
  // The folder was added although the call returned false: the result tells whether the scan found
  // a vesker, not whether the library grew.
  EXPECT_EQ(s.lib.folders.back().name, "Empty");
  EXPECT_EQ(s.lib.folders.back().entries.size(), 0u);
}

// Disk folders are recognised by path and told apart by name. Another path with a name already in
// use gets a prefix for its whole tree, while a known path is merged into the folder it already
// has.
TEST(SourceFolder, SecondFolderOfTheSameNameGetsThePrefixAndTheFirstAgainOnlyNewFiles) {
  Folders<DiskFileSystem> s;
  s.fs.MakeFile("C:\\V\\Wipes\\Soft\\b.bmp");
  s.fs.MakeFile("D:\\X\\Wipes\\Soft\\c.png");
  s.fs.MakeFile("D:\\X\\Wipes\\Demo\\d.pct");
  s.ops.AddSourceFolderWithProgress("C:\\V\\Wipes", "C:\\V\\Wipes");
  s.ops.AddSourceFolderWithProgress("D:\\X\\Wipes", "D:\\X\\Wipes");
  EXPECT_EQ(Names(s.lib), (Strings{"Wipes\\Soft", "Wipes", "<1>Wipes\\Demo", "<1>Wipes\\Soft", "<1>Wipes"}));
  // Image 10 is the one for a disk folder that has entries and "Demo" in its name; an ordinary one
  // gets 2.
  EXPECT_EQ(s.host.inserted[2], (std::pair<std::string, int>{"<1>Wipes\\Demo", 10}));  // the demo images
  EXPECT_EQ(s.host.first_root_selected, 1);

  // These two files separate the cases of a repeated scan: a.dib belongs to a known folder and is
  // sorted into its entries, while Hard is a new folder.
  s.fs.MakeFile("C:\\V\\Wipes\\Soft\\a.dib");
  s.fs.MakeFile("C:\\V\\Wipes\\Hard\\h.tif");
  s.host.inserted.clear();
  s.ops.AddSourceFolderWithProgress("C:\\V\\Wipes", "C:\\V\\Wipes");
  // The known folders keep their places and names, and Wipes\Hard goes to the end without a
  // prefix, because its tree was added under the plain name.
  EXPECT_EQ(Names(s.lib),
            (Strings{"Wipes\\Soft", "Wipes", "<1>Wipes\\Demo", "<1>Wipes\\Soft", "<1>Wipes", "Wipes\\Hard"}));
  EXPECT_EQ(EntryPaths(s.lib.folders.front()), (Strings{"C:\\V\\Wipes\\Soft\\a.dib", "C:\\V\\Wipes\\Soft\\b.bmp"}));
  // The path lookup ignores case and returns the library's own element, here the second one.
  EXPECT_EQ(s.ops.FindSourceFolderByPath("c:\\v\\WIPES"), &*std::next(s.lib.folders.begin()));
  // Only the new folder is reported; a second node for a known folder would show it twice in the
  // tree.
  EXPECT_EQ(s.host.inserted, (std::vector<std::pair<std::string, int>>{{"Wipes\\Hard", 2}}));
}

// Eleven drives, E to O, each hold a folder called Wipes. The first keeps the plain name and the
// next nine take <1> to <9>. The eleventh finds all of these taken and still gets <9>, so folder
// names are not unique beyond that point.
TEST(SourceFolder, NameDisambiguationGivesUpAfterTheNinthPrefix) {
  Folders<FakeFileSystem> s;
  for (int i = 0; i < 11; ++i) {
    const std::string drive(1, static_cast<char>('E' + i));
    s.fs.folders.insert(drive + ":\\Wipes");
    s.fs.AddFile(drive + ":\\Wipes\\w.bmp");
    s.ops.AddSourceFolder(drive + ":\\Wipes", drive + ":\\Wipes", true, false);
  }
  const Strings names = Names(s.lib);
  EXPECT_EQ(names[0], "Wipes");
  EXPECT_EQ(names[1], "<1>Wipes");
  EXPECT_EQ(names[9], "<9>Wipes");
  EXPECT_EQ(names[10], "<9>Wipes");  // the tenth conflicting folder keeps that prefix
}

// Covers both ways to stop in a loop: by the reparse flag of an item, and by the depth limit when
// nothing is flagged.
TEST(SourceFolder, ScanEndsInDirectoryLoops) {
  // a file system that reports the link as a reparse point: it is not entered
  Folders<FakeFileSystem> s;
  for (const char* f : {"C:\\V\\Wipes", "C:\\V\\Wipes\\Soft", "C:\\V\\Wipes\\Soft\\Back"}) s.fs.folders.insert(f);
  // Back is in `folders` as well as in `links`: the listing shows only known folders, and the
  // second set merely adds the flag.
  s.fs.links.insert("C:\\V\\Wipes\\Soft\\Back");
  s.fs.AddFile("C:\\V\\Wipes\\Soft\\a.bmp");
  EXPECT_TRUE(s.ops.AddSourceFolder("C:\\V\\Wipes", "C:\\V\\Wipes", true, true));
  // Empty folders are kept in this call, so a missing Back shows that a link is not even added as
  // an empty folder.
  EXPECT_EQ(Names(s.lib), (Strings{"Wipes\\Soft", "Wipes"}));

  // one that does not: the scan stops 64 levels down
  Folders<FakeFileSystem> endless;
  endless.fs.endless = "C:\\Loop";
  EXPECT_FALSE(endless.ops.AddSourceFolder("C:\\Loop", "C:\\Loop", true, true));
  // The added folder counts as level 0, so a limit of 64 gives 65 listings, one for each level.
  EXPECT_EQ(endless.fs.listings, LibraryFolders::kMaxScanDepth + 1);
  // Every level is empty but kept, so there are as many folders as listings. Sub-folders are added
  // ahead of their parent, which puts Loop itself last.
  EXPECT_EQ(endless.lib.folders.size(), static_cast<size_t>(LibraryFolders::kMaxScanDepth + 1));
  EXPECT_EQ(endless.lib.folders.back().name, "Loop");
}

// The same loop with a real link: Back leads to its own ancestor Wipes, so following it would find
// Soft again and again. Creating links may need rights the test run lacks, hence the skip.
TEST(SourceFolder, ScanEndsInALoopOnDisk) {
  Folders<DiskFileSystem> s;
  s.fs.MakeFile("C:\\V\\Wipes\\Soft\\a.bmp");
  if (!s.fs.MakeFolderLink("C:\\V\\Wipes\\Soft\\Back", "C:\\V\\Wipes")) GTEST_SKIP() << "no folder links here";
  EXPECT_TRUE(s.ops.AddSourceFolder("C:\\V\\Wipes", "C:\\V\\Wipes", true, true));
  EXPECT_EQ(Names(s.lib), (Strings{"Wipes\\Soft", "Wipes"}));
}

// Virtual folder names are stored with a leading blank: adding "A" makes " A". AddSubfolder takes
// the stored name of the parent and the bare name of the child, giving " A\B".
TEST(VirtualFolder, AddSubfolderDeleteWithTheFoldersBelow) {
  Folders<FakeFileSystem> s;
  EXPECT_TRUE(s.ops.AddVirtualFolder("A"));
  EXPECT_EQ(s.host.first_root_selected, 1);
  EXPECT_FALSE(s.ops.AddVirtualFolder("A"));
  EXPECT_EQ(s.prompt.last_text, kDuplicateFolderMessage);
  EXPECT_TRUE(s.ops.AddSubfolder(" A", "B"));
  EXPECT_FALSE(s.ops.AddSubfolder(" A", "B"));
  EXPECT_TRUE(s.ops.AddVirtualFolder("AB"));
  // The two refused duplicates are the only prompts; the successful calls ask nothing.
  EXPECT_EQ(s.prompt.asked, 2);
  // The first root node is selected only when the library had no folders before, so adding AB
  // leaves the count at 1.
  EXPECT_EQ(s.host.first_root_selected, 1);
  EXPECT_EQ(Names(s.lib), (Strings{" A", " A\\B", " AB"}));
  // Image 4 marks a folder without a disk path and without entries.
  EXPECT_EQ(s.host.inserted, (std::vector<std::pair<std::string, int>>{{" A", 4}, {" A\\B", 4}, {" AB", 4}}));

  s.lib.SelectFolder(" A\\B");
  s.lib.current_folder_name = " A\\B";
  s.ops.DeleteFolder(" A", true);
  // " AB" survives because a folder below " A" must continue with a backslash; comparing the
  // prefix alone would delete it too.
  EXPECT_EQ(Names(s.lib), (Strings{" AB"}));
  // The selected folder was one of those deleted, so a pointer left as it was would refer to a
  // destroyed element.
  EXPECT_EQ(s.lib.current_folder, nullptr);
  EXPECT_EQ(s.lib.current_folder_name, "");
  // One call for the top node is enough for the host; the deleted sub-folder is not reported
  // separately.
  EXPECT_EQ(s.host.removed, (Strings{" A"}));
  EXPECT_EQ(s.host.selected, (Strings{""}));  // the icon view empties
}

// Renaming works on full stored names but takes only the new last component. The folders below and
// the current folder's name have to follow, or they would point to a parent that no longer exists.
TEST(VirtualFolder, RenameReplacesTheLastComponentUnlessTheNameIsTaken) {
  Folders<FakeFileSystem> s;
  for (const char* name : {" A", " A\\B", " A\\B\\D", " A\\C"}) s.lib.folders.push_back(CPageData{{}, name, "", 0});
  EXPECT_EQ(LastComponent(" A\\B"), "B");
  EXPECT_EQ(LastComponent(" A"), "A");
  // " A\C" is already in the list, so this is refused with a prompt, unlike the unchanged name
  // below, which is refused silently.
  EXPECT_FALSE(s.ops.RenameFolder(" A\\B", "C"));
  EXPECT_EQ(s.prompt.last_text, kDuplicateFolderMessage);
  EXPECT_FALSE(s.ops.RenameFolder(" A\\B", "B"));  // the same text changes nothing
  EXPECT_EQ(s.prompt.asked, 1);

  // Moving the last folder out of " A" frees the name " A\C" for the rename that follows.
  s.lib.folders.back().name = " C";
  s.lib.current_folder_name = " A\\B\\D";
  EXPECT_TRUE(s.ops.RenameFolder(" A\\B", "C"));
  // " A\B\D" has become " A\C\D", while " C" is untouched: a name is taken only if the full path
  // matches.
  EXPECT_EQ(Names(s.lib), (Strings{" A", " A\\C", " A\\C\\D", " C"}));
  EXPECT_EQ(s.lib.current_folder_name, " A\\C\\D");
  EXPECT_TRUE(s.ops.RenameFolder(" C", "E"));
  EXPECT_EQ(s.lib.folders.back().name, " E");
  // The host gets the new node text rather than the full name: "C" for the sub-folder, but " E"
  // with its blank for the top-level one.
  EXPECT_EQ(s.host.texts, (std::vector<std::pair<std::string, std::string>>{{" A\\B", "C"}, {" C", " E"}}));
}

// Six adds leave five entries. The repeated C:\b.bmp is dropped, while C:\B.BMP counts as another
// path because case matters here.
TEST(Entries, AddEntryKeepsOnePathAndSortsByFileTitle) {
  Folders<FakeFileSystem> s;
  s.lib.folders.push_back(CPageData{{}, " Fav", "", 0});
  EXPECT_FALSE(s.ops.AddEntry("C:\\x.bmp", " None"));
  for (const char* p : {"C:\\b.bmp", "C:\\b.bmp", "C:\\B.BMP", "D:\\a.x.png", "C:\\b.tga", "C:\\dir.v\\c.bmp"}) {
    s.ops.AddEntry(p, " Fav");
  }
  // byte order of the titles: "B" < "a" < "b" < "c"; an equal title goes behind
  EXPECT_EQ(EntryPaths(s.lib.folders.front()),
            (Strings{"C:\\B.BMP", "D:\\a.x.png", "C:\\b.bmp", "C:\\b.tga", "C:\\dir.v\\c.bmp"}));
  // Only a dot behind the last backslash starts an extension, so the one in "dir.v" does not cut
  // the title.
  EXPECT_EQ(FileTitle("C:\\dir.v\\c.bmp"), "c");

  s.fs.AddFile("C:\\new.png");
  // The result counts the files really added: 1 of 2 here.
  EXPECT_EQ(s.ops.AddFiles({"C:\\gone.png", "C:\\new.png"}, " Fav"), 1);
  EXPECT_EQ(s.prompt.asked, 0);  // several files: the missing one is skipped
  // With a single file there is nothing else to add, so the missing file is reported by a prompt.
  EXPECT_EQ(s.ops.AddFiles({"C:\\gone.png"}, " Fav"), 0);
  EXPECT_EQ(s.prompt.last_text, kFileNotFoundMessage);
}

// The check needs the dot and three letters at the very end, in any case. "x.JPEG" ends in "JPEG"
// without the dot, and "bmp" is shorter than four characters.
TEST(Entries, VeskerFilesByTheirLastFourCharacters) {
  for (const char* yes : {"a.bmp", "A.DIB", "x.Jpg", "p.pct", "q.PNG", "t.tga", "t.TIF", "X.VKG", "w.vkg"}) {
    EXPECT_TRUE(IsVeskerFile(yes)) << yes;
  }
  for (const char* no : {"x.JPEG", "t.tiff", "a.gif", "bmp", "a.bmp.txt"}) EXPECT_FALSE(IsVeskerFile(no)) << no;
  EXPECT_TRUE(IsSameOrBelow(" A\\B", " A"));
  // The character behind the parent's name must be a backslash; "B" is not one.
  EXPECT_FALSE(IsSameOrBelow(" AB", " A"));
  EXPECT_EQ(DeleteFolderQuestion(" A"), "Delete the folder \" A\"?");
}

// Refreshing starts from the library's own folder names, so a tree added under a prefix keeps it.
// The disk is changed between the scan and the refresh so that one call meets a lost sub-folder, a
// lost file, a new file and a new sub-folder.
TEST(Refresh, DropsWhatIsGoneAndScansAgainUnderTheOldNames) {
  Folders<DiskFileSystem> s;
  s.fs.MakeFile("D:\\X\\Wipes\\Soft\\b.bmp");
  s.fs.MakeFile("D:\\X\\Wipes\\Soft\\Fine\\f.png");
  s.fs.MakeFile("C:\\V\\Wipes\\w.png");
  s.ops.AddSourceFolder("C:\\V\\Wipes", "C:\\V\\Wipes", true, false);
  s.ops.AddSourceFolder("D:\\X\\Wipes", "D:\\X\\Wipes", true, false);
  ASSERT_EQ(Names(s.lib), (Strings{"Wipes", "<1>Wipes\\Soft\\Fine", "<1>Wipes\\Soft", "<1>Wipes"}));
  // Selects the folder that is about to vanish, to check that the selection goes with it.
  s.lib.SelectFolder("<1>Wipes\\Soft\\Fine");

  std::filesystem::remove_all(s.fs.Local("D:\\X\\Wipes\\Soft\\Fine"));
  std::filesystem::remove(s.fs.Local("D:\\X\\Wipes\\Soft\\b.bmp"));
  s.fs.MakeFile("D:\\X\\Wipes\\Soft\\c.jpg");
  s.fs.MakeFile("D:\\X\\Wipes\\Soft\\New\\n.bmp");
  s.host.inserted.clear();
  s.ops.RefreshFolder("<1>Wipes\\Soft");
  // Soft keeps its place, Fine is gone and New is appended with the <1> of its tree. A fresh name
  // search could have given it another prefix.
  EXPECT_EQ(Names(s.lib), (Strings{"Wipes", "<1>Wipes\\Soft", "<1>Wipes", "<1>Wipes\\Soft\\New"}));
  EXPECT_EQ(EntryPaths(*s.lib.FindFolder("<1>Wipes\\Soft")), (Strings{"D:\\X\\Wipes\\Soft\\c.jpg"}));
  EXPECT_EQ(s.host.inserted, (std::vector<std::pair<std::string, int>>{{"<1>Wipes\\Soft\\New", 2}}));
  EXPECT_EQ(s.host.removed, (Strings{"<1>Wipes\\Soft\\Fine"}));
  // the folder shown is gone: the icon view empties
  EXPECT_EQ(s.lib.current_folder, nullptr);
  EXPECT_EQ(s.lib.current_folder_name, "");
  EXPECT_EQ(s.host.selected, (Strings{""}));

  // a disk folder that is gone keeps its folder, emptied
  std::filesystem::remove_all(s.fs.Local("C:\\V\\Wipes"));
  s.lib.SelectFolder("Wipes");
  s.ops.RefreshFolder("Wipes");
  // The folder asked for stays in the list even without its disk folder; only lost sub-folders are
  // dropped.
  ASSERT_NE(s.lib.FindFolder("Wipes"), nullptr);
  EXPECT_TRUE(s.lib.FindFolder("Wipes")->entries.empty());
  EXPECT_EQ(s.host.selected.back(), "Wipes");
  s.ops.RefreshFolder("None");
  // An unknown name does nothing: the two selections are those of the refreshes before it.
  EXPECT_EQ(s.host.selected.size(), 2u);
}

}  // namespace
}  // namespace veskerlib
