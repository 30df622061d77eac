/*
 * Fits the wipe effect to the shared graph editor. WipeGraphEffect passes the graph's calls on to
 * the effect and turns its int results into bools. WipeGraphModel supplies the menus and sorts the
 * chosen commands into those that change the whole key line and those the base model handles.
 * LayoutGraphPane divides the pane into rectangles, and GraphPaneModel remembers a second
 * parameter, so that the pane can switch between it and parameter 1. The menu and pane code checks
 * for a missing effect before using it.
 */
#include "mapwipe/editor/graph_rules.h"

#include "mapfx/editor/graph/presets.h"
#include "mapwipe/core/effect.h"
#include "mapwipe/effect/wipe.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {

using fxgraph::KeyLineOp;
using fxgraph::MenuEntry;

// ---- the effect as the graph sees it

bool WipeGraphEffect::HasParam(int id) const { return e_.FindParam(id) != nullptr; }
int WipeGraphEffect::GetParamCount() const { return e_.GetParamCount(); }
int WipeGraphEffect::GetParamID(int index) const { return e_.GetParamID(index); }
int WipeGraphEffect::GetSelectedParamID() const { return e_.GetSelectedParamID(); }
const char* WipeGraphEffect::GetParamLabel(int id) const { return e_.GetParamLabel(id); }
int WipeGraphEffect::GetParamType(int id) const { return e_.GetParamType(id); }
bool WipeGraphEffect::IsParamSelected(int id) const { return e_.IsParamSelected(id) != 0; }
// Shown is not the same as selected: it comes from a separate state bit of the parameter.
bool WipeGraphEffect::IsParamShown(int id) const { return e_.GetParamStateBit1(id) != 0; }
bool WipeGraphEffect::IsKeyframed(int id) const { return e_.IsKeyframed(id) != 0; }
int WipeGraphEffect::GetParamDimension(int id) const { return e_.GetParamDimension(id); }
bool WipeGraphEffect::IsParamToggle(int id) const { return e_.IsParamToggle(id) != 0; }
uint32_t WipeGraphEffect::GetGraphColor(int id) const { return e_.GetGraphColor(id); }
uint32_t WipeGraphEffect::GetGraphColor2(int id) const { return e_.GetGraphColor2(id); }
int WipeGraphEffect::GetKeyCount(int id) const { return e_.GetKeyCount(id); }
int WipeGraphEffect::GetCurrentKey(int id) const { return e_.GetCurrentKey(id); }
bool WipeGraphEffect::SetCurrentKey(int id, int k) { return e_.SetCurrentKey(id, k) != 0; }
// The graph passes references and the effect takes pointers, so the caller's own object is filled
// in; the bool tells whether the effect reported success.
bool WipeGraphEffect::GetKeyPoint(int id, int k, CFxKeyPoint& kp) const { return e_.GetKeyPoint(id, k, &kp) != 0; }
bool WipeGraphEffect::SetKeyPoint(int id, int k, CFxKeyPoint& kp) { return e_.SetKeyPoint(id, k, &kp) != 0; }
bool WipeGraphEffect::GetKeyedValue(int id, double t, double* out) { return e_.GetKeyedValue(id, t, out) != 0; }
bool WipeGraphEffect::InsertKeyAtProgress(int id, double t) { return e_.InsertKeyAtProgress(id, t) != 0; }
bool WipeGraphEffect::DeleteCurrentKey(int id) { return e_.DeleteCurrentKey(id) != 0; }
void WipeGraphEffect::SetKeyMode(int id, int mode) { e_.SetKeyMode(id, mode); }
bool WipeGraphEffect::ReverseKeys(int id) { return e_.ReverseKeys(id) != 0; }
bool WipeGraphEffect::GetLimits(int id, double& lo, double& hi) const { return e_.GetLimits(id, &lo, &hi) != 0; }
bool WipeGraphEffect::SetLimits(int id, double lo, double hi) { return e_.SetLimits(id, lo, hi) != 0; }
bool WipeGraphEffect::GetViewRange(int id, double& lo, double& hi) const {
  return e_.GetViewRange(id, &lo, &hi) != 0;
}
bool WipeGraphEffect::SetViewRange(int id, double lo, double hi) { return e_.SetViewRange(id, lo, hi) != 0; }
bool WipeGraphEffect::GetSavedViewRange(int id, double& lo, double& hi) const {
  return e_.GetSavedViewRange(id, &lo, &hi) != 0;
}
bool WipeGraphEffect::GetKeyValueRange(int id, double& lo, double& hi) const {
  return e_.GetKeyValueRange(id, &lo, &hi) != 0;
}
bool WipeGraphEffect::GetClampRange(int id, double& lo, double& hi) const {
  return e_.GetClampRange(id, &lo, &hi) != 0;
}
double WipeGraphEffect::GetProgress() const { return e_.GetProgress(); }
void WipeGraphEffect::SetProgress(double p) { e_.SetProgress(p); }
int WipeGraphEffect::GetKeyFollow() const { return e_.GetKeyFollow(); }
void WipeGraphEffect::SetKeyFollow(int on) { e_.SetKeyFollow(on); }
int WipeGraphEffect::GetAutoKey() const { return e_.GetAutoKey(); }
bool WipeGraphEffect::CopyKey() { return e_.CopyKey() != 0; }
bool WipeGraphEffect::PasteKey() { return e_.PasteKey() != 0; }
bool WipeGraphEffect::CanPasteKey(int id) const { return e_.CanPasteKey(id) != 0; }
// What the graph calls a key line is a group of keys to the effect; the three line calls here must
// keep to the group functions, as CopyKey and PasteKey use different ones.
bool WipeGraphEffect::CopyKeyLine() { return e_.CopyGroupKeys() != 0; }
bool WipeGraphEffect::PasteKeyLine() { return e_.PasteGroupKeys() != 0; }
bool WipeGraphEffect::CanPasteKeyLine(int id) const { return e_.CanPasteGroupKeys(id) != 0; }
void WipeGraphEffect::RestoreSaved(int id) { e_.RestoreSaved(id); }
void WipeGraphEffect::RefreshAll(bool selectNearest) { e_.RefreshAll(selectNearest ? 1 : 0); }

