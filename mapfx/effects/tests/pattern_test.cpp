// The shared parts of the effect class pattern, through the three effects.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "mapfx/core/effect/app.h"
#include "mapfx/vedazaz/exports.h"
#include "mapfx/effects/pattern_effect.h"
#include "mapfx/effects/tests/effect_fixture.h"
#include "mapfx/effects/tests/render_hashes.h"
#include "mapfx/settings/settings_file.h"
#include "platform/base/le.h"

namespace fxeffects::test {
namespace {

namespace fs = std::filesystem;
using Ids = std::vector<int>;

// FxProgramFolder for one test.
class ProgramFolder {
 public:
  // The initializer saves the old folder before the body replaces it. remove_all comes first
  // because an aborted run may have left files behind, and a leftover default file would be loaded
  // by the next effect constructed. Effects meant to see the folder have to be made after this
  // object.
  explicit ProgramFolder(const std::string& name) : saved_(FxProgramFolder) {
    root_ = fs::temp_directory_path() / ("fx_pattern_" + name);
    fs::remove_all(root_);
    fs::create_directories(root_);
    FxProgramFolder = root_.string();
  }
  // Puts the global back so that later tests do not look for files in a folder that is gone.
  ~ProgramFolder() {
    FxProgramFolder = saved_;
    fs::remove_all(root_);
  }
  // A path below the folder, as the effects join it ("\dizarozir" ...).
  std::string Join(const std::string& tail) const { return fxsettings::StdioFileStore::Native(root_.string() + tail); }
  // Public because tests create subfolders below it and compare the menu's folder with it.
  fs::path root_;

