/*
 * Keeps each parameter's keys as one packed little-endian block in cur_, addressed by byte offset,
 * and moves such blocks in and out of a parameter block. Define builds a one-key block in place;
 * Create adopts a finished block and keeps a snapshot in def_ that RestoreSaved brings back.
 * value_ mirrors the current key, and SyncCurrentValue copies between the two in either direction.
 * CFxData owns the parameters and repeats key edits across a group, relying on its members having
 * matching keys.
 */
#include "mapfx/core/params/param.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/le.h"

namespace {

using namespace fx;

// A record is the value, then the time if flagged, then the word if flagged, unpadded: a double
// with both takes 8 + 8 + 4 = 20 bytes. Changing either flag therefore moves every key after the
// first.
int RecordSizeOf(uint32_t flags, uint32_t valueSize) {
  return static_cast<int>(valueSize) + ((flags & FxKeyTimes) ? 8 : 0) + ((flags & FxKeyInterp) ? 4 : 0);
}

int ValueSizeOfType(int type) {
  if (type == 1) return 8;
  if (type >= 2 && type <= 6) return 4;
  if (type == 7 || type == 8) return 2;
  if (type == 9 || type == 10) return 1;
  return 0;
}

}  // namespace

int FxKeyBlockSize(const uint8_t* hdr) {
  uint32_t flags = le::U32(hdr + 4), vs = le::U32(hdr + 8), kc = le::U32(hdr + 12);
  // The fields are read unsigned, so negative numbers fail the upper bounds and the product below
  // stays within int. The total is limited separately: seven keys of 1024 + 12 bytes fit (7268 in
  // all), while eight need 8304 and give 0.
  if (kc < 1 || kc > kFxKeysMax || vs < 1 || vs > kFxValueMax) return 0;
  int size = kFxKeyBlockHeader + static_cast<int>(kc) * RecordSizeOf(flags, vs);
  return size <= kFxKeyBlockMax ? size : 0;
}

bool FxIdSelected(int id, const int* ids, int n) {
  if (!ids || n <= 0 || n >= 128) return true;
  return std::find(ids, ids + n, id) != ids + n;
}

// ---------------------------------------------------------------- CFxParam

CFxParam::CFxParam() {
  std::memset(cur_, 0, sizeof cur_);
  std::memset(def_, 0, sizeof def_);
  std::memset(&info_, 0, sizeof info_);
  std::memset(value_, 0, sizeof value_);
}

int CFxParam::GetID() const { return le::I32(cur_); }
int CFxParam::GetFlags() const { return le::I32(cur_ + 4); }
int CFxParam::GetValueSize() const { return le::I32(cur_ + 8); }
int CFxParam::GetKeyCount() const { return le::I32(cur_ + 12); }
int CFxParam::GetKeyBlockSize() const { return FxKeyBlockSize(cur_); }
int CFxParam::RecordSize() const { return RecordSizeOf(le::U32(cur_ + 4), le::U32(cur_ + 8)); }

int CFxParam::CopyKeyBlock(uint8_t* buffer) const {
  int size = GetKeyBlockSize();
  if (!buffer || size == 0) return 0;
  std::memcpy(buffer, cur_, static_cast<size_t>(size));
  return size;
}

uint8_t* CFxParam::KeyPtr(int k) { return cur_ + kFxKeyBlockHeader + k * RecordSize(); }
const uint8_t* CFxParam::KeyPtr(int k) const { return cur_ + kFxKeyBlockHeader + k * RecordSize(); }

uint8_t* CFxParam::GetKeyValuePtr(int k) {
  return (GetKeyBlockSize() && k >= 0 && k < GetKeyCount()) ? KeyPtr(k) : nullptr;
}
const uint8_t* CFxParam::GetKeyValuePtr(int k) const {
  return (GetKeyBlockSize() && k >= 0 && k < GetKeyCount()) ? KeyPtr(k) : nullptr;
}

double CFxParam::GetKeyTime(int k) const {
  if (!IsKeyframed() || k < 0 || k >= GetKeyCount()) return 0;
  return le::F64(KeyPtr(k) + GetValueSize());
}

