// The editor's "Keyframes" window (template 218): the graph of the selected
// parameter with its selector, key buttons, curve presets and range sliders.
// It is the editor's graph companion; its rules are GraphDialogModel's.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "mapfx/core/win/editor_dialog.h"
#include "mapfx/editor/graph/graph_dialog_model.h"
#include "mapfx/editor/graph/win/graph_windows.h"
#include "mapfx/editor/widgets/win/menus.h"
#include "mapfx/editor/widgets/win/range_slider.h"
#include "platform/winui/controls.h"

namespace fxgraph {

// The graph dialogs' two range sliders: time (1001, 0..1020) and values
// (1002, 0..2000, counted from the top), held in step with the dialog's rules.
struct RangeSliders {
  fxwidgets::CRSlider time, value;
  void Attach(HWND dialog);
  void Sync(const GraphDialogModel& model);
  // A WM_HSCROLL from either slider; false for another window.
  bool OnScroll(GraphDialogModel& model, HWND from);
};

// A bitmap button of a graph dialog: id, pictures up and down, tip.
struct GraphButtonRow {
  int id, up, down;
  const char* tip;
};

// Moves a child and shows or hides it; nothing without a window.
void PlaceChild(winui::Window& w, const Rect& r, bool shown = true);

class CFxGraphDlg : public CFxCompanion, public DialogSink {
 public:
  static constexpr int kTemplate = 218;
  CFxGraphDlg();
  ~CFxGraphDlg() override;

  void SetEffect(CFxEffect* effect);
  // Creates the window from template 218, owned by `editor`.
  bool CreateIn(HWND editor) override;
  void Refresh(int message) override;
  void UpdateRanges() override;
  void SetHelpID(int id);
  void LayoutControls();

  // DialogSink
  void SendToParent(int message, int wParam, int lParam) override;
  void PostToParent(int message, int wParam, int lParam) override;
  void RedrawGraph(int bits) override;
  void SetCaption(const char* text) override;
  void Relayout() override { LayoutControls(); }
  int ChoosePreset() override;

  // The preset chooser at a screen point: a cell 1..18, else no choice.
  std::function<int(HWND owner, POINT at)> choosePreset;
  CGraphWnd& graph() { return graph_; }
  GraphDialogModel& model() { return model_; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PreTranslateMessage(MSG* msg) override;

 private:
  void InitDialog();
  void SyncSliders();
  void ChooseParameter();
  void UpdateTips();

  CFxEffect* effect_ = nullptr;
  CGraphWnd graph_;
  GraphDialogModel model_;
  fxwidgets::CFxMenuButton selector_;
  winui::BitmapButton buttons_[7];
  winui::Button followBox_, autoKeyBox_;
  RangeSliders sliders_;
  winui::Tooltip tips_;
  int tipState_ = 1;
};

}  // namespace fxgraph
