// What the wipe's effect base needs of a parameter control. The controls
// belong to the editor, which installs a factory for them; without one no
// control can be made.
#pragma once

#include "platform/base/wintypes.h"

namespace mapwipe {

class CFxControl {
 public:
  virtual ~CFxControl() = default;
  // Builds the control's window in `parent` from its definition record.
  virtual bool Create(HWND parent, const void* definition) = 0;
  virtual void SetControlID(int id) = 0;
  virtual int GetControlID() const = 0;
  virtual void UpdateValue() = 0;
  virtual void UpdateKeyState() = 0;
};

// Control kinds of CFxEffect::CreateControl.
enum ControlKind : int {
  kSlider = 2, kCombo, kShadow, kColorPicker, kTexturePicker, kVeskerPicker, kBitmap, kOption, kSmallSlider,
  kGradientPicker, kButtonControl
};

// Makes a control of a kind 2..12 without a window, or null.
using ControlFactory = CFxControl* (*)(int kind);
ControlFactory GetControlFactory();
void SetControlFactory(ControlFactory factory);

}  // namespace mapwipe
