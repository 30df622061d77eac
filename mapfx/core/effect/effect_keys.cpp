// Keyframe evaluation and key editing of CFxEffect.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "mapfx/core/effect/effect.h"
#include "mapfx/core/params/keycurve.h"
#include "platform/base/le.h"

namespace {

// The segment of the keys holding progress p (time(i-1) <= p < time(i)), with u
// along it; false when p lies at or after the last key or before every segment.
template <typename TimeOf>
bool FindSegment(int count, double p, TimeOf timeOf, int& i, double& u) {
  // The first key counts as lying at 0; its own time is never asked for.
  double prev = 0;
  for (i = 1; i < count; ++i) {
    double t0 = prev, t1 = timeOf(i);
    // The end is left out, so a p exactly on a key belongs to the segment that starts there, with
    // u = 0. Two keys at the same time form an empty segment that can't match.
    if (t0 <= p && p < t1) {
      // With key times 0, 0.4 and 1, p = 0.5 gives i = 2 and u = 0.1 / 0.6, about 0.17.
      u = (t1 == t0) ? 1.0 : (p - t0) / (t1 - t0);
      return true;
    }
    prev = t1;
  }
  return false;
}

}  // namespace

bool CFxEffect::GetParamValue(int id, double progress, void* out) {
  CFxParam* p = FindParam(id);
  if (!out || !p) return false;
  return ParamValueAt(*p, progress, out);
}

// Tries the cases from simple to costly: first key, last key, held value, then a blend by type. It
// returns false and writes nothing when the value size is outside 1 to kFxValueMax, when there are
// no keys, or when a flag-4 parameter between two keys is neither double nor special.
bool CFxEffect::ParamValueAt(const CFxParam& p, double progress, void* out) {
  int vs = p.GetValueSize(), n = p.GetKeyCount();
  if (vs > kFxValueMax || vs < 1 || n < 1) return false;
  // The self-comparison fails only for NaN, which therefore gets the first key's value instead of
  // slipping through the range tests below.
  if (progress < 0 || progress == 0 || n == 1 || !(progress == progress)) {
    std::memcpy(out, p.GetKeyValuePtr(0), static_cast<size_t>(vs));
    return true;
  }
  if (progress > 1) progress = 1;
  // From its last key onward a parameter holds that key's value.
  if (p.GetKeyTime(n - 1) <= progress) {
    std::memcpy(out, p.GetKeyValuePtr(n - 1), static_cast<size_t>(vs));
    return true;
  }
  int i;
  double u = 0;
  if (!FindSegment(n, progress, [&](int k) { return p.GetKeyTime(k); }, i, u)) {
    std::memcpy(out, p.GetKeyValuePtr(n - 1), static_cast<size_t>(vs));
    return true;
  }
  // Without flag 4 the value moves in steps: keys of 2 at 0 and 5 at 1 still give 2 at progress
  // 0.9.
  if (!p.HasFlag4()) {
    std::memcpy(out, p.GetKeyValuePtr(i - 1), static_cast<size_t>(vs));
    return true;
  }
  if (p.GetType() == FxTypeDouble) {
    double va = p.GetKeyDouble(i - 1), vb = p.GetKeyDouble(i);
    // Parameters without interpolation words blend in a straight line: 10 and 20 at u = 0.25 give
    // 12.5.
    double v = p.HasKeyInterp() ? EvalKeyCurveValue(u, va, p.GetKeyInterp(i - 1), vb, p.GetKeyInterp(i))
                                : (1 - u) * va + u * vb;
    fx::le::PutF64(static_cast<uint8_t*>(out), v);
    return true;
  }
  if (p.GetType() == FxTypeSpecial) {
    InterpolateSpecial(p.GetID(), u, p.GetKeyValuePtr(i - 1), p.GetKeyInterp(i - 1), p.GetKeyValuePtr(i),
                       p.GetKeyInterp(i), out);
    return true;
  }
  return false;
}

