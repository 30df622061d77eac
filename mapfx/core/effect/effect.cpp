/*
 * Implements the common base of the effects: default answers for the methods an effect may
 * override, the position in time, the bound frames, the host callbacks, and access to parameters
 * by id. The parameters live in `data_` and their controls in `controls_`. A new current frame is
 * stored both as an index and as a snapped progress; RefreshAll then updates the key states,
 * interpolates, and lets the controls show the result. Before rendering, frames are bound with
 * BindFrames and checked by PrepareFrames, which asks the host for new pictures when the frame has
 * changed. Parameter blocks carry a version that must match on loading.
 */
#include "mapfx/core/effect/effect.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "mapfx/core/effect/registry.h"
#include "platform/base/le.h"

namespace {

// Atomic, so the factory can be installed on one thread and read on another without a lock.
std::atomic<FxControlFactory> g_controlFactory{nullptr};

}  // namespace

FxControlFactory FxGetControlFactory() { return g_controlFactory.load(); }
void FxSetControlFactory(FxControlFactory factory) { g_controlFactory.store(factory); }

CFxEffect::CFxEffect() = default;

// The controls are destroyed in the body, while the other members still exist.
CFxEffect::~CFxEffect() { controls_.clear(); }

// ---------------------------------------------------------------- virtual defaults

void CFxEffect::SetVeskerFile(std::string) {}
void CFxEffect::GetVeskerFile(std::string& path) { path.clear(); }
int CFxEffect::GetFieldOptions() { return 0; }
int CFxEffect::CanChooseSettings() { return 0; }
int CFxEffect::CanKeyframe() { return 1; }
int CFxEffect::GetEffectType() { return effectType_; }
int CFxEffect::GetHostMode() { return hostMode_; }
int CFxEffect::SetHostMode(int mode) {
  int old = hostMode_;
  hostMode_ = mode;
  // The former mode is returned so that a caller can put it back later.
  return old;
}
int CFxEffect::GetCurveParamID() { return 0; }
int CFxEffect::NeedsSourceUpdate() { return 0; }
int CFxEffect::ImportExportSettings(int*, int&, int) { return 0; }
int CFxEffect::CanIncludeVesker() { return 0; }
int CFxEffect::OnControlNotify(int, int) { return 0; }
int CFxEffect::GetHelpPage(char*, int, int, int) { return 0; }
int CFxEffect::GetKeyableParams(int*, int&, int) { return 0; }
int CFxEffect::StoreUIState() { return 0; }
int CFxEffect::GetParamCount() { return data_.GetParamCount(); }
int CFxEffect::Reserved17() { return 0; }
int CFxEffect::Reserved18() { return 0; }
int CFxEffect::SectionPresetMenu(int, HWND) { return 0; }
int CFxEffect::IsSectionPresetControl(int) { return 0; }
int CFxEffect::OnControlCommand(int) { return 0; }
int CFxEffect::HandlesParamChange(int) { return 0; }
int CFxEffect::GetPanelSize(int) { return 0; }
void CFxEffect::InvalidatePreview() {}
void CFxEffect::DeleteControls() { controls_.clear(); }
int CFxEffect::GetTabState() { return -1; }
int CFxEffect::Reserved27() { return 0; }
int CFxEffect::Reserved28() { return 0; }
void CFxEffect::PersistOptions() {}
void CFxEffect::EnableRedoButton(bool) {}
void CFxEffect::EnableUndoButton(bool) {}
int CFxEffect::LoadSettingsFile(const char*, const int*, int) { return 0; }
int CFxEffect::LoadDefaultSettings(const int*, int) { return 0; }
int CFxEffect::Reserved34() { return 0; }
const char* CFxEffect::GetParamLabel(int id) {
  CFxParam* p = FindParam(id);
  return p ? p->GetLabel() : nullptr;
}
CFxFrame* CFxEffect::Render(int) { return nullptr; }
// Passing the call on means that an effect overriding Render alone is reached through both
// methods.
CFxFrame* CFxEffect::RenderFrame(int fieldMode) { return Render(fieldMode); }
// SaveParamBlock writes this number and LoadParamBlock compares it, so changing it in an effect
// makes blocks saved earlier unloadable.
int CFxEffect::GetBlockVersion() { return 0; }
int CFxEffect::CreateControls(HWND, int, int) { return 0; }
int CFxEffect::InterpolateSpecial(int, double, const void*, uint32_t, const void*, uint32_t, void*) { return 0; }