 private:
  std::string saved_;
};

// The texts stand in the order of got below, so a text added to one list needs the same place in
// the other, and both arrays a new size. The comparison is exact, spelling included. VezozUvev's
// settings header begins with "Displace" and not with its display name.
TEST(Pattern, TextsOfTheThreeEffects) {
  struct Row {
    unsigned type;
    const char* texts[12];
  } rows[] = {
      {0, {"ZezaRov", "1.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\ZezaRov\\1.0", "ZezaRov Setings V1.0", "zkf",
           "ZezaRov Settings (*.zkf)|*.zkf|", "ZK_MRU_PresetList_V", "ZK_MRU_VeskerList_V", "\\zezarov\\saved settings",
           "\\zezarov", "\\zezarov\\section presets", "DefaultZKSettings.zkf"}},
      {1, {"DevorAdido 2", "2.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\DevorAdido\\1.0", "DevorAdido Setings V1.0",
           "zvf", "DevorAdido Settings (*.zvf)|*.zvf|", "ZV_MRU_PresetList_V", "ZV_MRU_VeskerList_V",
           "\\devoradido\\saved settings", "\\devoradido", "\\devoradido\\section presets", "DefaultZVSettings.zvf"}},
      {5, {"VezozUvev", "1.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\VezozUvev\\1.0", "Displace Setings V1.0", "qyf",
           "VezozUvev Settings (*.qyf)|*.qyf|", "XY_MRU_PresetList_V", "XY_MRU_VeskerList_V",
           "\\vezozuvev\\saved settings", "\\vezozuvev", "\\vezozuvev\\section presets", "DefaultQYSettings.qyf"}},
      {12, {"DizaRozir", "1.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\DizaRozir\\1.0", "DizaRozir Setings V1.0",
            "jqf", "DizaRozir Settings (*.jqf)|*.jqf|", "JQ_MRU_PresetList_V", "JQ_MRU_VeskerList_V",
            "\\dizarozir\\saved settings", "\\dizarozir", "\\dizarozir\\section presets", "DefaultJQSettings.jqf"}},
  };
  for (const Row& r : rows) {
    auto e = Make(r.type);
    const char* got[12] = {e->displayName,         e->versionText,        e->registryKey,    e->settingsHeader,
                           e->settingsExtension,   e->fileFilter,         e->presetListName, e->veskerListName,
                           e->savedSettingsFolder, e->effectFolder,       e->sectionPresetsFolder,
                           e->defaultSettingsName};
    for (int i = 0; i < 12; ++i) EXPECT_STREQ(got[i], r.texts[i]) << r.type << " text " << i;
    EXPECT_EQ(e->GetEffectType(), static_cast<int>(r.type));
    // The settings module looks up headers by effect type in a table of its own; this keeps that
    // table and the effect in agreement.
    EXPECT_STREQ(e->settingsHeader, fxsettings::FindSettingsKind(r.type)->header);
    EXPECT_EQ(e->GetBlockVersion(), 1);
    EXPECT_EQ(e->Reserved34(), 1);
  }
}

// "id:type:default:group:link:graph colour" for every parameter in list order.
std::string Describe(CFxEffect& e) {
  std::ostringstream out;
  // The index is the place in the list and GetParamID tells the ID found there. The two differ:
  // ZezaRov's index 6 is ID 14.
  for (int i = 0; i < e.GetParamCount(); ++i) {
    CFxParam* p = e.FindParam(e.GetParamID(i));
    out << (i ? " " : "") << p->GetID() << ':' << p->GetType() << ':';
    // Key 0 of a new effect holds the default. It is read by type: a double for type 1, a quoted
    // text for type 11, and for the rest, words and the colour, a little-endian 32-bit number.
    if (p->GetType() == FxTypeDouble)
      out << p->GetKeyDouble(0);
    else if (p->GetType() == FxTypeText)
      out << '"' << reinterpret_cast<const char*>(p->GetKeyValuePtr(0)) << '"';
    else
      out << fx::le::I32(p->GetKeyValuePtr(0));
    // The mask drops the top byte, so a row shows at most six hex digits of the colour.
    out << ':' << p->GetGroup() << ':' << p->GetControlID() << ':' << std::hex << (p->GetGraphColor() & 0xFFFFFF)
        << std::dec;
  }
  return out.str();
}

// In "16:1:0.5:16:14:ff", parameter 16 is a double with default 0.5, in group 16, linked to
// control 14 and drawn in ff. 17 has the same group and link, as the two offsets belong together.
// Order counts: moving a row of a definition table changes the string even when the IDs stay the
// same.
TEST(Pattern, ParameterTablesInDefinitionOrder) {
  // From the Parts' tables; colours ffff = slider, ff00ff = the magenta words, ffff00 = the other words.
  const std::string zezarov =
      "1:5:0:1:1:ffff00 2:1:10:2:2:ffff 3:5:0:3:3:ffff00 4:1:50:4:4:ffff 5:5:1:5:5:ff00ff 6:1:0:6:6:ffff "
      "14:11:\"\":14:14:ff00ff 15:11:\"\":14:14:ff00ff 7:5:0:7:7:ffff00 8:5:0:8:8:ff00ff 9:1:50:9:0:c0c0c0 "
      "10:1:10:10:10:ffff 13:1:0:13:13:ffff 16:1:0.5:16:14:ff 17:1:0.5:16:14:ff0000 18:1:0:18:14:ffff00 "
      "19:5:0:19:14:ff00ff 20:5:0:20:14:ff00ff 21:5:0:21:14:ff00ff 22:5:0:22:14:ff00ff 23:5:0:23:14:ff00ff "
      "24:1:0:24:24:ffff 11:5:0:11:11:ff00ff 12:5:0:12:12:ff00ff 25:5:0:25:25:ffff00 26:5:0:26:26:ffff00 "
      "27:5:-1:27:27:ffff00 28:5:0:28:28:ffff00 29:5:2:29:29:ffff00 30:5:-1:30:30:ffff00 31:5:-1:31:31:ffff00 "
      "32:5:0:32:32:ffff00 33:5:1:33:33:ffff00 34:5:0:34:34:ffff00";
  const std::string devoradido =
      "1:1:1.5:1:1:ffff 2:1:1.5:2:2:ffff 3:1:1.5:3:3:ffff 4:1:1:4:4:ffff 5:1:1:5:5:ffff 6:1:1:6:6:ffff "
      "7:1:1:7:7:ffff 8:1:1:8:8:ffff 9:1:0:9:9:ffff 10:5:0:10:10:ffff00 11:5:0:11:11:ffff00 "
      "17:11:\"\":17:17:ff00ff 18:11:\"\":17:17:ff00ff 12:5:0:12:12:ffff00 13:5:0:13:13:ff00ff "
      "14:1:50:14:0:c0c0c0 15:1:10:15:15:ffff 19:1:0.5:19:17:ff 20:1:0.5:19:17:ff0000 21:1:0:21:17:ffff00 "
      "22:5:0:22:17:ff00ff 23:5:0:23:17:ff00ff 24:5:0:24:17:ff00ff 25:5:0:25:17:ff00ff 26:5:0:26:17:ff00ff "
      "27:1:50:27:27:ffff 28:5:0:28:28:ff00ff 16:5:1:16:16:ff00ff 29:1:0:29:29:ffff 30:5:0:30:30:ff00ff "
      "31:5:0:31:31:ffff00 32:5:0:32:32:ffff00 33:5:-1:33:33:ff00ff 34:5:0:34:34:ffff00 35:5:2:35:35:ffff00 "
      "36:5:-1:36:36:ffff00 37:5:-1:37:37:ffff00 38:5:0:38:38:ffff00 39:5:1:39:39:ffff00 40:5:0:40:40:ffff00";
  const std::string dizarozir =
      "1:5:0:1:1:ffff00 2:5:0:2:2:ffff00 3:5:0:3:3:ffff00 4:5:0:4:4:ffff00 6:1:0:6:6:ffff 5:5:0:5:5:ffff00 "
      "7:12:0:7:7:c080ff 9:5:0:9:9:ffff00 8:1:0:8:8:ffff 10:1:50:10:10:ffff 11:5:0:11:11:ffff00 "
      "12:5:0:12:12:ffff00 13:5:-1:13:13:ffff00 14:5:0:14:14:ffff00 15:5:2:15:15:ffff00 16:5:-1:16:16:ffff00 "
      "17:5:-1:17:17:ffff00 18:5:0:18:18:ffff00 19:5:1:19:19:ffff00 20:5:0:20:20:ffff00";
  const std::string vezozuvev =
      "1:1:0:1:1:ffff 2:1:0:2:2:ffff 3:5:4:3:3:ffff00 4:1:1:4:4:ffff 5:1:1:5:5:ffff 6:1:0:6:6:ffff00 "
      "7:1:0:7:7:ffff 8:1:50:8:8:ffff 9:1:10:9:9:ffff 10:1:225:10:10:ffff00 11:1:50:11:11:ffff "
      "12:1:50:12:12:ffff 13:1:0:13:13:ffff 14:1:0:14:14:ffff 15:5:0:15:15:ffff00 16:1:0:16:16:ffff "
      "17:5:0:17:17:ffff00 18:5:0:18:18:ffff00 19:5:0:19:19:ffff00 20:5:0:20:20:ffff00 "
      "21:5:-1:21:21:ffff00 22:5:0:22:22:ffff00 23:5:2:23:23:ffff00 24:5:-1:24:24:ffff00 "
      "25:5:-1:25:25:ffff00 26:5:0:26:26:ffff00 27:5:1:27:27:ffff00 28:5:0:28:28:ffff00";
  EXPECT_EQ(Describe(*Make(5)), vezozuvev);
  EXPECT_EQ(Describe(*Make(0)), zezarov);
  EXPECT_EQ(Describe(*Make(1)), devoradido);
  EXPECT_EQ(Describe(*Make(12)), dizarozir);
}

// Clamp range and limits are separate. In six of the cases the limits are the clamp range widened
// at both ends by 5% of its span: 0..100 gives -5..105 and -1..1 gives -1.1..1.1. The rotation and
// the two sliders clamped at 1000 have narrower limits of their own, 400 against 36000 and 105
// against 1000.
TEST(Pattern, ParameterConventions) {
  struct Case {
    unsigned type;
    int id;
    double clampMin, clampMax, limitMin, limitMax;
    uint32_t colour2;
  } cases[] = {
      {0, 2, 0, 100, -5, 105, 0xff800080},          // slider 0..100
      {0, 9, 0, 100, -5, 105, 0xffa0a0a0},          // vesker progress
      {0, 16, 0, 1, -0.05, 1.05, 0xff000080},       // vesker offset x
      {0, 17, 0, 1, -0.05, 1.05, 0xff800000},       // vesker offset y
      {0, 18, -36000, 36000, -400, 400, 0xff808000},  // vesker rotation
      {1, 1, 0, 10, -0.5, 10.5, 0xff800080},        // slider 0..10
      {1, 15, 0, 1000, -5, 105, 0xff800080},        // DevorAdido's softness
      {5, 4, -1, 1, -1.1, 1.1, 0xff800080},         // VezozUvev's displacement factor
      {5, 8, 0, 1000, -5, 105, 0xff800080},         // its intensity
  };
  for (const Case& c : cases) {
    auto e = Make(c.type);
    CFxParam* p = e->FindParam(c.id);
    double lo, hi;
    // lo and hi have no value until the call succeeds, hence ASSERT: going on after a failure
    // would compare uninitialized doubles.
    ASSERT_TRUE(p->GetClampRange(lo, hi));
    EXPECT_EQ(lo, c.clampMin) << c.id;
    EXPECT_EQ(hi, c.clampMax) << c.id;
    p->GetLimits(lo, hi);
    // EXPECT_EQ compares doubles exactly, so the table has to give the very value the parameter
    // holds, such as -0.05, and not one that is merely close.
    EXPECT_EQ(lo, c.limitMin) << c.id;
    EXPECT_EQ(hi, c.limitMax) << c.id;
    p->GetViewRange(lo, hi);
    EXPECT_EQ(lo, c.limitMin) << c.id;
    EXPECT_EQ(p->GetGraphColor2(), c.colour2) << c.id;
    EXPECT_EQ(p->GetFlags(), FxKeyLerp) << c.id;
  }
  auto zk = Make(0);
  // The text value takes 262 bytes, two more than the capacity of 260 that the picker is given in
  // the layout test.
  EXPECT_EQ(zk->FindParam(14)->GetValueSize(), 262);
  EXPECT_STREQ(zk->FindParam(2)->GetLabel(), "Blur > Amount");
  EXPECT_STREQ(zk->FindParam(9)->GetName(), "Progress");
  auto jq = Make(12);
  // The colour is a 4-byte value, yet it is interpolated between keys like a slider and has a
  // slider's limits of -5..105.
  CFxParam* colour = jq->FindParam(7);
  EXPECT_EQ(colour->GetValueSize(), 4);
  EXPECT_EQ(colour->GetFlags(), FxKeyLerp);
  EXPECT_TRUE(colour->IsToggle());
  double lo, hi;
  colour->GetLimits(lo, hi);
  EXPECT_EQ(lo, -5);
  EXPECT_EQ(hi, 105);
  // A word parameter lacks FxKeyLerp, so its value is held from one key to the next.
  // OneFrameRendersAtProgressOneHalf builds on that.
  EXPECT_EQ(jq->FindParam(1)->GetFlags(), 0);
}

// Mask 1 selects the parameters with numbers and mask 4 the texts. 5 merges both in list order, so
// ZezaRov's 14 and 15 come between 6 and 7. The IDs from the first checkbox of the presets pane
// on, 25 in ZezaRov, are not keyable.
TEST(Pattern, KeyableParametersInListOrder) {
  struct Case {
    unsigned type;
    int mask;
    Ids ids;
  } cases[] = {
      {0, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 16, 17, 18, 19, 20, 21, 22, 23, 24, 11, 12}},
      {0, 4, {14, 15}},
      {0, 5, {1, 2, 3, 4, 5, 6, 14, 15, 7, 8, 9, 10, 13, 16, 17, 18, 19, 20, 21, 22, 23, 24, 11, 12}},
      {1, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 17, 18, 12, 13, 14, 15, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
              16, 29, 30}},
      {12, 5, {1, 2, 3, 4, 6, 5, 7, 9, 8, 10}},
      {5, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
      {5, 4, {}},
      {12, 4, {}},
      {12, 0, {}},
  };
  for (const Case& c : cases) {
    auto e = Make(c.type);
    // 128 is the longest list the query fills, as the test with 129 parameters shows. count starts
    // at -1 so that a call that leaves it alone cannot pass.
    int list[128], count = -1;
    const int n = e->GetKeyableParams(list, count, c.mask);
    EXPECT_EQ(n, count);
    EXPECT_EQ(Ids(list, list + count), c.ids) << c.type << " mask " << c.mask;
  }
  // Without a list the query answers 0 and still resets count, here from 7.
  int count = 7;
  EXPECT_EQ(Make(0)->GetKeyableParams(nullptr, count, 5), 0);
  EXPECT_EQ(count, 0);
}

// An effect of the pattern with more parameters than a keyable list holds.
constexpr ParamRow kManyParams[] = {
#define FX_ROW(n) {n, "N", "N", ParamKind::Word, 0, n, n}
#define FX_ROW10(t) FX_ROW(t + 1), FX_ROW(t + 2), FX_ROW(t + 3), FX_ROW(t + 4), FX_ROW(t + 5), FX_ROW(t + 6), \
                    FX_ROW(t + 7), FX_ROW(t + 8), FX_ROW(t + 9), FX_ROW(t + 10)
    FX_ROW10(0), FX_ROW10(10), FX_ROW10(20), FX_ROW10(30), FX_ROW10(40), FX_ROW10(50), FX_ROW10(60),
    FX_ROW10(70), FX_ROW10(80), FX_ROW10(90), FX_ROW10(100), FX_ROW10(110), FX_ROW(121), FX_ROW(122),
    FX_ROW(123), FX_ROW(124), FX_ROW(125), FX_ROW(126), FX_ROW(127), FX_ROW(128), FX_ROW(129),
#undef FX_ROW10
#undef FX_ROW
};
// The table above has 129 rows, twelve blocks of ten and nine single ones, which is exactly one
// too many.
constexpr int kOne[] = {1};
// The values go to the fields by position, so a change to the order of EffectSpec's fields has to
// be followed here.
constexpr EffectSpec kManySpec{0, {}, kManyParams, {}, 0, kOne, nullptr, {}, {}, {}, false, {}, {}, 0, 0, 0};
struct ManyParams : PatternEffect {
  ManyParams() : PatternEffect(kManySpec) {}
  // The test asks this effect for its parameters and does not render it.
  bool RenderWork(RenderImages&) override { return true; }
};

TEST(Pattern, KeyableQueryRefusesMoreThan128Parameters) {
  ManyParams e;
  ASSERT_EQ(e.GetParamCount(), 129);
  // The array is longer than the 129 parameters, so a query that went on past 128 would fail the
  // checks below and not write over the stack. The refusal is complete: count is 0 and not 128.
  int list[200], count = 5;
  EXPECT_EQ(e.GetKeyableParams(list, count, 1), 0);
  EXPECT_EQ(count, 0);
}

TEST(Pattern, ImportExportRowsAndChosenSections) {
  FakeEditor editor;
  auto zk = Make(0);
  int ids[128], count = -1;
  // The user unticks "Style" and "Mixer".
  editor.settingsUser = [](fxeditor::FxSettingsItem* items, int n) {
    // Plays the user by writing the checkboxes through their value pointers. Kind 9 is a checkbox
    // and kind 6 a heading; the kind is tested first because a heading's value is null.
    for (int i = 0; i < n; ++i)
      if (items[i].kind == 9 && (std::strcmp(items[i].text, "Style") == 0 || std::strcmp(items[i].text, "Mixer") == 0))
        *items[i].value = 0;
  };
  ASSERT_EQ(zk->ImportExportSettings(ids, count, 1), 1);
  // Unticking Style takes out 3 and 4, and unticking Mixer takes out 24. The ticked sections
  // deliver their parameters in section order, so 14 to 23 come before 7.
  EXPECT_EQ(Ids(ids, ids + count), (Ids{1, 2, 5, 6, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 7, 8, 9, 10}));
  ASSERT_EQ(editor.settingsItems.size(), 8u);
  std::ostringstream rows;
  for (const auto& it : editor.settingsItems)
    rows << it.kind << ' ' << it.x << ',' << it.y << ' ' << it.width << 'x' << it.height << ' ' << it.text << ' '
         << it.controlID << ';';
  // A heading tops each column; its first checkbox is 20 below it and the others follow 16 apart:
  // 6, 26, 42, 58. The second column starts 112 further right, at 120.
  EXPECT_EQ(rows.str(),
            "6 8,6 96x18 Blur Section 0;9 8,26 96x15 Blur 1;9 8,42 96x15 Style 3;9 8,58 96x15 Source 5;"
            "6 120,6 96x18 Zadure Effect 0;9 120,26 96x15 Zadure 14;9 120,42 96x15 Zadure Effect 7;"
            "9 120,58 96x15 Mixer 24;");
  EXPECT_EQ(editor.settingsItems[0].value, nullptr);  // headings are bound to nothing

  // The fake keeps its user function from call to call. Without it the boxes stay ticked, so the
  // lists below show the sections complete.
  editor.settingsUser = nullptr;
  auto jq = Make(12);
  ASSERT_EQ(jq->ImportExportSettings(ids, count, 0), 1);
  // 5, the "Adjust all" switch, is keyable but belongs to none of the sections, so it is not in
  // the result.
  EXPECT_EQ(Ids(ids, ids + count), (Ids{1, 2, 3, 4, 6, 7, 8, 9, 10}));
  auto zv = Make(1);
  ASSERT_EQ(zv->ImportExportSettings(ids, count, 0), 1);
  // The 30 keyable IDs are complete here, but in section order and not in list order: 9, 28 and 27
  // come before 5.
  EXPECT_EQ(Ids(ids, ids + count), (Ids{1, 2, 3, 4, 10, 11, 9, 28, 27, 5, 6, 7, 8, 17, 18, 19, 20, 21, 22, 23, 24,
                                        25, 26, 12, 13, 14, 15, 16, 29, 30}));
  EXPECT_EQ(editor.settingsItems[4].x, 120);

  auto xy = Make(5);
  ASSERT_EQ(xy->ImportExportSettings(ids, count, 0), 1);
  // 12 of the 18 keyable parameters: 1, 2 and 4 to 7 are in no section and so cannot be chosen.
  EXPECT_EQ(Ids(ids, ids + count), (Ids{8, 9, 11, 12, 13, 14, 3, 18, 10, 15, 16, 17}));
  ASSERT_EQ(editor.settingsItems.size(), 7u);
  // One heading and three checkboxes come first, so item 4 is the second heading.
  EXPECT_EQ(editor.settingsItems[4].kind, 6);
  EXPECT_EQ(editor.settingsItems[6].controlID, 16);

  editor.settingsAnswer = false;  // Cancel
  EXPECT_EQ(zv->ImportExportSettings(ids, count, 0), 0);
  EXPECT_EQ(zv->ImportExportSettings(nullptr, count, 0), 0);
}

TEST(Pattern, HelpPages) {
  FakeEditor editor;
  // x and y matter in context 13, the tab captions. A tab takes 41 units, and a second stretch
  // lies 184 further right: in third place the presets tab covers 2 * 41 = 82 to 122 and 266 to
  // 306, in second place 41 to 81 and 225 to 265. Beside it, or at y 20, the effect's own page
  // comes up; left of the dialog there is none. With 0x1000000 added, the place no longer counts.
  struct Case {
    unsigned type;
    int context, x, y;
    const char* page;  // null: none
  } cases[] = {
      {0, 0, 0, 0, "help.htm"},         {0, 1, 0, 0, "zk01.htm"},         {12, 15, 0, 0, "jq01.htm"},
      {1, 6, 0, 0, "zv01.htm"},         {0, 16, 0, 0, "bt01.htm"},        {0, 3, 0, 0, "k01.htm"},
      {0, 4, 0, 0, "ws02.htm"},         {0, 0x10004, 0, 0, "ws01.htm"},   {0, 9, 0, 0, "prefs01.htm"},
      {0, 7, 0, 0, nullptr},            {0, 0x1000007, 0, 0, "k01.htm"},  {0, 0x2000002, 0, 0, "sfe01.htm"},
      // Context 13: the tab dialog at x 164 (ZezaRov, DevorAdido) or 0 (DizaRozir).
      {0, 13, 164 + 82, 5, "prefs01.htm"},  {0, 13, 164 + 122, 5, "prefs01.htm"}, {0, 13, 164 + 81, 5, "zk01.htm"},
      {0, 13, 164 + 123, 5, "zk01.htm"},    {0, 13, 164 + 266, 5, "prefs01.htm"}, {0, 13, 164 + 306, 5, "prefs01.htm"},
      {0, 13, 164 + 265, 5, "zk01.htm"},    {0, 13, 164 + 100, 20, "zk01.htm"},   {0, 13, 163, 5, nullptr},
      {0, 13 | 0x1000000, 164 + 100, 5, "k01.htm"},                               {0, 13 | 0x1000000, 10, 5, "k01.htm"},
      {12, 13, 41, 5, "prefs01.htm"},       {12, 13, 81, 5, "prefs01.htm"},       {12, 13, 225, 5, "prefs01.htm"},
      {12, 13, 265, 5, "prefs01.htm"},      {12, 13, 40, 5, "jq01.htm"},          {12, 13, 0, 5, "jq01.htm"},
      {1, 13, 164 + 123, 5, "prefs01.htm"}, {1, 13, 164 + 163, 5, "prefs01.htm"}, {1, 13, 164 + 307, 5, "prefs01.htm"},
      {1, 13, 164 + 347, 5, "prefs01.htm"}, {1, 13, 164 + 348, 5, "zv01.htm"},
      // VezozUvev: three tabs at x 0, the presets tab at 82..122 and 266..306.
      {5, 1, 0, 0, "qy01.htm"},             {5, 13, 81, 5, "qy01.htm"},           {5, 13, 82, 5, "prefs01.htm"},
      {5, 13, 122, 5, "prefs01.htm"},       {5, 13, 123, 5, "qy01.htm"},          {5, 13, 265, 5, "qy01.htm"},
      {5, 13, 266, 5, "prefs01.htm"},       {5, 13, 306, 5, "prefs01.htm"},       {5, 13, 307, 5, "qy01.htm"},
      {5, 13, 266, 20, "qy01.htm"},         {5, 13, -1, 5, nullptr},
  };
  for (unsigned type : {0u, 1u, 5u, 12u}) {
    auto e = Make(type);
    // The tab dialog's place decides context 13, so the controls have to exist first. Created at
    // 0,0, the dialog stands at x 164 beside a picker and at 0 without one.
    ASSERT_EQ(e->CreateControls(PaneHandle(9), 0, 0), 1);
    for (const Case& c : cases) {
      if (c.type != type) continue;
      // The filler exposes a call that answers 1 without writing a page name: "unchanged" would
      // then fail the comparison.
      char page[32] = "unchanged";
      const int r = e->GetHelpPage(page, c.context, c.x, c.y);
      EXPECT_EQ(r, c.page ? 1 : 0) << type << " context " << c.context << " x " << c.x;
      if (c.page) {
        EXPECT_STREQ(page, c.page) << type << " context " << c.context << " x " << c.x;
      }
    }
  }
}

// Sends the default block once round: LoadParamBlock reads it into an effect and BlockOf writes it
// out again. As many bytes are compared as the effect writes back, so the zeroed rest of the
// buffer does not count. The size check is needed because an empty result would compare equal to
// anything.
TEST(Pattern, DefaultBlocksLoadBackAndRender) {
  for (unsigned type : {0u, 1u, 2u, 5u, 12u}) {
    std::vector<uint8_t> block(kFxParamBlockMax, 0);
    ASSERT_EQ(GetDefaultData(block.data(), type), 1);
    auto e = Make(type);
    e->LoadParamBlock(block.data(), nullptr, 0);
    std::vector<uint8_t> again = BlockOf(*e);
    ASSERT_GT(again.size(), 20u);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), block.begin())) << type;
  }
  uint8_t none[8] = {};
  EXPECT_EQ(GetDefaultData(none, 13), 0);  // no such type
}

