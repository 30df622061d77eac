// The rules of the keyframe graph dialog: its layout, the two range sliders
// and how their selections map to the selected parameter's view range, the
// key buttons, the curve presets and the answers to the graph's notifications.
#pragma once

#include <cstdint>
#include <memory>

#include "mapfx/editor/graph/graph_model.h"

class CFxEffect;

namespace fxgraph {

constexpr uint32_t kDialogDefaultFlags = 105;  // "GraphFlags" when not stored
constexpr int kValueSliderMax = 2000, kTimeSliderMax = 1020;

// The graph flag word the dialog starts with from the stored "GraphFlags".
uint32_t DialogFlags(uint32_t stored);

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct DialogLayout {
  Rect selector, first, previous, add, remove, next, last, preset, followBox, autoKeyBox, valueSlider, timeSlider,
      graph;
  bool presetShown = false, slidersShown = false;
};
// Places the children for a client area of w x h pixels.
DialogLayout LayoutDialog(int w, int h, bool hasProgressParam, bool slidersShown);

// What the dialog asks of its window and owner.
class DialogSink {
 public:
  virtual ~DialogSink() = default;
  virtual void SendToParent(int message, int wParam, int lParam) = 0;  // nothing without an owner
  virtual void PostToParent(int message, int wParam, int lParam) = 0;
  virtual void RedrawGraph(int /*bits*/) {}                                 // -1 all, 1 plot, 4 rulers
  virtual void SetCaption(const char*) {}
  virtual void Relayout() {}
  // The preset chooser: a cell 1..18, anything else for no choice.
  virtual int ChoosePreset() { return 0; }
};

class GraphDialogModel {
 public:
  GraphDialogModel(GraphModel& graph, DialogSink& sink) : graph_(graph), sink_(sink) {}
  virtual ~GraphDialogModel() = default;
  // A map-driven effect, seen through its own MapfxGraphEffect.
  void SetEffect(CFxEffect* e) { binding_.BindMapfx(e); }
  CFxEffect* GetEffect() const { return binding_.mapfx(); }
  // Any effect; not owned.
  void SetGraphEffect(GraphEffect* e) { binding_.BindView(e); }
  GraphEffect* Effect() const { return binding_.view(); }
  int progressParam = 0;
  int shownParam = 0;
  bool slidersShown = false;
  bool autoKeyBox = false, followBox = false;

  // Set-up after the graph window exists: flags, captions, first view.
  void Init(uint32_t storedFlags);
  virtual void Refresh(int message);
  void UpdateRanges();
  bool EnsureCurrentKeyVisible();

  // Slider selections (a, b), as the sliders hold them.
  void GetValueSelection(int& a, int& b) const { a = valueSel_[0], b = valueSel_[1]; }
  void GetTimeSelection(int& a, int& b) const { a = timeSel_[0], b = timeSel_[1]; }
  void OnTimeSlider(int a, int b);
  void OnValueSlider(int a, int b);

  // Notifications from the graph window; the message result.
  int OnGraphMessage(int message, int lParam);

  enum Key { First, Previous, Next, Last, Add, Delete };
  void KeyCommand(Key k);
  void ApplyPreset();
  // Bit 7 of the graph's flags and the effect's key-follow flag from the box.
  void ApplyKeyFollow();

 protected:
  // The parameter the curve presets are for; 0: none.
  virtual int CurveParamID() const;
  // After a preset's keys are in, before the editor hears of them.
  virtual void AfterPreset();
  // Without a selected parameter, UpdateRanges shows a fixed default view.
  bool defaultViewWithoutParam_ = true;
  GraphModel& graph() const { return graph_; }
  DialogSink& sink() const { return sink_; }

 private:
  void SetValueSelection(int a, int b);

  GraphModel& graph_;
  DialogSink& sink_;
  GraphEffectBinding binding_;
  int valueSel_[2] = {0, kValueSliderMax};
  int timeSel_[2] = {0, kTimeSliderMax};
};

}  // namespace fxgraph
