// The settings commands' rules and their steps on a real wipe effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mapwipe/editor/settings_rules.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/tests/wipe_fixture.h"

namespace mapwipe {
namespace {

bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// ---------------------------------------------------------------- recent files

TEST(SettingsRecent, MenuTexts) {
  // The text is the file name without folder and extension. Names of up to 23 characters stay
  // whole; longer ones keep 21 and get "..", which makes 23 again. The 23 and 24 character rows
  // pin both sides of that limit.
  struct Case {
    const char* path;
    const char* text;
  };
  const Case cases[] = {
      {"c:\\s\\abcdefghijklmnopqrstuvwxyz01.ymf", "abcdefghijklmnopqrstu.."},  // 28 characters: 21 and ".."
      {"c:\\s\\abcdefghijklmnopqrstuvw.ymf", "abcdefghijklmnopqrstuvw"},       // 23: whole
      {"c:\\s\\abcdefghijklmnopqrstuvwx.ymf", "abcdefghijklmnopqrstu.."},      // 24
      {"c:\\s\\a.b.ymf", "a.b"},                                                // the last dot only
      {"c:\\s\\.ymf", ".ymf"},                                                  // 4 characters: kept
      {"c:\\s\\.hidden", ".hidden"},                                            // a dot first: kept
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    const std::vector<RecentItem> items = SettingsRecentItems({c.path});
    ASSERT_EQ(items.size(), 1u) << c.path;
    EXPECT_EQ(items[0].text, c.text) << c.path;
    EXPECT_EQ(items[0].command, 1);
  }
}

TEST(SettingsRecent, FirstTenShownEmptiesSkipped) {
  std::vector<std::string> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back("c:\\f" + std::to_string(i) + ".ymf");
  const std::vector<RecentItem> items = SettingsRecentItems(twelve);
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items.back().text, "f9");
  EXPECT_EQ(items.back().command, 10);

  // The empty entry still uses up number 1, so a command always equals the path's index in the
  // stored list plus one and can be used to look the path up again.
  const std::vector<RecentItem> gap = SettingsRecentItems({"", "c:\\b.ymf"});
  ASSERT_EQ(gap.size(), 1u);
  EXPECT_EQ(gap[0].command, 2);  // the entry's place, not the item's

  // A list with nothing to show still yields one item. Its command 0 cannot be mistaken for a
  // path, because those start at 1.
  for (const auto& none : {std::vector<std::string>{}, std::vector<std::string>{"", ""}}) {
    const std::vector<RecentItem> empty = SettingsRecentItems(none);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].text, "Empty");
    EXPECT_EQ(empty[0].command, 0);
  }
}

// ---------------------------------------------------------------- id lists

TEST(SettingsRules, SectionOfParam) {
  // The rows take the ends of the id ranges, where an off-by-one would show. Sections are not
  // single ranges: section 5 holds 2 as well as ids around 18 to 22 and 40 to 42. An id outside
  // every section gives -1.
  const std::pair<int, int> cases[] = {{3, 0},  {4, 0},  {35, 1}, {36, 1}, {39, 1}, {14, 2}, {17, 2}, {29, 3},
                                       {34, 3}, {23, 4}, {28, 4}, {2, 5},  {18, 5}, {22, 5}, {40, 5}, {42, 5},
                                       {1, -1}, {5, -1}, {13, -1}, {43, -1}, {54, -1}, {57, -1}, {0, -1}};
  for (auto [id, section] : cases) EXPECT_EQ(SectionOfParam(id), section) << id;
}

TEST(SettingsRules, LoadWithoutVesker) {
  const std::vector<int> ids = IdsWithoutVesker();
  // Ids 1 to 57 without 5 and 54 leave 55.
  EXPECT_EQ(ids.size(), 55u);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_FALSE(Has(ids, 5));
  EXPECT_FALSE(Has(ids, 54));
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(ids.back(), 57);
}

TEST(SettingsRules, ClearResetIds) {
  // Once the default file is loaded there is nothing left to reset, so the count is 0; without it
  // 47 ids are reset. Control adds 5 and 54 in either situation, giving 2 or 49. Alt alone does
  // not change the list when no file was loaded.
  struct Case {
    bool alt, control, loaded;
    bool vesker, kept;  // 5 and 54 reset; any id of K reset
    size_t count;
  };
  const Case cases[] = {
      {false, false, true, false, false, 0},  // the default file did it all
      {false, true, true, true, false, 2},    // and Ctrl adds the vesker file
      {false, false, false, false, false, 47},
      {false, true, false, true, false, 49},
      {true, true, false, true, false, 49},
      {true, false, false, false, false, 47},
  };
  for (const Case& c : cases) {
    const std::vector<int> ids = ClearResetIds(c.alt, c.control, c.loaded);
    EXPECT_EQ(ids.size(), c.count) << c.alt << c.control << c.loaded;
    EXPECT_EQ(Has(ids, 5), c.vesker);
    EXPECT_EQ(Has(ids, 54), c.vesker);
    for (int k : kKeptByClear) EXPECT_FALSE(Has(ids, k)) << k;
  }
  EXPECT_TRUE(Has(ClearResetIds(true, false, false), 48));  // 48 is not kept
}