TEST(Pattern, DefaultBlockThatDoesNotFitLeavesTheBuffer) {
  ProgramFolder folder("nofit");
  // ZezaRov's default file: keyframed parameters filling the file's block.
  auto e = Make(0);
  // The parameters that will go into the file, and the selection that fits() measures.
  Ids keyed;
  // BlockOf gives an empty vector when the chosen parameters do not fit into a block.
  auto fits = [&] { return !BlockOf(*e, keyed.data(), static_cast<int>(keyed.size())).empty(); };
  // keyed.empty() lets the first parameter in, when there is no selection to measure yet. After
  // that, parameters are added until the block overflows.
  for (int i = 0; i < e->GetParamCount() && (keyed.empty() || fits()); ++i) {
    const int id = e->GetParamID(i);
    // Texts are left out because the keys added below carry numbers.
    if (e->FindParam(id)->GetType() == FxTypeText) continue;
    keyed.push_back(id);
    // Key k lies at k / 128, so a parameter gains up to 127 keys, and the last of them still lies
    // before progress 1. The key that breaks the limit stays in until it is deleted below.
    for (int k = 1; k < 128 && fits(); ++k) AddKey(*e, id, k / 128.0, 1);
  }
  // One key too many: the keyed parameters take all but a key of the block.
  CFxParam* last = e->FindParam(keyed.back());
  // The keys were added at rising positions, so the newest is the last one. It has to be made
  // current first, as DeleteCurrentKey works on the current key.
  last->SetCurrentKey(last->GetKeyCount() - 1);
  last->DeleteCurrentKey();
  // The case needs both conditions: the selection fits, so it can be written to a file, while the
  // whole effect does not, so no default block can be made from it.
  ASSERT_TRUE(fits());
  ASSERT_TRUE(BlockOf(*e).empty());  // with the other parameters it does not fit
  fs::create_directories(folder.root_ / "zezarov");
  ASSERT_TRUE(fxsettings::WriteSettingsFile(*e, folder.Join("\\zezarov\\DefaultZKSettings.zkf"), keyed.data(),
                                            static_cast<int>(keyed.size())));
  // The fill value shows which bytes were written. The call answers 1 and still leaves the whole
  // buffer alone, so a 1 does not tell a caller that there is a block in it.
  std::vector<uint8_t> buffer(kFxParamBlockMax, 0xEE);
  EXPECT_EQ(GetDefaultData(buffer.data(), 0), 1);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xEE), kFxParamBlockMax);
}

