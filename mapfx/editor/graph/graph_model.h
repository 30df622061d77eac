// The keyframe graph without its windows: the limits and captions the graph
// window keeps, the panel's view range, flag word, pixel mapping, hit tests
// and mouse gestures, what the panel draws, and the commands of its menus.
// The windows in win/ forward messages here and carry out what the model
// asks of them through GraphSink.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapfx/editor/graph/axis_scale.h"
#include "mapfx/editor/graph/graph_effect.h"

class CFxEffect;

namespace fxgraph {

// Notifications to the graph window's parent (WM_USER + n).
enum : int {
  kNotifyValues = 1025,   // a key's value or handle changed
  kNotifyKeys = 1026,     // keys changed in time or number, or the current key
  kNotifyView = 1027,     // data: 0 zoom or pan, 1 fit all, 2 fit, 4096 scroll-bar flag
  kNotifyTime = 1028,     // the current time was set in the time ruler
  kNotifyCommand = 1029,  // data: 1..8, see the graph dialog
  kNotifyUndo = 1031,     // an edit of the keys is complete
};

// Graph flag word bits.
enum : uint32_t {
  kFlagGrid = 0x08,
  kFlagScrollBars = 0x20,
  kFlagClickOnCurve = 0x40,
  kFlagSyncPreview = 0x80,
};
constexpr uint32_t kPanelDefaultFlags = 0x49;

struct ViewRange {
  double t0 = 0, t1 = 10;  // time start, end
  double b0 = 0, b1 = 10;  // value bottom, top
  bool operator==(const ViewRange&) const = default;
};

struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

struct AxisLabel {
  std::string name, unit;
  int decimals = 3;
};

// What the windows do for the model.
class GraphSink {
 public:
  virtual ~GraphSink() = default;
  // To the graph window's parent; `data` null for codes without a data word.
  virtual void Notify(int code, const int* data) = 0;
  virtual void Redraw() {}            // render the plot and copy it to the screen
  virtual void RepaintRulers() {}     // both rulers, at once
  virtual void RepaintTimeRuler() {}  // the time ruler, at once
  virtual void Capture(bool) {}
  virtual void InvalidateRect(int, int, int, int) {}
  virtual void ShowZoomCursor() {}
  // Modal questions of the key and graph menus; false for Cancel.
  virtual bool EnterKey(double& /*timePercent*/, double& /*value*/) { return false; }
  virtual bool ScaleMove(double& /*multiply*/, double& /*add*/) { return false; }
  virtual bool ConfirmDelete() { return false; }
};

// Registry DWORD of the graph dialog's placement, toggled from the menu.
uint32_t ToggleKFPosition(uint32_t stored, int command);  // 4136 or 4137

struct Primitive {
  enum Kind { Marker, SmallMarker, Line, Bezier, DottedLine, DottedBezier } kind;
  uint32_t colour;
  int x[4], y[4];  // a marker's centre; a line's two ends; a curve's four points
};

struct Readout {
  bool shown = false;
  bool wide = false;  // the clamp range reaches 1000: a wider value field
  std::string value, time;
};

struct MenuEntry {
  int id = 0;  // 0: separator; -1: a submenu starts, -2: it ends
  std::string text;
  bool enabled = true, checked = false;
};

// The operations on a whole key line.
enum class KeyLineOp { FlipTimes, FlipValues, Invert, Copy, Paste, ScaleMove };

class GraphModel {
 public:
  GraphModel() = default;
  explicit GraphModel(GraphSink* sink) : sink_(sink) {}
  virtual ~GraphModel() = default;
  void SetSink(GraphSink* sink) { sink_ = sink; }
  // A map-driven effect, seen through its own MapfxGraphEffect.
  void SetEffect(CFxEffect* e) { binding_.BindMapfx(e); }
  CFxEffect* GetEffect() const { return binding_.mapfx(); }
  // Any effect; not owned.
  void SetGraphEffect(GraphEffect* e) { binding_.BindView(e); }
  GraphEffect* Effect() const { return binding_.view(); }

  // ---- what differs between the editors that embed the graph
  // The Tooltips option the rulers and the container follow; false: none to follow.
  virtual bool TooltipOption(int& value) const;
  // The registry key of the editor's window placement word; null: none.
  virtual const char* PlacementRegistryKey() const;
  // The flag word stored when the last panel went, read as the panel is
  // made (the place is remembered for StoreFlags); false leaves the word.
  virtual bool LoadStoredFlags(uint32_t& word) const;
  // Stores the flag word as the panel goes.
  virtual void StoreFlags() const;
  // The word after the drag text's time in percent.
  std::string timeSuffix = "% duration";
  // Graph commands the panel window carries out itself (sheet, placement).
  virtual bool IsWindowCommand(int command) const { return command == 4116 || command == 4136 || command == 4137; }

  // ---- the graph window's limits and captions
  double GetXLimitMin() const { return xLimit_[0]; }
  double GetXLimitMax() const { return xLimit_[1]; }
  double GetYLimitMin() const { return yLimit_[0]; }
  double GetYLimitMax() const { return yLimit_[1]; }
  double GetParamLimitMin() const { return paramLimit_[0]; }
  double GetParamLimitMax() const { return paramLimit_[1]; }
  void SetYLimits(double lo, double hi);      // only when lo < hi
  void SetParamLimits(double lo, double hi);  // only when lo < hi
  AxisLabel& Label(int axis) { return axis == 1 ? timeLabel_ : valueLabel_; }
  // Limits from the selected parameter (clamp range, else key values).
  void RefreshLimits();
  // Time limits and the selected parameter's key values with a margin; never zero width.
  ViewRange GetDataRange() const;
  // The dialog's request: held within the limits, then applied by the panel.
  void RequestViewRange(double t0, double t1, double b0, double b1, bool redraw);

