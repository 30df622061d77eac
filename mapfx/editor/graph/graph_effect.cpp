/*
 * Passes each graph call straight on to the CFxEffect held by reference in e_, with arguments,
 * results and out parameters unchanged. Nothing is cached here, so a call made after an edit sees
 * the effect's state at that moment, and two adapters over one effect can't disagree. The effect
 * isn't owned and has to outlive the adapter. Any check of ids, key indexes or ranges is left to
 * the effect, whose result comes back as it is.
 */
#include "mapfx/editor/graph/graph_effect.h"

#include "mapfx/core/effect/effect.h"

namespace fxgraph {

// The looked-up parameter is reduced to a yes or no, so graph code deals in ids and never holds a
// pointer into the effect.
bool MapfxGraphEffect::HasParam(int id) const { return e_.FindParam(id) != nullptr; }
int MapfxGraphEffect::GetParamCount() const { return e_.GetParamCount(); }
int MapfxGraphEffect::GetParamID(int index) const { return e_.GetParamID(index); }
int MapfxGraphEffect::GetSelectedParamID() const { return e_.GetSelectedParamID(); }
const char* MapfxGraphEffect::GetParamLabel(int id) const { return e_.GetParamLabel(id); }
int MapfxGraphEffect::GetParamType(int id) const { return e_.GetParamType(id); }
bool MapfxGraphEffect::IsParamSelected(int id) const { return e_.IsParamSelected(id); }
bool MapfxGraphEffect::IsKeyframed(int id) const { return e_.IsKeyframed(id); }
int MapfxGraphEffect::GetParamDimension(int id) const { return e_.GetParamDimension(id); }
bool MapfxGraphEffect::IsParamToggle(int id) const { return e_.IsParamToggle(id); }
uint32_t MapfxGraphEffect::GetGraphColor(int id) const { return e_.GetGraphColor(id); }
uint32_t MapfxGraphEffect::GetGraphColor2(int id) const { return e_.GetGraphColor2(id); }
int MapfxGraphEffect::GetKeyCount(int id) const { return e_.GetKeyCount(id); }
int MapfxGraphEffect::GetCurrentKey(int id) const { return e_.GetCurrentKey(id); }
// The result alone doesn't tell whether the selection moved; GraphModel::LeftDown compares
// GetCurrentKey before and after for that.
bool MapfxGraphEffect::SetCurrentKey(int id, int k) { return e_.SetCurrentKey(id, k); }
bool MapfxGraphEffect::GetKeyPoint(int id, int k, CFxKeyPoint& kp) const { return e_.GetKeyPoint(id, k, kp); }
// kp goes on as a non-const reference, so the effect is free to write to it; callers in the graph
// model pass a local copy.
bool MapfxGraphEffect::SetKeyPoint(int id, int k, CFxKeyPoint& kp) { return e_.SetKeyPoint(id, k, kp); }
bool MapfxGraphEffect::GetKeyedValue(int id, double t, double* out) { return e_.GetKeyedValue(id, t, out); }
// A false result has a meaning to the caller: GraphModel::LeftDown then starts a pan instead of
// dragging a new key.
bool MapfxGraphEffect::InsertKeyAtProgress(int id, double t) { return e_.InsertKeyAtProgress(id, t); }
bool MapfxGraphEffect::DeleteCurrentKey(int id) { return e_.DeleteCurrentKey(id); }
void MapfxGraphEffect::SetKeyMode(int id, int mode) { e_.SetKeyMode(id, mode); }
bool MapfxGraphEffect::ReverseKeys(int id) { return e_.ReverseKeys(id); }
bool MapfxGraphEffect::GetLimits(int id, double& lo, double& hi) const { return e_.GetLimits(id, lo, hi); }
bool MapfxGraphEffect::SetLimits(int id, double lo, double hi) { return e_.SetLimits(id, lo, hi); }
bool MapfxGraphEffect::GetViewRange(int id, double& lo, double& hi) const { return e_.GetViewRange(id, lo, hi); }
bool MapfxGraphEffect::SetViewRange(int id, double lo, double hi) { return e_.SetViewRange(id, lo, hi); }
bool MapfxGraphEffect::GetSavedViewRange(int id, double& lo, double& hi) const {
  return e_.GetSavedViewRange(id, lo, hi);
}
bool MapfxGraphEffect::GetKeyValueRange(int id, double& lo, double& hi) const {
  return e_.GetKeyValueRange(id, lo, hi);
}
// When this gives false, GraphModel::RefreshLimits falls back on the range of the key values.
bool MapfxGraphEffect::GetClampRange(int id, double& lo, double& hi) const { return e_.GetClampRange(id, lo, hi); }
double MapfxGraphEffect::GetProgress() const { return e_.GetProgress(); }
void MapfxGraphEffect::SetProgress(double p) { e_.SetProgress(p); }
int MapfxGraphEffect::GetKeyFollow() const { return e_.GetKeyFollow(); }
// The flag travels as an int both ways, so a caller that saves it with GetKeyFollow can put back
// exactly what it read.
void MapfxGraphEffect::SetKeyFollow(int on) { e_.SetKeyFollow(on); }
int MapfxGraphEffect::GetAutoKey() const { return e_.GetAutoKey(); }
bool MapfxGraphEffect::CopyKey() { return e_.CopyKey(); }
bool MapfxGraphEffect::PasteKey() { return e_.PasteKey(); }
bool MapfxGraphEffect::CanPasteKey(int id) const { return e_.CanPasteKey(id); }
bool MapfxGraphEffect::CopyKeyLine() { return e_.CopyKeyLine(); }
bool MapfxGraphEffect::PasteKeyLine() { return e_.PasteKeyLine(); }
bool MapfxGraphEffect::CanPasteKeyLine(int id) const { return e_.CanPasteKeyLine(id); }
void MapfxGraphEffect::RestoreSaved(int id) { e_.RestoreSaved(id); }
void MapfxGraphEffect::RefreshAll(bool selectNearest) { e_.RefreshAll(selectNearest); }

}  // namespace fxgraph