// Neighbours are not consulted here; SetKeyPoint bounds the time before calling. Key 0 stays at 0
// whatever is asked.
bool CFxParam::SetKeyTime(int k, double t) {
  if (k < 0 || k >= GetKeyCount() || !IsKeyframed()) return false;
  t = std::clamp(t, 0.0, 1.0);
  if (k == 0) t = 0;
  le::PutF64(KeyPtr(k) + GetValueSize(), t);
  return true;
}

uint32_t CFxParam::GetKeyInterp(int k) const {
  if (!HasKeyInterp() || k < 0 || k >= GetKeyCount()) return kFxInterpStraight;
  return le::U32(KeyPtr(k) + GetValueSize() + (IsKeyframed() ? 8 : 0));
}

bool CFxParam::SetKeyInterp(int k, uint32_t word) {
  if (!HasKeyInterp() || k < 0 || k >= GetKeyCount()) return false;
  le::PutU32(KeyPtr(k) + GetValueSize() + (IsKeyframed() ? 8 : 0), word);
  return true;
}

double CFxParam::GetKeyDouble(int k) const {
  const uint8_t* p = GetKeyValuePtr(k);
  return (p && GetValueSize() >= 8) ? le::F64(p) : 0.0;
}

void CFxParam::SetKeyDouble(int k, double v) {
  uint8_t* p = GetKeyValuePtr(k);
  if (p && GetValueSize() >= 8) le::PutF64(p, v);
}

bool CFxParam::Define(const FxParamDef& d) {
  if (!d.initialValue || d.type < 1 || d.type > 12) return false;
  int vs = ValueSizeOfType(d.type);
  if (d.type == FxTypeText || d.type == FxTypeSpecial) {
    if (d.valueSize < 1 || d.valueSize > kFxValueMax) return false;
    vs = d.valueSize;
  }
  // info_ starts from zero again, so limits, view range and clamp range have to be set after
  // Define.
  std::memset(cur_, 0, kFxKeyBlockHeader);
  std::memset(def_, 0, 4);
  std::memset(&info_, 0, sizeof info_);
  le::PutI32(cur_, d.id);
  le::PutI32(cur_ + 4, d.blockFlags);
  le::PutI32(cur_ + 8, vs);
  le::PutI32(cur_ + 12, 1);
  info_.group = d.group;
  if (d.name && std::strlen(d.name) < 63) std::strcpy(info_.name, d.name);
  if (d.label && std::strlen(d.label) < 63) std::strcpy(info_.label, d.label);
  info_.defFlags = d.defFlags;
  info_.type = d.type;
  info_.graphColor = d.graphColor;
  info_.graphColor2 = d.graphColor2;
  info_.controlID = d.controlID;
  uint8_t* key = cur_ + kFxKeyBlockHeader;
  if (d.type == FxTypeText) {
    // A text's initial value may be shorter than the field: copy up to its NUL.
    std::memset(key, 0, static_cast<size_t>(vs));
    const char* text = static_cast<const char*>(d.initialValue);
    std::memcpy(key, text, strnlen(text, static_cast<size_t>(vs - 1)));
  } else {
    std::memcpy(key, d.initialValue, static_cast<size_t>(vs));
  }
  if (d.blockFlags & FxKeyTimes) le::PutF64(key + vs, 0.0);
  if (d.blockFlags & FxKeyInterp) le::PutU32(key + vs + ((d.blockFlags & FxKeyTimes) ? 8 : 0), kFxInterpStraight);
  return true;
}

void CFxParam::SetClampRange(double clampMin, double clampMax, double spareMin, double spareMax) {
  info_.clampMin = clampMin;
  info_.clampMax = clampMax;
  info_.spareMin = spareMin;
  info_.spareMax = spareMax;
}

void CFxParam::SetLimits(double min, double max) {
  info_.limitMin = min;
  info_.limitMax = max;
  if (min >= info_.viewMin) info_.viewMin = min;
  if (info_.viewMax >= max) info_.viewMax = max;
}