bool CFxEffect::AddParam(const uint8_t* keyBlock, const FxParamInfo* info) {
  if (!keyBlock || !info) return false;
  auto p = std::make_unique<CFxParam>();
  // The parameter joins the list only once it is complete; after a failed Create the unique_ptr
  // frees it and `data_` is unchanged.
  if (!p->Create(keyBlock, info)) return false;
  data_.AddParam(std::move(p));
  return true;
}

// ---------------------------------------------------------------- progress and frames

double CFxEffect::SnapProgress(double p) const {
  p = std::clamp(p, 0.0, 1.0);
  // std::clamp returns a NaN as it is, because both of its comparisons are false, so it is caught
  // here before the conversion to int.
  if (!(p >= 0)) p = 0;  // NaN
  // With a single frame the divisor below would be zero.
  if (frameCount_ <= 1) return 0;
  int n1 = frameCount_ - 1;
  // Snaps to the nearest frame position. With 5 frames and p = 0.3, 0.3 * 4 + 0.5 = 1.7 is cut to
  // 1, giving 1 / 4 = 0.25.
  return std::clamp(static_cast<int>(p * n1 + 0.5) / static_cast<double>(n1), 0.0, 1.0);
}

int CFxEffect::SetProgress(double p) {
  if (frameCount_ < 2) {
    progress_ = 0;
    currentFrame_ = 0;
    return 0;
  }
  progress_ = SnapProgress(p);
  // Adding 0.5 keeps a product that falls just under a whole number from being cut to the frame
  // before.
  currentFrame_ = static_cast<int>(progress_ * (frameCount_ - 1) + 0.5);
  return currentFrame_;
}

void CFxEffect::SetFrameCount(int n) {
  if (n < 0) return;
  frameCount_ = n;
  // The progress is kept and the frame index follows from it: frame 1 of 5 is progress 0.25, which
  // becomes frame 2 once there are 9 frames.
  SetProgress(progress_);
}

bool CFxEffect::SetCurrentFrame(int f) {
  // With a frame count of 0 no index passes. A rejected index moves the effect to frame 0 and
  // skips the refresh below.
  if (f >= 0 && f <= frameCount_ - 1) {
    currentFrame_ = f;
    progress_ = frameCount_ < 2 ? 0 : SnapProgress(static_cast<double>(f) / (frameCount_ - 1));
    if (autoUpdate_) RefreshAll(true);
    return true;
  }
  progress_ = 0;
  currentFrame_ = 0;
  return false;
}

int CFxEffect::SetFrameRate(int rate) {
  frameRate_ = rate;
  return 1;
}

bool CFxEffect::BindFrames(const CFxFrame* a, const CFxFrame* b, const CFxFrame* dst, int lastFrame) {
  if (!a || !b || !dst) return false;
  // The frame objects are copied, so the pointers passed in are not kept. `lastFrame` tells
  // PrepareFrames which frame these pictures already show.
  frames_[0] = *a;
  frames_[1] = *b;
  frames_[2] = *dst;
  lastFrame_ = lastFrame;
  return true;
}

// Slots 0 to 2 are the two sources and the destination from BindFrames; index 3 reaches a slot
// that BindFrames leaves alone.
CFxFrame* CFxEffect::GetFrame(int index) { return (index >= 0 && index <= 3) ? &frames_[index] : nullptr; }

bool CFxEffect::FramesMatch(int fieldMode) const {
  const CFxFrame &a = frames_[0], &b = frames_[1], &d = frames_[2];
  // Each source is compared with the destination, which also makes the two sources agree with each
  // other.
  for (const CFxFrame* s : {&a, &b})
    if (s->GetWidth() != d.GetWidth() || s->GetHeight() != d.GetHeight() || s->GetStride() != d.GetStride() ||
        s->GetFlags() != d.GetFlags())
      return false;
  return a.IsValid(fieldMode) && b.IsValid(fieldMode) && d.IsValid(fieldMode);
}