void CFxEffect::InterpolateAll() {
  for (int i = 0; i < data_.GetParamCount(); ++i) {
    CFxParam* p = data_.ParamAt(i);
    // Overwrites the buffer, so an edited value not yet stored in a key is lost here. Parameters
    // that aren't keyframed keep theirs, since the buffer is their value. The call is virtual, so
    // a derived effect's own evaluation applies.
    if (p->GetID() != 0 && p->IsKeyframed()) GetParamValue(p->GetID(), progress_, p->GetValueBuffer());
  }
}

// Follows the same cases as ParamValueAt, but reads each key as a number through its key point. It
// therefore has no type check and blends whatever number the point holds.
bool CFxEffect::GetKeyedValue(int id, double progress, double* out) {
  CFxParam* p = FindParam(id);
  if (!out || !p || p->GetValueSize() > kFxValueMax || p->GetKeyCount() < 1) return false;
  int n = p->GetKeyCount();
  auto value = [&](int k) {
    CFxKeyPoint kp;
    // Preset so that a GetKeyPoint that fills in nothing yields 0 rather than an undefined number.
    kp.value = 0;
    p->GetKeyPoint(k, kp);
    return kp.value;
  };
  if (progress <= 0 || n == 1 || !(progress == progress)) {
    *out = value(0);
    return true;
  }
  if (progress > 1) progress = 1;
  int i;
  double u = 0;
  // The order matters: i and u are set only if the search runs and succeeds, and both failing
  // paths leave through this branch.
  if (p->GetKeyTime(n - 1) <= progress || !FindSegment(n, progress, [&](int k) { return p->GetKeyTime(k); }, i, u)) {
    *out = value(n - 1);
    return true;
  }
  if (!p->HasFlag4()) {
    *out = value(i - 1);
    return true;
  }
  double va = value(i - 1), vb = value(i);
  *out = p->HasKeyInterp() ? EvalKeyCurveValue(u, va, p->GetKeyInterp(i - 1), vb, p->GetKeyInterp(i))
                           : (1 - u) * va + u * vb;
  return true;
}

// Adds up the area segment by segment until it reaches `progress`. When `ok` comes back false the
// returned 0 means nothing, and the callers leave their output untouched.
double CFxEffect::RampedSum(int id, double progress, bool inverse, double* out, bool& ok) {
  CFxParam* p = FindParam(id);
  ok = out && p && p->HasFlag4() && p->GetType() == FxTypeDouble && p->GetValueSize() == 8 && p->GetKeyCount() >= 1;
  if (!ok) return 0;
  double t = std::clamp(progress, 0.0, 1.0);
  // std::clamp passes NaN through, so it is turned into 0 here.
  if (!(t >= 0)) t = 0;
  int n = p->GetKeyCount();
  auto v = [&](int k) {
    double x = p->GetKeyDouble(k);
    // The conversion is applied to the key values, and the curve then runs between the converted
    // ones: keys of 1 and 3 become 0.5 and 0.25.
    return inverse ? 1 / (x + 1) : x;
  };
  // One key means a constant value, so the area is a rectangle: 4 at t = 0.25 gives 1.
  if (n == 1) return t * v(0);
  double sum = 0;
  for (int i = 1; i < n; ++i) {
    double t0 = p->GetKeyTime(i - 1), t1 = p->GetKeyTime(i);
    if (t0 > t) break;
    uint32_t w0 = p->GetKeyInterp(i - 1), w1 = p->GetKeyInterp(i);
    if (t1 <= t) {
      sum += (t1 - t0) * IntegrateKeyCurve(1, v(i - 1), w0, v(i), w1);
    } else {
      double u = (t1 == t0) ? 1.0 : (t - t0) / (t1 - t0);
      // The curve is integrated over a segment of width 1, so the result is scaled by the full
      // segment length even though only part of it is covered. For a segment from 0.2 to 0.6 and t
      // = 0.3, u is 0.25; a constant 2 then gives 0.5 * 0.4 = 0.2, which equals 2 * 0.1.
      sum += (t1 - t0) * IntegrateKeyCurve(u, v(i - 1), w0, v(i), w1);
    }
  }
  double last = p->GetKeyTime(n - 1);
  // The last value holds to the end: with the last key at 0.8 and t = 1, it counts for another
  // 0.2.
  if (t > last) sum += v(n - 1) * (t - last);
  return sum;
}

