// Every picture an effect's controls name is drawn, at the size the control shows it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mapfx/effects/tests/effect_fixture.h"
#include "mapfx/vedazaz/effect_types.h"
#include "mapfx/vedazaz/tools/vedazaz_art_table.h"
#include "platform/picture/art_kit.h"

namespace {

using fxeffects::test::FakeEditor;
using fxeffects::test::PaneHandle;

// One control's demand for a picture: the size in pixels, and the effect type and control kind for
// failure messages.
struct Use {
  int width, height;
  std::string where;
};

// The pictures of every effect's controls with the size each is shown at.
std::multimap<int, Use> PictureUses() {
  std::multimap<int, Use> uses;
  for (unsigned type = 0; type <= kFxLastEffectType; ++type) {
    // A fresh editor per type keeps the recorded controls of different effects apart. It is
    // declared before the effect, so the effect is destroyed first.
    FakeEditor editor;
    std::unique_ptr<CFxEffect> effect(FxCreateEffect(type));
    if (!effect) continue;
    effect->CreateControls(PaneHandle(9), 0, 0);
    auto add = [&](int id, int w, int h, const char* what) {
      // An id of 0 means the control names no picture.
      if (id) uses.insert({id, {w, h, "type " + std::to_string(type) + " " + what}});
    };
    for (const fxeditor::RecordedControl* r : editor.recorder.Alive()) {
      // The picture number of a slider is in the low 16 bits of pictureID, so the upper bits are
      // masked off before the lookup.
      if (auto* d = r->As<fxeditor::CFxSliderDef>()) add(d->pictureID & 0xFFFF, d->captionWidth, 18, "slider");
      if (auto* d = r->As<fxeditor::CFxComboDef>()) add(d->pictureID, d->labelWidth, d->labelHeight, "list");
      if (auto* d = r->As<fxeditor::CFxColorPickerDef>())
        add(d->labelPictureID, d->pictureWidth, d->pictureHeight, "colour");
      if (auto* d = r->As<fxeditor::CFxBitmapDef>()) {
        // The preset button takes its width out of the control's rectangle: a control 200 wide
        // with a button of 24 leaves 176 for the picture. With no normal button picture, the whole
        // width remains.
        const int bw = d->buttonNormal ? d->buttonWidth : 0;
        add(d->pictureID, d->rect.width - bw, d->rect.height, "picture");
        add(d->buttonNormal, bw, d->rect.height, "preset button");
        add(d->buttonPressed, bw, d->rect.height, "preset button");
      }
      if (auto* d = r->As<fxeditor::CFxOptionDef>()) {
        const bool wide = d->offPicture == 410;  // the keyframes switch fills its control
        add(d->offPicture, wide ? d->rect.width : 16, wide ? d->rect.height : 16, "option");
        add(d->onPicture, wide ? d->rect.width : 16, wide ? d->rect.height : 16, "option");
      }
    }
  }
  return uses;
}

// Indexing the rows by id also exposes duplicates, because emplace refuses a second entry. A row
// has a single size, so an id that two controls show at different sizes fails for at least one of
// them.
TEST(VedazazArt, EveryPictureTheLayoutsNameIsDrawnAtItsSize) {
  std::map<int, const vedazaz_art::ArtRow*> rows;
  for (const auto& row : vedazaz_art::kArt) EXPECT_TRUE(rows.emplace(row.id, &row).second) << "id twice: " << row.id;
  const auto uses = PictureUses();
  // Keeps the test from passing on an empty list, should the controls no longer be recorded.
  ASSERT_GT(uses.size(), 50u);
  for (const auto& [id, use] : uses) {
    const auto it = rows.find(id);
    if (it == rows.end()) {
      // A missing picture is reported without ending the test, so one run lists them all.
      ADD_FAILURE() << "no picture " << id << " (" << use.width << " x " << use.height << ") for " << use.where;
      continue;
    }
    EXPECT_EQ(it->second->width, use.width) << id << " in " << use.where;
    EXPECT_EQ(it->second->height, use.height) << id << " in " << use.where;
  }
  EXPECT_TRUE(rows.count(225));  // the LED strip
}

// The sizes here are written out by hand, since these pictures are not looked up through the
// effects' recorded controls.
TEST(VedazazArt, EditorAndPanelPicturesAtTheirButtonSizes) {
  struct Want {
    int width, height;
    std::vector<int> ids;
  } const wants[] = {
      {30, 24, {296, 325, 499, 500}},                 // OK, help
      {24, 24, {297, 321, 298, 323, 299, 324, 300, 322}},  // cancel, load, save, clear
      {16, 16, {363, 364, 367, 365, 366, 368}},       // undo, redo: centred in their buttons
      {200, 24, {301}},                               // logo
      {163, 77, {399, 402}},                          // the panel's open button
      {163, 138, {405}},                              // its information picture
      {4, 4, {400, 403, 404}},
  };
  std::map<int, const vedazaz_art::ArtRow*> rows;
  // With a duplicate id the first row is kept here; the test above is the one that reports it.
  for (const auto& row : vedazaz_art::kArt) rows.emplace(row.id, &row);
  for (const Want& w : wants)
    for (int id : w.ids) {
      const auto it = rows.find(id);
      // Must be an ASSERT, as the lines below dereference the iterator.
      ASSERT_NE(it, rows.end()) << id;
      EXPECT_EQ(it->second->width, w.width) << id;
      EXPECT_EQ(it->second->height, w.height) << id;
    }
  EXPECT_TRUE(rows.count(338));  // the strip beside the logo
}

TEST(VedazazArt, TextsFitTheirPictures) {
  for (const auto& row : vedazaz_art::kArt) {
    using vedazaz_art::Art;
    if (!row.text || row.art == Art::Transport || row.art == Art::TransportPressed) continue;  // a symbol's name
    const int w = fxart::TextWidth(row.text);
    EXPECT_GT(w, 0) << row.id;
    for (char c : std::string(row.text)) EXPECT_TRUE(fxart::FindGlyph(c)) << row.id << " '" << c << "'";
    // The text must leave 4 pixels of the width free, so a picture 24 wide takes a text of at most
    // 20.
    EXPECT_LE(w + 4, row.width) << row.id << " " << row.text;
  }
}

}  // namespace
