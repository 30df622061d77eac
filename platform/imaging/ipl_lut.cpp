// iplContrastStretch with IplLUT tables (no interpolation).
#include <limits>
#include <vector>

#include "platform/imaging/ipl.h"
#include "platform/imaging/ipl_region.h"

namespace {

// Full table of the sample range from keys and values; samples outside the
// keys keep their value. False for a malformed table.
template <class T>
bool Expand(const IplLUT* lut, std::vector<T>& table) {
  constexpr int top = std::numeric_limits<T>::max();
  if (!lut || lut->num < 2 || !lut->key || !lut->value) return false;
  table.resize(top + 1);
  for (int v = 0; v <= top; ++v) table[v] = static_cast<T>(v);
  for (int i = 0; i + 1 < lut->num; ++i) {
    if (lut->key[i + 1] < lut->key[i]) return false;
    const int lo = std::max(lut->key[i], 0), hi = std::min(lut->key[i + 1], top + 1);
    const T value = fxi::Saturate<T>(int64_t{lut->value[i]});
    for (int v = lo; v < hi; ++v) table[v] = value;
  }
  return true;
}

}  // namespace

void iplContrastStretch(IplImage* src, IplImage* dst, IplLUT** luts) {
  fxi::Region s, d;
  if (!luts || !fxi::SameType(src, dst, s, d) || s.channels != d.channels || s.coi || d.coi) return;
  if (s.type != fxi::Sample::U8 && s.type != fxi::Sample::U16) return;
  const int alpha = dst->alphaChannel - 1;  // channel left as it is, −1 none
  fxi::DispatchSample16(s.type, [&](auto t) {
    using T = decltype(t);
    if constexpr (std::is_unsigned_v<T>) {
      const int C = d.channels;
      std::vector<std::vector<T>> tables(C);
      for (int c = 0, k = 0; c < C; ++c)
        if (c != alpha && !Expand<T>(luts[k++], tables[c])) return;
      for (int y = 0; y < d.height; ++y) {
        const T* in = s.Row<const T>(y);
        T* out = d.Row<T>(y);
        for (int x = 0; x < d.width; ++x)
          for (int c = 0; c < C; ++c) out[x * C + c] = c == alpha ? in[x * C + c] : tables[c][in[x * C + c]];
      }
    }
  });
}