bool CFxEffect::PrepareFrames(int fieldMode) {
  if (!FramesMatch(fieldMode)) return false;
  // The pictures already belong to this frame, so the host is not asked again.
  if (currentFrame_ == lastFrame_) return true;
  // The effect itself is passed as the target of the request. The frame counts as handled
  // afterwards even when no request could be sent.
  if (frameRequest_ && frameContext_ && autoRender_) frameRequest_(0, currentFrame_, this, frameContext_);
  lastFrame_ = currentFrame_;
  return true;
}

// ---------------------------------------------------------------- host values

void CFxEffect::SetPixelAspect(double aspect) {
  // The test is negated so that a NaN, for which every comparison is false, also ends at the lower
  // limit. An aspect of 0 becomes 0.1 and one of 25 becomes 10.
  if (!(aspect >= 0.1))
    pixelAspect_ = 0.1;  // NaN too
  else if (aspect > 10)
    pixelAspect_ = 10;
  else
    pixelAspect_ = aspect;
}

int CFxEffect::SetHostFlags(int flags) {
  int old = hostFlags_;
  hostFlags_ = flags;
  return old;
}

namespace {

// Stores a host callback with its context; nothing when either is missing.
template <typename Fn>
bool StoreCallback(Fn fn, void* context, Fn& slot, void*& slotContext) {
  // A refused call leaves the earlier pair in place, so passing null does not remove a callback.
  // Function and context are always set together.
  if (!fn || !context) return false;
  slot = fn;
  slotContext = context;
  return true;
}

}  // namespace

bool CFxEffect::RequestFrame(int frame, void* target) {
  if (!HasFrameCallback()) return false;
  frameRequest_(0, frame, target, frameContext_);
  return true;
}

bool CFxEffect::SetFrameCallback(FxFrameRequest fn, void* context) {
  return StoreCallback(fn, context, frameRequest_, frameContext_);
}

bool CFxEffect::SetPreviewCallbackA(FxPreviewCallback fn, void* context) {
  return StoreCallback(fn, context, previewA_, previewContextA_);
}

bool CFxEffect::SetPreviewCallbackB(FxPreviewCallback fn, void* context) {
  return StoreCallback(fn, context, previewB_, previewContextB_);
}

int CFxEffect::WriteHostBlock() {
  if (!hostBlock_) return 0;
  SaveParamBlock(hostBlock_, nullptr, 0);
  return 1;
}

// ---------------------------------------------------------------- parameter block

void CFxEffect::LoadParamBlock(const void* block, size_t size, const int* ids, int n) {
  const uint8_t* b = static_cast<const uint8_t*>(block);
  // The size is tested before the version is read, so a short block is never read past its end. A
  // block that is refused leaves the parameters untouched.
  if (!b || size < kFxParamBlockHeader || fx::le::I32(b) != GetBlockVersion()) return;
  data_.LoadParamBlock(b, std::min<size_t>(size, kFxParamBlockMax), ids, n);
}

int CFxEffect::SaveParamBlock(void* buffer, const int* ids, int n) {
  uint8_t* b = static_cast<uint8_t*>(buffer);
  if (!b) return 0;
  int count = 0;
  int body = data_.SaveParamBlock(b, count, ids, n);
  // Nothing to save: the result is 0 and the header is left unwritten.
  if (body == 0) return 0;
  // Header layout: version at byte 0, zero at 4, frame count at 8, body size at 12, parameter
  // count at 16. The buffer's size is not passed in, so the caller must provide room for the
  // header and the whole body.
  fx::le::PutI32(b, GetBlockVersion());
  fx::le::PutI32(b + 4, 0);
  fx::le::PutI32(b + 8, frameCount_);
  fx::le::PutI32(b + 12, body);
  fx::le::PutI32(b + 16, count);
  return body + kFxParamBlockHeader;
}

bool CFxEffect::SetMenuParam(int id, int key, int value) {
  CFxParam* p = FindParam(id);
  // The value is written below as a 32-bit integer, so a parameter of another size is refused.
  if (!p || p->GetValueSize() != 4) return false;
  // The order matters: first the key is made current, then the new value goes into the buffer, and
  // then the sync works from that buffer.
  data_.SetCurrentKeyInGroup(id, key);
  fx::le::PutI32(p->GetValueBuffer(), value);
  data_.SyncValueInGroup(id, false);
  return true;
}

