/*
 * Checks how library documents are opened, saved, replaced and found again at the next start, with
 * real files in temporary folders. A test acts through the document, its template or a menu
 * command, then reads the written file back with ReadLibrary and looks up the remembered path in
 * kh.ini or the registry. File choices come from chosen_files and answers from a prompt object, so
 * no window waits for a user. The remembered path moves only after a save that worked.
 */
#include <gtest/gtest.h>

#include "veskerlib/startup.h"
#include "veskerlib/tests/win/program_fixture.h"
#include "veskerlib/win/resource.h"

namespace veskerlib {
namespace {

// Copies by iterator range, so zero bytes inside the file contents are kept.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The string is built from a range because the library is binary: a colour such as 0x004000 has
// zero bytes that would end a C string.
void WriteLibraryFile(const std::string& path, const LibraryBody& body, LibraryFormat format) {
  const std::vector<uint8_t> b = WriteLibrary(body, format);
  WriteText(path, std::string(b.begin(), b.end()));
}

// Sample library whose values can be recognised after a round trip: toolbar off, "Wipes" as the
// chosen folder, two different colours, and a folder without a path. Wipes stands before "
// Favorites" here, although the tree shows them the other way round.
LibraryBody TwoFolders() {
  LibraryBody b;
  b.toolbar = 0;
  b.folder_name = "Wipes";
  CPageData wipes;
  wipes.name = "Wipes";
  wipes.path = "C:\\V\\Wipes";
  wipes.entries = {{"C:\\V\\Wipes\\a.bmp", 0x0000FF}, {"C:\\V\\Wipes\\b.vkg", 0x004000}};
  CPageData fav;
  fav.name = " Favorites";
  b.folders = {wipes, fav};
  return b;
}

// Two runs share one folder. The first opens an older file and closes, which writes the library
// beside it as Old.khf and notes that path in kh.ini; the second is told nothing and must find it
// from there.
TEST(ZadureDocument, OlderLibraryIsSavedInTheCurrentFormatAndOpenedNextTime) {
  const std::string folder = MakeTempFolder("older") + "\\";
  const std::string old = folder + "Old.vjc";
  WriteLibraryFile(old, TwoFolders(), LibraryFormat::Older);
  {
    Program p({}, folder);
    ASSERT_TRUE(p.Start());
    ASSERT_TRUE(p.app().doc_template().OpenDocument(old));
    EXPECT_EQ(p.library().folders.size(), 2u);
    EXPECT_EQ(p.library().folder_to_select, "Wipes");
    // Opening through the template leaves the selection waiting. The menu command, tested further
    // down, ends with this flag cleared.
    EXPECT_TRUE(p.library().pending_selection);
    EXPECT_TRUE(p.frame().OptionChecked(ID_VIEW_TOOLBAR));  // the older format stores no toolbar flag
    p.Close();
  }
  EXPECT_EQ(ReadText(folder + "kh.ini"), folder + "Old.khf");
  LibraryBody now;
  ASSERT_EQ(ReadLibrary(Bytes(ReadText(folder + "Old.khf")), LibraryFormat::Current, now), ArchiveError::None);
  // TwoFolders has toolbar 0, but the older format drops it, so the shown toolbar of the first run
  // is what gets saved.
  EXPECT_EQ(now.toolbar, 1u);
  ASSERT_EQ(now.folders.size(), 2u);
  // The sample colours 0x0000FF and 0x004000 both end up as 0x808080 on this route.
  for (const CVeskerData& e : now.folders[0].entries) EXPECT_EQ(e.colour, 0x808080u);
  {
    Program p({}, folder);
    ASSERT_TRUE(p.Start());
    EXPECT_EQ(p.doc().path(), folder + "Old.khf");
    EXPECT_EQ(p.frame().Text(), "Old.khf - Vedazaz");
    // Second in the file but first in the tree, because its leading blank sorts before letters.
    EXPECT_EQ(p.tree().GetItemText(p.tree().GetNext(nullptr, TVGN_ROOT)), " Favorites");
  }
  // Cuts the backslash added at the top, giving back the path that MakeTempFolder returned.
  RemoveFolder(folder.substr(0, folder.size() - 1));
}

// The path for the next start must name a library that was really written. The rule is tested for
// both places that can hold it, first kh.ini and then the registry.
TEST(ZadureDocument, FailedSaveLeavesKhIniAndFileAtTheLastWrittenLibrary) {
  Program p;
  ASSERT_TRUE(p.Start());
  // The bad path lies in a folder that doesn't exist, so the file can't be created.
  const std::string good = p.folder + "good.khf", bad = p.folder + "no such folder\\bad.khf";
  ASSERT_TRUE(p.doc().OnSaveDocument(good));
  EXPECT_EQ(ReadText(p.folder + "kh.ini"), good);
  EXPECT_FALSE(p.doc().OnSaveDocument(bad));
  EXPECT_EQ(p.answers.last_text, "Failed to save document.");
  EXPECT_EQ(p.answers.last_caption, "Zadure");
  EXPECT_EQ(ReadText(p.folder + "kh.ini"), good);

  // without an install folder the registry's "File" keeps the books
  const std::string libs = MakeTempFolder("libs");
  // A second program runs beside the first. Its folder is not taken as an install folder, as the
  // empty install_folder below confirms, so it has no kh.ini to write to.
  Program q({}, "C:\\Z\\");
  ASSERT_TRUE(q.Start());
  EXPECT_EQ(q.app().install_folder, "");
  ASSERT_TRUE(q.doc().OnSaveDocument(libs + "\\one.khf"));
  EXPECT_FALSE(q.doc().OnSaveDocument(libs + "\\missing\\two.khf"));
  char file[300];
  // Directs the value functions to the key and registry of q before the read; p has a registry of
  // its own.
  fx::regvalues::Configure(kProgramKey, &q.registry);
  ASSERT_EQ(fx::regvalues::RegReadString("File", file, sizeof file), 1);
  EXPECT_EQ(std::string(file), libs + "\\one.khf");
  q.Close();
  RemoveFolder(libs);
}

TEST(ZadureDocument, SaveAsAppendsTheExtension) {
  Program p;
  ASSERT_TRUE(p.Start());
  // The answer for the next file dialog, given without an extension: "mine" has to come out as
  // "mine.khf" in the path, on disk and in kh.ini.
  p.chosen_files = {p.folder + "mine"};
  ASSERT_TRUE(p.doc().SaveAs());
  ASSERT_EQ(p.file_requests.size(), 1u);
  EXPECT_EQ(p.file_requests[0].default_ext, "khf");
  EXPECT_EQ(p.file_requests[0].filter, "Vuriroz Zadure Library (*.khf)|*.khf||");
  EXPECT_EQ(p.file_requests[0].folder, p.folder);
  EXPECT_EQ(p.doc().path(), p.folder + "mine.khf");
  EXPECT_NE(ReadText(p.folder + "mine.khf"), "<none>");
  EXPECT_EQ(ReadText(p.folder + "kh.ini"), p.folder + "mine.khf");
}

// Goes through three answers to the New command. Cancel keeps the folders, No drops them, and for
// a library with a path Ok saves it before an empty untitled one takes its place.
TEST(ZadureDocument, NewAsksBeforeDroppingAnUntitledLibraryWithFolders) {
  Program p;
  ASSERT_TRUE(p.Start());
  LibraryBody b = TwoFolders();
  p.SetFolders(b.folders);
  fx::FixedPrompt cancel(fx::PromptAnswer::Cancel);
  p.app().SetPrompt(&cancel);
  // Cancel has to stop the command before anything is cleared.
  p.frame().RunCommand(ID_FILE_NEW);
  EXPECT_EQ(cancel.last_text, "Save changes to Untitled?");
  EXPECT_EQ(p.library().folders.size(), 2u);
  fx::FixedPrompt no(fx::PromptAnswer::No);
  p.app().SetPrompt(&no);
  p.frame().RunCommand(ID_FILE_NEW);
  EXPECT_TRUE(p.library().folders.empty());
  EXPECT_FALSE(p.tree().GetNext(nullptr, TVGN_ROOT));

  // with a path: the library is saved after the question
  p.SetFolders(b.folders);
  ASSERT_TRUE(p.doc().OnSaveDocument(p.folder + "kept.khf"));
  // The path is set separately after the write; from here on New treats the library as a titled
  // one and asks the other question.
  p.doc().SetPathName(p.folder + "kept.khf");
  fx::FixedPrompt ok(fx::PromptAnswer::Ok);
  p.app().SetPrompt(&ok);
  p.frame().RunCommand(ID_FILE_NEW);
  EXPECT_EQ(ok.last_text, std::string(kNewQuestion) + "\n" + p.folder + "kept.khf");
  EXPECT_EQ(p.doc().path(), "");
  EXPECT_EQ(p.frame().Text(), "Untitled - Vedazaz");
  LibraryBody kept;
  // The library in memory is empty by now, so two folders in the file prove that the save came
  // before the clearing.
  ASSERT_EQ(ReadLibrary(Bytes(ReadText(p.folder + "kept.khf")), LibraryFormat::Current, kept), ArchiveError::None);
  EXPECT_EQ(kept.folders.size(), 2u);
  // The FixedPrompt locals are destroyed before p, so the program is given back a prompt that
  // lives as long as it does.
  p.app().SetPrompt(&p.answers);
}

TEST(ZadureDocument, OpenCommandTakesLibraryFilesAndABadOneLeavesAnUntitledLibrary) {
  Program p;
  ASSERT_TRUE(p.Start());
  const std::string lib = p.folder + "lib.khf", cut = p.folder + "cut.khf";
  WriteLibraryFile(lib, TwoFolders(), LibraryFormat::Current);
  const std::vector<uint8_t> whole = WriteLibrary(TwoFolders(), LibraryFormat::Current);
  // Five bytes short, so reading runs out of data before the library is complete.
  WriteText(cut, std::string(whole.begin(), whole.end() - 5));

  // only the two extensions in exact case open anything: the new library of start-up stays
  WriteLibraryFile(p.folder + "UPPER.KHF", TwoFolders(), LibraryFormat::Current);
  p.chosen_files = {p.folder + "other.txt", p.folder + "UPPER.KHF"};
  p.frame().RunCommand(ID_OPEN_LIBRARY);
  // Run twice, since each command takes one entry of chosen_files.
  p.frame().RunCommand(ID_OPEN_LIBRARY);
  EXPECT_EQ(p.doc().path(), "");
  ASSERT_EQ(p.library().folders.size(), 1u);
  EXPECT_EQ(p.library().folders.front().name, " Favorites");
  ASSERT_EQ(p.file_requests.size(), 2u);
  // This dialog offers vjc as the default extension, whereas Save As uses khf.
  EXPECT_EQ(p.file_requests[0].default_ext, "vjc");
  EXPECT_EQ(p.file_requests[0].folder, p.folder);

  p.chosen_files = {lib};
  p.frame().RunCommand(ID_OPEN_LIBRARY);
  EXPECT_EQ(p.doc().path(), lib);
  EXPECT_EQ(p.library().folders.size(), 2u);
  EXPECT_FALSE(p.library().pending_selection);
  // The current format does store the toolbar flag, so the 0 from TwoFolders hides the bar.
  EXPECT_FALSE(p.frame().OptionChecked(ID_VIEW_TOOLBAR));
  EXPECT_FALSE(IsWindowVisible(p.frame().toolbar().rebar()));

  p.chosen_files = {cut};
  p.frame().RunCommand(ID_OPEN_LIBRARY);
  EXPECT_EQ(p.answers.last_text, "Failed to open document.");
  // A failed open doesn't bring back the library that was open before: folders and path are both
  // empty.
  EXPECT_TRUE(p.library().folders.empty());
  EXPECT_EQ(p.doc().path(), "");  // the empty library is not saved over anything
  LibraryBody still;
  // lib.khf was the open document when the bad file was chosen. Its two folders show that the
  // emptied library was not written to it.
  EXPECT_EQ(ReadLibrary(Bytes(ReadText(lib)), LibraryFormat::Current, still), ArchiveError::None);
  EXPECT_EQ(still.folders.size(), 2u);

  // the standard open takes any case: an upper-case name is the current format
  ASSERT_TRUE(p.app().doc_template().OpenDocument(p.folder + "UPPER.KHF"));
  EXPECT_EQ(p.library().folders.size(), 2u);
  // Makes the save at Close visible: the file held two folders before and must hold one after.
  p.library().folders.pop_back();
  p.Close();
  LibraryBody upper;
  ASSERT_EQ(ReadLibrary(Bytes(ReadText(p.folder + "UPPER.KHF")), LibraryFormat::Current, upper), ArchiveError::None);
  EXPECT_EQ(upper.folders.size(), 1u);
}

}  // namespace
}  // namespace veskerlib
