/*
 * Derives a minimum and a range per colour channel from a frame's histograms, and maps frames
 * through 256-entry tables built from such levels. LevelsSetProps brings the settings in,
 * LevelsAnalyze may then overwrite the six levels, and LevelsBuildTables uses whatever levels the
 * engine holds at that moment, so an analysis must come between the two to affect the same frame.
 * A later LevelsSetProps replaces analysed levels again, because its copy covers them too. Only
 * the analysis needs the histograms; the mapping keeps its tables on the stack.
 */
#include "dxtplugins/vostrel/levels_engine.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vostrel {

namespace {
// LevelsSetProps copies a whole record starting at minR, so tempB must begin 60 bytes after it.
// This catches a field added or removed, but not two fields swapped.
static_assert(offsetof(LevelsEngine, tempB) - offsetof(LevelsEngine, minR) == sizeof(tLEVELSPROPS) - 4);

// Lowest level kept: one above the level at which the running sum from
// level 0 first passes `clip` (256 when it never does).
int LowIndex(const int32_t* hist, int64_t clip) {
  // Even a clip of 0 drops the first occupied level: counts that start at level 60 give 61.
  int64_t sum = 0;
  int lo = 0;
  while (lo < 256 && sum <= clip) sum += hist[lo++];
  return lo;
}
// Highest level kept: one below the level at which the running sum from
// level 255 first passes `clip` (-1 when it never does).
int HighIndex(const int32_t* hist, int64_t clip) {
  int64_t sum = 0;
  int hi = 255;
  while (hi >= 0 && sum <= clip) sum += hist[hi--];
  return hi;
}

void BuildTable(uint8_t table[256], int32_t min, int32_t range) {
  const double r = range < 1 ? 1.0 : static_cast<double>(range);
  for (int v = 0; v < 256; ++v) {
    // Working in double keeps v - min from overflowing for extreme minimums, and the clamp comes
    // before the cast because converting an out-of-range double to uint8_t is undefined.
    const double t = (static_cast<double>(v) - min) * 255.0 / r + 0.5;
    table[v] = static_cast<uint8_t>(std::clamp(t, 0.0, 255.0));
  }
}
}  // namespace

bool LevelsInit(LevelsEngine& e) {
  e = LevelsEngine{};
  // A failed allocation leaves a null pointer rather than throwing, and the trailing () zeroes the
  // counts.
  e.histR.reset(new (std::nothrow) int32_t[256]());
  e.histG.reset(new (std::nothrow) int32_t[256]());
  e.histB.reset(new (std::nothrow) int32_t[256]());
  return e.histR && e.histG && e.histB;
}

void LevelsFree(LevelsEngine& e) {
  e.histR.reset();
  e.histG.reset();
  e.histB.reset();
}

void LevelsSetProps(LevelsEngine& e, const tLEVELSPROPS& p) { std::memcpy(&e.minR, &p, sizeof p); }

void LevelsGetLevels(const LevelsEngine& e, int32_t levels[6]) {
  const int32_t l[6] = {e.minR, e.rangeR, e.minG, e.rangeG, e.minB, e.rangeB};
  std::memcpy(levels, l, sizeof l);
}

void LevelsAnalyze(LevelsEngine& e, const fx::ConstByteView& frame) {
  if (!e.histR || !e.histG || !e.histB || frame.empty()) return;
  const int width = frame.width, height = frame.height;
  int32_t* hist[3] = {e.histR.get(), e.histG.get(), e.histB.get()};
  for (int32_t* h : hist) std::fill(h, h + 256, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = frame.Row(y);
    for (int x = 0; x < width; ++x, p += 4) {
      // Histogram 0 is red, which is the third byte in memory, so the indexes run opposite to each
      // other.
      ++hist[0][p[2]];
      ++hist[1][p[1]];
      ++hist[2][p[0]];
    }
  }
  // The product is taken in double, so large frames cannot overflow int.
  const double n = static_cast<double>(width) * height;
  const int64_t dark = static_cast<int64_t>(n * e.darkClip * 0.001);
  const int64_t bright = static_cast<int64_t>(n * e.brightClip * 0.001);
  int lo[3], hi[3];
  for (int c = 0; c < 3; ++c) {
    lo[c] = LowIndex(hist[c], dark);
    hi[c] = HighIndex(hist[c], bright);
  }
  int32_t* mins[3] = {&e.minR, &e.minG, &e.minB};
  int32_t* ranges[3] = {&e.rangeR, &e.rangeG, &e.rangeB};
  // One channel whose ends cross puts all three back to identity. A channel that is flat at 100
  // gives lo 101 and hi 99.
  if (hi[0] < lo[0] || hi[1] < lo[1] || hi[2] < lo[2]) {
    for (int c = 0; c < 3; ++c) {
      *mins[c] = 0;
      *ranges[c] = 255;
    }
    return;
  }
  double m[3];
  for (int c = 0; c < 3; ++c) {
    // The black target moves lo before the range is measured, so it changes both: lo 3 and hi 96
    // with both targets -16 give lo -13 and range 96 + 16 + 13 = 125.
    lo[c] += e.blackTarget;
    m[c] = static_cast<double>(hi[c] - e.whiteTarget - lo[c]);
  }
  const double r = std::max({m[0], m[1], m[2]});
  const int common = std::min({lo[0], lo[1], lo[2]});
  const int u = e.correction;
  const double floor_range = (100 - e.maxGain) * 2;
  const int32_t temps[3] = {e.tempR, e.tempG, e.tempB};
  for (int c = 0; c < 3; ++c) {
    // The blend runs from the widest range at correction 0 to the channel's own at 100: widest
    // 190, own 93 and correction 50 give 141.5.
    double range = r + u * (m[c] - r) * 0.01;
    if (range < floor_range) range = floor_range;
    // Temperatures come after the gain floor, so they can take a range below it, though not below
    // 1.
    range -= temps[c];
    *ranges[c] = static_cast<int32_t>(std::max(range, 1.0));
    *mins[c] = common + u * (lo[c] - common) / 100;
  }
}

void LevelsBuildTables(const LevelsEngine& e, const fx::ConstByteView& in, const fx::ByteView& out) {
  if (!in.data || out.empty()) return;
  uint8_t red[256], green[256], blue[256];
  BuildTable(red, e.minR, e.rangeR);
  BuildTable(green, e.minG, e.rangeG);
  BuildTable(blue, e.minB, e.rangeB);
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* s = in.Row(y);
    uint8_t* d = out.Row(y);
    for (int x = 0; x < out.width; ++x, s += 4, d += 4) {
      // All four bytes are read before the first is written, which lets both views be the same
      // memory.
      const uint8_t b = blue[s[0]], g = green[s[1]], r = red[s[2]], a = s[3];
      d[0] = b;
      d[1] = g;
      d[2] = r;
      d[3] = a;
    }
  }
}

}  // namespace vostrel