void CFxEffect::RefreshAll(bool selectNearest) {
  // Key states and values are brought up to date before the controls are touched, since the
  // controls would otherwise show the previous frame.
  data_.UpdateKeyStates(currentFrame_, frameCount_, selectNearest);
  InterpolateAll();
  for (auto& c : controls_) c->UpdateKeyButton();
  for (auto& c : controls_) c->UpdateValue();
}

// ---------------------------------------------------------------- forwarders

int CFxEffect::GetKeyCount(int id) const {
  CFxParam* p = FindParam(id);
  // An unknown id gives 0, which cannot be told from a parameter without keys. The other getters
  // here likewise answer with 0, false or null.
  return p ? p->GetKeyCount() : 0;
}
bool CFxEffect::GetKeyPoint(int id, int k, CFxKeyPoint& point) const {
  CFxParam* p = FindParam(id);
  return p && p->GetKeyPoint(k, point);
}
int CFxEffect::GetCurrentKey(int id) const {
  CFxParam* p = FindParam(id);
  return p ? p->GetCurrentKey() : 0;
}
bool CFxEffect::IsParamSelected(int id) const {
  CFxParam* p = FindParam(id);
  return p && p->IsSelected();
}
int CFxEffect::GetParamDimension(int id) const {
  CFxParam* p = FindParam(id);
  return p ? p->GetDimension() : 0;
}
uint32_t CFxEffect::GetGraphColor(int id) const {
  CFxParam* p = FindParam(id);
  return p ? p->GetGraphColor() : 0;
}
uint32_t CFxEffect::GetGraphColor2(int id) const {
  CFxParam* p = FindParam(id);
  return p ? p->GetGraphColor2() : 0;
}
bool CFxEffect::GetLimits(int id, double& min, double& max) const {
  CFxParam* p = FindParam(id);
  // For an unknown id `min` and `max` keep what the caller had in them, so the result must be
  // checked before they are used.
  if (p) p->GetLimits(min, max);
  return p != nullptr;
}
bool CFxEffect::GetViewRange(int id, double& min, double& max) const {
  CFxParam* p = FindParam(id);
  if (p) p->GetViewRange(min, max);
  return p != nullptr;
}
bool CFxEffect::GetSavedViewRange(int id, double& min, double& max) const {
  CFxParam* p = FindParam(id);
  if (p) p->GetSavedViewRange(min, max);
  return p != nullptr;
}
bool CFxEffect::SetLimits(int id, double min, double max) {
  CFxParam* p = FindParam(id);
  if (p) p->SetLimits(min, max);
  return p != nullptr;
}
bool CFxEffect::SetViewRange(int id, double min, double max) {
  CFxParam* p = FindParam(id);
  if (p) p->SetViewRange(min, max);
  return p != nullptr;
}
bool CFxEffect::GetKeyValueRange(int id, double& min, double& max) const {
  CFxParam* p = FindParam(id);
  return p && p->GetKeyValueRange(min, max);
}
bool CFxEffect::IsParamToggle(int id) const {
  CFxParam* p = FindParam(id);
  return p && p->IsToggle();
}
uint8_t* CFxEffect::GetValueBuffer(int id) const {
  CFxParam* p = FindParam(id);
  return p ? p->GetValueBuffer() : nullptr;
}
bool CFxEffect::GetClampRange(int id, double& min, double& max) const {
  CFxParam* p = FindParam(id);
  if (!p) {
    // Unlike the other range getters, this one sets both ends to 0 for an unknown id.
    min = max = 0;
    return false;
  }
  return p->GetClampRange(min, max);
}
bool CFxEffect::IsKeyframed(int id) const {
  CFxParam* p = FindParam(id);
  return p && p->IsKeyframed();
}
int CFxEffect::GetParamType(int id) const {
  CFxParam* p = FindParam(id);
  return p ? p->GetType() : 0;
}

// ---------------------------------------------------------------- controls

bool FxAddControl(std::vector<std::unique_ptr<CFxControl>>& list, int kind, int link, const void* definition,
                  HWND parent) {
  // The enumerators count up from 2 without gaps, so two comparisons cover every valid kind.
  if (kind < FxCtlSlider || kind > FxCtlButton) return false;
  FxControlFactory factory = FxGetControlFactory();
  if (!factory) return false;
  std::unique_ptr<CFxControl> c(factory(kind));
  if (!c) return false;
  // Moving the unique_ptr into the list does not move the control, so this pointer stays good
  // after the push, even if the vector grows.
  CFxControl* raw = c.get();
  list.push_back(std::move(c));
  raw->CreateFromDef(parent, definition);
  raw->SetParamID(link);
  return true;
}

