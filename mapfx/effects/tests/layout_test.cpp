// CreateControls of the three effects through the recording factory.
#include <gtest/gtest.h>

#include <sstream>

#include "mapfx/effects/devoradido.h"
#include "mapfx/effects/vezozuvev.h"
#include "mapfx/effects/tests/effect_fixture.h"

namespace fxeffects::test {
namespace {

using fxeditor::RecordedControl;
using Rows = std::vector<std::string>;

// Panes 1 to 4 are told apart; another handle, null included, reads as "parent". Layout passes
// PaneHandle(9) as the parent window, so a control placed directly on it shows up that way.
std::string Where(HWND parent) {
  for (int i = 1; i <= 4; ++i)
    if (parent == PaneHandle(i)) return "pane" + std::to_string(i);
  return "parent";
}

// Works for a definition whose rect has left, top, width and height. The leading space lets it
// follow the window name, as in "pane1 1,5 219x18".
template <typename Def>
void Rect(std::ostream& o, const Def& d) {
  // Numbers come out in the stream's current base, so Describe has to be back at std::dec before
  // it calls this; in hex a width of 219 would read db.
  o << ' ' << d.rect.left << ',' << d.rect.top << ' ' << d.rect.width << 'x' << d.rect.height;
}

// One line per control: kind, link, window, rectangle and what the Part lists of it.
std::string Describe(const RecordedControl& r) {
  std::ostringstream o;
  // The link is written in hex, but the ID of a combo or slider in decimal, so DizaRozir's slider
  // 10 reads "2 a pane1 ... id 10".
  o << r.kind << ' ' << std::hex << r.link << std::dec << ' ' << Where(r.parent);
  // As yields null when the recorded definition has another type, so the first branch that matches
  // describes the control. A definition unknown to the branches leaves a row with just kind, link
  // and window.
  if (auto* d = r.As<fxeditor::CFxBitmapDef>()) {
    Rect(o, *d);
    // Bitmap, option and button IDs are written in hex because many of them are command IDs with
    // the top bit set, such as 80000006. std::dec has to come back before the picture mode and the
    // help number.
    o << " pic " << d->pictureID << " button " << d->buttonNormal << '/' << d->buttonPressed << '/' << d->buttonWidth
      << " id " << std::hex << d->controlID << std::dec << " mode " << d->pictureMode << " help " << d->helpID;
  } else if (auto* d = r.As<fxeditor::CFxComboDef>()) {
    Rect(o, *d);
    o << " pic " << d->pictureID << '/' << d->labelWidth << " id " << d->controlID << " help " << d->helpID;
    // The label's text stays out of the row; the word shows just that there is one.
    if (d->labelText) o << " label";
    o << " items";
    // The entries keep the combo's order. In DizaRozir's edge combos that order runs from the
    // highest value down: "64 pixels" is 13 and "None" is 0.
    for (int i = 0; i < d->itemCount; ++i) o << (i ? "|" : " ") << d->items[i];
  } else if (auto* d = r.As<fxeditor::CFxSliderDef>()) {
    Rect(o, *d);
    // The caption is quoted because it begins with a space, which a bare row would hide.
    o << " pic " << d->pictureID << " led " << d->keyLed << " range " << d->trackMin << ".." << d->trackMax << " \""
      << d->captionText << "\" layout " << d->layout << '/' << d->captionWidth << '/' << d->captionColour << " id "
      << d->controlID << " help " << d->helpID;
  } else if (auto* d = r.As<fxeditor::CFxOptionDef>()) {
    Rect(o, *d);
    o << " pics " << d->offPicture << '/' << d->onPicture << " type " << d->valueType << " id " << std::hex
      << d->controlID << std::dec << " help " << d->helpID;
  } else if (auto* d = r.As<fxeditor::CFxColorPickerDef>()) {
    Rect(o, *d);
    o << " pic " << d->labelPictureID << ' ' << d->pictureWidth << 'x' << d->pictureHeight << " type "
      << d->valueType << " led " << d->ledEnabled << " id " << d->controlID << " help " << d->helpID;
  } else if (auto* d = r.As<fxeditor::CFxVeskerPickerDef>()) {
    Rect(o, *d);
    o << " id " << d->controlID << " params";
    // These are the IDs in the picker's own array. The parameter of the full path is not among
    // them; the ZezaRov test checks that one through fullPathBuffer.
    for (int id : d->paramIDs) o << ' ' << id;
  } else if (auto* d = r.As<fxeditor::CFxTexturePickerDef>()) {
    Rect(o, *d);
    o << " \"" << d->captionText << "\" " << d->fontSize << ' ' << d->fontFace << " bold " << d->bold;
  } else if (auto* d = r.As<fxeditor::CFxButtonDef>()) {
    Rect(o, *d);
    o << " id " << std::hex << d->controlID << '/' << d->secondID << std::dec << " help " << d->helpID;
  }
  return o.str();
}

// EXPECT is used because a GoogleTest ASSERT needs a function that returns void, so after a failed
// creation the rows are still collected and compared. They keep the order of Alive(), which means
// an expected list fixes the order of the controls as well as their places.
Rows Layout(FakeEditor& editor, CFxEffect& e, int x, int y) {
  EXPECT_EQ(e.CreateControls(PaneHandle(9), x, y), 1);
  Rows rows;
  for (const RecordedControl* r : editor.recorder.Alive()) rows.push_back(Describe(*r));
  return rows;
}

// The presets pane at the vesker effects' positions (y0 5) or DizaRozir's (y0 7).
Rows PresetsPane(int pane, int ccir, bool vesker) {
  // Each row names two heights, the first for y0 5 and the second for y0 7, so the numbers of a
  // pair differ by 2: 22 and 24, 26 and 28.
  auto y = [&](int v, int plain) { return std::to_string(vesker ? v : plain); };
  // Ends in a comma so that the height can be appended directly: " pane3 12," and "5" give " pane3
  // 12,5".
  const std::string p = " pane" + std::to_string(pane) + " 12,";
  // ccir is the parameter ID of the first checkbox and differs between the effects. It appears as
  // link and as ID, in hex both times, so 25 gives "9 19 ... id 19". The other rows have fixed
  // command IDs, except the picture without a command, which has 0.
  return {
      "9 " + [&] { std::ostringstream o; o << std::hex << ccir; return o.str(); }() + p + y(5, 7) +
          " 110x15 pics 503/502 type 4 id " + [&] { std::ostringstream o; o << std::hex << ccir; return o.str(); }() +
          " help 9",
      "8 0" + p + y(22, 24) + " 197x2 pic 381 button 0/0/0 id 0 mode 2 help 9",
      "9 80000015" + p + y(26, 28) + " 197x15 pics 503/502 type 3 id 80000015 help 9",
      "9 80000016" + p + y(41, 43) + " 197x15 pics 503/502 type 3 id 80000016 help 9",
      "9 80000002" + p + y(56, 58) + " 120x15 pics 503/502 type 3 id 80000002 help 9",
      "9 80000003" + p + y(71, 73) + " 197x15 pics 503/502 type 3 id 80000003 help 9",
      "12 80000001" + p + y(86, 88) + " 197x34 id 80000001/80000013 help 9",
  };
}

// The effect's own rows come first and the presets pane last, which holds the effects to creating
// the presets controls after their own. The first list is taken by value, so the caller's rows
// stay as they are.
Rows Join(Rows a, const Rows& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The end of a slider row with the range 0..100. It begins after the led flag because picture and
// led vary between rows; a slider with another range or caption spells this part out.
const std::string kSlider = " range 0..100 \" Original\" layout 1/54/11579624";
// Four of the effects share this edge combo. The text begins at the items because the IDs before
// it differ: 29, 23, 35 and 43.
const std::string kEdges = " items 4 pixels|3 pixels|2 pixels|1 pixel|None";

// Created at 10,30. The picker stands exactly there, and the keyframe button and its caption
// follow the x (10 + 10 and 10 + 68), while their top is 198 here just as in the tests that pass a
// y of 0 and 8.
TEST(Layout, ZezaRov) {
  FakeEditor editor;
  auto e = Make(0);
  const Rows rows = Layout(editor, *e, 10, 30);
  const Rows expected = Join(
      {
          "7 e parent 10,30 164x190 id 14 params 14 16 17 18 19 20 21 22 23",
          "9 80000019 parent 20,198 54x17 pics 410/411 type 4 id 80000019 help 15",
          "6 80000019 parent 78,198 68x17 \"Keyframes\" 11 Arial bold 1",
          "8 0 pane1 1,5 219x18 pic 468 button 346/347/36 id 80000006 mode 0 help 8",
          "3 1 pane1 1,24 219x18 pic 469/54 id 1 help 15 items Gaussian|Fast|Box",
          "2 2 pane1 1,43 219x18 pic 429 led 1" + kSlider + " id 2 help 15",
          "3 1d pane1 23,62 174x18 pic 0/102 id 29 help 15 label" + kEdges,
          "3 3 pane1 1,82 219x18 pic 486/54 id 3 help 15 items Emboss|Dark emboss|Light emboss|High pass|Blarpen|"
          "Sharpen edges|Unsharp mask|Dark blur|Light blur|Keep edges|None",
          "2 4 pane1 1,101 219x18 pic 429 led 1" + kSlider + " id 4 help 15",
          "2 6 pane1 1,132 219x18 pic 501 led 1" + kSlider + " id 6 help 15",
          "8 0 pane2 1,5 219x18 pic 467 button 346/347/36 id 80000008 mode 0 help 8",
          "3 7 pane2 1,24 219x18 pic 470/54 id 7 help 15 items Mask|None",
          "2 9 pane2 1,43 219x18 pic 434 led 1" + kSlider + " id 9 help 15",
          "2 a pane2 1,62 219x18 pic 435 led 1" + kSlider + " id 10 help 15",
          "9 8 pane2 16,87 219x15 pics 503/502 type 4 id 8 help 15",
          "2 18 pane2 1,114 219x18 pic 460 led 1" + kSlider + " id 24 help 15",
          "9 b pane2 16,139 219x15 pics 503/502 type 4 id b help 15",
      },
      PresetsPane(3, 25, true));
  EXPECT_EQ(rows, expected);
  const FakeTabDialog& tab = *editor.tab;
  // The dialog stands to the right of the picker: the x passed in, 10, plus the picker's width of
  // 164.
  EXPECT_EQ(tab.x, 174);
  EXPECT_EQ(tab.y, 30);
  EXPECT_EQ(tab.width, 459);
  EXPECT_EQ(tab.height, 221);
  EXPECT_EQ(tab.tabCount, 3);
  EXPECT_EQ(tab.singlePage, 0);
  EXPECT_EQ(tab.registryKey, e->registryKey);
  // Panes are counted from 1. The content panes have help context 1 and the presets pane has 9,
  // the number its controls carry too.
  EXPECT_EQ(tab.paneHelp[1], 1);
  EXPECT_EQ(tab.paneHelp[2], 1);
  EXPECT_EQ(tab.paneHelp[3], 9);
  EXPECT_EQ(tab.captionHelp, 13);
  // Bindings: the parameters' own value buffers and key-state words.
  const auto* slider = editor.recorder.Find(2)->As<fxeditor::CFxSliderDef>();
  // The slider is bound to the parameter's own storage and not to a copy, so a value written
  // through valuePtr is the parameter's value at once. The storage must therefore stay where it is
  // while the controls exist.
  EXPECT_EQ(slider->valuePtr, e->GetValueBuffer(2));
  EXPECT_EQ(slider->keyState, e->FindParam(2)->GetState());
  const auto* picker = editor.recorder.Find(14)->As<fxeditor::CFxVeskerPickerDef>();
  // One picker serves a group of parameters: it is found by ID 14, but takes its path from 15, its
  // rotation from 18 and the key state of y from 17. Describe prints no pointers, so a wrong
  // binding would show up only here.
  EXPECT_EQ(picker->fullPathBuffer, reinterpret_cast<char*>(e->GetValueBuffer(15)));
  EXPECT_EQ(picker->rotationValue, e->GetValueBuffer(18));
  EXPECT_EQ(picker->switchType, 4);
  EXPECT_EQ(picker->capacity, 260);
  EXPECT_EQ(picker->yKeyState, e->FindParam(17)->GetState());
  // This checkbox has a command ID and no parameter behind it; it switches the effect's AutoClose
  // member directly.
  EXPECT_EQ(editor.recorder.Find(Command(0x15))->As<fxeditor::CFxOptionDef>()->valuePtr, &e->AutoClose);
}

// Without a picker the tab dialog stands at the x passed in, and the presets pane starts at y0 7.
// The sliders have led 0, where those of the other four effects have led 1.
TEST(Layout, DizaRozir) {
  FakeEditor editor;
  auto e = Make(12);
  // Shared by the four edge combos, which surround the picture at 85,52: 1 on the left, 2 above, 3
  // on the right and 4 below. The text stops at "id " so that the ID can follow.
  const std::string edge = " 68x18 pic 0/-1 id ";
  const Rows expected = Join(
      {
          "8 0 pane1 1,7 219x18 pic 505 button 346/347/36 id 80000006 mode 0 help 8",
          "8 0 pane1 85,52 47x33 pic 504 button 0/0/0 id 0 mode 0 help 15",
          "3 1 pane1 13,59" + edge + "1 help 15 items 64 pixels|48 pixels|32 pixels|24 pixels|16 pixels|12 pixels|"
          "10 pixels|8 pixels|6 pixels|4 pixels|3 pixels|2 pixels|1 pixel|None",
          "3 2 pane1 74,30" + edge + "2 help 15 items 64 pixels|48 pixels|32 pixels|24 pixels|16 pixels|12 pixels|"
          "10 pixels|8 pixels|6 pixels|4 pixels|3 pixels|2 pixels|1 pixel|None",
          "3 3 pane1 136,59" + edge + "3 help 15 items 64 pixels|48 pixels|32 pixels|24 pixels|16 pixels|12 pixels|"
          "10 pixels|8 pixels|6 pixels|4 pixels|3 pixels|2 pixels|1 pixel|None",
          "3 4 pane1 74,88" + edge + "4 help 15 items 64 pixels|48 pixels|32 pixels|24 pixels|16 pixels|12 pixels|"
          "10 pixels|8 pixels|6 pixels|4 pixels|3 pixels|2 pixels|1 pixel|None",
          "9 5 pane1 152,90 69x15 pics 503/502 type 4 id 5 help 15",
          "2 a pane1 0,114 219x18 pic 506 led 0" + kSlider + " id 10 help 15",
          "5 7 pane1 0,133 100x18 pic 495 54x18 type 3 led 0 id 7 help 15",
          "2 8 pane1 0,152 219x18 pic 516 led 0" + kSlider + " id 8 help 15",
          "9 9 pane1 105,171 110x15 pics 503/502 type 4 id 9 help 15",
      },
      PresetsPane(2, 11, false));
  EXPECT_EQ(Layout(editor, *e, 5, 6), expected);
  EXPECT_EQ(editor.tab->x, 5);
  EXPECT_EQ(editor.tab->singlePage, 1);
  EXPECT_EQ(editor.tab->tabCount, 2);
  EXPECT_EQ(editor.tab->paneHelp[1], 1);
  EXPECT_EQ(editor.tab->paneHelp[2], 9);
  // Describe leaves out the caption of an option, so this one is checked by itself.
  EXPECT_STREQ(editor.recorder.Find(5)->As<fxeditor::CFxOptionDef>()->captionText, "Adjust all");
}

// No control stands on the parent here: the keyframe button and its caption are at the foot of
// pane 1. PresetsPane still gets true, which selects nothing more than the y0 of 5. The section
// titles have the commands 80000007 and 80000008, without a 80000006.
TEST(Layout, VezozUvev) {
  FakeEditor editor;
  auto e = Make(5);
  const Rows expected = Join(
      {
          "8 0 pane1 1,7 219x18 pic 515 button 346/347/36 id 80000007 mode 0 help 15",
          "2 8 pane1 1,26 219x18 pic 458 led 1 range 0..100 \" Intensity\" layout 1/54/11579624 id 8 help 15",
          "2 9 pane1 1,45 219x18 pic 435 led 1" + kSlider + " id 9 help 15",
          "2 b pane1 1,64 219x18 pic 510 led 1" + kSlider + " id 11 help 15",
          "2 c pane1 1,83 219x18 pic 456 led 1" + kSlider + " id 12 help 15",
          "2 d pane1 1,102 219x18 pic 511 led 1" + kSlider + " id 13 help 15",
          "2 e pane1 1,121 219x18 pic 512 led 1" + kSlider + " id 14 help 15",
          "3 3 pane1 1,140 219x18 pic 513/54 id 3 help 15 items Luminance|Alpha|Blue|Green|Red",
          "9 12 pane1 16,161 219x15 pics 503/502 type 4 id 12 help 15",
          "9 80000019 pane1 19,188 54x17 pics 410/411 type 4 id 80000019 help 15",
          "6 80000019 pane1 77,188 68x17 \"Keyframes\" 11 Arial bold 1",
          "8 0 pane2 1,5 219x18 pic 492 button 346/347/36 id 80000008 mode 0 help 15",
          "2 a pane2 1,24 219x18 pic 459 led 1 range 0..360 \" Displace\" layout 1/54/11579624 id 10 help 15",
          "3 f pane2 1,43 219x18 pic 436/54 id 15 help 15 items Multiply|Add|Normal",
          "2 10 pane2 1,62 219x18 pic 514 led 1" + kSlider + " id 16 help 15",
          "9 11 pane2 16,82 219x15 pics 503/502 type 4 id 11 help 15",
          "3 17 pane2 23,100 174x18 pic 0/102 id 23 help 15 label" + kEdges,
      },
      PresetsPane(3, 19, true));
  EXPECT_EQ(Layout(editor, *e, 5, 6), expected);
  EXPECT_EQ(editor.tab->singlePage, 1);
  EXPECT_EQ(editor.tab->tabCount, 3);
  EXPECT_EQ(editor.tab->paneHelp[2], 1);
  EXPECT_EQ(editor.tab->paneHelp[3], 9);
}

// Created at 0,0, so the parent's controls show their plain offsets: picker 0,0, button 10,198,
// caption 68,198. The titles with button 346/347 have one command for each content pane, 80000006
// to 80000008; the heading with button 0/0/0 has none.
TEST(Layout, DevorAdido) {
  FakeEditor editor;
  auto e = Make(1);
  // For sliders 1 to 8, the two groups of four that run from 0 to 10.
  const std::string s10 = " range 0..10 \" Displace\" layout 1/54/11579624";
  const Rows expected = Join(
      {
          "7 11 parent 0,0 164x190 id 17 params 17 19 20 21 22 23 24 25 26",
          "9 80000019 parent 10,198 54x17 pics 410/411 type 4 id 80000019 help 15",
          "6 80000019 parent 68,198 68x17 \"Keyframes\" 11 Arial bold 1",
          "8 0 pane1 1,5 219x18 pic 464 button 346/347/36 id 80000006 mode 0 help 8",
          "2 1 pane1 1,24 219x18 pic 448 led 1" + s10 + " id 1 help 15",
          "2 2 pane1 1,43 219x18 pic 439 led 1" + s10 + " id 2 help 15",
          "2 3 pane1 1,62 219x18 pic 438 led 1" + s10 + " id 3 help 15",
          "2 4 pane1 1,81 219x18 pic 437 led 1" + s10 + " id 4 help 15",
          "8 0 pane1 1,106 219x18 pic 465 button 0/0/0 id 0 mode 0 help 15",
          "3 a pane1 1,125 219x18 pic 450/54 id 10 help 15 items XYZ to RGB|YUV to RGB|HLS to RGB|HSV to RGB|"
          "RGB to XYZ|RGB to YUV|RGB to HLS|RGB to HSV|No change",
          "3 b pane1 1,144 219x18 pic 449/54 id 11 help 15 items RGB to XYZ|RGB to YUV|RGB to HLS|RGB to HSV|"
          "XYZ to RGB|YUV to RGB|HLS to RGB|HSV to RGB|No change",
          "2 9 pane2 1,5 219x18 pic 451 led 1" + kSlider + " id 9 help 15",
          "3 23 pane2 23,25 174x18 pic 0/102 id 35 help 15 label" + kEdges,
          "3 1c pane2 1,47 219x18 pic 436/54 id 28 help 15 items Color dodge|Vivid light|Linear light|Hard light|"
          "Screen|Add|Darker|Lighter|Standard|None",
          "2 1b pane2 1,66 219x18 pic 429 led 1" + kSlider + " id 27 help 15",
          "8 0 pane2 1,90 219x18 pic 466 button 346/347/36 id 80000007 mode 0 help 8",
          "2 5 pane2 1,109 219x18 pic 448 led 1" + s10 + " id 5 help 15",
          "2 6 pane2 1,128 219x18 pic 439 led 1" + s10 + " id 6 help 15",
          "2 7 pane2 1,147 219x18 pic 438 led 1" + s10 + " id 7 help 15",
          "2 8 pane2 1,166 219x18 pic 437 led 1" + s10 + " id 8 help 15",
          "8 0 pane3 1,5 219x18 pic 467 button 346/347/36 id 80000008 mode 0 help 8",
          "3 c pane3 1,24 219x18 pic 452/54 id 12 help 15 items Warp and shift|Channel shift|Warp|Effect mask|None",
          "2 e pane3 1,43 219x18 pic 434 led 1" + kSlider + " id 14 help 15",
          "2 f pane3 1,62 219x18 pic 435 led 1" + kSlider + " id 15 help 15",
          "9 d pane3 15,87 219x15 pics 503/502 type 4 id d help 15",
          "9 10 pane3 15,106 219x15 pics 503/502 type 4 id 10 help 15",
          "2 1d pane3 1,133 219x18 pic 460 led 1" + kSlider + " id 29 help 15",
          "9 1e pane3 15,156 100x15 pics 503/502 type 4 id 1e help 15",
      },
      PresetsPane(4, 31, true));
  EXPECT_EQ(Layout(editor, *e, 0, 0), expected);
  // Names count from 0 and panes from 1, so names[3], "Presets", belongs to pane 4.
  EXPECT_EQ(editor.tab->names, (std::vector<std::string>{"Main", "Extras", "Zadure", "Presets"}));
}

// Rows follow the pane from top to bottom and not the IDs: in pane 1, slider 5 stands between 2
// and 3. Larger IDs show the change of base within a row, as in "2 25 pane2 ... id 37".
TEST(Layout, RirodOzedov) {
  FakeEditor editor;
  auto e = Make(2);
  const std::string s10 = " range 0..10 \" Displace\" layout 1/54/11579624";
  // For sliders 11 and 15, which run to 360.
  const std::string s360 = " range 0..360 \" Displace\" layout 1/54/11579624";
  const Rows expected = Join(
      {
          "7 1b parent 4,8 164x190 id 27 params 27 29 30 31 32 33 34 35 36",
          "9 80000019 parent 14,198 54x17 pics 410/411 type 4 id 80000019 help 15",
          "6 80000019 parent 72,198 68x17 \"Keyframes\" 11 Arial bold 1",
          "8 0 pane1 1,5 219x18 pic 461 button 346/347/36 id 80000006 mode 0 help 8",
          "2 1 pane1 1,24 219x18 pic 434 led 1" + kSlider + " id 1 help 15",
          "2 2 pane1 1,43 219x18 pic 456 led 1" + s10 + " id 2 help 15",
          "2 5 pane1 1,62 219x18 pic 453 led 1" + s10 + " id 5 help 15",
          "2 3 pane1 1,81 219x18 pic 435 led 1" + kSlider + " id 3 help 15",
          "2 4 pane1 1,100 219x18 pic 454 led 1" + s10 + " id 4 help 15",
          "2 6 pane1 1,119 219x18 pic 457 led 1" + kSlider + " id 6 help 15",
          "2 b pane1 1,138 219x18 pic 455 led 1" + s360 + " id 11 help 15",
          "9 c pane1 15,161 80x15 pics 503/502 type 4 id c help 15",
          "8 0 pane2 1,5 219x18 pic 462 button 346/347/36 id 80000007 mode 0 help 15",
          "2 15 pane2 1,24 219x18 pic 458 led 1" + s10 + " id 21 help 15",
          "2 e pane2 1,43 219x18 pic 435 led 1" + kSlider + " id 14 help 15",
          "3 2b pane2 23,62 174x18 pic 0/102 id 43 help 15 label" + kEdges,
          "2 f pane2 1,82 219x18 pic 459 led 1" + s360 + " id 15 help 15",
          "3 14 pane2 1,101 219x18 pic 436/54 id 20 help 15 items Multiply|Add|Standard",
          "2 25 pane2 1,131 219x18 pic 460 led 1" + kSlider + " id 37 help 15",
          "9 26 pane2 116,149 100x15 pics 503/502 type 4 id 26 help 15",
          "8 0 pane3 1,5 219x18 pic 463 button 346/347/36 id 80000008 mode 0 help 15",
          "2 16 pane3 1,24 219x18 pic 429 led 1" + kSlider + " id 22 help 15",
          "2 17 pane3 1,43 219x18 pic 432 led 1" + kSlider + " id 23 help 15",
          "2 18 pane3 1,62 219x18 pic 518 led 1" + kSlider + " id 24 help 15",
          "2 19 pane3 1,81 219x18 pic 430 led 1" + kSlider + " id 25 help 15",
          "2 1a pane3 1,100 219x18 pic 431 led 1" + kSlider + " id 26 help 15",
      },
      PresetsPane(4, 39, true));
  EXPECT_EQ(Layout(editor, *e, 4, 8), expected);
  EXPECT_EQ(editor.tab->names, (std::vector<std::string>{"Main", "Extra", "Texture", "Presets"}));
  // The x passed in, 4, plus the picker's width of 164.
  EXPECT_EQ(editor.tab->x, 168);
  EXPECT_EQ(editor.tab->paneHelp[3], 1);
  EXPECT_EQ(editor.tab->paneHelp[4], 9);
}

// The input conversion decides which channels the sliders work on. Its values count from the end
// of combo 10's list: "No change" is 0, "RGB to HLS" 2, "RGB to XYZ" 4 and "HSV to RGB" 5, which
// is why 5 gives the channels R, G and B.
TEST(Layout, ChannelPicturesAndLabelsFollowTheInputConversion) {
  FakeEditor editor;
  auto e = Make(1);
  ASSERT_EQ(e->CreateControls(PaneHandle(9), 0, 0), 1);
  struct Case {
    int input;
    // Three are enough for six sliders, because warp and shift of the same channel share a
    // picture; their labels differ.
    int pictures[3];
    const char* labels[6];
  } cases[] = {
      {2, {440, 441, 447}, {"Warp > H", "Warp > L", "Warp > S", "Shift > H", "Shift > L", "Shift > S"}},
      {5, {448, 439, 438}, {"Warp > R", "Warp > G", "Warp > B", "Shift > R", "Shift > G", "Shift > B"}},  // to RGB
      {4, {445, 446, 442}, {"Warp > X", "Warp > Y", "Warp > Z", "Shift > X", "Shift > Y", "Shift > Z"}},
  };
  // The first three IDs warp a channel and the last three shift it. At i = 4 the loop checks ID 6
  // against pictures[1] and labels[4], so input 2 expects 441 and "Shift > L". The multipliers 4
  // and 8 stay out; the label of 4 is checked after the loop.
  const int ids[6] = {1, 2, 3, 5, 6, 7};
  for (const Case& c : cases) {
    SetValue(*e, CFxZV::kInput, c.input);
    EXPECT_EQ(e->OnControlNotify(2, 0), 0);  // the editor's notification after a change
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(editor.recorder.Find(ids[i])->picture, c.pictures[i % 3]) << c.input << " id " << ids[i];
      EXPECT_STREQ(e->GetParamLabel(ids[i]), c.labels[i]) << c.input;
    }
  }
  EXPECT_STREQ(e->GetParamLabel(4), "Warp > Multiplier");
  // A change of 10, which decides the channel names, needs handling by the effect; a change of 11,
  // the second conversion, does not.
  EXPECT_EQ(e->HandlesParamChange(10), 1);
  EXPECT_EQ(e->HandlesParamChange(11), 0);
  EXPECT_EQ(e->OnControlCommand(11), 0);
}

// Both failures answer 0 before a control has been created, the picker on the parent included, so
// a caller that gets 0 has nothing to delete. That holds the effects to making the tab dialog
// first.
TEST(Layout, NothingWithoutAParentOrATabDialog) {
  FakeEditor editor;
  auto e = Make(0);
  EXPECT_EQ(e->CreateControls(nullptr, 0, 0), 0);
  editor.makeTabs = false;
  EXPECT_EQ(e->CreateControls(PaneHandle(9), 0, 0), 0);
  EXPECT_TRUE(editor.recorder.Rows().empty());
}

TEST(Layout, StateParametersReachTheEditor) {
  FakeEditor editor;
  auto e = Make(12);
  // The values are set before CreateControls because that call carries them over into
  // keyframeWindow and the selection.
  SetValue(*e, 16, 1);  // keyframe window
  SetValue(*e, 17, 8);  // selection
  ASSERT_EQ(e->CreateControls(PaneHandle(9), 0, 0), 1);
  EXPECT_EQ(e->keyframeWindow, 1);
  EXPECT_EQ(e->GetSelectedParamID(), 8);
  // Deleting takes away the recorded controls and the tab dialog with them; -1 is the tab state
  // when there is no dialog.
  e->DeleteControls();
  EXPECT_TRUE(editor.recorder.Alive().empty());
  EXPECT_EQ(e->GetTabState(), -1);
}

}  // namespace
}  // namespace fxeffects::test
