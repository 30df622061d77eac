// The wipe's keyframe graph without its windows: the wipe's effect as the
// graph sees it, the graph's menus and commands in the wipe's form (its
// key-line operations, Tooltips option and stored flag word), and the rules
// of the graph pane: its layout, the parameter menu, the double click on
// the parameter button and the completion presets of parameter 1.
#pragma once

#include <cstdint>
#include <vector>

#include "mapfx/editor/graph/graph_dialog_model.h"
#include "mapfx/editor/graph/graph_model.h"

namespace mapwipe {

class CFxEffect;

class WipeGraphEffect final : public fxgraph::GraphEffect {
 public:
  explicit WipeGraphEffect(CFxEffect& e) : e_(e) {}
  CFxEffect& effect() const { return e_; }

  bool HasParam(int id) const override;
  int GetParamCount() const override;
  int GetParamID(int index) const override;
  int GetSelectedParamID() const override;
  const char* GetParamLabel(int id) const override;
  int GetParamType(int id) const override;
  bool IsParamSelected(int id) const override;
  bool IsParamShown(int id) const override;
  bool IsKeyframed(int id) const override;
  int GetParamDimension(int id) const override;
  bool IsParamToggle(int id) const override;
  uint32_t GetGraphColor(int id) const override;
  uint32_t GetGraphColor2(int id) const override;
  int GetKeyCount(int id) const override;
  int GetCurrentKey(int id) const override;
  bool SetCurrentKey(int id, int k) override;
  bool GetKeyPoint(int id, int k, CFxKeyPoint& kp) const override;
  bool SetKeyPoint(int id, int k, CFxKeyPoint& kp) override;
  bool GetKeyedValue(int id, double t, double* out) override;
  bool InsertKeyAtProgress(int id, double t) override;
  bool DeleteCurrentKey(int id) override;
  void SetKeyMode(int id, int mode) override;
  bool ReverseKeys(int id) override;
  bool GetLimits(int id, double& lo, double& hi) const override;
  bool SetLimits(int id, double lo, double hi) override;
  bool GetViewRange(int id, double& lo, double& hi) const override;
  bool SetViewRange(int id, double lo, double hi) override;
  bool GetSavedViewRange(int id, double& lo, double& hi) const override;
  bool GetKeyValueRange(int id, double& lo, double& hi) const override;
  bool GetClampRange(int id, double& lo, double& hi) const override;
  double GetProgress() const override;
  void SetProgress(double p) override;
  int GetKeyFollow() const override;
  void SetKeyFollow(int on) override;
  int GetAutoKey() const override;
  bool CopyKey() override;
  bool PasteKey() override;
  bool CanPasteKey(int id) const override;
  bool CopyKeyLine() override;
  bool PasteKeyLine() override;
  bool CanPasteKeyLine(int id) const override;
  void RestoreSaved(int id) override;
  void RefreshAll(bool selectNearest) override;

 private:
  CFxEffect& e_;
};

// "GraphFlags" when it cannot be read: scroll bars and Sync Preview on.
constexpr uint32_t kGraphFlagsDefault = 233;

// Graph commands of the wipe's menus.
enum : int {
  kCmdSyncTimeline = 4135,
  kCmdFlipHorizontal = 4136,
  kCmdFlipVertical = 4137,
  kCmdInvert = 4138,
  kCmdCopyLine = 4139,
  kCmdPasteLine = 4141,
  kCmdScaleMove = 4142,
};

// The graph panel's rules in the wipe: the process-wide Tooltips option,
// "GraphFlags" written when the panel goes (never read by it), the wipe's
// menus and its key-line commands.
class WipeGraphModel : public fxgraph::GraphModel {
 public:
  WipeGraphModel();
  bool TooltipOption(int& value) const override;
  const char* PlacementRegistryKey() const override { return nullptr; }
  bool LoadStoredFlags(uint32_t&) const override { return false; }
  void StoreFlags() const override;
  bool IsWindowCommand(int) const override { return false; }
  std::vector<fxgraph::MenuEntry> KeyMenu(int id, int key) const override;
  std::vector<fxgraph::MenuEntry> GraphMenu(uint32_t kfPosition) const override;
  void OnGraphCommand(int command) override;
};

// Where the pane's children go in a client area of cw x ch pixels.
struct GraphPaneLayout {
  fxgraph::Rect paramButton, keyButtons[6], presets, followBox, autoKeyBox, valueSlider, timeSlider, graph;
  bool slidersShown = false;
};
// Key buttons in the order first, previous, add, delete, next, last.
GraphPaneLayout LayoutGraphPane(int cw, int ch, bool slidersShown);

// The pane's rules: the shared graph dialog's, with parameter 1 for the
// presets and the last other parameter the button's double click returns to.
class GraphPaneModel : public fxgraph::GraphDialogModel {
 public:
  GraphPaneModel(fxgraph::GraphModel& graph, fxgraph::DialogSink& sink);
  void Refresh(int message) override;
  int otherParam = 0;
  // The parameter menu: every keyframed parameter in the effect's order.
  std::vector<int> MenuParams() const;
  // The parameter the button's double click selects; 0: none.
  int ToggleTarget() const;

 protected:
  int CurveParamID() const override { return 1; }
  void AfterPreset() override {}
};

}  // namespace mapwipe