// The range is cut to the limits, so SetLimits comes first. Right after Define both limits are 0,
// and a request for 10..50 would be stored as 10..0.
void CFxParam::SetViewRange(double min, double max) {
  info_.viewMin = std::max(min, info_.limitMin);
  info_.viewMax = max > info_.limitMax ? info_.limitMax : max;
}

void CFxParam::GetLimits(double& min, double& max) const {
  min = info_.limitMin;
  max = info_.limitMax;
}

void CFxParam::GetViewRange(double& min, double& max) const {
  // std::clamp needs a lower bound no greater than the upper one; the inner max ensures that when
  // limitMin exceeds limitMax.
  min = std::clamp(info_.viewMin, info_.limitMin, std::max(info_.limitMin, info_.limitMax));
  max = std::clamp(info_.viewMax, info_.limitMin, std::max(info_.limitMin, info_.limitMax));
}

void CFxParam::GetSavedViewRange(double& min, double& max) const {
  min = info_.savedViewMin;
  max = info_.savedViewMax;
}

bool CFxParam::Create(const uint8_t* keyBlock, const FxParamInfo* info) {
  if (!keyBlock || !info || le::I32(keyBlock) == 0 || le::U32(keyBlock + 8) > kFxValueMax) return false;
  info_ = *info;
  info_.savedViewMin = info_.viewMin;
  info_.savedViewMax = info_.viewMax;
  int size = FxKeyBlockSize(keyBlock);
  if (size == 0) return false;
  std::memset(cur_, 0, sizeof cur_);
  std::memcpy(cur_, keyBlock, static_cast<size_t>(size));
  TerminateText();
  // The snapshot is taken before SyncCurrentValue clamps the current key, so def_ may hold a value
  // outside the clamp range; RestoreSaved syncs after its copy and clamps it then.
  std::memcpy(def_, cur_, sizeof def_);
  SyncCurrentValue(true);
  return true;
}

void CFxParam::TerminateText() {
  if (info_.type != FxTypeText) return;
  int vs = GetValueSize();
  for (int k = 0; k < GetKeyCount(); ++k) KeyPtr(k)[vs - 1] = 0;
}

// The checks all run before cur_ is touched, so a refused block leaves the old keys in place. An
// accepted one brings its own id, flags and key count, so a static parameter can become keyframed.
// def_ keeps its snapshot.
bool CFxParam::LoadKeys(const uint8_t* keyBlock, size_t available) {
  if (!keyBlock || available < kFxKeyBlockHeader) return false;
  int size = FxKeyBlockSize(keyBlock);
  if (size == 0 || static_cast<size_t>(size) > available) return false;
  if (le::I32(keyBlock + 8) != GetValueSize()) return false;
  // Times and doubles from outside must be finite, times 0..1 and in order.
  uint32_t flags = le::U32(keyBlock + 4);
  int vs = le::I32(keyBlock + 8), kc = le::I32(keyBlock + 12), rec = RecordSizeOf(flags, static_cast<uint32_t>(vs));
  double prev = 0;
  for (int k = 0; k < kc; ++k) {
    const uint8_t* key = keyBlock + kFxKeyBlockHeader + k * rec;
    if (info_.type == FxTypeDouble && !std::isfinite(le::F64(key))) return false;
    if (flags & FxKeyTimes) {
      double t = le::F64(key + vs);
      // The negated test makes NaN fail too. Equal times pass here, although InsertKey demands
      // strictly rising ones.
      if (!(t >= prev && t <= 1.0)) return false;
      prev = t;
    }
  }
  std::memcpy(cur_, keyBlock, static_cast<size_t>(size));
  TerminateText();
  if (info_.currentKey >= kc) info_.currentKey = kc - 1;
  SyncCurrentValue(true);
  UpdateMarker();
  UpdateViewRange();
  return true;
}

// currentKey can outlast its key, since RestoreSaved brings back an older key count without
// touching it; key 0 stands in then.
int CFxParam::GetCurrentKey() const {
  return (info_.currentKey >= 0 && info_.currentKey < GetKeyCount()) ? info_.currentKey : 0;
}

