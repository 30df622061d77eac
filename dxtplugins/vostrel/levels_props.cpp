/*
 * Blends two levels records for keyframes, clamps the analysis fields of a record, and passes
 * analysed levels between threads. The channel pairs an atomic request flag with six levels
 * guarded by a mutex: Serve stores levels and marks them pending, and Take hands them out once.
 */
#include "dxtplugins/vostrel/levels_props.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vostrel {

namespace {
constexpr int kFields = 16;
static_assert(sizeof(tLEVELSPROPS) == kFields * sizeof(int32_t));
// Position counted in int32 fields: byte offset 24 / 4.
constexpr int kAutoAnalysis = 6;
}  // namespace

void InterpolateLevels(tLEVELSPROPS& out, const tLEVELSPROPS& a, const tLEVELSPROPS& b, double t) {
  // NaN is caught first because clamp would let it through to the integer cast.
  t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
  int32_t fa[kFields], fb[kFields], r[kFields];
  std::memcpy(fa, &a, sizeof fa);
  std::memcpy(fb, &b, sizeof fb);
  for (int i = 0; i < kFields; ++i) {
    // Between a and b, so the truncation always fits.
    r[i] = static_cast<int32_t>(fa[i] + t * (static_cast<double>(fb[i]) - fa[i]));
  }
  r[kAutoAnalysis] = fa[kAutoAnalysis];
  std::memcpy(&out, r, sizeof r);
}

tLEVELSPROPS SanitizeLevels(const tLEVELSPROPS& p) {
  tLEVELSPROPS s = p;
  for (int32_t* f : {&s.brightClip, &s.darkClip, &s.maxGain, &s.correction}) *f = std::clamp(*f, 0, 100);
  for (int32_t* f : {&s.whiteTarget, &s.blackTarget, &s.tempR, &s.tempG, &s.tempB}) *f = std::clamp(*f, -50, 50);
  return s;
}

void AnalysisChannel::Serve(const int32_t levels[6]) {
  std::lock_guard<std::mutex> g(mutex_);
  std::memcpy(levels_, levels, sizeof levels_);
  // Set under the same lock as the copy, so Take sees six levels of one frame. A second Serve
  // replaces levels not yet taken.
  pending_ = true;
  requested_.store(false, std::memory_order_relaxed);
}

bool AnalysisChannel::Take(int32_t levels[6]) {
  std::lock_guard<std::mutex> g(mutex_);
  // With nothing pending the request stays set, so a render can still serve it.
  if (!pending_) return false;
  std::memcpy(levels, levels_, sizeof levels_);
  pending_ = false;
  requested_.store(false, std::memory_order_relaxed);
  return true;
}

bool AnalysisChannel::HasPending() const {
  std::lock_guard<std::mutex> g(mutex_);
  return pending_;
}

AnalysisChannel& ProcessAnalysis() {
  // Built on the first call; C++ makes that initialisation thread-safe.
  static AnalysisChannel channel;
  return channel;
}

}  // namespace vostrel