// No ProgramFolder is set up here, so the test relies on finding no default file in the folder
// that FxProgramFolder names at that moment; with one, LoadDefaultSettings would not answer 0.
TEST(Pattern, DefaultsWithoutAFileRestoreTheContentIds) {
  for (unsigned type : {0u, 1u, 12u}) {
    auto e = Make(type);
    // The ID that separates the effect's content from the parameters above it, which keep their
    // values when the defaults are restored.
    const int last = dynamic_cast<PatternEffect&>(*e).Definition().lastContentID;
    const std::string defaults = Describe(*e);
    // 7 is not a default in the three tables, so a 7 found afterwards means that the parameter was
    // left alone. Texts get "changed", as their default is empty.
    for (int i = 0; i < e->GetParamCount(); ++i) {
      const int id = e->GetParamID(i);
      if (e->FindParam(id)->GetType() == FxTypeText)
        SetText(*e, id, "changed");
      else
        SetValue(*e, id, 7);
    }
    // 0 says that no file was loaded; the content is reset all the same.
    EXPECT_EQ(e->LoadDefaultSettings(nullptr, 0), 0);
    for (int i = 0; i < e->GetParamCount(); ++i) {
      const int id = e->GetParamID(i);
      CFxParam* p = e->FindParam(id);
      // Key 0 is read by type as in Describe: a text by its first byte, an 8-byte value as a
      // double and the rest as 32-bit numbers.
      const bool restored = p->GetType() == FxTypeText ? p->GetKeyValuePtr(0)[0] == 0
                            : p->GetValueSize() == 8   ? p->GetKeyDouble(0) != 7
                                                       : fx::le::I32(p->GetKeyValuePtr(0)) != 7;
      EXPECT_EQ(restored, id <= last) << type << " id " << id;
    }
  }
}