bool CFxParam::SetCurrentKey(int k) {
  if (k < 0 || k >= GetKeyCount()) return false;
  info_.currentKey = k;
  return true;
}

bool CFxParam::GetKeyPoint(int k, CFxKeyPoint& point) const {
  if (k < 0 || k >= GetKeyCount()) return false;
  point.time = GetKeyTime(k);
  if (HasKeyInterp()) point.interp = GetKeyInterp(k);
  // A toggle's value comes from the key's index, not its stored bytes: keys 0, 1, 2 read 0, 100,
  // 0. Inserting or deleting a key therefore flips the reading of the keys after it.
  if (IsToggle()) {
    point.value = (k % 2 == 0) ? 0 : 100;
    return true;
  }
  if (info_.type != FxTypeDouble) return false;
  point.value = GetKeyDouble(k);
  return true;
}

// The time is held between its neighbours, ends included: with keys at 0, 0.5 and 0.75, asking for
// 0.9 on key 1 stores 0.75. For types other than double the answer is false, though time and word
// have been written by then.
bool CFxParam::SetKeyPoint(int k, const CFxKeyPoint& point) {
  int n = GetKeyCount();
  if (k < 0 || k >= n) return false;
  if (IsKeyframed()) {
    double t = point.time;
    double lo = k > 0 ? GetKeyTime(k - 1) : 0.0;
    double hi = k < n - 1 ? GetKeyTime(k + 1) : 1.0;
    if (!(t >= lo)) t = lo;  // NaN takes the lower bound
    if (t > hi) t = hi;
    SetKeyTime(k, t);
  }
  if (HasKeyInterp()) SetKeyInterp(k, point.interp);
  if (info_.type != FxTypeDouble) return false;
  double v = point.value;
  ClampValue(v);
  SetKeyDouble(k, v);
  return true;
}

// k is the index the new key will take, 1 to n, and t must lie strictly between the neighbours.
// value must point to valueSize writable bytes, since clamping writes back to the caller. value_
// is not refreshed, so SyncCurrentValue(true) has to follow before the buffer shows the new
// current key.
bool CFxParam::InsertKey(int k, double t, void* value, uint32_t interp) {
  int n = GetKeyCount();
  if (n + 1 > kFxKeysMax || !IsKeyframed() || !(t > 0) || t > 1 || k <= 0 || k > n || !value) return false;
  if (!(t > GetKeyTime(k - 1))) return false;
  if (k < n && !(t < GetKeyTime(k))) return false;
  int rec = RecordSize();
  if (kFxKeyBlockHeader + (n + 2) * rec > kFxKeyBlockMax) return false;
  int vs = GetValueSize();
  if (info_.type == FxTypeDouble && (info_.defFlags & FxDefClamped) && vs >= 8) {
    double v = le::F64(static_cast<uint8_t*>(value));
    ClampValue(v);
    le::PutF64(static_cast<uint8_t*>(value), v);
  }
  std::memmove(KeyPtr(k + 1), KeyPtr(k), static_cast<size_t>((n - k) * rec));
  uint8_t* key = KeyPtr(k);
  std::memcpy(key, value, static_cast<size_t>(vs));
  le::PutF64(key + vs, t);
  if (HasKeyInterp()) le::PutU32(key + vs + 8, interp);
  le::PutI32(cur_ + 12, n + 1);
  TerminateText();
  info_.currentKey = k;
  return true;
}

// Key 0 is refused, which keeps the first key in place. The key before the deleted one becomes
// current, and value_ stays as it was until the next sync.
bool CFxParam::DeleteCurrentKey() {
  int n = GetKeyCount(), c = info_.currentKey;
  if (n <= 1 || !IsKeyframed() || c <= 0 || c >= n) return false;
  int rec = RecordSize();
  std::memmove(KeyPtr(c), KeyPtr(c + 1), static_cast<size_t>((n - c - 1) * rec));
  le::PutI32(cur_ + 12, n - 1);
  info_.currentKey = c - 1;
  return true;
}