  // ---- the panel
  void SetClientSize(int w, int h) { w_ = w, h_ = h; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  bool SetViewRange(double t0, double t1, double b0, double b1, bool redraw);
  ViewRange GetViewRange() const { return view_; }
  uint32_t GetShowFlags() const { return flags_; }
  uint32_t SetShowFlags(uint32_t word, bool redraw);
  void ToggleShowFlag(uint32_t bits, bool redraw);
  AxisScale HScale() const;  // client left..right to the time view
  AxisScale VScale() const;  // client bottom..top to the value view

  void ZoomStep(int axes, bool in);  // axes bit 0 time, bit 1 value
  void ZoomToFit(int command);       // 4104 time, 4105 values, else both
  void ZoomToFitAll();
  void BeginTracking();
  // A release over the zoom corner: half 1 zooms in (Alt: arms the rubber
  // band), half 2 zooms out (Ctrl: fits both axes); Shift works on values.
  void ZoomCornerRelease(int half, Modifiers m);
  void ApplyZoomRect();
  bool ZoomArmed() const { return zoomArmed_; }
  bool BandDragging() const { return banding_; }
  // The rubber band, normalised (left, top, right, bottom).
  void BandRect(int r[4]) const;

  // Hits: 1 key, 2 incoming handle, 4 outgoing handle; 0 none.
  int HitTestCurrentKey(int x, int y, int& id, int& key) const;
  int HitTestKeys(int x, int y, int kinds, int& id, int& key) const;
  int HitTestCurve(int x, int y, double& t) const;  // the parameter id, 0 without a hit

  void LeftDown(int x, int y, Modifiers m);
  void MouseMove(int x, int y, Modifiers m);
  void LeftUp(int x, int y);
  void RightDown();
  int DragMode() const { return dragMode_; }

  // ---- the time ruler
  void SetTimeAtPixel(int x);
  double GetTimePixel() const;
  void NotifyChanged();  // ask for the host timeline to be synchronised

  // ---- drawing (client w x h)
  // Grid columns and rows (every second pixel of each) for the rulers' tick
  // counts; false (nothing drawn) while the grid flag is clear.
  bool GridLines(int hCount, int vCount, std::vector<int>& columns, std::vector<int>& rows) const;
  // The current-time line's x, or -1 without an effect or while the grid is off.
  int TimeLineX() const;
  // Every parameter that is selected or shown: keys, curves, and the
  // handles of its own current key.
  std::vector<Primitive> Curves() const;
  virtual Readout DragReadout() const;

  // ---- menus and commands
  virtual std::vector<MenuEntry> KeyMenu(int id, int key) const;
  virtual std::vector<MenuEntry> GraphMenu(uint32_t kfPosition) const;
  void OnKeyMenuCommand(int command, int id, int key);
  // Graph commands 4097..4144 but the settings sheet and the placement bits.
  virtual void OnGraphCommand(int command);
  void ConvertKey(int command, int id, int key);
  void ConvertAllKeys(int command);
  void KeyLineCommand(int command);
  // Values are only read and written back; `invertLo..invertHi` is the
  // range Invert works in when the parameter has no clamp range.
  void ApplyKeyLine(KeyLineOp op, double invertLo, double invertHi);
  // The settings page: view ends and flag bits 1, 2, 3.
  struct PageValues {
    double t0, t1, b0, b1;
    int bit1, bit2, bit3;
  };
  PageValues GetPageValues() const;
  void ApplyPageValues(const PageValues& v);

 protected:
  void Notify(int code, const int* data = nullptr) const;
  void Notify(int code, int data) const { Notify(code, &data); }
  GraphSink* sink() const { return sink_; }

 private:
  void StartDrag(int mode, int id, int key, int x, int y);
  void MoveDrag(int x, int y, Modifiers m);
  void MoveBandEnd(int x, int y);
  void PanTo(int x, int y, bool notify);
  void RedrawAll() const;
  template <class F>
  void WithoutKeyFollow(F f);

  bool Drawn(int id) const;

  GraphSink* sink_ = nullptr;
  GraphEffectBinding binding_;
  mutable std::string flagsKey_;  // where the flags were read from
  AxisLabel valueLabel_, timeLabel_;
  double xLimit_[2] = {-0.01, 1.01};
  double yLimit_[2] = {-1000000.0, 1000000.0};
  double paramLimit_[2] = {0.0, 1.0};

  int w_ = 0, h_ = 0;
  ViewRange view_;
  uint32_t flags_ = kPanelDefaultFlags;
  bool zoomPending_ = false, zoomArmed_ = false, banding_ = false, panning_ = false;
  int band_[4] = {};  // start x, y, end x, y
  int pan_[4] = {};   // previous x, y, current x, y
  int dragMode_ = 0, dragID_ = 0, dragKey_ = 0, changed_ = 0;
  int press_[2] = {};
};

}  // namespace fxgraph
