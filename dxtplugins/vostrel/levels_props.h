// The levels plug-in's record, presets, interpolation, and the process-wide
// analysis request between its page and its renders.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace vostrel {

// The stored record, 64 bytes little-endian.
struct tLEVELSPROPS {
  int32_t minR, rangeR, minG, rangeG, minB, rangeB;
  int32_t autoAnalysis;  // 1: analyse every frame
  int32_t brightClip, darkClip, maxGain;
  int32_t whiteTarget, blackTarget;
  int32_t correction;
  int32_t tempR, tempG, tempB;
};
static_assert(sizeof(tLEVELSPROPS) == 64);
static_assert(offsetof(tLEVELSPROPS, autoAnalysis) == 24 && offsetof(tLEVELSPROPS, brightClip) == 28 &&
              offsetof(tLEVELSPROPS, whiteTarget) == 40 && offsetof(tLEVELSPROPS, correction) == 48 &&
              offsetof(tLEVELSPROPS, tempB) == 60);

// Names from string 10000 on, in this order.
inline constexpr tLEVELSPROPS kLevelsPresets[] = {
    // levels                  auto clips   gain  white black corr  temperatures
    {0, 255, 0, 255, 0, 255, 1, 10, 10, 50, 0, 0, 0, 0, 0, 0},        // "(Default - No color correction)"
    {0, 255, 0, 255, 0, 255, 1, 10, 10, 50, 0, 0, 50, 0, 0, 0},       // "Soft color corection"
    {0, 255, 0, 255, 0, 255, 1, 10, 10, 50, 0, 0, 100, 0, 0, 0},      // "Full color corection"
    {0, 255, 0, 255, 0, 255, 1, 10, 10, 50, -16, -16, 0, 0, 0, 0},    // "No color correction with film levels"
    {0, 255, 0, 255, 0, 255, 1, 10, 10, 50, -16, -16, 50, 0, 0, 0},   // "Soft color correction with film levels"
    {0, 255, 0, 255, 0, 255, 1, 10, 10, 50, -16, -16, 100, 0, 0, 0},  // "Full color correction with film levels"
};
inline constexpr int kLevelsPresetCount = 6;

// Keyframes: t clamped to [0, 1] (NaN: 0); every field trunc(a + t (b - a))
// except autoAnalysis, which is a's.
void InterpolateLevels(tLEVELSPROPS& out, const tLEVELSPROPS& a, const tLEVELSPROPS& b, double t);

// The working copy a render uses: the analysis fields clamped to the page's
// ranges (clips, gain, correction 0..100; targets, temperatures -50..50).
// The levels stay as stored: the tables take any minimum, and a range below 1 as 1.
tLEVELSPROPS SanitizeLevels(const tLEVELSPROPS& props);

// The page's request for one analysed frame and the levels that frame gave,
// kept until the page takes them. Shared by every instance of the process:
// whichever renders first after a request serves it.
class AnalysisChannel {
 public:
  void Request() { requested_.store(true, std::memory_order_relaxed); }
  void Cancel() { requested_.store(false, std::memory_order_relaxed); }
  bool Requested() const { return requested_.load(std::memory_order_relaxed); }
  // A render that analysed on request: clears the request, keeps the six levels.
  void Serve(const int32_t levels[6]);
  // The pending levels, once: false when there are none. Clears the request too.
  bool Take(int32_t levels[6]);
  bool HasPending() const;

 private:
  std::atomic<bool> requested_{false};
  mutable std::mutex mutex_;
  bool pending_ = false;
  int32_t levels_[6] = {};
};

AnalysisChannel& ProcessAnalysis();

}  // namespace vostrel
