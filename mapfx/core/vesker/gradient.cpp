/*
 * Turns a level of 0..255 into an ARGB word by finding the pair of neighbouring colour stops
 * around it and mixing them with 8-bit weights. Colour and opacity share one stop array: in
 * opacity mode the last two entries are the inner opacity stops, the entries before them are
 * colour stops, and OpacityCarrier translates between the two numberings. SetStops has to succeed
 * first. Whether the stored stops can be used is judged anew on each query, because a change of
 * flags alters how many are needed.
 */
#include "mapfx/core/vesker/gradient.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGap = 1.0f / 32;

// Mixes the four bytes separately, with w in 0..255 out of 256. The upper colour is therefore
// never reached in full: 0 to 255 at w = 255 gives 255 * 255 >> 8 = 254, while two equal bytes
// keep their value.
uint32_t Mix(uint32_t low, uint32_t high, int w) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) {
    uint32_t a = (low >> s) & 0xFF, b = (high >> s) & 0xFF;
    out |= (((b * w + a * (256 - w)) >> 8) & 0xFF) << s;
  }
  return out;
}

int MixByte(int low, int high, int w) { return (high * w + low * (256 - w)) >> 8; }

float Clamp01(float x) {
  if (!(x >= 0)) return 0;  // also NaN
  return x > 1 ? 1 : x;
}

}  // namespace

// Positions are stored as given, neither sorted nor clamped. GetColor pairs neighbours in array
// order, so colour stops belong in ascending order.
int CFxColorGradient::SetStops(const FxGradientStop* stops, int count) {
  if (!stops || count < 2 || count > kMaxStops) {
    count_ = 0;
    return 0;
  }
  std::copy(stops, stops + count, stops_);
  count_ = count;
  return 1;
}

// A smaller count copies just the leading stops. The test is on the stored count, not on Usable(),
// so three stops can still be read back in opacity mode.
int CFxColorGradient::GetStops(FxGradientStop* stops, int count) const {
  if (count_ < 2 || !stops || count < 2 || count > kMaxStops || count > count_) return 0;
  std::copy(stops_, stops_ + count, stops);
  return 1;
}

int CFxColorGradient::GetColorStopCount() const {
  if (!Usable()) return 0;
  return OpacityMode() ? count_ - 2 : count_;
}

int CFxColorGradient::GetOpacityStopCount() const {
  if (!Usable()) return 0;
  return OpacityMode() ? 4 : count_;
}

// With 5 stops in opacity mode, opacity stops 0, 1, 2, 3 live in entries 0, 3, 4, 2: first colour
// stop, the two inner stops, last colour stop.
int CFxColorGradient::OpacityCarrier(int i) const {
  if (!Usable() || i < 0 || i >= count_ || i >= kMaxStops) return -1;
  if (!OpacityMode()) return i;
  switch (i) {
    case 0: return 0;
    case 1: return count_ - 2;
    case 2: return count_ - 1;
    case 3: return count_ - 3;
  }
  return -1;
}

float CFxColorGradient::GetColorStopPosition(int i) const { return IsColorStop(i) ? stops_[i].position : 0; }
uint32_t CFxColorGradient::GetColorStopColor(int i) const { return IsColorStop(i) ? stops_[i].color : 0; }

int CFxColorGradient::SetColorStopColor(int i, uint32_t color) {
  if (!IsColorStop(i)) return 0;
  // Alpha is kept, since the same word may carry an opacity stop.
  stops_[i].color = (stops_[i].color & 0xFF000000u) | (color & 0x00FFFFFFu);
  return 1;
}

float CFxColorGradient::GetOpacityStopPosition(int i) const {
  int c = OpacityCarrier(i);
  if (c < 0) return 0;
  // The outer opacity stops are pinned to 0 and 1 wherever their colour stops lie, matching the
  // alpha ramp in GetColor.
  if (OpacityMode() && i == 0) return 0;
  if (OpacityMode() && i == 3) return 1.0f;
  return stops_[c].position;
}

uint32_t CFxColorGradient::GetOpacityStopValue(int i) const {
  int c = OpacityCarrier(i);
  return c < 0 ? 0 : stops_[c].color;
}

int CFxColorGradient::SetOpacityStopValue(int i, uint32_t color) {
  // Indices past the four opacity stops but still inside the array answer 1 and change nothing;
  // with 5 stops that is index 4, while 5 answers 0.
  if (OpacityMode() && Usable() && i > 3 && i < count_ && i < kMaxStops) return 1;
  int c = OpacityCarrier(i);
  if (c < 0) return 0;
  stops_[c].color = (stops_[c].color & 0x00FFFFFFu) | (color & 0xFF000000u);
  return 1;
}

