// The rules of the wipe's button controls apart from their windows: the
// push-button control's two commands, the auto-repeat of a held bitmap
// button, and the texture picker's choice.
#pragma once

#include "mapwipe/controls/control_base.h"
#include "mapwipe/controls/definitions.h"
#include "mapwipe/controls/layouts.h"

namespace mapwipe {

// Set (1223, and the bitmap and icon buttons) reports the control id; Clear
// (1224) the second id, nothing when that is 0.
class ButtonControlModel {
 public:
  ButtonControlModel(ControlBase& core, const CFxButtonDef& def) : core_(core), def_(def) {
    core_.controlID = def.controlID;
  }
  void OnSet() { core_.NotifyKeyClick(core_.controlID); }
  void OnClear() {
    if (def_.secondID) core_.NotifyKeyClick(def_.secondID);
  }

 private:
  ControlBase& core_;
  CFxButtonDef def_;
};

// A held button repeats its command: timer 1 ticks every 100 ms from the
// press; each tick while the button has the mouse captured counts, and from
// the fifth on repeats the command; a tick without the capture stops it.
class RepeatTicker {
 public:
  static constexpr int kTimerID = 1;
  static constexpr int kPeriodMs = 100;
  enum class Tick { Wait, Repeat, Stop };
  Tick OnTick(bool captured);
  int Count() const { return counter_; }

 private:
  int counter_ = 0;
};

// The texture picker: 0..19 built-in, 20 the custom texture (which may have
// changed, so it is written and reported every time it is chosen).
inline constexpr int kCustomTexture = 20;

// The texture button's and its popup's pictures: grey level of thumbnail
// pixel (column, row), each taken modulo 32. Built-in thumbnails (index
// 0..19 of `table`, 1024 bytes each) are stored top-down, the custom
// texture bottom-up. -1 when there is nothing to show (no table or texture).
int TextureGrey(int index, const uint8_t* table, const uint8_t* custom, int column, int row);
// Button 5101 + i of the thumbnail popup: five columns of four, 36 x 36.
ChildBox ThumbnailButtonBox(int i);
inline constexpr ChildBox kThumbnailOtherBox{2, 148, 72, 20};
inline constexpr int kThumbnailPopupWidth = 188, kThumbnailPopupHeight = 176;

class TextureModel {
 public:
  TextureModel(fxeditor::ControlCore& core, const CFxTexturePickerDef& def)
      : core_(core), def_(def), index_(def.initialIndex) {
    core_.controlID = def.controlID;
  }
  int Index() const { return index_; }
  // The button's choice (message 1025, wParam the index).
  void OnChosen(int index);
  // Reads the bound index; one above 20 (or below 0) shows texture 0. False when nothing is bound.
  bool UpdateValue();

 private:
  fxeditor::ControlCore& core_;
  CFxTexturePickerDef def_;
  int index_;
};

}  // namespace mapwipe