bool CFxEffect::GetRampedValue(int id, double progress, double* out) {
  bool ok;
  double s = RampedSum(id, progress, false, out, ok);
  if (ok) *out = s;
  return ok;
}

bool CFxEffect::GetRampedValueInverse(int id, double progress, double* out) {
  bool ok;
  double s = RampedSum(id, progress, true, out, ok);
  if (ok) *out = s;
  return ok;
}

// ---------------------------------------------------------------- key editing

bool CFxEffect::SetCurrentKey(int id, int k) {
  bool ok = data_.SetCurrentKeyInGroup(id, k);
  SyncParamValue(id, 1);
  // FindParam's result is used unchecked, so this relies on `ok` being true only for an existing
  // parameter and key.
  if (keyFollow_ && ok) SetProgress(FindParam(id)->GetKeyTime(k));
  return ok;
}

bool CFxEffect::SetKeyPoint(int id, int k, CFxKeyPoint& point) {
  // Writes the snapped time back into the caller's point, so the caller sees where the key was
  // really put.
  point.time = SnapProgress(point.time);
  bool ok = data_.SetKeyPointInGroup(id, k, point);
  if (keyFollow_) {
    SetProgress(point.time);
    // RefreshAll is skipped only when the key was accepted and progress has followed it; a refused
    // key still needs the refresh below.
    if (ok) return ok;
  }
  RefreshAll(false);
  return ok;
}

bool CFxEffect::DeleteCurrentKey(int id) { return data_.DeleteCurrentKeyInGroup(id); }

bool CFxEffect::InsertKeys(int id, double p, bool currentValue) {
  // The first key already stands at 0, so nothing can be inserted there.
  if (p == 0 || !FindParam(id)) return false;
  p = std::clamp(SnapProgress(p), 0.0, 1.0);
  // Each member that gets a key overwrites this, so for a group it reports the last insertion.
  bool result = false;
  bool refused = false;
  data_.ForGroup(id, [&](CFxParam& q) {
    int n = q.GetKeyCount(), vs = q.GetValueSize();
    if (vs < 1 || vs > kFxValueMax) return;
    uint8_t value[kFxValueMax];
    // A member without a value buffer has no current value to store. It gets no key, and the whole
    // call reports false.
    if (currentValue && !q.GetValueBuffer()) {
      refused = true;
      return;
    }
    double prev = 0;
    for (int j = 1; j <= n; ++j) {
      if (j == n) {
        // Past the last key the new one is appended with a straight word and, unless the current
        // value is wanted, repeats the last key's value. Comparing with the snapped time keeps a
        // second key from landing on the same spot.
        if (p > SnapProgress(q.GetKeyTime(n - 1))) {
          std::memcpy(value, currentValue ? q.GetValueBuffer() : q.GetKeyValuePtr(n - 1), static_cast<size_t>(vs));
          result = q.InsertKey(n, p, value, kFxInterpStraight);
        }
        return;
      }
      double t0 = prev, t1 = SnapProgress(q.GetKeyTime(j));
      prev = t1;
      if (p > t0 && p < t1) {
        double u = (t1 == t0) ? 1.0 : (p - t0) / (t1 - t0);
        if (currentValue)
          std::memcpy(value, q.GetValueBuffer(), static_cast<size_t>(vs));
        else
          ParamValueAt(q, p, value);
        uint32_t w0 = q.GetKeyInterp(j - 1), w1 = q.GetKeyInterp(j);
        // Cuts the segment at u: w is the word for the new key, while w0 and w1 come back fitted
        // to the two halves. The new value was read above, while the old words were still in
        // place, because ParamValueAt depends on them.
        uint32_t w = SplitKeyCurve(u, w0, w1);
        q.SetKeyInterp(j - 1, w0);
        // Must come before InsertKey: the insertion moves the old key j to j + 1, and index j
        // would then name the new key.
        q.SetKeyInterp(j, w1);
        result = q.InsertKey(j, p, value, w);
        return;
      }
      // A key already stands at this time; leaving here avoids a duplicate, and the member gets no
      // new key.
      if (p == t1) return;
    }
  });
  if (refused) return false;
  return result;
}

