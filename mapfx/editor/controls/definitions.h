// Definition records of the parameter controls: one plain record per control
// kind, cleared by its constructor and filled by its setters (some fields the
// builder writes directly). A control copies its record when it is created;
// the texts a record points to are not copied and must outlive the control.
//
// Fields that recur: a value pointer with its value type (typed_value.h; a
// null pointer leaves the control unbound), a control id (a parameter id, or
// 0x80000000 + n for an option word or a command), a help context id (the
// key LED gets it | 0x1000000, a picture's preset button | 0x2000000), a
// rectangle in the parent's client pixels applied only when its set flag is
// 1, a label (text, font size, face; the label setters store 11 and "Arial"),
// and a key-state pointer (bit 0 keyframed, bit 1 selected, bit 2 a key on
// the current frame; the LED shows only with its flag and the pointer set).
#pragma once

#include <cstdint>
#include <variant>

class CFxVesker;

namespace fxeditor {

inline constexpr const char* kLabelFace = "Arial";
inline constexpr int kLabelSize = 11;

// Rectangle of a record: x, y, width, height, used when `set` is 1.
struct FxDefRect {
  int set = 0;
  int height = 0, width = 0, top = 0, left = 0;
  void Set(int x, int y, int w, int h) {
    left = x;
    top = y;
    width = w;
    height = h;
    set = 1;
  }
};

// Kind 8: a picture with an optional push button at its right edge.
class CFxBitmapDef {
 public:
  virtual ~CFxBitmapDef() = default;
  void SetPicture(int id) { pictureID = id; }
  // Resource ids of the button (normal, pressed) and its width; a first id of 0: no button.
  void SetButton(int normal, int pressed, int width) {
    buttonNormal = normal;
    buttonPressed = pressed;
    buttonWidth = width;
  }
  void SetControlID(int id) { controlID = id; }
  void SetHelpID(int id) { helpID = id; }
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }

  int pictureID = 0;
  int buttonNormal = 0;
  int buttonPressed = 0;
  int pictureMode = 0;  // 2: colour-mapped across the control's width; else the picture at its own size
  int controlID = 0;    // reported when the button is pressed
  int helpID = 0;
  int options = 0;  // bit 1: a double click opens the help contents
  FxDefRect rect;
  int buttonWidth = 0;
};

// Kind 12: a push button with a label; the first command id is also the control id.
class CFxButtonDef {
 public:
  virtual ~CFxButtonDef() = default;
  void SetLabelAndValue(const char* text, void* value, int type) {
    labelText = text;
    valuePtr = value;
    valueType = type;
    fontSize = kLabelSize;
    fontFace = kLabelFace;
  }
  void SetControlID(int id) { controlID = id; }
  void SetSecondID(int id) { secondID = id; }  // reported by the "Clear" button; 0: none
  void SetHelpID(int id) { helpID = id; }
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }

  void* valuePtr = nullptr;  // kept, not read by the control
  int valueType = 0;
  int controlID = 0;
  int secondID = 0;
  int helpID = 0;
  int labelFlags = 1;
  int bitmapNormal = 0, bitmapSelected = 0;
  int iconID = 0;
  const char* labelText = nullptr;
  int fontSize = 0;
  const char* fontFace = nullptr;
  FxDefRect rect;
};

// Kind 3: a drop-down list. Its list shows the texts in the reverse of the
// order given: list position p shows text count - 1 - p, and the bound value
// is the list position, so the last text given belongs to value 0.
class CFxComboDef {
 public:
  static constexpr int kMaxItems = 64;
  virtual ~CFxComboDef() = default;
  // Stores nothing at all for a count outside 0..64.
  void SetItems(const char* const* texts, int count, void* value, int type, int defaultRow);
  void SetLabel(const char* text) {
    labelText = text;
    fontSize = kLabelSize;
    fontFace = kLabelFace;
  }
  // The name picture at the control's left (id 0: none; the width also reserves room for a label).
  void SetPicture(int id, int width, int height) {
    pictureID = id;
    labelWidth = width;
    labelHeight = height;
  }
  void SetPopupMode(int on) { popupMode = on; }
  void SetControlID(int id) { controlID = id; }
  void SetHelpID(int id) { helpID = id; }
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }

  void* valuePtr = nullptr;
  int valueType = 0;
  int controlID = 0;
  int helpID = 0;
  const char* items[kMaxItems] = {};
  int itemCount = 0;
  int defaultRow = 0;  // selected at creation when below the count
  int labelFlags = 0;
  int alwaysWrite = 0;
  const char* labelText = nullptr;
  int labelWidth = -1, labelHeight = -1;
  int fontSize = 0;
  const char* fontFace = nullptr;
  int pictureID = 0;
  int popupMode = 0;
  FxDefRect rect;
};

