// Definition records of the wipe's parameter controls. They keep the fields
// of the map-driven editor's records (mapfx/editor/controls/definitions.h)
// and add or change what the wipe's controls read: the label setters store
// size 11 and the face SimSun, the slider's three range setters, the offset
// control's checked binding, the texture picker's thumbnails. A control
// copies its record when it is created; the texts a record points to must
// outlive the control.
#pragma once

#include <cstdint>

#include "mapfx/editor/controls/definitions.h"

namespace mapwipe {

class CFxVesker;

inline constexpr const char* kWipeLabelFace = "SimSun";
inline constexpr int kWipeLabelSize = 11;

class CFxOptionDef : public fxeditor::CFxOptionDef {
 public:
  void SetLabelAndValue(const char* caption, void* value, int type) {
    fxeditor::CFxOptionDef::SetLabelAndValue(caption, value, type);
    fontFace = kWipeLabelFace;
  }
};

// Items are shown in the reverse of the order given; the bound value is the list position.
class CFxComboDef : public fxeditor::CFxComboDef {
 public:
  void SetLabel(const char* text) {
    fxeditor::CFxComboDef::SetLabel(text);
    fontFace = kWipeLabelFace;
  }
  void SetBitmap(int id, int width, int height) { SetPicture(id, width, height); }
  void SetOwnFace(int on) { SetPopupMode(on); }
};

class CFxButtonDef : public fxeditor::CFxButtonDef {
 public:
  void SetLabelAndValue(const char* text, void* value, int type) {
    fxeditor::CFxButtonDef::SetLabelAndValue(text, value, type);
    fontFace = kWipeLabelFace;
  }
  void SetBitmaps(int normal, int pressed) {
    bitmapNormal = normal;
    bitmapSelected = pressed;
  }
  void SetIcon(int id) { iconID = id; }
};

class CFxBitmapDef : public fxeditor::CFxBitmapDef {
 public:
  void SetButtonBitmaps(int normal, int pressed, int width) { SetButton(normal, pressed, width); }
};

class CFxColorPickerDef : public fxeditor::CFxColorPickerDef {
 public:
  void SetButtonBitmap(int id, int width, int height) { SetLabelPicture(id, width, height); }
};

class CFxColorGradientPickerDef : public fxeditor::CFxColorGradientPickerDef {
 public:
  CFxColorGradientPickerDef() { fontFace = kWipeLabelFace; }
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }
  void SetValue(void* stops, int count) {
    valuePtr = stops;
    stopCount = count;
  }
  void SetLabel(const char* text) {
    labelText = text;
    fontSize = kWipeLabelSize;
    fontFace = kWipeLabelFace;
  }
  void SetFlags(int flags) { gradientFlags = flags; }
  void SetKeyState(int* state) {
    keyState = state;
    ledEnabled = 1;
  }
  void SetLabelStyle(int background, int width, uint32_t colour) {
    labelBackground = background;
    labelWidth = width;
    labelBackgroundColour = colour;
  }
  void SetBitmaps(int colour, int opacity) {
    colourPictureID = colour;
    opacityPictureID = opacity;
  }
  void SetHelpID(int id) { helpID = id; }
  void SetControlID(int id) { controlID = id; }
};

// Slider records: the track maps mapLow..mapHigh (trackMin..trackMax) in
// `steps` positions; typed values are held to valueMin..valueMax
// (lowerLimit..upperLimit); the edit shows trunc(v x decimalScale) / decimalScale.
class CFxSliderDef : public fxeditor::SliderFields {
 public:
  virtual ~CFxSliderDef() = default;
  // 0..100 on both ranges, threshold 0.1, 1000 steps, one decimal.
  void SetValue(const char* label, void* value, int type) {
    SetValueAndRange(label, value, type, 0, 100, 0, 100);
    changeThreshold = 0.1;
    decimals = 10;
  }
  // Threshold 0.001, 1000 steps, two decimals.
  void SetValueAndRange(const char* label, void* value, int type, double mapLow, double mapHigh, double valueMin,
                        double valueMax);
  // The track shows 0..360 degrees in 3600 steps; typed values reach valueMin..valueMax. Threshold 0.1, one decimal.
  void SetAngleRange(const char* label, void* value, int type, double valueMin, double valueMax);
  void SetKeyState(int* state) {
    keyState = state;
    keyLed = 1;
  }
  void SetTextFormat(int layoutMode, int labelWidth, uint32_t labelColor) {
    layout = layoutMode;
    captionWidth = labelWidth;
    captionColour = labelColor;
  }
  void SetBitmap(int id) { pictureID = id; }
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }
  void SetHelpID(int id) { helpID = id; }
  void SetControlID(int id) { controlID = id; }
};

class CFxSSliderDef : public CFxSliderDef {};

class CFxShadowDef : public fxeditor::CFxShadowDef {
 public:
  // Binds nothing unless the type is 7 (float) or 8 (double).
  void SetValues(void* x, void* y, int type) {
    if (type != 7 && type != 8) return;
    xValue = x;
    yValue = y;
    valueType = type;
  }
  void SetParamIDs(int x, int y) {
    xID = x;
    yID = y;
  }
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }
  void SetKeyStates(int* x, int* y) {
    xKeyState = x;
    yKeyState = y;
    keyLeds = 1;
  }
  void SetBitmaps(int x, int y, int width, int height) {
    xPictureID = x;
    yPictureID = y;
    pictureWidth = width;
    pictureHeight = height;
  }
  void SetHelpID(int id) { helpID = id; }
};

// The texture picker: index 0..19 a built-in thumbnail, 20 the custom texture.
class CFxTexturePickerDef {
 public:
  virtual ~CFxTexturePickerDef() = default;
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }
  void SetControlID(int id) { controlID = id; }
  void SetHelpID(int id) { helpID = id; }

  void* valuePtr = nullptr;
  int valueType = 0;
  int controlID = 0;
  int helpID = 0;
  int initialIndex = 0;
  int layoutFlags = 0;  // bit 0 button left, label right; bit 1 keep the template layout
  const uint8_t* thumbnails = nullptr;     // 20 x 1024 grey levels, rows top-down
  const uint8_t* customTexture = nullptr;  // 32 x 32 grey levels, rows bottom-up
  const char* labelText = nullptr;
  int fontSize = 0;
  const char* fontFace = nullptr;
  fxeditor::FxDefRect rect;
};

// The vesker picker: the map-driven record with the wipe's label face.
class CFxVeskerPickerDef : public fxeditor::CFxVeskerPickerDef {
 public:
  CFxVeskerPickerDef() { fontName = kWipeLabelFace; }
  // The effect's source; the preview takes only its sample depth.
  void SetVeskerSource(CFxVesker* source) { veskerSource = source; }
  void SetFullPathBuffer(char* buffer) { SetFullPath(buffer); }

  CFxVesker* veskerSource = nullptr;
};

}  // namespace mapwipe