bool CFxEffect::InsertKeyAtProgress(int id, double p) { return InsertKeys(id, p, false); }

bool CFxEffect::InsertKeyWithCurrentValue(int id, double p) { return InsertKeys(id, p, true); }

// Moves a value between key and buffer: non-zero `toBuffer` loads the buffer from the key, 0
// stores the buffer. It returns 0 for an unknown parameter, or when a keyframed value is to be
// stored with fewer than two frames.
int CFxEffect::SyncParamValue(int id, int toBuffer) {
  CFxParam* p = FindParam(id);
  if (!p) return 0;
  if (toBuffer == 0) modified_ = 1;
  if (!p->IsKeyframed()) {
    data_.SyncValueInGroup(id, toBuffer != 0);
    return 1;
  }
  double t = p->GetKeyTime(p->GetCurrentKey());
  if (toBuffer) {
    // Asks for an exact match: the key's value may stand in the buffer only while progress is on
    // that key. Elsewhere the buffer has to show the value between keys.
    if (t == progress_) data_.SyncValueInGroup(id, true);
  } else {
    // Guards the division below.
    if (frameCount_ < 2) return 0;
    // Within half a frame the edit changes the current key. With 101 frames the limit is 0.005, so
    // for a key at 0.5 progress 0.503 changes it, while 0.51 counts as a new position.
    if (std::fabs(t - progress_) <= 0.5 / (frameCount_ - 1)) {
      data_.SyncValueInGroup(id, false);
      return 1;
    }
    if (autoKey_ && InsertKeyWithCurrentValue(id, progress_)) data_.SelectParam(id);
  }
  RefreshAll(false);
  return 1;
}

bool CFxEffect::CopyKey() {
  CFxParam* p = FindParam(data_.GetSelectedParamID());
  if (!p) return false;
  int vs = p->GetValueSize(), k = p->GetCurrentKey();
  const uint8_t* v = p->GetKeyValuePtr(k);
  // The checks come before the first write, so a refused copy leaves the earlier clipboard whole.
  if (vs < 1 || vs > kFxValueMax || !v) return false;
  if (p->HasKeyInterp()) clipInterp_ = p->GetKeyInterp(k);
  clipPoint_ = CFxKeyPoint();
  p->GetKeyPoint(k, clipPoint_);
  std::memcpy(clipValue_, v, static_cast<size_t>(vs));
  clipID_ = p->GetID();
  return true;
}

bool CFxEffect::PasteKey() {
  CFxParam* p = FindParam(data_.GetSelectedParamID());
  CFxParam* c = FindParam(clipID_);
  if (!p) return false;
  int k = p->GetCurrentKey();
  if (p->GetID() == clipID_) {
    uint8_t* v = p->GetKeyValuePtr(k);
    if (!v) return false;
    // Back on its own parameter the key is pasted as raw bytes, which suits any value type. The
    // target key's time is not touched.
    std::memcpy(v, clipValue_, static_cast<size_t>(p->GetValueSize()));
    if (p->HasKeyInterp()) p->SetKeyInterp(k, clipInterp_);
    return true;
  }
  if (c && p->GetType() == FxTypeDouble && c->GetType() == FxTypeDouble) {
    CFxKeyPoint kp;
    // Reads the target key first so that its time survives; only the value and word are replaced.
    p->GetKeyPoint(k, kp);
    kp.value = clipPoint_.value;
    kp.interp = clipPoint_.interp;
    data_.SetKeyPointInGroup(p->GetID(), k, kp);
    return true;
  }
  return false;
}

bool CFxEffect::CanPasteKey(int id) const {
  if (id != 0 && id == clipID_) return true;
  CFxParam *p = FindParam(id), *c = FindParam(clipID_);
  return p && c && p->GetType() == FxTypeDouble && c->GetType() == FxTypeDouble;
}