bool CFxParam::SetKeyMode(int mode) {
  uint32_t flags = le::U32(cur_ + 4);
  // The flags go in first because SetKeyTime and SetKeyInterp refuse without them. Only key 0
  // survives either switch: its value sits at the same offset in both layouts, while later records
  // would be misread under a new record size.
  if (mode == 3) {
    le::PutU32(cur_ + 4, flags | FxKeyInterp | FxKeyTimes);
    le::PutI32(cur_ + 12, 1);
    info_.currentKey = 0;
    SetKeyTime(0, 0.0);
    SetKeyInterp(0, kFxInterpStraight);
    return true;
  }
  if (mode == 4) {
    le::PutU32(cur_ + 4, flags & ~static_cast<uint32_t>(FxKeyInterp | FxKeyTimes));
    le::PutI32(cur_ + 12, 1);
    info_.currentKey = 0;
    info_.state &= ~1;
    return true;
  }
  return false;
}

void CFxParam::UpdateMarker() { marker_ = IsKeyframed() ? (IsSelected() ? 3 : 1) : 0; }

bool CFxParam::Select(bool on) {
  bool old = IsSelected();
  if (on)
    info_.state |= 1;
  else
    info_.state &= ~1;
  UpdateMarker();
  return old;
}

void CFxParam::ClampBytes(uint8_t* p) const {
  if (info_.type != FxTypeDouble || !(info_.defFlags & FxDefClamped) || GetValueSize() < 8) return;
  double v = le::F64(p);
  ClampValue(v);
  le::PutF64(p, v);
}

// Copies one way, then terminates and clamps both sides, so even a copy into value_ can alter the
// stored key. Keys other than the current one are not clamped here.
void CFxParam::SyncCurrentValue(bool toBuffer) {
  int vs = GetValueSize();
  if (vs < 1 || vs > kFxValueMax || GetKeyCount() < 1) return;
  uint8_t* key = KeyPtr(GetCurrentKey());
  if (toBuffer)
    std::memcpy(value_, key, static_cast<size_t>(vs));
  else
    std::memcpy(key, value_, static_cast<size_t>(vs));
  if (info_.type == FxTypeText) {
    key[vs - 1] = 0;
    value_[vs - 1] = 0;
  }
  ClampBytes(key);
  ClampBytes(value_);
}

void CFxParam::ClampValue(double& v) const {
  if (!(info_.defFlags & FxDefClamped) || info_.type != FxTypeDouble) return;
  if (!(v >= info_.clampMin)) v = info_.clampMin;  // NaN takes the lower bound
  if (v > info_.clampMax) v = info_.clampMax;
}

bool CFxParam::GetClampRange(double& min, double& max) const {
  if (info_.type == FxTypeDouble && (info_.defFlags & FxDefClamped)) {
    min = info_.clampMin;
    max = info_.clampMax;
    return true;
  }
  min = max = 0;
  return false;
}

void CFxParam::UpdateKeyState(int f, int n, bool selectNearest) {
  UpdateMarker();
  if (n <= 1) return;
  int k = FindNearestKey(static_cast<double>(f) / (n - 1));
  if (selectNearest) info_.currentKey = k;
  // The key's time is rounded to the nearest frame: with 11 frames, a key at 0.47 gives int(4.7 +
  // 0.5) = 5. Adding 4 cannot pile up, because UpdateMarker has just rebuilt the word.
  if (f == static_cast<int>((n - 1) * GetKeyTime(k) + 0.5)) marker_ += 4;
}

int CFxParam::FindNearestKey(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  int best = 0;
  double bestDist = 1.0, bestTime = GetKeyTime(GetCurrentKey());
  for (int i = 0; i < GetKeyCount(); ++i) {
    double ti = GetKeyTime(i), d = std::fabs(t - ti);
    // On equal distance the later key wins if t is at or past the best time so far. Among keys
    // sharing one time, that picks the last when t is at or after them and the first when t is
    // before them.
    if (d < bestDist || (d == bestDist && t >= bestTime)) {
      best = i;
      bestDist = d;
      bestTime = ti;
    }
  }
  return best;
}

