// The parameter controls' windows: slider, drop-down list, option, picture,
// push-button, caption and colour controls.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mapfx/editor/controls/colour_palette.h"
#include "mapfx/editor/controls/control_models.h"
#include "mapfx/editor/controls/slider_model.h"
#include "mapfx/editor/controls/win/control_window.h"
#include "mapfx/editor/widgets/win/menus.h"
#include "mapfx/editor/widgets/win/thumbwheel.h"

namespace fxeditor {

// The slider; with `small`, the small slider on its thumbwheel (no commit
// message, its own LED rule, the text kept while the user types).
class CFxSlider : public CFxControlWindow {
 public:
  explicit CFxSlider(bool small = false);
  void UpdateValue() override;
  void UpdateKeyState() override;
  void SetBitmap(int pictureID) override;
  const SliderModel* Model() const { return model_ ? &*model_ : nullptr; }

 protected:
  bool TakeDefinition(const void* definition) override;
  bool CreateWindowOn(HWND parent) override;
  BOOL OnInitDialog() override;

 private:
  void Layout();
  void ShowText();
  void OnEditChange();
  HWND TrackWindow() const { return small_ ? wheel_.hwnd() : track_.hwnd(); }
  void SetTrackPos(int p) {
    if (small_) wheel_.SetPos(p); else track_.SetPos(p);
  }

  bool small_;
  CFxSliderDef def_;
  std::optional<SliderModel> model_;
  winui::Static picture_;
  winui::Bitmap bitmap_;
  fxwidgets::CLed led_;
  winui::Edit edit_;
  fxwidgets::CJSlider track_;
  fxwidgets::CSSlider wheel_;
  fxwidgets::CLabel caption_;
  bool settingText_ = false;
};

class CFxSSlider : public CFxSlider {
 public:
  CFxSSlider() : CFxSlider(true) {}
};

// The drop-down list box, painted by itself: a sunken field with the current
// line and a raised button; RepaintSoon paints at once and again 20 ms later.
class CFxComboBox : public winui::ComboBox {
 public:
  CFxComboBox();
  void RepaintSoon();

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Paint(HDC dc);
  winui::Font font_;
};

class CFxCombo : public CFxControlWindow {
 public:
  // Where a plug-in's list control differs: the face's and the popup's font,
  // the list's drop-down height beyond the client's, whether a press anywhere
  // on the control (not only on the face) opens the popup, and whether the
  // popup takes the right button too.
  struct Variant {
    const char* face = "Arial";
    int dropBelow = 160;
    bool pressAnywhere = false;
    bool rightButton = false;
  };
  CFxCombo() : CFxCombo(Variant{}) {}
  explicit CFxCombo(const Variant& variant);
  void UpdateValue() override;
  // Popup mode's menu in tests: the chosen line (0-based) or -1, given the lines and the current one.
  std::function<int(const std::vector<std::string>& lines, int current)> choosePopupLine;
  RECT ClosedBox() const { return closedBox_; }

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  void Layout();
  void Select(int p);
  void PaintClosedBox(HDC dc);
  void OpenPopup();
  Variant variant_;
  CFxComboDef def_;
  std::optional<ComboModel> model_;
  CFxComboBox list_;
  RECT closedBox_{};
  winui::Font font_;
  fxwidgets::CLabel label_;
  winui::Static picture_;
  winui::Bitmap bitmap_;
};

// A two-state picture button: each press toggles it and posts WM_COMMAND to the parent.
class CFxCheckBitmap : public winui::BitmapButton {
 public:
  void SetChecked(int on);
  int Checked() const { return checked_; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  int checked_ = 0;
};

class CFxOption : public CFxControlWindow {
 public:
  CFxOption();
  void UpdateValue() override;
  const OptionModel* Model() const { return model_ ? &*model_ : nullptr; }

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  void Layout();
  void Show();
  CFxOptionDef def_;
  std::optional<OptionModel> model_;
  CFxCheckBitmap picture_;
  fxwidgets::CLabel caption_;
  winui::Button check_;
};

// A bitmap push button that shows its pressed bitmap while the pointer is over it.
class CBitmapButtonL : public winui::BitmapButton {
 public:
  int Hover() const { return hover_; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  int hover_ = 0;
};

class CFxBitmap : public CFxControlWindow {
 public:
  CFxBitmap();

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  void Layout();
  CFxBitmapDef def_;
  winui::Static picture_;
  winui::Bitmap bitmap_;
  CBitmapButtonL button_;
};

class CFxButtonControl : public CFxControlWindow {
 public:
  CFxButtonControl();

 protected:
  bool TakeDefinition(const void* definition) override;
  bool CreateWindowOn(HWND parent) override;
  BOOL OnInitDialog() override;

 private:
  void Layout();
  CFxButtonDef def_;
  fxwidgets::CLabel label_;
};

class CFxTexturePicker : public CFxControlWindow {
 public:
  CFxTexturePicker();
  void UpdateValue() override;

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  CFxTexturePickerDef def_;
  int value_ = 0;
  fxwidgets::CLabel caption_;
};

// The colour button: an owner-drawn swatch; a click opens the palette popup,
// Ctrl with a click (or StartPicking) the eyedropper. Chosen colours go to
// the parent as WM_USER+1 with the colour in wParam.
class CColorBtn : public winui::Button {
 public:
  CColorBtn();
  ~CColorBtn() override;
  COLORREF colour = RGB(255, 255, 255);
  ColourPalette palette;
  int openUpward = 0;
  void SetRegistry(const char* key, const char* prefix);
  void StartPicking();
  bool Picking() const { return picking_; }
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Draw(const DRAWITEMSTRUCT& dis);
  void OpenPopup();
  void Tell(COLORREF c);
  std::string key_, prefix_;
  bool picking_ = false;
  COLORREF before_ = 0;
};

class CFxColorPicker : public CFxControlWindow {
 public:
  CFxColorPicker();
  void UpdateValue() override;
  void UpdateKeyState() override;
  CColorBtn& Button() { return button_; }

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  void Layout();
  CFxColorPickerDef def_;
  std::optional<ColourBinding> model_;
  CColorBtn button_;
  fxwidgets::CLabel label_;
  fxwidgets::CLed led_;
  winui::Static picture_;
  winui::Bitmap bitmap_;
};

}  // namespace fxeditor
