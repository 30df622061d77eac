// The window side of every parameter control: a child dialog from the
// class's template that shows what its portable model holds, talks to its
// parent through ControlCore, and carries the key LED's tooltip.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>

#include "mapfx/core/effect/control.h"
#include "mapfx/editor/controls/control_core.h"
#include "mapfx/editor/controls/definitions.h"
#include "mapfx/editor/widgets/win/display_widgets.h"
#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"

namespace fxeditor {

class CFxControlWindow : public winui::Dialog, public CFxControl {
 public:
  explicit CFxControlWindow(int templateID);
  ~CFxControlWindow() override;

  bool CreateFromDef(HWND parent, const void* definition) override;
  void SetParamID(int link) override { core_.paramID = link; }
  int GetParamID() const override { return core_.paramID; }
  int GetControlID() const override { return core_.controlID; }
  void SetOptions(int tooltips, int confirmDelete) override {
    core_.tooltipsEnabled = tooltips;
    core_.confirmClearing = confirmDelete;
  }
  void UpdateValue() override {}
  void UpdateKeyButton() override { UpdateKeyState(); }
  virtual void UpdateKeyState() {}

  ControlCore& Core() { return core_; }
  // What the large-font rule reads as pixels per dialog unit of a template
  // (the screen's measure unless tests give their own; null restores it).
  using TemplateMeasure = double (*)(std::span<const uint8_t> tmpl);
  static void SetTemplateMeasure(TemplateMeasure measure);
  bool PreTranslateMessage(MSG* msg) override;

 protected:
  // Copies the record into the control's model; false for a record it cannot show.
  virtual bool TakeDefinition(const void* definition) = 0;
  // Creates the child dialog; the slider and push-button controls first apply the large-font rule.
  virtual bool CreateWindowOn(HWND parent) { return Create(parent); }
  bool CreateWithLargeFontRule(HWND parent, int templateID);

  void MoveToRect(const FxDefRect& r) const;
  void Place(HWND child, int x, int y, int w, int h) const;
  // Shows the LED when enabled with a word, and draws it; help id | 0x1000000.
  void SetUpLed(fxwidgets::CLed& led, int ledID, bool enabled, const int* keyState, int helpID);
  void DrawLed(fxwidgets::CLed& led, bool enabled, const int* keyState);
  // The tooltip, with the LED as a tool when it is given.
  void SetUpTooltip(HWND led);
  // Tips also over disabled children: on WM_SETCURSOR a made-up mouse move at
  // (4, 4) goes to the tooltip. The small slider does without it.
  void RelayCursorMoves();
  // A context-menu point (screen) inside a child's window rectangle.
  bool PointOn(HWND child, LPARAM screenPoint) const;

  ControlCore core_;
  winui::Tooltip tooltip_;

 private:
  class ParentLink;
  class DialogPrompt;
  std::unique_ptr<ParentLink> parent_;
  std::unique_ptr<DialogPrompt> askUser_;
};

// Makes a window control of a kind 2..12, or null for a kind without one.
CFxControl* MakeWindowControl(int kind);
// Installs MakeWindowControl as the effects' control factory.
void InstallWindowControls();

}  // namespace fxeditor