bool CFxParam::GetKeyValueRange(double& min, double& max) const {
  CFxKeyPoint p;
  // The bounds are set even when a single key makes the answer false, and UpdateViewRange relies
  // on that. Where GetKeyPoint supplies no value, the point's initial 0 counts.
  GetKeyPoint(0, p);
  min = max = p.value;
  int n = GetKeyCount();
  if (n < 2) return false;
  for (int k = 1; k < n; ++k) {
    CFxKeyPoint q;
    GetKeyPoint(k, q);
    min = std::min(min, q.value);
    max = std::max(max, q.value);
  }
  return true;
}

void CFxParam::UpdateViewRange() {
  double lo, hi;
  GetKeyValueRange(lo, hi);
  // Limits 0..110 give a margin of 110 * 10/11 * 0.05 = 5. With a view of 0..100 and keys from 0
  // to 98, the view becomes -5..103 and the lower limit follows to -5. SetLimits runs before
  // SetViewRange, which would otherwise cut the view to the old limits.
  double margin = (info_.limitMax - info_.limitMin) * 0.9090909090909091 * 0.05;
  double vmin = info_.viewMin, vmax = info_.viewMax, lmin = info_.limitMin, lmax = info_.limitMax;
  bool changed = false;
  if (lo - margin < vmin) vmin = lo - margin, changed = true;
  if (hi + margin > vmax) vmax = hi + margin, changed = true;
  if (vmin < lmin) lmin = vmin, changed = true;
  if (vmax > lmax) lmax = vmax, changed = true;
  if (!changed) return;
  SetLimits(lmin, lmax);
  SetViewRange(vmin, vmax);
}

void CFxParam::RestoreSaved() {
  std::memcpy(cur_, def_, sizeof cur_);
  SyncCurrentValue(true);
}

// ---------------------------------------------------------------- CFxData

int CFxData::GetParamID(int index) const {
  return (index >= 0 && index < GetParamCount()) ? params_[static_cast<size_t>(index)]->GetID() : 0;
}

CFxParam* CFxData::FindParam(int id) const {
  if (id == 0) return nullptr;
  for (auto& p : params_)
    if (p->GetID() == id) return p.get();
  return nullptr;
}

// An id that is not found, 0 included, clears the whole selection and answers false.
bool CFxData::SelectParam(int id) {
  CFxParam* target = FindParam(id);
  for (auto& p : params_) p->Select(p.get() == target);
  return target != nullptr;
}

int CFxData::GetSelectedParamID() const {
  for (auto& p : params_)
    if (p->IsSelected()) return p->GetID();
  return 0;
}

int CFxData::GetParamBlockSize(const int* ids, int n) const {
  int size = kFxParamBlockHeader;
  for (auto& p : params_)
    if (FxIdSelected(p->GetID(), ids, n)) size += p->GetKeyBlockSize();
  return size;
}

// On success the 20 header bytes are not written; the caller gets the body size and block count to
// fill them in.
int CFxData::SaveParamBlock(uint8_t* buffer, int& blockCount, const int* ids, int n) const {
  blockCount = 0;
  if (!buffer) return 0;
  int body = GetParamBlockSize(ids, n) - kFxParamBlockHeader;
  if (body == 0 || body + kFxParamBlockHeader > kFxParamBlockMax) return 0;
  int off = kFxParamBlockHeader;
  for (auto& p : params_) {
    if (!FxIdSelected(p->GetID(), ids, n)) continue;
    int size = p->CopyKeyBlock(buffer + off);
    if (size == 0) {
      std::memset(buffer, 0, kFxParamBlockHeader);
      blockCount = 0;
      return 0;
    }
    off += size;
    ++blockCount;
  }
  return body;
}