bool CFxEffect::CreateControl(int kind, int link, const void* definition, HWND parent) {
  return FxAddControl(controls_, kind, link, definition, parent);
}

void CFxEffect::RedrawControls() {
  for (auto& c : controls_) c->UpdateValue();
}

bool CFxEffect::UpdateControl(int id) {
  CFxParam* p = FindParam(id);
  if (!p) return false;
  // Controls are matched by the parameter's control id, not by `id` itself. The search stops at
  // the first match, so a second control linked to the same parameter is not updated.
  for (auto& c : controls_)
    if (c->GetParamID() == p->GetControlID()) {
      c->UpdateValue();
      return true;
    }
  return false;
}

CFxControl* CFxEffect::FindControl(int controlID) {
  // This looks for the control's own id, whereas UpdateControl compares the id of the parameters
  // it shows. The list keeps ownership of the result, which is valid until the controls are
  // deleted.
  for (auto& c : controls_)
    if (c->GetControlID() == controlID) return c.get();
  return nullptr;
}

void CFxEffect::ApplyControlOptions() {
  for (auto& c : controls_) c->SetOptions(Tooltips, ConfirmDelete);
}

// ---------------------------------------------------------------- option words

int CFxEffect::LoadOptions() {
  // Without a registry key the options keep their current values, and the call still reports
  // success.
  if (!registryKey) return 1;
  struct Word {
    const char* name;
    int* word;
  };
  const Word words[] = {
      {"Tooltips", &Tooltips},
      {"ConfirmDelete", &ConfirmDelete},
      {"TimeInFrames", &TimeInFrames},
      {"ConfirmExit", &ConfirmExit},
      {"ShowPIPUI", &ShowPIPUI},
      {"ShowSafe", &ShowSafe},
      {"Acceleration", &Acceleration},
      {"PreviewDropFrame", &PreviewDropFrame},
      {"PreviewNoUpdateSource", &PreviewNoUpdateSource},
      {"PreviewNoUpdateUI", &PreviewNoUpdateUI},
      {"AutoAdd", &AutoAdd},
      {"AutoOpen", &AutoOpen},
      {"AutoClose", &AutoClose},
      {"AutoHide", &AutoHide},
      {"MiniUIText", &MiniUIText},
  };
  for (const Word& w : words) {
    uint32_t v;
    // A value that is absent leaves its option as it was.
    if (!RegReadDword(registryKey, w.name, &v)) continue;
    *w.word = static_cast<int>(v);
    // `timeDisplay` is the inverse of TimeInFrames: a stored 0 gives 1, and any other number gives
    // 0.
    if (w.word == &TimeInFrames) timeDisplay = v == 0 ? 1 : 0;
  }
  return 1;
}

int CFxEffect::SaveOptions() {
  if (!registryKey) return 1;
  struct Word {
    const char* name;
    int value;
  };
  // `timeDisplay` is not in the list because LoadOptions works it out again from TimeInFrames.
  const Word words[] = {
      {"ConfirmDelete", ConfirmDelete},
      {"TimeInFrames", TimeInFrames},
      {"ConfirmExit", ConfirmExit},
      {"ShowPIPUI", ShowPIPUI},
      {"Tooltips", Tooltips},
      {"ShowSafe", ShowSafe},
      {"Acceleration", Acceleration},
      {"PreviewDropFrame", PreviewDropFrame},
      {"PreviewNoUpdateSource", PreviewNoUpdateSource},
      {"PreviewNoUpdateUI", PreviewNoUpdateUI},
      {"AutoAdd", AutoAdd},
      {"AutoOpen", AutoOpen},
      {"AutoClose", AutoClose},
      {"AutoHide", AutoHide},
      {"MiniUIText", MiniUIText},
  };
  // The cast pairs with the one in LoadOptions: -1 is stored as 0xFFFFFFFF and comes back as -1.
  for (const Word& w : words) RegWriteDword(registryKey, w.name, static_cast<uint32_t>(w.value));
  return 1;
}
