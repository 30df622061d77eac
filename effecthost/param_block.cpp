/*
 * Copies out, blends and cleans 8-byte parameter cells by the kind listed for each. The cell
 * functions take their bound from Described, so whichever is shortest of the count, the kind list
 * and the cells limits the work. InterpolateCells picks a scalar helper by kind, and those helpers
 * all pass t through ClampT. It does not call SanitizeCells, so blended numbers can still lie
 * outside 0 to 1 until that separate step runs.
 */
#include "effecthost/param_block.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace effecthost {

namespace {

double ClampT(double t) {
  // The test is negated because a NaN fails every comparison; written as t <= 0.0 it would let NaN
  // through.
  if (!(t > 0.0)) return 0.0;  // NaN too
  return t > 1.0 ? 1.0 : t;
}

float WordFloat(uint32_t w) { return std::bit_cast<float>(w); }
uint32_t FloatWord(float f) { return std::bit_cast<uint32_t>(f); }

uint32_t Described(const ParamKinds& kinds, size_t cells) {
  return static_cast<uint32_t>(std::min<size_t>({kinds.count, kinds.kinds.size(), cells}));
}

}  // namespace

float LerpFloat(float a, float b, double t) {
  const long double x = ClampT(t);
  // Only t is clamped: keys outside 0 to 1 give a result outside it too.
  return static_cast<float>((static_cast<long double>(b) - a) * x + a);
}

uint8_t LerpByte(uint8_t a, uint8_t b, double t) {
  const double x = ClampT(t);
  // The signed difference in double lets b lie below a: 13 to 10 at 0.5 is -1.5 + 13 = 11.5,
  // stored as 11.
  return static_cast<uint8_t>(static_cast<int>((static_cast<double>(b) - a) * x + a));
}

uint32_t LerpColour(uint32_t a, uint32_t b, double t) {
  uint32_t c = 0;
  // With a = 0x000000FF, b = 0x00FF0000 and t = 0.5, red and blue each come to 127.5, cut to 0x7F,
  // giving 0x007F007F.
  for (int shift = 0; shift < 24; shift += 8)
    c |= static_cast<uint32_t>(LerpByte(static_cast<uint8_t>(a >> shift), static_cast<uint8_t>(b >> shift), t))
         << shift;
  return c;
}

float SaneNumber(float v) {
  // Must come before the clamp, which would return a NaN unchanged and turn +infinity into 1
  // instead of 0.
  if (!std::isfinite(v)) return 0.0f;
  return std::clamp(v, 0.0f, 1.0f);
}

bool GetParamCell(std::span<const ParamValue> cells, const ParamKinds& kinds, int index, void* value, int kind) {
  // A negative index wraps to a huge value (-1 becomes 0xFFFFFFFF), so the one bound check below
  // rejects it before kinds is read.
  const uint32_t i = static_cast<uint32_t>(index);
  if (i >= Described(kinds, cells.size()) || kinds.kinds[i] != kind || value == nullptr) return false;
  std::memcpy(value, &cells[i], sizeof(ParamValue));
  return true;
}

void InterpolateCells(std::span<ParamValue> out, std::span<const ParamValue> a, std::span<const ParamValue> b,
                      const ParamKinds& kinds, double t) {
  const size_t n = std::min({out.size(), a.size(), b.size()});
  // Gives the undescribed cells a's value; cells of out beyond n are left alone. out may be a's
  // own storage but not b's, since this copy would overwrite b's keys before they are blended.
  for (size_t i = 0; i < n; ++i) out[i] = a[i];
  const uint32_t described = Described(kinds, n);
  for (uint32_t i = 0; i < described; ++i) {
    const ParamValue& ka = a[i];
    const ParamValue& kb = b[i];
    // A kind without a case, such as a group, stores this zero over the copy of a made above.
    ParamValue r = ParamValue::Word(0);
    switch (kinds.kinds[i]) {
      case ::effectlib::kKindPoint:
        r = ParamValue::Point(LerpFloat(ka.x(), kb.x(), t), LerpFloat(ka.y(), kb.y(), t));
        break;
      case ::effectlib::kKindMenu:
        r = ParamValue::Word(ka.word());
        break;
      case ::effectlib::kKindSlider:
        r = ParamValue::Word(FloatWord(LerpFloat(WordFloat(ka.word()), WordFloat(kb.word()), t)));
        break;
      case ::effectlib::kKindColour:
        r = ParamValue::Word(LerpColour(ka.word(), kb.word(), t));
        break;
      case ::effectlib::kKindCheck:
        r = ParamValue::Word(ka.bytes[0]);
        break;
      default:
        break;
    }
    out[i] = r;
  }
}

void SanitizeCells(std::span<ParamValue> cells, const ParamKinds& kinds) {
  const uint32_t described = Described(kinds, cells.size());
  for (uint32_t i = 0; i < described; ++i) {
    ParamValue& c = cells[i];
    // A point has both words cleaned, a slider only word 0; other kinds pass unchanged.
    if (kinds.kinds[i] == ::effectlib::kKindPoint) c = ParamValue::Point(SaneNumber(c.x()), SaneNumber(c.y()));
    else if (kinds.kinds[i] == ::effectlib::kKindSlider)
      c.words[0] = FloatWord(SaneNumber(WordFloat(c.words[0])));
  }
}

}  // namespace effecthost