TEST(Pattern, ConstructionLoadsTheDefaultFile) {
  ProgramFolder folder("defaults");
  // Made while the folder is still empty, so it starts from the built-in defaults, where parameter
  // 10 is 50. The 80 found in the second effect therefore comes from the file that its
  // construction read.
  auto writer = Make(12);
  SetValue(*writer, 10, 80);
  fs::create_directories(folder.root_ / "dizarozir");
  ASSERT_TRUE(fxsettings::WriteSettingsFile(*writer, folder.Join("\\dizarozir\\DefaultJQSettings.jqf"), nullptr, 0));
  auto e = Make(12);
  EXPECT_EQ(GetDouble(*e, 10), 80);
  EXPECT_EQ(e->LoadDefaultSettings(nullptr, 0), 1);
  // A file of another effect does not load.
  EXPECT_EQ(Make(0)->LoadSettingsFile(folder.Join("\\dizarozir\\DefaultJQSettings.jqf").c_str(), nullptr, 0), 0);
}

TEST(Pattern, EditorStateThroughTheTabDialog) {
  FakeEditor editor;
  auto e = Make(1);
  // -1 means that there is no tab dialog to ask, before the controls are created as well as after
  // they are deleted.
  EXPECT_EQ(e->GetTabState(), -1);
  EXPECT_EQ(e->StoreUIState(), -1);
  ASSERT_EQ(e->CreateControls(PaneHandle(9), 10, 20), 1);
  editor.tab->current = 2;
  editor.tab->second = 3;
  editor.tab->dual = 1;
  e->keyframeWindow = 1;
  e->SelectParam(5);
  // The current pane is in the low four bits, the second pane in the next four and the dual flag
  // in bit 8: 2 + 0x30 + 0x100 = 0x132.
  EXPECT_EQ(e->GetTabState(), 2 | (3 << 4) | (1 << 8));
  // The packed state is returned and also written to parameter 33, from which the next
  // CreateControls restores it. The keyframe window goes to 36 and the selection to 37.
  EXPECT_EQ(e->StoreUIState(), 0x132);
  EXPECT_EQ(GetInt(*e, 33), 0x132);
  EXPECT_EQ(GetInt(*e, 36), 1);
  EXPECT_EQ(GetInt(*e, 37), 5);
  e->EnableUndoButton(false);
  e->EnableRedoButton(true);
  e->InvalidatePreview();
  EXPECT_EQ(editor.tab->undo, 0);
  EXPECT_EQ(editor.tab->redo, 1);
  EXPECT_EQ(editor.tab->repaints, 1);

  // The stored state goes back to a new tab dialog; -1 lets the dialog choose.
  ASSERT_EQ(e->CreateControls(PaneHandle(9), 10, 20), 1);
  EXPECT_EQ(editor.tab->currentTabState, 0x132);
  // A new effect has the default -1 in parameter 33, so there is no state to restore.
  auto fresh = Make(1);
  ASSERT_EQ(fresh->CreateControls(PaneHandle(9), 10, 20), 1);
  EXPECT_EQ(editor.tab->currentTabState, -100);  // SetCurrentTab was not called
  fresh->DeleteControls();
  EXPECT_EQ(fresh->GetTabState(), -1);
}