// ---- the graph panel

WipeGraphModel::WipeGraphModel() { timeSuffix = "% Period"; }

// Returning true tells the caller that value was set; it is read from the options anew on each
// call.
bool WipeGraphModel::TooltipOption(int& value) const {
  value = Options().Tooltips;
  return true;
}

void WipeGraphModel::StoreFlags() const { fx::regvalues::RegWriteDword("GraphFlags", GetShowFlags()); }

std::vector<MenuEntry> WipeGraphModel::KeyMenu(int id, int key) const {
  static constexpr struct {
    int id;
    const char* text;
  } kTexts[] = {{4121, "Copy Value"},
                {4122, "Paste Value"},
                {4123, "Delete Keyframe"},
                {4119, "Enter Matching Value..."},
                {4120, "Snap to Time Pointer"},
                {-1, "Convert Keyframe To..."}};
  // The base decides which entries exist and this function changes just their texts, matched by
  // id. An id outside the table keeps the base's text, and an entry with id -1 gets the conversion
  // heading.
  std::vector<MenuEntry> m = GraphModel::KeyMenu(id, key);
  for (MenuEntry& e : m)
    for (const auto& t : kTexts)
      if (e.id == t.id) e.text = t.text;
  return m;
}

// Built anew for each call, so the check marks follow the current flags. An entry with id -1
// starts a group and one with -2 ends it, so the two must stay paired when entries are added. The
// conversion entries come from the preset table and grow with it.
std::vector<MenuEntry> WipeGraphModel::GraphMenu(uint32_t) const {
  const uint32_t flags = GetShowFlags();
  std::vector<MenuEntry> m;
  m.push_back({kCmdSyncTimeline, "Sync to Reriz Timeline"});
  m.push_back({});
  m.push_back({4100, "Show Grid", true, (flags & fxgraph::kFlagGrid) != 0});
  m.push_back({4101, "Show Scroll Bars", true, (flags & fxgraph::kFlagScrollBars) != 0});
  m.push_back({4118, "Sync Preview", true, (flags & fxgraph::kFlagSyncPreview) != 0});
  m.push_back({});
  m.push_back({4102, "Drag to Zoom In"});
  m.push_back({4105, "Fit Graph to Keyframes"});
  m.push_back({});
  m.push_back({-1, "Convert All Keyframes To..."});
  for (const fxgraph::InterpPreset& ip : fxgraph::kInterpPresets) m.push_back({ip.allKeysCommand, ip.name});
  m.push_back({-2});
  if (fxgraph::GraphEffect* e = Effect()) {
    int s = e->GetSelectedParamID();
    // Flip Horizontal stays enabled for all parameter types because it changes key times; the
    // entries tied to this flag need a parameter of type 1. Paste asks the effect instead, as it
    // depends on what was copied.
    bool real = e->GetParamType(s) == 1;
    m.push_back({-1, "Adjust Keyframe Line"});
    m.push_back({kCmdFlipHorizontal, "Flip Horizontal"});
    m.push_back({kCmdFlipVertical, "Flip Vertical", real});
    m.push_back({kCmdInvert, "Invert", real});
    m.push_back({kCmdScaleMove, "Scale/Move...", real});
    m.push_back({kCmdCopyLine, "Copy", real});
    m.push_back({kCmdPasteLine, "Paste", e->CanPasteKeyLine(s)});
    m.push_back({-2});
  }
  m.push_back({4107, "Restore Default"});
  return m;
}

