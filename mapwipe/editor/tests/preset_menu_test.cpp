/*
 * Runs the preset menu on a folder tree held in memory, with a tracker that answers with a preset
 * command instead of opening a popup. TrackMenu reads folders through the lister, hands the
 * finished tree to the tracker and turns the returned command into a chosen path, so the tests can
 * check both what was shown and what was kept. The last test covers the file button's caption
 * helpers alone.
 */
#include <gtest/gtest.h>

#include <map>

#include "mapwipe/editor/preset_menu.h"

namespace mapwipe {
namespace {

// A folder tree in memory: each folder maps to its entries.
class FakeFolders : public fxwidgets::FolderLister {
 public:
  bool IsFolder(const std::string& path) override { return tree.count(path) > 0; }
  std::vector<fxwidgets::FolderEntry> List(const std::string& folder) override {
    // Uses find because operator[] would add the unknown folder to the tree and make IsFolder true
    // for it.
    auto it = tree.find(folder);
    return it == tree.end() ? std::vector<fxwidgets::FolderEntry>{} : it->second;
  }
  std::map<std::string, std::vector<fxwidgets::FolderEntry>> tree;
};

// Picks a fixed command and keeps what it was shown.
class Pick : public MenuTracker {
 public:
  explicit Pick(int command) : command_(command) {}
  int Track(const fxwidgets::FileMenuTree& menu, int, int) override {
    shown = menu;
    ++calls;
    return command_;
  }
  fxwidgets::FileMenuTree shown;
  int calls = 0;

 private:
  int command_;
};

// The sub-folder holds no preset either, so there is nothing to show and the tracker is not
// called.
TEST(PresetMenu, FolderWithoutPresetsGivesNothing) {
  FakeFolders fs;
  fs.tree["c:\\p\\Softness"] = {{"notes.txt", false}, {"readme.doc", false}, {"empty", true}};
  fs.tree["c:\\p\\Softness\\empty"] = {};
  PresetFileMenu menu;
  Pick pick(1);
  EXPECT_EQ(menu.TrackMenu(0, 0, "c:\\p\\Softness", fs, pick), 0);
  EXPECT_EQ(pick.calls, 0);
  EXPECT_EQ(menu.GetChosenPath(), "");
  EXPECT_EQ(menu.TrackMenu(0, 0, "c:\\", fs, pick), 0);  // shorter than 4 characters
  EXPECT_EQ(menu.TrackMenu(0, 0, nullptr, fs, pick), 0);
}

TEST(PresetMenu, ExtensionsMatchInAnyCaseAndTheChoiceStaysChecked) {
  FakeFolders fs;
  fs.tree["c:\\p\\Border"] = {{"Wide.ymf", false}, {"Soft.YmF", false}, {"other.ymx", false}, {"More", true}};
  fs.tree["c:\\p\\Border\\More"] = {{"Thin.YMF", false}};
  PresetFileMenu menu;
  // Command 2 resolves to Soft, which is shown second, after the folder More.
  Pick first(2);
  ASSERT_EQ(menu.TrackMenu(0, 0, "c:\\p\\Border", fs, first), 1);
  const auto& entries = first.shown.entries;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "More");  // sub-folders first
  EXPECT_EQ(entries[0].children.at(0).text, "Thin");
  EXPECT_EQ(entries[1].text, "Soft");
  EXPECT_EQ(entries[2].text, "Wide");
  EXPECT_EQ(menu.GetChosenPath(), "c:\\p\\Border\\Soft.YmF");
  EXPECT_EQ(menu.GetSelectedName(), "Soft");
  Pick again(2);
  ASSERT_EQ(menu.TrackMenu(0, 0, "c:\\p\\Border", fs, again), 1);
  EXPECT_TRUE(again.shown.entries[1].checked);
  EXPECT_FALSE(again.shown.entries[2].checked);
  // Differs from Soft in case alone, which is enough to leave the entry unchecked, unlike the
  // extension match.
  menu.SetSelectedName("soft");  // exact text only
  Pick none(0);
  EXPECT_EQ(menu.TrackMenu(0, 0, "c:\\p\\Border", fs, none), 0);
  EXPECT_FALSE(none.shown.entries[1].checked);
}

TEST(FileButton, LongNamesAreCutAndTheCaptionCentred) {
  // The 25 letters left without the extension are cut to 21 plus three dots, 24 characters in all.
  EXPECT_EQ(fxwidgets::FileButtonCaption("abcdefghijklmnopqrstuvwxy.vkg"), "abcdefghijklmnopqrstu...");
  EXPECT_EQ(fxwidgets::FileButtonCaption("Rings.bmp"), "Rings");
  const CaptionOrigin o = FileButtonCaptionOrigin(41, 13);
  EXPECT_EQ(o.x, 78);
  EXPECT_EQ(o.y, 20);
}

}  // namespace
}  // namespace mapwipe