// The first two panel sizes are 162 larger for the effects with a picker: 390 and 622 against 228
// and 460. The section titles are the commands of the titles with button 346/347 in the layout
// test, which is why VezozUvev has 7 and 8 but no 6.
TEST(Pattern, OverridesAnswering) {
  struct Case {
    unsigned type;
    int choose, keyframe, curve, panel[4];
    Ids sectionTitles;
  } cases[] = {
      {0, 1, 1, 9, {390, 622, 222, 0}, {6, 7, 8}},
      {1, 1, 1, 14, {390, 622, 222, 0}, {6, 7, 8}},
      {12, 0, 0, 0, {228, 460, 222, 0}, {6}},
      {5, 1, 1, 0, {228, 460, 222, 0}, {7, 8}},
  };
  for (const Case& c : cases) {
    auto e = Make(c.type);
    EXPECT_EQ(e->CanChooseSettings(), c.choose);
    EXPECT_EQ(e->CanKeyframe(), c.keyframe);
    EXPECT_EQ(e->GetCurveParamID(), c.curve);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e->GetPanelSize(i), c.panel[i]) << c.type;
    EXPECT_EQ(e->GetPanelSize(-1), 0);
    Ids titles;
    // The range tried goes beyond the valid titles on both sides, so an effect that accepts too
    // much fails as well.
    for (int n = 4; n <= 10; ++n)
      if (e->IsSectionPresetControl(Command(n))) titles.push_back(n);
    EXPECT_EQ(titles, c.sectionTitles) << c.type;
    // The plain number is refused: without the command bit, 6 is an ordinary parameter ID.
    EXPECT_EQ(e->IsSectionPresetControl(6), 0);
  }
  auto zk = Make(0);
  SetValue(*zk, 33, 1);
  SetValue(*zk, 34, 1);
  EXPECT_EQ(zk->GetFieldOptions(), 6);
}

