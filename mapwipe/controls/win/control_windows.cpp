/*
 * Makes the wipe's controls by kind, each an adapter that puts a window class behind the
 * CFxControl interface. InstallWipeControls registers MakeWipeControl as the factory; a control
 * made there gets its window in Create, which first converts the wipe's definition into the record
 * that window class reads. Later calls are passed on to the window object held inside the adapter.
 */
#include "mapwipe/controls/win/control_windows.h"

#include <memory>
#include <type_traits>

#include "mapfx/editor/controls/win/value_controls.h"
#include "mapwipe/controls/definitions.h"
#include "mapwipe/controls/win/gradient_window.h"
#include "mapwipe/controls/win/list_window.h"
#include "mapwipe/controls/win/option_window.h"
#include "mapwipe/controls/win/shadow_window.h"
#include "mapwipe/controls/win/texture_window.h"
#include "mapwipe/controls/win/vesker_picker_window.h"
#include "mapwipe/effect/wipe.h"

namespace mapwipe {
namespace {

// A common base without template parameters, so WipeControlWindow can reach the handle with one
// cast whatever window class is inside.
class WindowControl : public CFxControl {
 public:
  virtual HWND Window() const = 0;
};

// `Record` turns the wipe's record into the one the map-driven window reads.
template <typename Shell, typename WipeDef, typename FxDef>
class MapDrivenControl : public WindowControl {
 public:
  bool Create(HWND parent, const void* definition) override {
    if (!definition) return false;
    // The cast is unchecked: definition must point to the WipeDef that belongs to the kind given
    // to MakeWipeControl. A null one returns false before any window is made.
    const FxDef record = Record(*static_cast<const WipeDef*>(definition));
    ApplyOptions();
    return window_.CreateFromDef(parent, &record);
  }
  void SetControlID(int id) override { window_.SetParamID(id); }
  int GetControlID() const override { return window_.GetControlID(); }
  void UpdateValue() override {
    // Options are applied again on each update, before the values are read, so a change made after
    // Create reaches the window.
    ApplyOptions();
    window_.UpdateValue();
  }
  void UpdateKeyState() override { window_.UpdateKeyButton(); }
  HWND Window() const override { return window_.hwnd(); }

 private:
  static FxDef Record(const WipeDef& def) {
    if constexpr (std::is_same_v<FxDef, fxeditor::CFxColorPickerDef>) {
      // The defaults go into a copy, leaving the caller's definition as it was, and fill only null
      // fields, so a key or prefix set there is kept.
      FxDef record = def;  // the button keeps its palette under the wipe's key, prefix "Gradient"
      if (!record.registryKey) record.registryKey = kWipeRegistryKey;
      if (!record.registryPrefix) record.registryPrefix = "Gradient";
      return record;
    } else if constexpr (std::is_base_of_v<FxDef, WipeDef>) {
      // Covers both an identical type, which is copied whole, and a derived one, of which just the
      // FxDef part is copied.
      return def;
    } else {
      FxDef record;
      // The types are unrelated except for SliderFields, so that part alone is carried over; other
      // members keep what default construction gives them.
      static_cast<fxeditor::SliderFields&>(record) = def;
      return record;
    }
  }
  void ApplyOptions() { window_.SetOptions(Options().Tooltips, Options().ConfirmDelete); }

  Shell window_;
};

}  // namespace

CFxControl* MakeWipeControl(int kind) {
  switch (kind) {
    case kSlider: return new MapDrivenControl<fxeditor::CFxSlider, CFxSliderDef, fxeditor::CFxSliderDef>();
    case kCombo: return new MapDrivenControl<CFxCombo, CFxComboDef, fxeditor::CFxComboDef>();
    case kColorPicker:
      return new MapDrivenControl<fxeditor::CFxColorPicker, CFxColorPickerDef, fxeditor::CFxColorPickerDef>();
    case kShadow: return new MapDrivenControl<CFxShadow, CFxShadowDef, CFxShadowDef>();
    case kTexturePicker:
      return new MapDrivenControl<CFxTexturePicker, CFxTexturePickerDef, CFxTexturePickerDef>();
    case kVeskerPicker:
      return new MapDrivenControl<CFxVeskerPicker, CFxVeskerPickerDef, CFxVeskerPickerDef>();
    case kOption: return new MapDrivenControl<CFxOption, CFxOptionDef, fxeditor::CFxOptionDef>();
    case kGradientPicker:
      return new MapDrivenControl<CFxColorGradientPicker, CFxColorGradientPickerDef, CFxColorGradientPickerDef>();
    case kBitmap: return new MapDrivenControl<fxeditor::CFxBitmap, CFxBitmapDef, fxeditor::CFxBitmapDef>();
    case kButtonControl:
      return new MapDrivenControl<fxeditor::CFxButtonControl, CFxButtonDef, fxeditor::CFxButtonDef>();
  }
  // An unknown kind gives null, so callers must test the result before using it.
  return nullptr;
}

void InstallWipeControls() { SetControlFactory(MakeWipeControl); }

HWND WipeControlWindow(CFxControl* control) {
  // The cast gives null for a null control and for one that is not a WindowControl, and both end
  // as a null handle.
  auto* w = dynamic_cast<WindowControl*>(control);
  return w ? w->Window() : nullptr;
}

}  // namespace mapwipe
