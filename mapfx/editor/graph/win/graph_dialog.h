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
  fxwidgets::CRSlider timeSlider_, valueSlider_;
  winui::Tooltip tips_;
  int tipState_ = 1;
};

}  // namespace fxgraph