// Key line commands are looked up first and finish here. The listed numbers and the range 4108 to
// 4114 go to the base model, and anything else is ignored, so a new menu command also needs an
// entry in one of these places.
void WipeGraphModel::OnGraphCommand(int command) {
  static constexpr struct {
    int command;
    KeyLineOp op;
  } kLineOps[] = {{kCmdFlipHorizontal, KeyLineOp::FlipTimes}, {kCmdFlipVertical, KeyLineOp::FlipValues},
                  {kCmdInvert, KeyLineOp::Invert},            {kCmdCopyLine, KeyLineOp::Copy},
                  {kCmdPasteLine, KeyLineOp::Paste},          {kCmdScaleMove, KeyLineOp::ScaleMove}};
  for (const auto& o : kLineOps) {
    if (o.command != command) continue;
    // Invert works in 0..100 unless the parameter has a clamp range.
    ApplyKeyLine(o.op, 0, 100);
    Notify(fxgraph::kNotifyKeys);
    // The notice goes out whether or not a sink is attached; the redraw needs one.
    if (sink()) sink()->Redraw();
    return;
  }
  switch (command) {
    case 4100:
    case 4101:
    case 4102:
    case 4104:
    case 4105:
    case 4106:
    case 4107:
    case 4118:
    case kCmdSyncTimeline: GraphModel::OnGraphCommand(command); return;
  }
  if (command >= 4108 && command <= 4114) GraphModel::OnGraphCommand(command);
}

// ---- the pane

GraphPaneLayout LayoutGraphPane(int cw, int ch, bool sliders) {
  GraphPaneLayout l;
  l.paramButton = {0, 0, 250, 20};
  // Six buttons of 22 pixels start at 250 and end at 250 + 6 * 22 = 382, which is where the
  // presets and the follow box begin.
  for (int i = 0; i < 6; ++i) l.keyButtons[i] = {250 + 22 * i, 0, 22, 20};
  l.presets = {382, 0, 30, 20};
  l.followBox = {382, 0, 14, 20};
  l.autoKeyBox = {396, 0, 14, 20};
  // For a pane of 400 x 300 the value slider covers x 381 to 399 and the time slider y 281 to 299.
  // The graph is 381 x 261 between them, and grows to 398 x 276 when the sliders are off.
  l.valueSlider = {cw - 19, 24, 18, ch - 42};
  l.timeSlider = {0, ch - 19, cw - 18, 18};
  l.graph = {0, 21, cw - 19, ch - 39};
  if (!sliders) l.graph.w += 17, l.graph.h += 15;
  l.slidersShown = sliders;
  return l;
}

GraphPaneModel::GraphPaneModel(fxgraph::GraphModel& graph, fxgraph::DialogSink& sink)
    : fxgraph::GraphDialogModel(graph, sink) {
  // Assigned in the body because a base class's member cannot be named in this constructor's
  // initializer list.
  defaultViewWithoutParam_ = false;
}

// Remembers the selected parameter for ToggleTarget when it differs from the one shown; ids 0 and
// 1 are not remembered. This runs before the base's Refresh, so shownParam still has its value
// from before this call.
void GraphPaneModel::Refresh(int message) {
  if (fxgraph::GraphEffect* e = Effect()) {
    int id = e->GetSelectedParamID();
    if (id != shownParam && id > 1) otherParam = id;
  }
  fxgraph::GraphDialogModel::Refresh(message);
}

// Lists the keyframed parameters in the effect's own index order; without an effect the list is
// empty.
std::vector<int> GraphPaneModel::MenuParams() const {
  std::vector<int> ids;
  fxgraph::GraphEffect* e = Effect();
  if (!e) return ids;
  for (int i = 0; i < e->GetParamCount(); ++i)
    if (int id = e->GetParamID(i); e->IsKeyframed(id)) ids.push_back(id);
  return ids;
}

// Switches between parameter 1 and the remembered one: with 7 remembered, 1 leads to 7 and 7 leads
// back to 1. The target must be keyframed at the time of the call, since it may have lost its keys
// after it was remembered; 0 means there is nothing to switch to.
int GraphPaneModel::ToggleTarget() const {
  fxgraph::GraphEffect* e = Effect();
  if (!e) return 0;
  if (e->GetSelectedParamID() == 1) return otherParam && e->IsKeyframed(otherParam) ? otherParam : 0;
  return e->IsKeyframed(1) ? 1 : 0;
}

}  // namespace mapwipe
