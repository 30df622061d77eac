// CFxGraphDlg, the editor's keyframe graph pane (template 218): a button
// that names the selected parameter and lists the keyframed ones, the key
// buttons, the completion presets, two range sliders and the graph window
// with the wipe's rules. The editor holds it as its GraphPane.
#pragma once

#include <windows.h>

#include <memory>

#include "mapfx/editor/graph/win/graph_dialog.h"
#include "mapfx/editor/graph/win/graph_windows.h"
#include "mapfx/editor/widgets/win/menus.h"
#include "mapfx/editor/widgets/win/range_slider.h"
#include "mapwipe/editor/graph_rules.h"
#include "mapwipe/editor/win/panes.h"
#include "platform/winui/controls.h"

namespace mapwipe {

class CFxGraphDlg : public winui::Window, public GraphPane, private fxgraph::DialogSink {
 public:
  static constexpr int kTemplate = 218, kGraphID = 11000;
  CFxGraphDlg();
  ~CFxGraphDlg() override;

  // GraphPane; the effect comes before the window.
  void SetEffect(CFxEffect* effect) override;
  bool CreateIn(HWND editor) override;
  HWND Window() const override { return hwnd(); }
  void Refresh(int code) override;
  void UpdateRanges() override;

  void SetHelpID(int id);
  void LayoutControls();
  fxgraph::CGraphWnd& graph() { return graph_; }
  GraphPaneModel& model() { return model_; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PreTranslateMessage(MSG* msg) override;

 private:
  // DialogSink: to the editor, the pane's parent.
  void SendToParent(int message, int wParam, int lParam) override;
  void PostToParent(int message, int wParam, int lParam) override;
  void RedrawGraph(int bits) override { graph_.Refresh(bits); }
  void SetCaption(const char* text) override;
  void Relayout() override { LayoutControls(); }
  int ChoosePreset() override;

  void InitDialog();
  void SyncSliders();
  void OnParamMenu();
  void OnCheckBox(int id);
  void UpdateTips();

  CFxEffect* effect_ = nullptr;
  std::unique_ptr<WipeGraphEffect> view_;
  fxgraph::CGraphWnd graph_;
  GraphPaneModel model_;
  fxgraph::RangeSliders sliders_;
  fxwidgets::CFxMenuButton param_;
  winui::BitmapButton hidden_, presets_, keys_[6];
  winui::Button followBox_, autoKeyBox_;
  winui::Tooltip tips_;
  int tipState_ = 1;
};

std::unique_ptr<GraphPane> MakeWipeGraph();

}  // namespace mapwipe