// The walk is not all or nothing: blocks loaded before a bad header stay loaded. A block that
// LoadKeys refuses, or whose id is unknown or unselected, is stepped over and the walk goes on.
void CFxData::LoadParamBlock(const uint8_t* block, size_t size, const int* ids, int n) {
  if (!block || size < kFxParamBlockHeader) return;
  int32_t count = le::I32(block + 16);
  if (count <= 0 || count > kFxBlocksMax) return;
  if (bodyRule_ == FxBodyRule::RefuseOversized && le::U32(block + 12) > kFxParamBlockMax - kFxParamBlockHeader) return;
  // The sum is 64-bit because a bodySize of 0xFFFFFFFF plus 20 would wrap to 19 in 32 bits.
  uint64_t limit = std::min<uint64_t>({uint64_t{kFxParamBlockHeader} + le::U32(block + 12), size,
                                        uint64_t{kFxParamBlockMax}});
  uint64_t off = kFxParamBlockHeader;
  for (int i = 0; i < count; ++i) {
    if (off + kFxKeyBlockHeader > limit) return;
    const uint8_t* kb = block + off;
    uint32_t kc = le::U32(kb + 12), vs = le::U32(kb + 8);
    if (kc < 1 || kc > kFxKeysMax || vs < 1 || vs > kFxValueMax) return;
    uint64_t blockSize = kFxKeyBlockHeader + uint64_t{kc} * static_cast<uint64_t>(RecordSizeOf(le::U32(kb + 4), vs));
    if (off + blockSize > limit) return;
    int id = le::I32(kb);
    CFxParam* p = FindParam(id);
    if (p && FxIdSelected(id, ids, n)) p->LoadKeys(kb, static_cast<size_t>(blockSize));
    off += blockSize;
  }
}

void CFxData::UpdateKeyStates(int frame, int frameCount, bool selectNearest) {
  for (auto& p : params_) p->UpdateKeyState(frame, frameCount, selectNearest);
}

void CFxData::RestoreSaved(int id) {
  for (auto& p : params_)
    if (id == 0 || p->GetID() == id) p->RestoreSaved();
}

int CFxData::GroupSize(int id) const {
  int n = 0;
  ForGroup(id, [&](CFxParam&) { ++n; });
  return n;
}

bool CFxData::SetCurrentKeyInGroup(int id, int k) {
  if (!FindParam(id)) return false;
  bool ok = true;
  // SetCurrentKey stands left of && so that it still runs for the remaining members after one has
  // failed.
  ForGroup(id, [&](CFxParam& p) { ok = p.SetCurrentKey(k) && ok; });
  return ok;
}

bool CFxData::SetKeyPointInGroup(int id, int k, const CFxKeyPoint& point) {
  CFxParam* p = FindParam(id);
  if (!p) return false;
  bool ok = p->SetKeyPoint(k, point);
  double t = p->GetKeyTime(k);  // the named parameter's time after its own bounds were applied
  // SetKeyTime ignores neighbours, so the other members stay in time order only while the group
  // shares its key times.
  ForGroup(id, [&](CFxParam& q) { q.SetKeyTime(k, t); });
  return ok;
}

bool CFxData::DeleteCurrentKeyInGroup(int id) {
  bool r = false;
  // Each member drops its own current key, so SetCurrentKeyInGroup should line them up first.
  ForGroup(id, [&](CFxParam& p) { r = p.DeleteCurrentKey(); });
  return r;
}

bool CFxData::SyncValueInGroup(int id, bool toBuffer) {
  if (!FindParam(id)) return false;
  ForGroup(id, [&](CFxParam& p) { p.SyncCurrentValue(toBuffer); });
  return true;
}

bool CFxData::SetKeyMode(int id, int mode) {
  CFxParam* p = FindParam(id);
  if (!p || (mode != 3 && mode != 4)) return false;
  // Mode 4 clears the selected bit across the group, so the selection passes to id 1 beforehand.
  // If id 1 belongs to that group, its bit is cleared as well and nothing stays selected.
  if (mode == 4 && p->IsSelected()) SelectParam(1);
  if (mode == 3) SelectParam(id);
  ForGroup(id, [&](CFxParam& q) { q.SetKeyMode(mode); });
  return true;
}