uint32_t CFxColorGradient::GetColor(int level) const {
  level = std::clamp(level, 0, 255);
  const float t = static_cast<float>(level) * (1.0f / 255);
  if (count_ < 2 || !Usable()) return 0;
  const int m = GetColorStopCount();
  // Starting value for a level that no pair encloses: the last colour stop.
  uint32_t color = stops_[m - 1].color;
  // The loop runs on after a match, so at a shared position the later pair wins and gives the
  // stop's exact colour with weight 0. Two stops at one position take the second colour, which
  // also avoids dividing by zero.
  for (int j = 0; j + 1 < m; ++j) {
    const float p0 = stops_[j].position, p1 = stops_[j + 1].position;
    if (!(p0 <= t && t <= p1)) continue;
    if (p0 < p1) {
      int w = static_cast<int>((t - p0) * 255 / (p1 - p0));
      color = Mix(stops_[j].color, stops_[j + 1].color, w);
    } else {
      color = stops_[j + 1].color;
    }
  }
  if (legal_) {
    // Stops before bit 24, so alpha isn't limited.
    for (int s = 0; s < 24; s += 8) {
      uint32_t c = std::clamp<uint32_t>((color >> s) & 0xFF, 16, 238);
      color = (color & ~(0xFFu << s)) | (c << s);
    }
  }
  if (!OpacityMode()) return color;

  // In opacity mode the alpha mixed above is discarded and rebuilt from these four values. With
  // inner stops at 0.25 (alpha 0) and 0.75 (alpha 255), level 128 gives w = 128 and alpha 255 *
  // 128 >> 8 = 127.
  const int a0 = stops_[0].color >> 24, a1 = stops_[count_ - 2].color >> 24, a2 = stops_[count_ - 1].color >> 24,
            a3 = stops_[m - 1].color >> 24;
  const float p1 = stops_[count_ - 2].position, p2 = stops_[count_ - 1].position;
  int alpha;
  if (p1 <= 0) {
    alpha = a1;
  } else if (t < p1) {
    alpha = MixByte(a0, a1, static_cast<int>(t * 255 / p1));
  } else if (t < p2) {
    int w = p2 - p1 > 0 ? static_cast<int>((t - p1) * 255 / (p2 - p1)) : 255;
    alpha = MixByte(a1, a2, w);
  } else {
    int w = 1 - p2 > 0 ? static_cast<int>((t - p2) * 255 / (1 - p2)) : 255;
    alpha = MixByte(a2, a3, w);
  }
  return (color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha & 0xFF) << 24);
}

int CFxColorGradient::MoveColorStop(int i, float x) {
  const int m = GetColorStopCount();
  if (m == 0 || i < 1 || i > m - 2) return 0;
  const float e = stops_[i - 1].position, f = stops_[i + 1].position;
  // Neighbours no more than 2/32 apart leave no room for both gaps, so the midpoint is used. Both
  // tests below may then fire, and they agree: between 0.2 and 0.25 each gives 0.225.
  const bool tight = e + 2 * kGap >= f;
  if (x < e + kGap) x = tight ? e + (f - e) * 0.5f : e + kGap;
  if (x > f - kGap) x = tight ? e + (f - e) * 0.5f : f - kGap;
  stops_[i].position = Clamp01(x);
  return 1;
}

int CFxColorGradient::MoveOpacityStop(int k, float x) {
  if (!OpacityMode() || !Usable()) return 0;
  if (k == 1) {
    const float f = stops_[count_ - 1].position;
    if (x < kGap) x = f <= 2 * kGap ? f * 0.5f : kGap;
    if (x > f - kGap) x = f <= 2 * kGap ? f * 0.5f : f - kGap;
    stops_[count_ - 2].position = Clamp01(x);
    return 1;
  }
  if (k == 2) {
    const float e = stops_[count_ - 2].position, r = stops_[count_ - 1].position;
    if (x < e + kGap) x = e + 2 * kGap > 1 ? e + (1 - r) * 0.5f : e + kGap;
    // 0.96875 is 1 - kGap and 0.9375 is 1 - 2 * kGap: the outer opacity stop at 1 is the
    // right-hand neighbour here.
    if (x > 0.96875f) {
      if (e <= 0.9375f) {
        x = 0.96875f;
      } else {
        x = e + (1 - r) * 0.5f;
      }
    }
    stops_[count_ - 1].position = Clamp01(x);
    return 1;
  }
  return 0;
}

// An unusable gradient has no stops to compare and answers 1; IsUniformColor does the same.
int CFxColorGradient::IsUniformOpacity() const {
  const int n = GetOpacityStopCount();
  const uint32_t a = GetOpacityStopValue(0) >> 24;
  for (int i = 1; i < n; ++i)
    if ((GetOpacityStopValue(i) >> 24) != a) return 0;
  return 1;
}

int CFxColorGradient::IsUniformColor() const {
  const int m = GetColorStopCount();
  for (int i = 1; i < m; ++i)
    if ((stops_[i].color & 0xFFFFFF) != (stops_[0].color & 0xFFFFFF)) return 0;
  return 1;
}