TEST(Pattern, SectionPresetMenuLoadsTheChosenFile) {
  FakeEditor editor;
  ProgramFolder folder("presets");
  auto writer = Make(12);
  SetValue(*writer, 1, 9);
  const std::string preset = folder.Join("\\crop.jqf");
  ASSERT_TRUE(fxsettings::WriteSettingsFile(*writer, preset, nullptr, 0));
  auto e = Make(12);
  HWND owner = PaneHandle(9);
  EXPECT_EQ(e->SectionPresetMenu(kSectionTitle, owner), 0);  // no title control yet
  ASSERT_EQ(e->CreateControls(owner, 0, 0), 1);
  // A missing owner, an ID that is no section title of this effect and a dismissed menu answer 0
  // alike. The count of one menu below shows that just the last of these got as far as opening it.
  EXPECT_EQ(e->SectionPresetMenu(kSectionTitle, nullptr), 0);
  EXPECT_EQ(e->SectionPresetMenu(kSectionTitle + 1, owner), 0);
  EXPECT_EQ(e->SectionPresetMenu(kSectionTitle, owner), 0);  // dismissed
  ASSERT_EQ(editor.menus.size(), 1u);
  const FileMenuRequest& r = editor.menus[0];
  // The folder is put together from the program folder, the effect's folder for section presets
  // and the name of the section, "Crop".
  EXPECT_EQ(r.folder, folder.root_.string() + "\\dizarozir\\section presets\\Crop");
  EXPECT_EQ(r.extension, ".jqf");
  EXPECT_EQ(r.x, 300 + 199);
  EXPECT_EQ(r.y, 218);
  EXPECT_EQ(r.owner, owner);
  // The preview is repainted once even though the menu was dismissed.
  EXPECT_EQ(editor.tab->repaints, 1);
  editor.menuChoice = preset;
  EXPECT_EQ(e->SectionPresetMenu(kSectionTitle, owner), 1);
  EXPECT_EQ(GetInt(*e, 1), 9);
  // Loading the chosen file also stores its path for the section, and the next menu receives that
  // path as currentFile.
  EXPECT_EQ(e->sectionPaths[0], preset);
  EXPECT_EQ(e->SectionPresetMenu(kSectionTitle, owner), 1);
  EXPECT_EQ(editor.menus.back().currentFile, preset);
}

