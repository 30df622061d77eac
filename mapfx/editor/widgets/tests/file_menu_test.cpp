/*
 * Checks the preset-file menu against real files: the fixture writes a folder tree to disk, the
 * file-system lister reads it, and BuildFileMenu turns it into nested entries plus a flat list of
 * paths. Command ids start at 1 and paths at 0, so id n belongs to paths[n - 1]. The other tests
 * need no disk and cover the sort without case and the shortening of the button caption.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "mapfx/editor/widgets/file_menu.h"

namespace fxwidgets {
namespace {

// A preset tree on disk under a fresh temporary folder.
class PresetFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the folder name, so the tests of this fixture work in
    // separate trees.
    root_ = std::filesystem::temp_directory_path() /
            ("fxmenu_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that stopped before TearDown may have left files here, which would appear as extra
    // entries.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void Touch(const std::string& relative) {
    const auto p = root_ / relative;
    // Opening an ofstream doesn't create folders, so the parents must exist first.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
  std::string Root() const { return root_.string(); }
  std::filesystem::path root_;
};

std::vector<std::string> Texts(const std::vector<MenuEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.text);
  return out;
}

TEST_F(PresetFolder, ListsMatchesSortedWithSubfoldersFirst) {
  Touch("b.ZKF");
  Touch("A.zkf");
  Touch("c.txt");
  Touch("one/x.zkf");
  Touch("one/two/y.zkf");
  Touch("deep/a/b/z.zkf");  // three levels down: absent
  Touch("empty/readme.txt");
  auto lister = MakeFileSystemLister();
  const std::string current = Root() + "\\" + "B.zkf";  // another case, still checked
  auto tree = BuildFileMenu(Root().c_str(), ".ZKF", current, *lister);
  ASSERT_TRUE(tree);
  EXPECT_EQ(Texts(tree->entries), (std::vector<std::string>{"one", "A", "b"}));
  const MenuEntry& one = tree->entries[0];
  ASSERT_TRUE(one.IsSubmenu());
  EXPECT_EQ(Texts(one.children), (std::vector<std::string>{"two", "x"}));
  // Ids follow the order shown: y.zkf 1, x.zkf 2, A.zkf 3, b.ZKF 4. The submenus themselves take
  // no id and no path.
  EXPECT_EQ(one.children[0].children[0].command, 1);  // depth-first ids
  EXPECT_EQ(one.children[1].command, 2);
  EXPECT_EQ(tree->entries[1].command, 3);
  EXPECT_FALSE(tree->entries[1].checked);
  EXPECT_TRUE(tree->entries[2].checked);
  ASSERT_EQ(tree->paths.size(), 4u);
  EXPECT_EQ(tree->paths[3], Root() + "\\b.ZKF");
}

TEST_F(PresetFolder, RefusesMissingShortAndNonFolderPaths) {
  Touch("file.zkf");
  auto lister = MakeFileSystemLister();
  EXPECT_FALSE(BuildFileMenu(nullptr, ".ZKF", "", *lister));
  EXPECT_FALSE(BuildFileMenu("/..", ".ZKF", "", *lister));  // a folder, but only 3 characters
  EXPECT_FALSE(BuildFileMenu(Path("file.zkf").c_str(), ".ZKF", "", *lister));
  EXPECT_FALSE(BuildFileMenu(Path("missing").c_str(), ".ZKF", "", *lister));
  // A usable folder without a match gives an empty tree, not a null one.
  auto empty = BuildFileMenu(Root().c_str(), ".QYF", "", *lister);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->entries.empty());
}

TEST(FileMenu, SortsWithoutCase) {
  std::vector<std::string> v = {"b", "C", "a", "B2"};
  SortNoCase(v);
  EXPECT_EQ(v, (std::vector<std::string>{"a", "b", "B2", "C"}));
  std::vector<std::string> same = {"b", "B", "a"};  // equal without case: kept in their order, and the sort ends
  SortNoCase(same);
  EXPECT_EQ(same, (std::vector<std::string>{"a", "b", "B"}));
}

TEST(FileButton, CaptionLosesItsExtensionThenItsLength) {
  // The first name loses .vkg, and the 30 characters left are over 24, so 21 stay and three dots
  // follow. A dot in first place doesn't start an extension.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"abcdefghijklmnopqrstuvwxyz0123.vkg", "abcdefghijklmnopqrstu..."},
      {"short.vkg", "short"},
      {".hidden", ".hidden"},
      {"a.b.c", "a.b"},
      {"exactly24characters_long", "exactly24characters_long"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileButtonCaption(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace fxwidgets
