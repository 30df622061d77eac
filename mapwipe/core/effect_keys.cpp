// Keyframe evaluation and key editing of the wipe's effect base. Eased
// segments take their curve parameter from a halving search.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "mapfx/core/params/keycurve.h"
#include "mapwipe/core/effect.h"
#include "platform/base/le.h"

namespace mapwipe {
namespace {

double Clamp01(double p) { return !(p >= 0) ? 0 : p > 1 ? 1 : p; }  // NaN gives 0

// The segment that holds p: key i >= 1 with time(i - 1) <= p < time(i), the
// first key's time counted as 0; false when none does.
template <typename TimeOf>
bool FindSegment(int count, double p, TimeOf timeOf, int& i, double& u) {
  // Key 0's time is not read, so the first segment starts at 0. With key times 0, 0.25 and 1 and p
  // = 0.5 the result is i = 2 and u = (0.5 - 0.25) / 0.75 = 1/3. Because prev <= p < t holds where
  // u is computed, the divisor is above zero, and two keys at the same time are simply passed
  // over.
  double prev = 0;
  for (i = 1; i < count; ++i) {
    const double t = timeOf(i);
    if (prev <= p && p < t) {
      u = (p - prev) / (t - prev);
      return true;
    }
    prev = t;
  }
  return false;
}

}  // namespace

// The buffer at out must have room for the parameter's value size, at most kFxValueMax bytes.
// Unknown ids, sizes out of range and parameters without keys answer 0 before anything is written.
int CFxEffect::GetParamValue(int id, double progress, void* out) {
  const CFxParam* p = FindParam(id);
  if (!out || !p) return 0;
  const int vs = p->GetValueSize(), n = p->GetKeyCount();
  if (vs < 1 || vs > kFxValueMax || n < 1) return 0;
  const double t = Clamp01(progress);
  auto copy = [&](int k) {
    std::memcpy(out, p->GetKeyValuePtr(k), static_cast<size_t>(vs));
    return 1;
  };
  if (t <= 0 || n == 1) return copy(0);
  // Tested before the search because a progress at or past the last key lies in no segment; the
  // last value holds from there on. Below this line the walk from 0 must meet a key later than t.
  if (p->GetKeyTime(n - 1) <= t) return copy(n - 1);
  int i;
  double u = 0;
  if (!FindSegment(n, t, [&](int k) { return p->GetKeyTime(k); }, i, u)) return copy(n - 1);
  // Without flag 4 the values step: key i - 1 holds until key i is reached, and the curve words
  // are ignored.
  if (!p->HasFlag4()) return copy(i - 1);
  if (p->GetType() == FxTypeDouble) {
    // Without curve words the mix is linear: a = 10, b = 20 and u = 0.25 give 12.5.
    const double a = p->GetKeyDouble(i - 1), b = p->GetKeyDouble(i);
    const double v = p->HasKeyInterp()
                         ? EvalKeyCurveValueBySearch(u, a, p->GetKeyInterp(i - 1), b, p->GetKeyInterp(i))
                         : (1 - u) * a + u * b;
    fx::le::PutF64(static_cast<uint8_t*>(out), v);
    return 1;
  }
  // With flag 4 set, a type other than these two has no value between keys: the answer is 0 and
  // out stays untouched. InsertKeys depends on that for its fallback value.
  if (p->GetType() == FxTypeSpecial)
    return InterpolateSpecial(id, u, p->GetKeyValuePtr(i - 1), p->GetKeyInterp(i - 1), p->GetKeyValuePtr(i),
                              p->GetKeyInterp(i), out) != 0;
  return 0;
}

// Picks keys by the same rules as GetParamValue but reads them through GetKeyPoint, so the result
// is a double and the parameter's type is not tested.
int CFxEffect::GetKeyedValue(int id, double progress, double* out) {
  const CFxParam* p = FindParam(id);
  if (!out || !p || p->GetValueSize() > kFxValueMax || p->GetKeyCount() < 1) return 0;
  const int n = p->GetKeyCount();
  auto value = [&](int k) {
    CFxKeyPoint kp;
    kp.value = 0;
    p->GetKeyPoint(k, kp);
    return kp.value;
  };
  const double t = Clamp01(progress);
  int i = 0;
  double u = 0;
  // The order of this chain matters: FindSegment runs inside the second condition and fills i and
  // u, which the later branches use.
  if (t <= 0 || n == 1)
    *out = value(0);
  else if (p->GetKeyTime(n - 1) <= t || !FindSegment(n, t, [&](int k) { return p->GetKeyTime(k); }, i, u))
    *out = value(n - 1);
  else if (!p->HasFlag4())
    *out = value(i - 1);
  else if (p->HasKeyInterp())
    *out = EvalKeyCurveValueBySearch(u, value(i - 1), p->GetKeyInterp(i - 1), value(i), p->GetKeyInterp(i));
  else
    *out = (1 - u) * value(i - 1) + u * value(i);
  return 1;
}

// Accumulates the value over progress instead of sampling it, adding segment width times
// IntegrateKeyCurve. A single key counts as constant, so value 3 at progress 0.5 gives 1.5.
int CFxEffect::GetRampedValue(int id, double progress, double* out) {
  const CFxParam* p = FindParam(id);
  if (!out || !p || !p->HasFlag4() || p->GetType() != FxTypeDouble || p->GetValueSize() != 8 ||
      p->GetKeyCount() < 1)
    return 0;
  const double t = Clamp01(progress);
  const int n = p->GetKeyCount();
  if (n == 1) {
    *out = t * p->GetKeyDouble(0);
    return 1;
  }
  double sum = 0;
  for (int i = 1; i < n; ++i) {
    const double t0 = p->GetKeyTime(i - 1), t1 = p->GetKeyTime(i);
    // A segment that starts after t adds nothing, and one that ends by t counts whole with u = 1.
    // The division therefore runs only for t0 <= t < t1 and cannot divide by zero. With keys at 0,
    // 0.4 and 1 and t = 0.7, the first segment has width 0.4 and u = 1, the second width 0.6 and u
    // = 0.5.
    if (t < t0 && t < t1) continue;
    const double u = t >= t1 ? 1.0 : (t - t0) / (t1 - t0);
    sum += (t1 - t0) * IntegrateKeyCurve(u, p->GetKeyDouble(i - 1), p->GetKeyInterp(i - 1), p->GetKeyDouble(i),
                                         p->GetKeyInterp(i));
  }
  const double last = p->GetKeyTime(n - 1), v = p->GetKeyDouble(n - 1);
  // Past the last key its value is held, so the remaining stretch is integrated as a straight
  // segment with equal ends.
  if (t > last) sum += (t - last) * IntegrateKeyCurve(1, v, kFxInterpStraight, v, kFxInterpStraight);
  *out = sum;
  return 1;
}

void CFxEffect::InterpolateAll() {
  for (int i = 0; i < data_.GetParamCount(); ++i) {
    CFxParam* p = data_.ParamAt(i);
    // Evaluates straight into the parameter's own value buffer. The result is ignored, so where
    // GetParamValue refuses, the buffer keeps its former contents.
    if (p->GetID() != 0 && p->IsKeyframed()) GetParamValue(p->GetID(), progress_, p->GetValueBuffer());
  }
}

// ---------------------------------------------------------------- inserting keys

int CFxEffect::InsertKeys(int id, double progress, bool currentValue) {
  // Puts a key at the same progress into the members of the group. Progress 0 is refused because
  // that place belongs to key 0. The answer comes from the last member that inserted, or is 0 when
  // none did.
  if (progress == 0 || !FindParam(id)) return 0;
  const double p = SnapProgress(progress);
  int result = 0;
  data_.ForGroup(id, [&](CFxParam& q) {
    const int n = q.GetKeyCount(), vs = q.GetValueSize();
    if (vs < 1 || vs > kFxValueMax || n < 1) return;
    uint8_t value[kFxValueMax];
    double prev = 0;
    for (int j = 1; j < n; ++j) {
      // Key times are snapped like p before comparing. A key already at p fails both strict tests
      // here and the later one for appending, so no second key arises at that time.
      const double t = SnapProgress(q.GetKeyTime(j));
      if (prev < p && p < t) {
        // The left key's value goes in first as a fallback, since GetParamValue leaves the buffer
        // alone for types it cannot interpolate. That evaluation has to come before the split
        // below changes the curve words it reads.
        std::memcpy(value, currentValue ? q.GetValueBuffer() : q.GetKeyValuePtr(j - 1), static_cast<size_t>(vs));
        if (!currentValue) GetParamValue(q.GetID(), p, value);
        uint32_t w0 = q.GetKeyInterp(j - 1), w1 = q.GetKeyInterp(j);
        // Splitting adjusts the words of both neighbours and yields the one for the new key. They
        // are stored before InsertKey, while the right neighbour is still number j.
        const uint32_t w = SplitKeyCurve((p - prev) / (t - prev), w0, w1);
        q.SetKeyInterp(j - 1, w0);
        q.SetKeyInterp(j, w1);
        result = q.InsertKey(j, p, value, w);
        data_.SetCurrentKeyInGroup(q.GetID(), j);
        return;
      }
      prev = t;
    }
    // Beyond the last key the new one is appended with the last value, or the current one, and a
    // straight word. The current key is not moved in this case.
    if (p > SnapProgress(q.GetKeyTime(n - 1))) {
      std::memcpy(value, currentValue ? q.GetValueBuffer() : q.GetKeyValuePtr(n - 1), static_cast<size_t>(vs));
      result = q.InsertKey(n, p, value, kFxInterpStraight);
    }
  });
  return result;
}

int CFxEffect::InsertKeyAtProgress(int id, double p) { return InsertKeys(id, p, false); }

int CFxEffect::InsertKeyWithCurrentValue(int id, double p) { return InsertKeys(id, p, true); }

// ---------------------------------------------------------------- editing values

int CFxEffect::SetCurrentKey(int id, int k) {
  const int ok = data_.SetCurrentKeyInGroup(id, k);
  // Runs against the old progress, so the value is synchronised only if the chosen key already
  // lies exactly there. SetProgress follows, and only when ok is set, because the parameter found
  // is dereferenced.
  SyncParamValue(id, 1);
  if (keyFollow_ && ok) SetProgress(FindParam(id)->GetKeyTime(k));
  return ok;
}

int CFxEffect::SetKeyPoint(int id, int k, CFxKeyPoint* point) {
  if (!point) return 0;
  // The snapped time is written back into the caller's point, so the caller sees the time used,
  // even when the call fails.
  point->time = SnapProgress(point->time);
  const int ok = data_.SetKeyPointInGroup(id, k, *point);
  if (keyFollow_) {
    SetProgress(point->time);
    if (ok) return ok;
  }
  RefreshAll(0);
  return ok;
}

// Direction 0 carries an edited value to the keys, any other direction goes from key to value. For
// a keyframed parameter the answer is 0 whatever happened.
int CFxEffect::SyncParamValue(int id, int direction) {
  CFxParam* p = FindParam(id);
  if (!p) return 0;
  if (!p->IsKeyframed()) return data_.SyncValueInGroup(id, direction != 0);
  const double t = p->GetKeyTime(p->GetCurrentKey());
  if (direction == 0) {
    if (frameCount_ < 2) return 0;
    // Half a frame of tolerance: with 101 frames it is 0.5 / 100 = 0.005, so at progress 0.5 a
    // current key at 0.504 takes the edit and one at 0.51 does not. The check for fewer than two
    // frames keeps the divisor above zero.
    if (std::fabs(t - progress_) <= 0.5 / (frameCount_ - 1)) {
      data_.SyncValueInGroup(id, false);
      UpdateControl(id);
      return 0;
    }
    if (autoKey_ && InsertKeyWithCurrentValue(id, progress_)) data_.SelectParam(id);
  } else if (t == progress_) {
    data_.SyncValueInGroup(id, true);
  }
  RefreshAll(0);
  return 0;
}

int CFxEffect::ReverseKeys(int id) {
  CFxParam* p = FindParam(id);
  if (!p || p->GetKeyCount() < 2) return 0;
  // Mirroring maps time t to 1 - t, and the first key has to end up at 0, so the last must stand
  // at exactly 1.0. A missing end key is inserted first; if the last key is still elsewhere,
  // nothing is reversed.
  if (p->GetKeyTime(p->GetKeyCount() - 1) != 1.0) {
    InsertKeyAtProgress(id, 1.0);
    if (p->GetKeyTime(p->GetKeyCount() - 1) != 1.0) return 0;
  }
  // Per-key scratch sized by the largest key count and value size of the group.
  size_t keys = 0, bytes = 0;
  data_.ForGroup(id, [&](CFxParam& q) {
    keys = std::max(keys, static_cast<size_t>(q.GetKeyCount()));
    bytes = std::max(bytes, static_cast<size_t>(q.GetKeyCount()) * std::max(q.GetValueSize(), 0));
  });
  std::unique_ptr<uint8_t[]> values(new (std::nothrow) uint8_t[bytes + 1]);
  std::unique_ptr<double[]> times(new (std::nothrow) double[keys]);
  std::unique_ptr<uint32_t[]> words(new (std::nothrow) uint32_t[keys]);
  if (!values || !times || !words) return 0;
  data_.ForGroup(id, [&](CFxParam& q) {
    const int n = q.GetKeyCount(), vs = q.GetValueSize();
    if (!q.IsKeyframed() || vs < 1 || vs > kFxValueMax) return;
    // The keys are saved completely before any is written, because writing key j overwrites one
    // that a later step still needs as its mirror image.
    for (int j = 0; j < n; ++j) {
      std::memcpy(&values[static_cast<size_t>(j) * vs], q.GetKeyValuePtr(j), static_cast<size_t>(vs));
      times[j] = q.GetKeyTime(j);
      words[j] = q.GetKeyInterp(j);
    }
    for (int j = 0; j < n; ++j) {
      const int r = n - 1 - j;
      std::memcpy(q.GetKeyValuePtr(j), &values[static_cast<size_t>(r) * vs], static_cast<size_t>(vs));
      // Times 0, 0.25 and 1 become 0, 0.75 and 1. The halves of the curve word trade places
      // because the sides of a key swap when time runs backwards: 0x12345678 becomes 0x56781234.
      q.SetKeyTime(j, 1 - times[r]);
      q.SetKeyInterp(j, (words[r] >> 16) | (words[r] << 16));
    }
  });
  return 1;
}

// ---------------------------------------------------------------- key clipboard

int CFxEffect::CopyKey() {
  const CFxParam* s = FindParam(data_.GetSelectedParamID());
  if (!s) return 0;
  const int vs = s->GetValueSize(), k = s->GetCurrentKey();
  const uint8_t* v = s->GetKeyValuePtr(k);
  if (vs < 1 || vs > kFxValueMax || !v) return 0;
  // The checks above come before any clipboard field changes, so a refused copy keeps the former
  // clip. The curve word is replaced only when the parameter has them.
  if (s->HasKeyInterp()) clipInterp_ = s->GetKeyInterp(k);
  clipPoint_ = CFxKeyPoint();
  s->GetKeyPoint(k, clipPoint_);
  std::memcpy(clipValue_, v, static_cast<size_t>(vs));
  clipID_ = s->GetID();
  return 1;
}

int CFxEffect::CanPasteKey(int id) const {
  if (id != 0 && id == clipID_) return 1;
  return GetParamType(id) == FxTypeDouble && GetParamType(clipID_) == FxTypeDouble;
}

// Pasting onto the copied parameter restores the raw bytes, whatever the type, in that parameter
// alone. Pasting onto another needs doubles on both sides and goes through the group setter.
int CFxEffect::PasteKey() {
  CFxParam* s = FindParam(data_.GetSelectedParamID());
  if (!s) return 0;
  const int k = s->GetCurrentKey();
  if (s->GetID() == clipID_) {
    uint8_t* v = s->GetKeyValuePtr(k);
    const int vs = s->GetValueSize();
    if (!v || vs < 1 || vs > kFxValueMax) return 0;
    std::memcpy(v, clipValue_, static_cast<size_t>(vs));
    if (s->HasKeyInterp()) s->SetKeyInterp(k, clipInterp_);
    return 1;
  }
  if (s->GetType() != FxTypeDouble || GetParamType(clipID_) != FxTypeDouble) return 0;
  CFxKeyPoint kp;
  // Reading the target key first preserves its own time; only value and curve word come from the
  // clip.
  s->GetKeyPoint(k, kp);
  kp.value = clipPoint_.value;
  kp.interp = clipPoint_.interp;
  data_.SetKeyPointInGroup(s->GetID(), k, kp);
  return 1;
}

// ---------------------------------------------------------------- group clipboard

int CFxEffect::CopyGroupKeys() {
  const int sid = data_.GetSelectedParamID();
  const CFxParam* s = FindParam(sid);
  if (sid <= 0 || !s || s->GetType() != FxTypeDouble) return 0;
  const int n = s->GetKeyCount();
  // Equal key counts let the keys lie as rows of n, one row per member. With 4 keys each, key 2 of
  // the second member is at 1 x 4 + 2 = 6, the layout PasteGroupKeys indexes.
  bool same = true;
  size_t total = 0;
  data_.ForGroup(sid, [&](CFxParam& q) {
    same = same && q.GetKeyCount() == n;
    total += static_cast<size_t>(q.GetKeyCount());
  });
  if (!same || total == 0) return 0;
  groupKeys_.reset(new (std::nothrow) CFxKeyPoint[total]);
  // Cleared before the allocation is checked, so a failed copy leaves an empty clipboard and not
  // counts that fit no array.
  groupID_ = groupKeyCount_ = 0;
  if (!groupKeys_) return 0;
  size_t i = 0;
  data_.ForGroup(sid, [&](CFxParam& q) {
    for (int k = 0; k < n; ++k) q.GetKeyPoint(k, groupKeys_[i++]);
  });
  groupID_ = sid;
  groupKeyCount_ = n;
  return 1;
}

int CFxEffect::CanPasteGroupKeys(int id) const {
  if (!groupKeys_ || groupKeyCount_ <= 0 || !groupID_ || id <= 0 || GetParamType(id) != FxTypeDouble) return 0;
  // A lone target takes any clip, and a lone copied parameter fits any group. Otherwise the sizes
  // must match, and within one group the copied parameter must still have as many keys as were
  // copied.
  const int i = data_.GroupSize(id);
  if (i == 1) return 1;
  if (i == 0) return 0;
  const int j = data_.GroupSize(groupID_);
  if (j == 1) return 1;
  if (j != i) return 0;
  const CFxParam *c = FindParam(groupID_), *p = FindParam(id);
  if (c && p && c->GetGroup() == p->GetGroup()) return c->GetKeyCount() == groupKeyCount_;
  return 1;
}

void CFxEffect::Rebuild(int id, const CFxKeyPoint* points, int count) {
  CFxParam* s = FindParam(id);
  // Deletes from the end down to key 0, which is overwritten and not removed. The break prevents
  // an endless loop when a deletion is refused.
  while (s->GetKeyCount() > 1) {
    data_.SetCurrentKeyInGroup(id, s->GetKeyCount() - 1);
    if (!data_.DeleteCurrentKeyInGroup(id)) break;
  }
  data_.SetKeyPointInGroup(id, 0, points[0]);
  for (int k = 1; k < count; ++k) {
    // InsertKeys appends only past the last key, so a new key enters at 1.0 and is then moved to
    // its point, which frees 1.0 for the next. Points at 0, 0.3 and 1 work this way; one before
    // the last must lie below 1.0.
    InsertKeyAtProgress(id, 1.0);
    data_.SetKeyPointInGroup(id, k, points[k]);
  }
}

int CFxEffect::PasteGroupKeys() {
  const int sid = data_.GetSelectedParamID();
  CFxParam* s = FindParam(sid);
  const CFxParam* c = FindParam(groupID_);
  if (sid <= 0 || !s || s->GetType() != FxTypeDouble || !groupKeys_ || groupKeyCount_ <= 0) return 0;
  const int K = groupKeyCount_;
  // Row of the copied parameter within its group, in list order.
  int w = 0, members = 0;
  data_.ForGroup(groupID_, [&](CFxParam& q) {
    if (&q == c) w = members;
    ++members;
  });
  const CFxKeyPoint* rows = groupKeys_.get();
  auto take = [](CFxParam& m, int k, double value, uint32_t word) {
    CFxKeyPoint kp;
    m.GetKeyPoint(k, kp);
    kp.value = value;
    kp.interp = word;
    return kp;
  };
  const int g = data_.GroupSize(sid);
  const bool sameGroup = c && c->GetGroup() == s->GetGroup();
  // A target alone in its group receives the row of the copied parameter, times included.
  if (g == 1) {
    Rebuild(sid, rows + static_cast<size_t>(w) * K, K);
    return 1;
  }
  if (members == 1 && !sameGroup) {
    Rebuild(sid, rows, K);
    double a0 = 0, a1 = 0;
    if (c) c->GetClampRange(a0, a1);
    data_.ForGroup(sid, [&](CFxParam& m) {
      double b0 = 0, b1 = 0;
      m.GetClampRange(b0, b1);
      // One curve spread over a group is scaled by the ratio of clamp ranges. A source range
      // without negatives uses only the target's part from 0 up: 0..100 onto -50..50 gives 50 /
      // 100 = 0.5, so 80 becomes 40. An empty source range, or a copied parameter that is gone,
      // scales by 1.
      if (a0 >= 0 && b0 < 0) b0 = 0;
      const double scale = a1 != a0 ? (b1 - b0) / (a1 - a0) : 1.0;
      for (int k = 0; k < K && k < m.GetKeyCount(); ++k)
        data_.SetKeyPointInGroup(m.GetID(), k, take(m, k, rows[k].value * scale, rows[k].interp));
    });
    return 1;
  }
  if (members == g && !sameGroup) {
    // Rebuild gives the group its key count and times from one row; the loop then gives members
    // their own values by position in the list.
    Rebuild(sid, rows + static_cast<size_t>(w) * K, K);
    int m = 0;
    data_.ForGroup(sid, [&](CFxParam& q) {
      const CFxKeyPoint* keys = rows + static_cast<size_t>(m++) * K;
      for (int k = 0; k < K && k < q.GetKeyCount(); ++k) q.SetKeyPoint(k, take(q, k, keys[k].value, keys[k].interp));
    });
    return 1;
  }
  // Inside one group the key times are shared already, so only values and words of the selected
  // parameter change and no key is added or removed.
  if (sameGroup && c->GetKeyCount() == K) {
    const CFxKeyPoint* keys = rows + static_cast<size_t>(w) * K;
    for (int k = 0; k < K && k < s->GetKeyCount(); ++k) s->SetKeyPoint(k, take(*s, k, keys[k].value, keys[k].interp));
    return 1;
  }
  return 0;
}

}  // namespace mapwipe