// Frame views bound by hand, so that the host's frame request can call back.
struct Bound {
  // Declared before the frames, which point into these bytes, so the bytes are destroyed after
  // them. A Bound has to live as long as the effect renders with it.
  Pixels a = Card(16, 8, false), d = Blank(16, 8, false);
  CFxFrame fa, fd;
  Bound(CFxEffect& e, int frames, int frame) {
    fa.Init(16, 8, 64, a.bytes.data(), 3);
    fd.Init(16, 8, 64, d.bytes.data(), 3);
    // Both source frames are the same picture. The third is the destination, the one that
    // GetFrame(2) returns in the test below.
    e.BindFrames(&fa, &fa, &fd, -1);
    e.SetFrameCount(frames);
    e.SetCurrentFrame(frame);
  }
};

TEST(Pattern, NestedRenderAnswersNull) {
  auto e = Make(12);
  Bound frames(*e, 3, 1);
  struct Context {
    CFxEffect* effect;
    // A pointer that no render would return, so finding null afterwards proves that the nested
    // call was made and refused.
    CFxFrame* inner = reinterpret_cast<CFxFrame*>(1);
  } context{e.get()};
  // Captures nothing, so it converts to a plain function pointer and gets its context through the
  // last argument. It renders again from within the frame request, while the outer Render is still
  // running.
  auto request = [](int32_t, int32_t, void*, void* c) {
    auto* ctx = static_cast<Context*>(c);
    ctx->inner = ctx->effect->Render(3);
    return 1;
  };
  e->SetFrameCallback(request, &context);
  // The refused inner call does not disturb the outer one, which still returns its destination
  // frame.
  EXPECT_EQ(e->Render(3), e->GetFrame(2));
  EXPECT_EQ(context.inner, nullptr);
  EXPECT_EQ(frames.d, frames.a);  // widths 0: a copy
}

TEST(Pattern, OneFrameRendersAtProgressOneHalf) {
  auto e = Make(12);
  SetValue(*e, 1, 0);
  // 13 is the first of the combo's fourteen entries, counted down to "None" at 0. A single frame
  // has no first and last to measure progress between and is rendered at 0.5, exactly where this
  // key takes over.
  AddKey(*e, 1, 0.5, 13);  // held: 0 before progress 0.5, 64 pixels from it on
  const Pixels a = Card(160, 120, false);
  RenderOptions one;
  one.withBlock = true;
  const Pixels out = Render(*e, a, one);
  EXPECT_NE(out.At(0, 60, 0), a.At(0, 60, 0));  // the left edge was refilled
  // Column 100 lies to the right of the 64 refilled columns, so it must equal the source.
  EXPECT_EQ(out.At(100, 60, 0), a.At(100, 60, 0));
  RenderOptions first;
  // Of two frames the first is at progress 0, where the edge is still 0 wide, so the result equals
  // the source.
  first.frames = 2;
  EXPECT_EQ(Render(*e, a, first), a);  // progress 0: no edge
}

TEST(Pattern, RendersMatchTheCommittedHashes) {
  const Pixels a = Card(96, 64, false, 5);
  // A new effect for each row keeps the settings of one row out of the next. A changed pixel gives
  // a different hash, so an intended change of the output needs new hashes in the table.
  for (const RenderHash& r : RenderHashes()) {
    auto e = Make(r.type);
    for (const auto& [id, value] : r.params) SetValue(*e, id, std::stod(value));  // "0x.." reads as hex
    // The message names the effect type and the number of settings, which helps to find the row
    // that failed.
    EXPECT_EQ(Hash(Render(*e, a)), r.hash) << r.type << " with " << r.params.size() << " settings";
  }
}

}  // namespace
}  // namespace fxeffects::test