bool CFxEffect::CopyKeyLine() {
  int sid = data_.GetSelectedParamID();
  CFxParam* s = FindParam(sid);
  if (!s || s->GetType() != FxTypeDouble) return false;
  int k = s->GetKeyCount(), members = 0;
  bool same = true;
  data_.ForGroup(sid, [&](CFxParam& q) {
    // The copy is a rectangle of keys by members, so a group with uneven key counts can't be
    // stored.
    same = same && q.GetKeyCount() == k;
    ++members;
  });
  if (!same) return false;
  lineKeys_.reset();
  // Cleared before the allocation, so that a failure leaves an empty clipboard rather than counts
  // without keys.
  lineID_ = lineKeyCount_ = lineMembers_ = 0;
  lineKeys_.reset(new (std::nothrow) CFxKeyPoint[static_cast<size_t>(k) * members]);
  if (!lineKeys_) return false;
  int m = 0;
  data_.ForGroup(sid, [&](CFxParam& q) {
    for (int j = 0; j < k; ++j) q.GetKeyPoint(j, lineKeys_[static_cast<size_t>(m) * k + j]);
    ++m;
  });
  lineID_ = sid;
  lineKeyCount_ = k;
  lineMembers_ = members;
  return true;
}

bool CFxEffect::CanPasteKeyLine(int id) const {
  CFxParam* p = FindParam(id);
  if (!lineKeys_ || id <= 0 || !p || p->GetType() != FxTypeDouble) return false;
  int g = data_.GroupSize(id);
  // A single row fits any target, and a single target takes just one row, so group sizes need to
  // match only when both sides have several members.
  if (g == 1 || lineMembers_ == 1) return true;
  if (g != lineMembers_) return false;
  CFxParam* c = FindParam(lineID_);
  if (c && c->GetGroup() == p->GetGroup()) return c->GetKeyCount() == lineKeyCount_;
  return true;
}

