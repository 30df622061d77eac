// Colour ramp over 0..1 of up to 32 stops, read at an 8-bit level.
//
// Colours are ARGB words: blue bits 0-7, green 8-15, red 16-23, alpha 24-31.
// In opacity mode (flag bit 0, at least 4 stops) the last two stops carry the
// two inner opacity stops of a four-stop opacity ramp whose outer stops take
// the alphas of the first and the last colour stop.
#pragma once

#include <cstdint>

struct FxGradientStop {
  float position;  // 0..1
  uint32_t color;  // ARGB
};

class CFxColorGradient {
 public:
  static constexpr int kMaxStops = 32;

  CFxColorGradient() = default;
  virtual ~CFxColorGradient() = default;

  // 2..32 stops copied in; otherwise the gradient becomes empty and 0 is answered.
  int SetStops(const FxGradientStop* stops, int count);
  int GetStops(FxGradientStop* stops, int count) const;
  void SetFlags(int flags) { flags_ = flags & 0xFFFF; }
  void SetLegalRange(int on) { legal_ = on; }

  // level is clamped to 0..255.
  uint32_t GetColor(int level) const;
  int GetBlue(int level) const { return GetColor(level) & 0xFF; }
  int GetGreen(int level) const { return (GetColor(level) >> 8) & 0xFF; }
  int GetRed(int level) const { return (GetColor(level) >> 16) & 0xFF; }
  int GetAlpha(int level) const { return GetColor(level) >> 24; }

  int GetColorStopCount() const;
  int GetOpacityStopCount() const;
  float GetColorStopPosition(int i) const;
  uint32_t GetColorStopColor(int i) const;
  int SetColorStopColor(int i, uint32_t color);
  float GetOpacityStopPosition(int i) const;
  uint32_t GetOpacityStopValue(int i) const;
  int SetOpacityStopValue(int i, uint32_t color);
  // Inner stops only; they keep at least 1/32 from their neighbours.
  int MoveColorStop(int i, float position);
  int MoveOpacityStop(int k, float position);
  int IsUniformOpacity() const;
  int IsUniformColor() const;

 private:
  bool OpacityMode() const { return (flags_ & 1) != 0; }
  bool Usable() const { return count_ >= (OpacityMode() ? 4 : 2) && count_ <= kMaxStops; }
  bool IsColorStop(int i) const { return Usable() && i >= 0 && i < GetColorStopCount(); }
  // Index of the stop that carries opacity stop i, or -1.
  int OpacityCarrier(int i) const;

  FxGradientStop stops_[kMaxStops] = {};
  int legal_ = 0;
  int flags_ = 0;
  int count_ = 0;
};