TEST(SettingsRules, Folders) {
  // The folder keeps its closing backslash. A path that ends in a backslash has no file name and
  // yields an empty string, not itself.
  EXPECT_EQ(FolderOfPath("c:\\a\\b.ymf"), "c:\\a\\");
  EXPECT_EQ(FolderOfPath("b.ymf"), "");
  EXPECT_EQ(FolderOfPath("c:\\a\\"), "");
  EXPECT_EQ(FolderOfPath(""), "");
  // The stored folder is used only if it begins with the whole program folder, compared without
  // regard to case, and it is returned in its own spelling. "c:\wi" is merely a beginning of the
  // program folder, so the Saved Settings folder is used instead. An empty program folder gives an
  // empty result whatever is stored.
  struct Case {
    const char *program, *stored, *start;
  };
  const Case cases[] = {
      {"c:\\wipe", "", "c:\\wipe\\Saved Settings\\"},
      {"c:\\wipe", "C:\\Wipe\\Mine\\", "C:\\Wipe\\Mine\\"},  // inside the program folder, in lower case: as read
      {"c:\\wipe", "d:\\elsewhere\\", "c:\\wipe\\Saved Settings\\"},
      {"c:\\wipe", "c:\\wi", "c:\\wipe\\Saved Settings\\"},
      {"", "c:\\wipe\\x\\", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadStartFolder(c.program, c.stored), c.start) << c.stored;
}

// ---------------------------------------------------------------- selection lists

TEST(SelectionList, Defaults) {
  LSSelection s;
  EXPECT_EQ(s.OutputSettings(), 0);  // the hidden flag starts cleared
  // The order is part of the check and is not numeric: 54 comes right after 5, and 55 and 56 come
  // after 13. These 45 ids are two more than ClearListIDs gives, which leaves out 5 and 54.
  const std::vector<int> ids = s.SelectedIDs();
  EXPECT_EQ(ids, (std::vector<int>{1,  2,  3,  4,  5,  54, 6,  7,  8,  9,  10, 11, 12, 13, 55, 56, 14, 15, 16, 17, 18, 19, 20,
                                   21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}));
  EXPECT_EQ(ClearListIDs().size(), 43u);
  EXPECT_FALSE(Has(ClearListIDs(), 5));
  EXPECT_FALSE(Has(ClearListIDs(), 54));
  // With 57 slots the array has room for the largest selection, 52 ids. A null array makes the
  // call return 0 before it touches count, which is why count starts at -1.
  int out[57];
  int count = -1;
  EXPECT_EQ(s.GetSelectedIDs(nullptr, &count), 0);
  EXPECT_EQ(count, -1);  // nothing written
  EXPECT_EQ(s.GetSelectedIDs(out, &count), 45);
  EXPECT_EQ(count, 45);
}

TEST(SelectionList, AllOnAllOffAndOutput) {
  LSSelection s;
  s.AllOff();
  EXPECT_TRUE(s.SelectedIDs().empty());
  s.AllOn();
  EXPECT_EQ(s.OutputSettings(), 0);  // All on keeps the hidden flag
  EXPECT_EQ(s.SelectedIDs().size(), 45u);
  // OutputSettings returns a reference, so assigning to the call sets the hidden flag. It adds the
  // seven ids checked below: 45 + 7 = 52.
  s.OutputSettings() = 1;
  const std::vector<int> all = s.SelectedIDs();
  EXPECT_EQ(all.size(), 52u);
  for (int id : {43, 44, 45, 47, 48, 50, 51}) EXPECT_TRUE(Has(all, id)) << id;
  for (int id : {46, 49, 52, 53, 57}) EXPECT_FALSE(Has(all, id)) << id;  // never in a list
  // The two calls are not opposites: AllOff clears the hidden flag, but AllOn does not set it.
  s.AllOff();
  EXPECT_EQ(s.OutputSettings(), 0);
}

TEST(SelectionList, GroupsAndTheirIds) {
  // Each group is tried both ways. Switched on from nothing it must give exactly its ids in list
  // order; switched off from the defaults it must remove as many, for example 45 - 12 = 33 for
  // Vesker. The groups do not overlap and hold 44 ids together; id 1 belongs to none of them, so
  // no group switch reaches it.
  struct Case {
    LSGroup group;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {LSGroup::Vesker, {5, 54, 6, 7, 8, 9, 10, 11, 12, 13, 55, 56}},
      {LSGroup::Softness, {3, 4}},
      {LSGroup::Edge, {14, 15, 16, 17}},
      {LSGroup::Texture, {35, 36, 37, 38, 39}},
      {LSGroup::Glow, {29, 30, 31, 32, 33, 34}},
      {LSGroup::Bevel, {23, 24, 25, 26, 27, 28}},
      {LSGroup::Pip, {2, 18, 19, 20, 21, 22, 40, 41, 42}},
  };
  for (const Case& c : cases) {
    LSSelection s;
    s.AllOff();
    s.SetGroup(c.group, 1);
    EXPECT_EQ(s.SelectedIDs(), c.ids);
    LSSelection t;
    t.SetGroup(c.group, 0);
    EXPECT_EQ(t.SelectedIDs().size(), 45u - c.ids.size());
  }
  // Invert Alpha follows the picture-in-picture buttons but adds no id.
  LSSelection s;
  s.AllOff();
  s.SetGroup(LSGroup::Pip, 1);
  EXPECT_EQ(s.Flag(38), 1);
  s.Flag(38) = 0;
  EXPECT_EQ(s.SelectedIDs().size(), 9u);
}

TEST(SelectionList, TableFlagsMatchTheirBoxes) {
  // The flag constants are indexes into kLSChecks. If a row is inserted or moved without adjusting
  // them they point at another box, which these two box numbers reveal. The order column counts
  // from 1, so row f must hold f + 1.
  EXPECT_EQ(kLSChecks[LSSelection::kVeskerFileFlag].box, 1228);
  EXPECT_EQ(kLSChecks[LSSelection::kOutputFlag].box, 1270);
  for (int f = 0; f < kLSFlags; ++f) EXPECT_EQ(kLSChecks[static_cast<size_t>(f)].order, f + 1);
}

// ---------------------------------------------------------------- steps on the effect

class SettingsSteps : public WipeTest {
 protected:
  // A settings file's bytes: header text, zeros to 32, the block of the effect.
  static std::vector<uint8_t> FileOf(CFxYM& e, const char* header = kSettingsHeader) {
    std::vector<uint8_t> bytes(32 + kFxParamBlockMax, 0);
    // Only the characters are copied; the terminator comes from the zero fill, so the header must
    // be shorter than 32 bytes.
    std::memcpy(bytes.data(), header, std::strlen(header));
    const int n = e.SaveParamBlock(bytes.data() + 32, nullptr, 0);
    EXPECT_GT(n, 0);
    bytes.resize(32 + static_cast<size_t>(n));
    return bytes;
  }
  static std::string Text(CFxYM& e, int id) { return reinterpret_cast<const char*>(e.GetValueBuffer(id)); }
  // ASSERT_TRUE leaves only this helper. If the file cannot be opened the test is marked as
  // failed, but its caller carries on. Closing the file flushes it, so the bytes are there when
  // the effect reads them.
  void WriteDefaultFile(const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(Path("DefaultYMSettings.ymf").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
};

TEST_F(SettingsSteps, HeaderProblems) {
  CFxYM e;
  std::vector<uint8_t> good = FileOf(e);
  EXPECT_EQ(SettingsFileProblem(good), nullptr);
  // The header check needs the full 32 bytes and nothing after them; 31 bytes count as a read
  // error, not as a foreign file.
  EXPECT_EQ(SettingsFileProblem(std::vector<uint8_t>(good.begin(), good.begin() + 32)), nullptr);
  EXPECT_STREQ(SettingsFileProblem(std::vector<uint8_t>(good.begin(), good.begin() + 31)), kErrorReading);
  EXPECT_STREQ(SettingsFileProblem({}), kErrorReading);
  std::vector<uint8_t> old = FileOf(e, kSettingsHeaderOld);
  // The fill starts one byte past the terminator, so the header text itself is still whole.
  std::memset(old.data() + std::strlen(kSettingsHeaderOld) + 1, 'x', 32 - std::strlen(kSettingsHeaderOld) - 1);
  EXPECT_EQ(SettingsFileProblem(old), nullptr);  // garbage after the terminator
  std::vector<uint8_t> unterminated = good;
  // Here the fill starts on the terminator. The text then runs on to the end of the 32 bytes and
  // no longer equals the header.
  std::memset(unterminated.data() + std::strlen(kSettingsHeader), 'x', 32 - std::strlen(kSettingsHeader));
  EXPECT_STREQ(SettingsFileProblem(unterminated), kNotWipeFile);
  std::vector<uint8_t> other = good;
  other[3] = 'V';  // "VovVvazo..."
  EXPECT_STREQ(SettingsFileProblem(other), kNotWipeFile);
}

TEST_F(SettingsSteps, LoadTakesTheSelection) {
  CFxYM source;
  Set(source, kSoftness, 66);
  SetText(source, kVesker, "file.vkg");
  SetText(source, kVeskerFull, "c:\\file.vkg");
  std::vector<uint8_t> bytes = FileOf(source, kSettingsHeaderOld);
  std::memset(bytes.data() + std::strlen(kSettingsHeaderOld) + 1, 0x5A, 4);  // garbage after the terminator

  CFxYM all;
  // A null list with count 0 loads every parameter.
  EXPECT_TRUE(LoadSettingsBody(all, bytes, nullptr, 0));
  EXPECT_EQ(Get(all, kSoftness), 66);
  EXPECT_EQ(Text(all, kVesker), "file.vkg");

  CFxYM kept;  // Include Zadure off
  SetText(kept, kVesker, "mine.vkg");
  SetText(kept, kVeskerFull, "c:\\mine.vkg");
  const std::vector<int> ids = IdsWithoutVesker();
  // With a list, only the ids in it are taken from the file. Softness arrives as 66, while both
  // file texts, absent from the list, keep the effect's own values.
  EXPECT_TRUE(LoadSettingsBody(kept, bytes, ids.data(), static_cast<int>(ids.size())));
  EXPECT_EQ(Get(kept, kSoftness), 66);
  EXPECT_EQ(Text(kept, kVesker), "mine.vkg");
  EXPECT_EQ(Text(kept, kVeskerFull), "c:\\mine.vkg");
}

TEST_F(SettingsSteps, BadBlocksChangeNothing) {
  CFxYM source;
  Set(source, kSoftness, 66);
  Set(source, kCompletion, 40);
  const std::vector<uint8_t> good = FileOf(source);
  std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<uint8_t> oversized = good;
  // The size field lies 12 bytes into the block, which itself starts at 32. A body as large as the
  // whole permitted block leaves no room for the block's header.
  fx::le::PutU32(oversized.data() + 32 + 12, kFxParamBlockMax);  // bodySize beyond the block
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 32);
  std::vector<uint8_t> cutHeader(good.begin(), good.begin() + 32 + 10);
  // anyByte is the expected return value. It tells whether anything followed the 32-byte header,
  // not whether the block was accepted: a truncated block returns true and still changes nothing.
  // Callers cannot take true as proof that values were loaded.
  struct Case {
    const char* what;
    const std::vector<uint8_t>* bytes;
    bool anyByte;
  };
  const Case cases[] = {{"truncated", &truncated, true},
                        {"oversized", &oversized, true},
                        {"header only", &headerOnly, false},
                        {"block header cut", &cutHeader, true}};
  for (const Case& c : cases) {
    CFxYM e;
    EXPECT_EQ(LoadSettingsBody(e, *c.bytes, nullptr, 0), c.anyByte) << c.what;
    // 20 and 0 are the values of a fresh effect; the file holds 66 and 40, so even a partly
    // applied block would show.
    EXPECT_EQ(Get(e, kSoftness), 20) << c.what;
    EXPECT_EQ(Get(e, kCompletion), 0) << c.what;
  }
}

TEST_F(SettingsSteps, ClearWithKeys) {
  CFxYM withFile;
  Set(withFile, kSoftness, 61);
  Set(withFile, kNoiseAmount, 13);
  WriteDefaultFile(FileOf(withFile));
  // Alt decides where the values come from: without it the default file is loaded and softness
  // becomes 61, with it the file is passed over and softness returns to 20. Control alone decides
  // whether the two file texts are emptied.
  struct Case {
    bool alt, control;
    double softness;  // 61 from the default file, 20 its definition
    bool veskerReset;
  };
  const Case cases[] = {{false, false, 61, false}, {false, true, 61, true}, {true, false, 20, false}, {true, true, 20, true}};
  for (const Case& c : cases) {
    CFxYM e;
    // 5 is neither the file's 61 nor the definition's 20, so a Clear that did nothing would fail
    // in every row.
    Set(e, kSoftness, 5);
    Set(e, kFields, 1);
    SetText(e, kVesker, "mine.vkg");
    SetText(e, kVeskerFull, "c:\\mine.vkg");
    ClearParameters(e, c.alt, c.control);
    EXPECT_EQ(Get(e, kSoftness), c.softness) << c.alt << c.control;
    EXPECT_EQ(Text(e, kVesker).empty(), c.veskerReset) << c.alt << c.control;
    EXPECT_EQ(Text(e, kVeskerFull).empty(), c.veskerReset) << c.alt << c.control;
    // Whatever keys are held, the selection ends on the first parameter.
    EXPECT_EQ(e.GetSelectedParamID(), e.GetParamID(0));
    if (c.alt) {
      EXPECT_EQ(Get(e, kFields), 1);  // output settings are never reset by Clear's own resets
    }
  }
}

}  // namespace
}  // namespace mapwipe