bool CFxEffect::PasteKeyLine() {
  int sid = data_.GetSelectedParamID();
  CFxParam* s = FindParam(sid);
  if (!lineKeys_ || !s || s->GetType() != FxTypeDouble) return false;
  const int k = lineKeyCount_;
  CFxParam* c = FindParam(lineID_);
  // Row of the copied parameter within its group, in list order.
  int row = 0;
  // If the copied parameter can no longer be found, the first row is used.
  if (c) {
    int i = 0;
    data_.ForGroup(lineID_, [&](CFxParam& q) {
      if (&q == c) row = i;
      ++i;
    });
  }
  const CFxKeyPoint* rowKeys = &lineKeys_[static_cast<size_t>(row) * k];
  int g = data_.GroupSize(sid);
  // Rebuilds the group's key times from the copied row.
  auto rebuild = [&] {
    // Reduces the group to its first key, deleting from the end, and stops if a deletion is
    // refused.
    while (s->GetKeyCount() > 1) {
      data_.SetCurrentKeyInGroup(sid, s->GetKeyCount() - 1);
      if (!data_.DeleteCurrentKeyInGroup(sid)) break;
    }
    data_.SetKeyPointInGroup(sid, 0, rowKeys[0]);
    for (int j = 1; j < k; ++j) {
      // Each key is added at the very end and then moved to its copied time, which frees 1.0 for
      // the next. For times 0, 0.4 and 1, key 1 starts at 1.0 and moves to 0.4, then key 2 is
      // added at 1.0. If no key appears, the count test ends the paste.
      InsertKeyAtProgress(sid, 1.0);
      if (s->GetKeyCount() <= j) return false;
      data_.SetKeyPointInGroup(sid, j, rowKeys[j]);
    }
    return true;
  };
  // Changes one member's value and word and keeps the time that rebuild gave the key.
  auto setKey = [&](CFxParam& m, int j, double value, uint32_t word) {
    CFxKeyPoint kp;
    m.GetKeyPoint(j, kp);
    kp.value = value;
    kp.interp = word;
    m.SetKeyPoint(j, kp);
  };
  if (g == 1) return rebuild();
  bool ownGroup = c && c->GetGroup() == s->GetGroup();
  if (lineMembers_ == 1 && !ownGroup) {
    if (!rebuild()) return false;
    double a0 = 0, a1 = 0;
    if (c) c->GetClampRange(a0, a1);
    data_.ForGroup(sid, [&](CFxParam& m) {
      double b0, b1;
      m.GetClampRange(b0, b1);
      // When the source range has no negative part, only the target's part from 0 up is used.
      // Pasting from 0..100 to -200..200 then scales by 2, so 50 becomes 100; the full range would
      // give 4.
      if (a0 >= 0 && b0 < 0) b0 = 0;
      // An empty source range, also the case when the copied parameter is gone, leaves the values
      // unscaled.
      double scale = (a1 != a0) ? (b1 - b0) / (a1 - a0) : 1.0;
      for (int j = 0; j < k && j < m.GetKeyCount(); ++j) setKey(m, j, rowKeys[j].value * scale, rowKeys[j].interp);
    });
    return true;
  }
  if (g == lineMembers_ && !ownGroup) {
    if (!rebuild()) return false;
    int i = 0;
    data_.ForGroup(sid, [&](CFxParam& m) {
      // Rows go to members by position: the first copied row to the first member in list order,
      // and so on.
      const CFxKeyPoint* keys = &lineKeys_[static_cast<size_t>(i) * k];
      for (int j = 0; j < k && j < m.GetKeyCount(); ++j) setKey(m, j, keys[j].value, keys[j].interp);
      ++i;
    });
    return true;
  }
  // Within the group the keys came from, times are already shared, so only the selected
  // parameter's values and words change. This needs the key count to be the same as when copying.
  if (ownGroup && c->GetKeyCount() == k) {
    for (int j = 0; j < k && j < s->GetKeyCount(); ++j) setKey(*s, j, rowKeys[j].value, rowKeys[j].interp);
    return true;
  }
  return false;
}

bool CFxEffect::ReverseKeys(int id) {
  CFxParam* p = FindParam(id);
  if (!p || p->GetKeyCount() <= 1) return false;
  // Mirroring turns the last key into the first, which must lie at 0, so a key at 1.0 is needed.
  // The inserted one repeats the last value and leaves the animation unchanged.
  if (p->GetKeyTime(p->GetKeyCount() - 1) != 1.0) {
    InsertKeyAtProgress(id, 1.0);
    if (p->GetKeyTime(p->GetKeyCount() - 1) != 1.0) return false;
  }
  data_.ForGroup(id, [&](CFxParam& q) {
    int n = q.GetKeyCount(), vs = q.GetValueSize();
    if (!q.IsKeyframed() || vs < 1 || vs > kFxValueMax || n < 1) return;
    uint8_t values[kFxKeyBlockMax];  // a block's values never exceed its 8192 bytes
    double times[kFxKeysMax];
    uint32_t words[kFxKeysMax];
    for (int j = 0; j < n; ++j) {
      // Everything is copied out first, because the loop below writes into the same keys it would
      // otherwise still have to read.
      std::memcpy(values + j * vs, q.GetKeyValuePtr(j), static_cast<size_t>(vs));
      times[j] = q.GetKeyTime(j);
      words[j] = q.GetKeyInterp(j);
    }
    for (int j = 0; j < n; ++j) {
      int r = n - 1 - j;
      std::memcpy(q.GetKeyValuePtr(j), values + r * vs, static_cast<size_t>(vs));
      // Times are mirrored around the middle: 0, 0.3 and 1 become 0, 0.7 and 1.
      q.SetKeyTime(j, j == 0 ? 0.0 : 1 - times[r]);
      // Swaps the word's 16-bit halves, so 0x00010002 becomes 0x00020001: what lay before a key
      // now lies after it.
      q.SetKeyInterp(j, (words[r] >> 16) | (words[r] << 16));
    }
  });
  return true;
}
