/*
 * Tests the slider, the shadow offset pad and the texture picker by feeding them input and
 * checking the bound variables and the messages a SpyParent recorded. Models read their variables
 * through UpdateValue and write them on input, so several tests change a variable directly to see
 * what is read back. Type codes must match the bound variable: 1 is a byte, 4 an int, 7 a float
 * and 8 a double. The last test covers the picker's pixel lookup and button positions, which keep
 * no state.
 */
#include <gtest/gtest.h>

#include "mapfx/editor/controls/slider_model.h"
#include "mapfx/editor/controls/tests/control_spy.h"
#include "mapwipe/controls/buttons.h"
#include "mapwipe/controls/shadow.h"

namespace mapwipe {
namespace {

using fxeditor::Commit;
using fxeditor::SentMessage;
using fxeditor::SliderModel;
using fxeditor::SpyParent;
using fxeditor::ValueChanged;
using Sent = std::vector<SentMessage>;

TEST(Slider, AChangeOfExactlyTheThresholdIsWritten) {
  struct Case {
    const char* typed;
    double stored;
  } cases[] = {{"10.25", 10.25}, {"10.2499", 10}, {"9.75", 9.75}, {"9.7501", 10}};
  for (const Case& c : cases) {
    double value = 10;
    CFxSliderDef def;
    def.SetValue("Softness", &value, 8);
    // A quarter is exact in binary, so 10.25 - 10 equals the threshold with no rounding error and
    // the edge itself can be tested.
    def.changeThreshold = 0.25;
    def.SetControlID(3);
    SpyParent parent;
    ControlBase core(&parent, nullptr);
    SliderModel slider(core, def, false);
    slider.OnEditChange(c.typed);
    EXPECT_EQ(value, c.stored) << c.typed;
    // Typing sends at most the value notice; no undo step is requested yet.
    EXPECT_EQ(parent.sent.size(), value != 10 ? 1u : 0u) << c.typed;
  }
}

TEST(Slider, RangeSettersAndTheShownValue) {
  double value = 0;
  CFxSliderDef angle;
  // The thumb and the value have different ranges: the thumb ends at 360, position 3600, while the
  // value may run from -3600 to 3600. That is why 720 below is stored in full with the thumb
  // stopped at its end.
  angle.SetAngleRange("Angle", &value, 8, -3600, 3600);
  EXPECT_EQ(angle.steps, 3600);
  EXPECT_EQ(angle.decimals, 10);
  EXPECT_STREQ(angle.fontFace, "SimSun");
  SpyParent parent;
  ControlBase core(&parent, nullptr);
  SliderModel slider(core, angle, false);
  EXPECT_EQ(slider.ValueOfPosition(3600), 360);
  // Held to -3600, the low end of the value range, which puts the thumb at position 0.
  slider.OnEditChange("-4000");
  EXPECT_EQ(value, -3600);  // typed values reach the value range
  EXPECT_EQ(slider.Position(), 0);
  slider.OnEditChange("720");
  EXPECT_EQ(value, 720);
  EXPECT_EQ(slider.Position(), 3600);  // the thumb at its end
  slider.OnEditChange("-");
  EXPECT_EQ(value, 0);  // a lone minus sign reads 0
  // Exponent notation is refused, although many number parsers would read it as 100.
  EXPECT_EQ(slider.OnEditChange("1e2"), SliderModel::Typed::NotANumber);

  CFxSliderDef tenths;
  tenths.SetValue("Border", &value, 8);
  tenths.SetValueAndRange("Border", &value, 8, -20, 20, -20, 20);
  tenths.decimals = 10;
  SliderModel shown(core, tenths, false);
  // With decimals at 10 the shown value is cut to tenths: 123.9 becomes 123, so 12.3. The negative
  // case shows that the cut goes toward zero, not down to -12.4.
  EXPECT_EQ(shown.ShownOf(12.39), 12.3);
  EXPECT_EQ(shown.ShownOf(-12.39), -12.3);
  shown.OnEditChange("12.39");
  // The text is compared after the field loses focus, when it shows the cut number.
  shown.OnEditKillFocus();
  EXPECT_EQ(shown.Text(), "12.3");
}

TEST(Slider, TrackingEndsWithOneUndoStep) {
  double value = 0;
  CFxSliderDef def;
  def.SetValue("Softness", &value, 8);
  def.SetControlID(3);
  SpyParent parent;
  ControlBase core(&parent, nullptr);
  SliderModel slider(core, def, false);
  // Code 5 writes and leaves the gesture open; code 8 writes and closes it. Position 600 stands
  // for 60.
  slider.OnTrack(500, 5);
  slider.OnTrack(600, 8);
  EXPECT_EQ(value, 60);
  EXPECT_EQ(parent.sent, (Sent{ValueChanged(3), ValueChanged(3), Commit(3)}));
}

// A control bound to two doubles that start at the origin. The control id 99 differs from the
// parameter ids 32 and 33, so a test can tell that value notices carry 32 and commits 99.
struct Offset {
  Offset() {
    def.SetValues(&x, &y, 8);
    def.SetParamIDs(32, 33);
    def.controlID = 99;
  }
  double x = 0, y = 0;
  CFxShadowDef def;
  SpyParent parent;
  ControlBase core{&parent, nullptr};
};

TEST(Shadow, TypedValuesAreHeldAndTheFieldRewritten) {
  Offset o;
  ShadowOffsetModel shadow(o.core, o.def);
  EXPECT_EQ(shadow.OnChange(0, "1.5"), ShadowOffsetModel::Typed::Taken);
  EXPECT_EQ(o.x, 1.0);
  // The same text is held to 1 again and equals X, so this call adds only the commit and returns
  // the corrected text.
  EXPECT_EQ(shadow.OnKillFocus(0, "1.5"), "1.00");
  EXPECT_EQ(o.parent.sent, (Sent{ValueChanged(32), Commit(99)}));
  EXPECT_EQ(shadow.OnChange(1, "0.5x"), ShadowOffsetModel::Typed::NotANumber);
  EXPECT_EQ(o.y, 0);
}

TEST(Shadow, BelowTheThresholdStillNotifiesAndResetAtTheOriginDoesNothing) {
  Offset o;
  ShadowOffsetModel shadow(o.core, o.def);
  EXPECT_FALSE(shadow.OnReset());
  EXPECT_TRUE(o.parent.sent.empty());
  // The model now holds 0.0005 while the variable stays 0, because the step is below the
  // threshold.
  shadow.OnPad(0.0005, 0, false);
  EXPECT_EQ(o.x, 0);  // not written
  EXPECT_EQ(o.parent.sent, (Sent{ValueChanged(32)}));
  // A release ignores its coordinates and just ends the gesture.
  shadow.OnPad(0.0005, 0, true);
  EXPECT_EQ(o.parent.sent.size(), 1u);  // nothing written: no undo step
  shadow.OnPad(0.5, -0.25, false);
  // The pad move was written but not committed, so the reset's commit covers both and the count is
  // 1.
  EXPECT_TRUE(shadow.OnReset());
  EXPECT_EQ(o.x, 0);
  EXPECT_EQ(o.y, 0);
  EXPECT_EQ(o.parent.Count(fxeditor::kMsgCommit), 1);
  CFxShadowDef refused;
  float f = 0;
  // Type 4 is not accepted for offsets, so the pointers stay null.
  refused.SetValues(&f, &f, 4);
  EXPECT_EQ(refused.xValue, nullptr);
}

TEST(Shadow, EachAxisAloneAndTheReadBack) {
  Offset o;
  ShadowOffsetModel shadow(o.core, o.def);
  // The notice below carries 32 although only Y moved, since both axes report under the X id.
  shadow.OnChange(1, "-5");  // Y alone, held to -1
  EXPECT_EQ(o.y, -1);
  EXPECT_EQ(o.x, 0);
  EXPECT_EQ(o.parent.sent, (Sent{ValueChanged(32)}));
  EXPECT_TRUE(shadow.OnReset());  // only Y was off the origin
  EXPECT_EQ(o.y, 0);
  o.x = 0.3;
  o.y = -0.6;
  // The model still holds 0 for both axes until this call copies the variables in.
  ASSERT_TRUE(shadow.UpdateValue());
  EXPECT_EQ(shadow.X(), 0.3);
  EXPECT_EQ(shadow.YText(), "-0.60");
  // Only one variable bound: nothing is read, and a change is noticed but not written.
  CFxShadowDef half = o.def;
  // With one pointer null CommitValue skips the write and SetChanged, so a later CommitChange has
  // no undo step to request.
  half.yValue = nullptr;
  SpyParent parent;
  ControlBase core(&parent, nullptr);
  ShadowOffsetModel lone(core, half);
  EXPECT_FALSE(lone.UpdateValue());
  lone.OnPad(0.5, 0.5, false);
  EXPECT_EQ(o.x, 0.3);
  EXPECT_EQ(parent.sent, (Sent{ValueChanged(32)}));
  EXPECT_EQ(core.Changed(), 0);
}

TEST(Shadow, LedsUseTheParameterIds) {
  Offset o;
  int xKeys = 0, yKeys = 1;
  // Must come before the model is built, because the model keeps its own copy of the definition.
  o.def.SetKeyStates(&xKeys, &yKeys);
  ShadowOffsetModel shadow(o.core, o.def);
  // The word goes from 1 to 3 and the notice uses the Y id, 33.
  shadow.OnLedClick(1);  // Y keyframed: selected
  EXPECT_EQ(yKeys, 3);
  EXPECT_FALSE(shadow.OnContextMenu(true, false));  // X is not keyframed
  fx::FixedPrompt ok(fx::PromptAnswer::Ok);
  // A second core on the same parent, this time with a prompt. Its Ok answer lets the clearing go
  // ahead whether or not confirmation is switched on, and the messages add to the same list.
  ControlBase asking(&o.parent, &ok);
  ShadowOffsetModel confirmed(asking, o.def);
  EXPECT_TRUE(confirmed.OnContextMenu(false, true));
  // 3 without bit 0 is 2: the keyframes are gone, the selection bit stays.
  EXPECT_EQ(yKeys, 2);
  EXPECT_EQ(o.parent.sent, (Sent{fxeditor::KeyChange(33, 1), fxeditor::KeyChange(33, 4), Commit(0)}));
}

TEST(Texture, CustomTextureNotifiesEveryTimeAndBadIndicesShowZero) {
  int value = 3;
  CFxTexturePickerDef def;
  def.valuePtr = &value;
  def.valueType = 4;
  def.initialIndex = 3;
  def.SetControlID(61);
  SpyParent parent;
  ControlBase core(&parent, nullptr);
  TextureModel texture(core, def);
  // Equal to the initial index, so nothing is sent. The custom entry, 20, is reported even when
  // chosen twice in a row, since its contents may differ while the index does not.
  texture.OnChosen(3);
  EXPECT_TRUE(parent.sent.empty());
  texture.OnChosen(kCustomTexture);
  texture.OnChosen(kCustomTexture);
  EXPECT_EQ(value, 20);
  EXPECT_EQ(parent.sent, (Sent{ValueChanged(61), ValueChanged(61)}));
  EXPECT_EQ(parent.Count(fxeditor::kMsgCommit), 0);  // never an undo request
  struct Case {
    int stored;
    int shown;
  } cases[] = {{21, 0}, {-1, 0}, {20, 20}, {19, 19}};
  // 20 is the last valid index. Anything outside 0..20 is shown as 0, but the variable keeps what
  // it held.
  for (const Case& c : cases) {
    value = c.stored;
    texture.UpdateValue();
    EXPECT_EQ(texture.Index(), c.shown) << c.stored;
    EXPECT_EQ(value, c.stored);
  }
  uint8_t byte = 1;
  def.valuePtr = &byte;
  def.valueType = 1;
  TextureModel fromByte(core, def);
  EXPECT_TRUE(fromByte.UpdateValue());
  EXPECT_EQ(fromByte.Index(), 1);
  def.valuePtr = nullptr;
  TextureModel unbound(core, def);
  EXPECT_FALSE(unbound.UpdateValue());
  // Read as an integer, so 3.9 selects texture 3.
  float f = 3.9f;
  def.valuePtr = &f;
  def.valueType = 7;
  TextureModel fromFloat(core, def);
  fromFloat.UpdateValue();
  EXPECT_EQ(fromFloat.Index(), 3);
}

TEST(Texture, ThumbnailPixelsAndPopupButtons) {
  // Each texture is 32 x 32 bytes, 1024 in all, and the table holds 20 of them in a row.
  std::vector<uint8_t> table(20 * 1024), custom(1024);
  for (int i = 0; i < 20 * 1024; ++i) table[i] = static_cast<uint8_t>(i * 7);
  for (int i = 0; i < 1024; ++i) custom[i] = static_cast<uint8_t>(i / 32);  // the row number, bottom-up
  // Table textures are stored top-down: byte 3 * 1024 + 2 * 32 + 5 = 3141 holds 21987 mod 256 =
  // 227.
  EXPECT_EQ(TextureGrey(3, table.data(), custom.data(), 5, 2), table[3 * 1024 + 2 * 32 + 5]);
  // 37 and 34 wrap at 32 to 5 and 2, the pixel just tested.
  EXPECT_EQ(TextureGrey(3, table.data(), custom.data(), 37, 34), table[3 * 1024 + 2 * 32 + 5]);  // tiles
  EXPECT_EQ(TextureGrey(20, table.data(), custom.data(), 0, 0), 31);  // the custom texture's top row
  EXPECT_EQ(TextureGrey(20, table.data(), custom.data(), 0, 31), 0);
  // A missing source or a negative index gives -1, which no grey value from 0 to 255 can be
  // mistaken for.
  EXPECT_EQ(TextureGrey(3, nullptr, custom.data(), 0, 0), -1);
  EXPECT_EQ(TextureGrey(20, table.data(), nullptr, 0, 0), -1);
  EXPECT_EQ(TextureGrey(-1, table.data(), custom.data(), 0, 0), -1);
  std::vector<uint8_t> mixed(1024);
  // Unlike the row-number pattern, this one also changes along a row, so a wrong column shows up.
  for (int i = 0; i < 1024; ++i) mixed[i] = static_cast<uint8_t>(i * 5);
  // Row 1 from the top is stored as row 31 - 1 = 30. An index of 21 reads the custom texture as
  // well.
  EXPECT_EQ(TextureGrey(20, nullptr, mixed.data(), 3, 1), mixed[30 * 32 + 3]);  // rows stored bottom-up
  EXPECT_EQ(TextureGrey(21, nullptr, mixed.data(), 7, 0), mixed[31 * 32 + 7]);
  EXPECT_EQ(ThumbnailButtonBox(0), (ChildBox{2, 2, 36, 36}));
  // Buttons run down columns of four, 36 pixels apart after a margin of 2. Number 5 is column 1,
  // row 1; number 19 is column 4, row 3, so x = 2 + 4 * 36 = 146 and y = 2 + 3 * 36 = 110.
  EXPECT_EQ(ThumbnailButtonBox(5), (ChildBox{38, 38, 36, 36}));
  EXPECT_EQ(ThumbnailButtonBox(19), (ChildBox{146, 110, 36, 36}));
}

}  // namespace
}  // namespace mapwipe
