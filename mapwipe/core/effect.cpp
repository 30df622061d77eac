/*
 * Keeps the effect's position as a progress in 0..1 together with a matching frame number, answers
 * parameter queries by ID from data_, and owns the editor controls. SetCurrentFrame can pass a
 * move on to RefreshAll, which updates the key states, interpolates the values and then has the
 * controls show them. For rendering, BindFrames stores the three frames and PrepareFrames then
 * checks that they fit together. A control factory must be installed before CreateControl can
 * succeed.
 */
#include "mapwipe/core/effect.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "mapfx/core/kernels/pixel.h"
#include "platform/base/le.h"

namespace mapwipe {
namespace {

// Atomic, so the factory can be installed on one thread and read on another without a lock.
std::atomic<ControlFactory> g_controlFactory{nullptr};

}  // namespace

ControlFactory GetControlFactory() { return g_controlFactory.load(); }
void SetControlFactory(ControlFactory factory) { g_controlFactory.store(factory); }

CFxEffect::CFxEffect() { data_.SetBodyRule(FxBodyRule::RefuseOversized); }

// The controls go first, while the parameters and frames still exist.
CFxEffect::~CFxEffect() { controls_.clear(); }

// ---------------------------------------------------------------- virtual defaults

int CFxEffect::GetHostMode() { return hostMode_; }
int CFxEffect::SetHostMode(int mode) {
  const int old = hostMode_;
  hostMode_ = mode;
  return old;
}
// From here to InterpolateSpecial, apart from DeleteControls, the defaults do nothing and answer 0
// or null, except this one with -1; a derived effect overrides what it supports.
int CFxEffect::GetTabState() { return -1; }
int CFxEffect::GetFieldOptions() { return 0; }
int CFxEffect::GetInvertAlpha() { return 0; }
void CFxEffect::SaveOptions() {}
void CFxEffect::EnableRedoButton(int) {}
void CFxEffect::EnableUndoButton(int) {}
int CFxEffect::LoadSettingsFile(const char*, const int*, int) { return 0; }
int CFxEffect::LoadDefaultSettings(const int*, int) { return 0; }
int CFxEffect::HasPlacementHandles() { return 0; }
CFxFrame* CFxEffect::Render(int) { return nullptr; }
void CFxEffect::DeleteControls() { controls_.clear(); }
int CFxEffect::GetBlockVersion() { return 0; }
int CFxEffect::CreateControls(HWND, int, int) { return 0; }
int CFxEffect::InterpolateSpecial(int, double, const void*, uint32_t, const void*, uint32_t, void*) { return 0; }

int CFxEffect::AddParam(const uint8_t* keyBlock, const FxParamInfo* info) {
  if (!keyBlock || !info) return 0;
  auto p = std::make_unique<CFxParam>();
  // A parameter that fails to build is freed here and never reaches data_, which owns those that
  // succeed.
  if (!p->Create(keyBlock, info)) return 0;
  data_.AddParam(std::move(p));
  return 1;
}

// ---------------------------------------------------------------- forwarders

int CFxEffect::GetKeyCount(int id) const {
  const CFxParam* p = FindParam(id);
  return p ? p->GetKeyCount() : 0;
}
int CFxEffect::GetKeyPoint(int id, int k, CFxKeyPoint* point) const {
  const CFxParam* p = FindParam(id);
  return p && point && p->GetKeyPoint(k, *point);
}
uint32_t CFxEffect::GetGraphColor(int id) const {
  const CFxParam* p = FindParam(id);
  return p ? p->GetGraphColor() : 0;
}
uint32_t CFxEffect::GetGraphColor2(int id) const {
  const CFxParam* p = FindParam(id);
  return p ? p->GetGraphColor2() : 0;
}
int CFxEffect::GetCurrentKey(int id) const {
  const CFxParam* p = FindParam(id);
  return p ? p->GetCurrentKey() : 0;
}
int CFxEffect::IsParamSelected(int id) const {
  const CFxParam* p = FindParam(id);
  return p && p->IsSelected();
}
int CFxEffect::GetParamStateBit1(int id) const {
  const CFxParam* p = FindParam(id);
  return p && (p->GetInfo().state & 2) != 0;
}
int CFxEffect::GetParamDimension(int id) const {
  const CFxParam* p = FindParam(id);
  return p ? p->GetDimension() : 0;
}
const char* CFxEffect::GetParamLabel(int id) const {
  const CFxParam* p = FindParam(id);
  return p ? p->GetLabel() : nullptr;
}

namespace {

// A range query on a parameter: 1 after `get` filled both ends, 0 without the parameter.
template <typename Get>
int Range(const CFxParam* p, double* low, double* high, Get get) {
  if (!p || !low || !high) return 0;
  return get(*p, *low, *high) ? 1 : 0;
}

}  // namespace

// The comma makes the lambda answer true after the call, so only a missing parameter or null
// pointer gives 0. GetKeyValueRange and GetClampRange pass on the parameter's own answer and can
// give 0 for one that exists.
int CFxEffect::GetLimits(int id, double* lo, double* hi) const {
  return Range(FindParam(id), lo, hi, [](const CFxParam& p, double& a, double& b) { return p.GetLimits(a, b), true; });
}
int CFxEffect::GetViewRange(int id, double* lo, double* hi) const {
  return Range(FindParam(id), lo, hi, [](const CFxParam& p, double& a, double& b) { return p.GetViewRange(a, b), true; });
}
int CFxEffect::GetSavedViewRange(int id, double* lo, double* hi) const {
  return Range(FindParam(id), lo, hi,
               [](const CFxParam& p, double& a, double& b) { return p.GetSavedViewRange(a, b), true; });
}
int CFxEffect::GetKeyValueRange(int id, double* lo, double* hi) const {
  return Range(FindParam(id), lo, hi, [](const CFxParam& p, double& a, double& b) { return p.GetKeyValueRange(a, b); });
}
int CFxEffect::GetClampRange(int id, double* lo, double* hi) const {
  return Range(FindParam(id), lo, hi, [](const CFxParam& p, double& a, double& b) { return p.GetClampRange(a, b); });
}
// The result says whether the parameter was found, not what it did with the limits.
int CFxEffect::SetLimits(int id, double low, double high) {
  CFxParam* p = FindParam(id);
  if (p) p->SetLimits(low, high);
  return p != nullptr;
}
int CFxEffect::SetViewRange(int id, double low, double high) {
  CFxParam* p = FindParam(id);
  if (p) p->SetViewRange(low, high);
  return p != nullptr;
}
int CFxEffect::IsParamToggle(int id) const {
  const CFxParam* p = FindParam(id);
  return p && p->IsToggle();
}
uint8_t* CFxEffect::GetValueBuffer(int id) const {
  CFxParam* p = FindParam(id);
  return p ? p->GetValueBuffer() : nullptr;
}
int* CFxEffect::GetParamState(int id) const {
  CFxParam* p = FindParam(id);
  return p ? p->GetState() : nullptr;
}
int CFxEffect::IsKeyframed(int id) const {
  const CFxParam* p = FindParam(id);
  return p && p->IsKeyframed();
}
int CFxEffect::GetParamType(int id) const {
  const CFxParam* p = FindParam(id);
  return p ? p->GetType() : 0;
}

// ---------------------------------------------------------------- progress and frames

double CFxEffect::SnapProgress(double p) const {
  if (!(p >= 0)) p = 0;  // NaN too
  if (p > 1) p = 1;
  if (!snapping_) return p;
  if (frameCount_ <= 1) return 0;
  const int c = frameCount_ - 1;
  return std::clamp(fxpix::TruncSat(p * c + 0.5, 0, INT32_MAX) / static_cast<double>(c), 0.0, 1.0);
}

// Unlike SetCurrentFrame, this does not refresh the controls, so a caller that wants them updated
// calls RefreshAll.
int CFxEffect::SetProgress(double p) {
  if (frameCount_ < 2) {
    progress_ = 0;
    currentFrame_ = 0;
    return 0;
  }
  progress_ = SnapProgress(p);
  // The frame comes from the held progress, so the two agree. With snapping off and 11 frames,
  // 0.37 stays 0.37 but the frame is still 4.
  currentFrame_ = fxpix::TruncSat(progress_ * (frameCount_ - 1) + 0.5, 0, INT32_MAX);
  return currentFrame_;
}

void CFxEffect::SetFrameCount(int n) {
  if (n < 0) return;
  frameCount_ = n;
  // The old progress is fitted to the new count: 0.3 of 11 frames becomes frame 1 and 0.25 when
  // there are 5. Going below 2 frames resets it to 0, and a later increase does not bring it back.
  SetProgress(progress_);
}

int CFxEffect::SetCurrentFrame(int f) {
  // A frame out of range moves to the start and answers 0 without a refresh. With a count of 0
  // this refuses every frame.
  if (f < 0 || f > frameCount_ - 1) {
    progress_ = 0;
    currentFrame_ = 0;
    return 0;
  }
  currentFrame_ = f;
  progress_ = frameCount_ < 2 ? 0 : SnapProgress(static_cast<double>(f) / (frameCount_ - 1));
  if (autoUpdate_) RefreshAll(1);
  return 1;
}

// Nothing is stored unless all three are given. Sizes are not compared until PrepareFrames, and
// the mask is left as it was.
int CFxEffect::BindFrames(const CFxFrame* a, const CFxFrame* b, const CFxFrame* dst, int frame) {
  if (!a || !b || !dst) return 0;
  frames_[0] = *a;
  frames_[1] = *b;
  frames_[2] = *dst;
  lastFrame_ = frame;
  return 1;
}

int CFxEffect::SetMaskFrame(const CFxFrame* mask) {
  // Null removes the mask by storing an empty frame; the 0 returned then means no mask is set.
  if (!mask) {
    frames_[3] = CFxFrame();
    return 0;
  }
  frames_[3] = *mask;
  return 1;
}

CFxFrame* CFxEffect::GetFrame(int index) { return index >= 0 && index <= 3 ? &frames_[index] : nullptr; }

int CFxEffect::PrepareFrames(int fieldMode) {
  const CFxFrame &a = frames_[0], &b = frames_[1], &d = frames_[2];
  // B and the destination must match A in width, height, stride and flags. The mask takes no part
  // in this check.
  for (const CFxFrame* f : {&b, &d})
    if (f->GetWidth() != a.GetWidth() || f->GetHeight() != a.GetHeight() || f->GetStride() != a.GetStride() ||
        f->GetFlags() != a.GetFlags())
      return 0;
  if (!a.IsValid(fieldMode) || !b.IsValid(fieldMode) || !d.IsValid(fieldMode)) return 0;
  // Replaces the frame number given to BindFrames, and only once all checks have passed.
  lastFrame_ = currentFrame_;
  return 1;
}

void CFxEffect::SetHostAspect(double a) { hostAspect_ = !(a >= 0.1) ? 0.1 : a > 10 ? 10 : a; }

int CFxEffect::SetBackgroundMode(int mode) {
  static const uint32_t kColours[4] = {0x00000000u, 0x00000000u, 0xFF808080u, 0xFFFFFFFFu};
  backgroundMode_ = mode;
  // A mode outside 0..3 is still stored and returned but leaves the colour alone. Modes 0 and 1
  // share the same all-zero colour.
  if (mode >= 0 && mode <= 3) backgroundColour_ = kColours[mode];
  return mode;
}

// ---------------------------------------------------------------- parameter blocks

int CFxEffect::SaveParamBlock(void* buffer, const int* ids, int n) {
  auto* b = static_cast<uint8_t*>(buffer);
  if (!b) return 0;
  int count = 0;
  // The body is written first because its size and count are needed for the header. A body of 100
  // bytes returns 120 with the 20-byte header; an empty one returns 0 and leaves the header
  // unwritten.
  const int body = data_.SaveParamBlock(b, count, ids, n);
  if (body == 0) return 0;
  fx::le::PutI32(b, GetBlockVersion());
  fx::le::PutI32(b + 4, 0);
  fx::le::PutI32(b + 8, frameCount_);
  fx::le::PutI32(b + 12, body);
  fx::le::PutI32(b + 16, count);
  return body + kFxParamBlockHeader;
}

void CFxEffect::LoadParamBlock(const void* block, size_t size, const int* ids, int n) {
  const auto* b = static_cast<const uint8_t*>(block);
  // The size is tested before the version is read, so a short block is never read past its end. A
  // block from another version is ignored without a report.
  if (!b || size < kFxParamBlockHeader || fx::le::I32(b) != GetBlockVersion()) return;
  data_.LoadParamBlock(b, std::min<size_t>(size, kFxParamBlockMax), ids, n);
}

// ---------------------------------------------------------------- controls

int CFxEffect::CreateControl(int kind, int controlID, const void* definition, HWND parent) {
  const ControlFactory factory = GetControlFactory();
  if (kind < kSlider || kind > kButtonControl || !factory) return 0;
  std::unique_ptr<CFxControl> c(factory(kind));
  if (!c) return 0;
  CFxControl* raw = c.get();
  // The list takes ownership before the window is made; raw stays valid because only the pointer
  // moves, not the control.
  controls_.push_back(std::move(c));
  raw->Create(parent, definition);
  // Set after Create, so this ID replaces one the control took from its definition.
  raw->SetControlID(controlID);
  return 1;
}

CFxControl* CFxEffect::FindControl(int controlID) const {
  for (auto& c : controls_)
    if (c->GetControlID() == controlID) return c.get();
  return nullptr;
}

int CFxEffect::UpdateControl(int id) {
  const CFxParam* p = FindParam(id);
  // Two steps: the parameter ID leads to the parameter, whose control ID then finds the control.
  CFxControl* c = p ? FindControl(p->GetControlID()) : nullptr;
  if (!c) return 0;
  c->UpdateValue();
  return 1;
}

void CFxEffect::RedrawControls() {
  for (auto& c : controls_) c->UpdateValue();
}

void CFxEffect::RefreshAll(int selectNearest) {
  // The order matters: key states and values must be current before the controls read them. A
  // control must not add or remove controls during the loop, which would invalidate its iterators.
  data_.UpdateKeyStates(currentFrame_, frameCount_, selectNearest != 0);
  InterpolateAll();
  for (auto& c : controls_) {
    c->UpdateKeyState();
    c->UpdateValue();
  }
}

}  // namespace mapwipe
