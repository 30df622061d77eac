// What the effect base needs of a parameter control; the control classes
// belong to the editor interface, which installs a factory for them. Without
// a factory no control can be created.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/wintypes.h"

class CFxControl {
 public:
  virtual ~CFxControl() = default;
  // Creates the control's window in `parent` from its definition record.
  virtual bool CreateFromDef(HWND parent, const void* definition) = 0;
  virtual void SetParamID(int link) = 0;  // the controlID of the parameters it shows
  virtual int GetParamID() const = 0;
  virtual int GetControlID() const = 0;
  virtual void UpdateValue() = 0;
  virtual void UpdateKeyButton() = 0;
  virtual void SetOptions(int tooltips, int confirmDelete) = 0;
  // Replaces the control's name picture (a slider's picture id) and redraws it.
  virtual void SetBitmap(int) {}
};

// Control kinds of CFxEffect::CreateControl.
enum FxControlKind : int {
  FxCtlSlider = 2, FxCtlCombo, FxCtlShadow, FxCtlColorPicker, FxCtlTexturePicker, FxCtlVeskerPicker,
  FxCtlBitmap, FxCtlOption, FxCtlSmallSlider, FxCtlGradientPicker, FxCtlButton
};

// Makes a control of a kind 2..12 without a window, or null.
using FxControlFactory = CFxControl* (*)(int kind);
FxControlFactory FxGetControlFactory();
void FxSetControlFactory(FxControlFactory factory);

// Makes a control of a kind 2..12 with the factory, appends it to `list`,
// creates its window in `parent` from the record and links it to `link`;
// false for another kind, without a factory or when none is made.
bool FxAddControl(std::vector<std::unique_ptr<CFxControl>>& list, int kind, int link, const void* definition,
                  HWND parent);