// Kind 5: a colour button with its label picture and key LED.
class CFxColorPickerDef {
 public:
  virtual ~CFxColorPickerDef() = default;
  // Binds one packed COLORREF: all three value pointers take the pointer.
  void SetValue(void* value, int type) {
    value1 = value2 = value3 = value;
    valueType = type;
    packed = 1;
  }
  void SetKeyState(int* state) {
    ledEnabled = 1;
    keyState = state;
  }
  void SetLabelPicture(int id, int width, int height) {
    labelPictureID = id;
    pictureWidth = width;
    pictureHeight = height;
  }
  void SetControlID(int id) { controlID = id; }
  void SetHelpID(int id) { helpID = id; }
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }

  void* value1 = nullptr;  // red, or the whole colour when packed
  void* value2 = nullptr;
  void* value3 = nullptr;
  int valueType = 0;
  int packed = 0;
  int controlID = 0;
  int helpID = 0;
  uint32_t initialColour = 0;
  int labelFlags = 0;
  const char* labelText = nullptr;
  int fontSize = 0;
  const char* fontFace = nullptr;
  int labelPictureID = 0;
  int pictureWidth = 0, pictureHeight = 0;
  const char* registryKey = nullptr;
  const char* registryPrefix = nullptr;
  FxDefRect rect;
  int ledEnabled = 0;
  int* keyState = nullptr;
};

// Kind 11: the colour-gradient picker; no setters, the builder writes the fields.
class CFxColorGradientPickerDef {
 public:
  virtual ~CFxColorGradientPickerDef() = default;

  void* valuePtr = nullptr;  // the stop array
  int controlID = 0;
  int helpID = 0;
  int stopCount = 0;  // 2..32
  int gradientFlags = 0;
  int labelBackground = 1;
  const char* labelText = nullptr;
  int fontSize = kLabelSize;
  const char* fontFace = kLabelFace;
  int labelWidth = 32;
  uint32_t labelBackgroundColour = 0;
  int colourPictureID = 0;
  int opacityPictureID = 0;
  const char* registryKey = nullptr;
  const char* registryPrefix = nullptr;
  FxDefRect rect;
  int ledEnabled = 0;
  int* keyState = nullptr;
};

// The fields of kinds 2 (CFxSliderDef) and 10 (CFxSSliderDef): one numeric value.
struct SliderFields {
  void* valuePtr = nullptr;
  int valueType = 0;
  int controlID = 0;
  int helpID = 0;
  double trackMin = 0, trackMax = 1;
  double lowerLimit = 0, upperLimit = 1;
  double initialValue = 0;
  double changeThreshold = 0.001;
  int steps = 1000;
  int ticks = 0;
  int tickCount = 10;
  int layout = 0;  // 0 two rows; 1 one row, a text caption on the caption colour; else one 18-pixel row
  int decimals = 100;
  int liveTyping = 1;
  const char* captionText = nullptr;
  int fontSize = 0;
  const char* fontFace = nullptr;
  int captionWidth = 32;
  uint32_t captionColour = 0;
  int pictureID = 0;  // a picture in place of the caption text; 0: text
  FxDefRect rect;
  int keyLed = 0;
  int* keyState = nullptr;
};

template <int Kind>
class SliderDefinition : public SliderFields {
 public:
  virtual ~SliderDefinition() = default;
  // Range and limits 0..100, change threshold 0.1, 1000 steps, one decimal.
  void SetValue(const char* caption, void* value, int type) {
    SetValueAndRange(caption, value, type, 0, 100, 0, 100);
    changeThreshold = 0.1;
    decimals = 10;
  }
  // Change threshold 0.001, 1000 steps, two decimals.
  void SetValueAndRange(const char* caption, void* value, int type, double trackMinimum, double trackMaximum,
                        double lower, double upper) {
    captionText = caption;
    valuePtr = value;
    valueType = type;
    trackMin = trackMinimum;
    trackMax = trackMaximum;
    lowerLimit = lower;
    upperLimit = upper;
    changeThreshold = 0.001;
    steps = 1000;
    decimals = 100;
    fontSize = kLabelSize;
    fontFace = kLabelFace;
  }
  void SetSteps(int n, int decimalsMultiplier) {
    steps = n;
    decimals = decimalsMultiplier;
  }
  void SetLayout(int mode, int width, uint32_t colour) {
    layout = mode;
    captionWidth = width;
    captionColour = colour;
  }
  void SetKeyState(int* state) {
    keyState = state;
    keyLed = 1;
  }
  void SetBitmap(int id) { pictureID = id; }
  void SetHelpID(int id) { helpID = id; }
  void SetControlID(int id) { controlID = id; }
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }
};
using CFxSliderDef = SliderDefinition<2>;
using CFxSSliderDef = SliderDefinition<10>;

// Kind 9: one on/off value, as a check box or a two-picture check button.
class CFxOptionDef {
 public:
  virtual ~CFxOptionDef() = default;
  void SetLabelAndValue(const char* caption, void* value, int type) {
    captionText = caption;
    valuePtr = value;
    valueType = type;
    fontSize = kLabelSize;
    fontFace = kLabelFace;
    initialState = 0;
  }
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }
  // The picture button replaces the check box only when both ids are set.
  void SetBitmaps(int off, int on) {
    offPicture = off;
    onPicture = on;
  }
  void SetControlID(int id) { controlID = id; }
  void SetHelpID(int id) { helpID = id; }
  void SetInitialState(int state) { initialState = state; }

  void* valuePtr = nullptr;
  int valueType = 0;
  int controlID = 0;
  int helpID = 0;
  int initialState = 0;
  int layoutFlags = 1;
  int offPicture = 0;
  int onPicture = 0;
  const char* captionText = nullptr;
  int fontSize = 0;
  const char* fontFace = nullptr;
  FxDefRect rect;
};

// Kind 4: a two-dimensional offset; no setters.
class CFxShadowDef {
 public:
  virtual ~CFxShadowDef() = default;

  void* xValue = nullptr;
  void* yValue = nullptr;
  int valueType = 0;  // 7 or 8
  int controlID = 0;
  int helpID = 0;
  int xID = 0, yID = 0;
  double initialX = 0, initialY = 0;
  int layoutFlags = 0;
  double changeThreshold = 0.001;
  const char* captionText = nullptr;
  int fontSize = 0;
  const char* fontFace = nullptr;
  int xPictureID = 0, yPictureID = 0;
  int pictureWidth = 0, pictureHeight = 0;
  FxDefRect rect;
  int keyLeds = 0;
  int* xKeyState = nullptr;
  int* yKeyState = nullptr;
};

// Kind 6: a caption; the builder sets its font size, face and bold directly.
class CFxTexturePickerDef {
 public:
  virtual ~CFxTexturePickerDef() = default;
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }
  void SetLabel(const char* text) { captionText = text; }

  void* valuePtr = nullptr;
  int valueType = 0;
  int controlID = 0;
  int helpID = 0;
  const char* captionText = nullptr;
  int fontSize = 0;
  const char* fontFace = nullptr;
  int bold = 0;
  FxDefRect rect;
};

// Kind 7: the vesker picker over up to ten parameters of its effect.
class CFxVeskerPickerDef {
 public:
  CFxVeskerPickerDef() = default;
  virtual ~CFxVeskerPickerDef() = default;
  // Binds the buffers in this argument order; the rotation limits become -36000..36000.
  void SetValues(void* x, void* y, void* rotation, int positionValueType, void* flipH, void* flipV, void* invertValue,
                 void* oversizeValue, void* autoLevelValue, int switchValueType, char* path, int capacity,
                 int textType);
  void SetRect(int x, int y, int w, int h) { rect.Set(x, y, w, h); }
  void SetVesker(CFxVesker* source) { vesker = source; }
  void SetControlID(int id) { controlID = id; }
  void SetParamIDs(int path, int x, int y, int rotation, int flipH, int flipV, int invertID, int oversizeID,
                   int autoLevelID);
  void SetKeyStates(int* x, int* y, int* rotation) {
    xKeyState = x;
    yKeyState = y;
    rotationKeyState = rotation;
  }
  void SetHelpID(int id) { helpID = id; }
  void SetFullPath(char* buffer) { fullPathBuffer = buffer; }

  CFxVesker* vesker = nullptr;  // only its sample depth is read
  void* flipHValue = nullptr;
  void* flipVValue = nullptr;
  void* invertValue = nullptr;
  void* oversizeValue = nullptr;
  void* autoLevelValue = nullptr;
  int switchType = 0;
  void* xValue = nullptr;
  void* yValue = nullptr;
  void* rotationValue = nullptr;
  int positionType = 0;
  char* pathBuffer = nullptr;
  char* fullPathBuffer = nullptr;
  int textType = 0;
  int capacity = 0;
  int* xKeyState = nullptr;
  int* yKeyState = nullptr;
  int* rotationKeyState = nullptr;
  int controlID = 0;
  int helpID = 0;
  int paramIDs[9] = {};  // path, X, Y, rotation, flip H, flip V, invert, oversize, auto-level
  double initialX = 0, initialY = 0, initialRotation = 0;
  double rotationMin = 0, rotationMax = 0;
  int initialSwitches[5] = {};
  const char* labelText = "Choose Zadure File";
  int labelSize = kLabelSize;
  const char* fontName = kLabelFace;
  FxDefRect rect;
};

// One row of the import/export dialog: kind 6 heading, 8 picture or 9 check
// box; position and size in the dialog's pixels; the check box's int (0 off,
// 1 on) is the caller's. Nine 32-bit fields in the product.
struct FxSettingsItem {
  int kind;
  int x, y, width, height;
  int bitmapID;   // kind 8
  int controlID;  // the section's key id
  const char* text;  // kinds 6 and 9
  int* value;        // kind 9
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(FxSettingsItem) == 36);
#endif

// The record of any kind, as a control keeps its copy.
using ControlDefinition =
    std::variant<std::monostate, CFxSliderDef, CFxComboDef, CFxShadowDef, CFxColorPickerDef, CFxTexturePickerDef,
                 CFxVeskerPickerDef, CFxBitmapDef, CFxOptionDef, CFxSSliderDef, CFxColorGradientPickerDef,
                 CFxButtonDef>;
// A copy of the record behind `definition` for a control kind 2..12; empty for another kind or a null record.
ControlDefinition CopyDefinition(int kind, const void* definition);
// The control id a record carries (0 for an empty one).
int DefinitionControlID(const ControlDefinition& d);

}  // namespace fxeditor
