// Random stored records of the largest adapter class (11 cells): the first
// byte picks how many parameters are described, the next 11 their kinds, the
// rest two keys and a fraction. The library's copy must come out in 0..1 for
// every number and point; no key is written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "effecthost/param_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace effecthost;
  using Record = tADAPTERPROPS<11>;
  uint8_t bytes[1 + 11 + 2 * sizeof(Record) + 8] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  int32_t kinds[11];
  for (int i = 0; i < 11; ++i) kinds[i] = static_cast<int8_t>(bytes[1 + i]) % 7;
  const ParamKinds described{kinds, static_cast<uint32_t>(bytes[0] % 13)};
  Record a, b, out;
  std::memcpy(&a, bytes + 12, sizeof a);
  std::memcpy(&b, bytes + 12 + sizeof a, sizeof b);
  double t;
  std::memcpy(&t, bytes + 12 + 2 * sizeof a, sizeof t);
  const Record a0 = a, b0 = b;
  InterpolateProps(&out, &a, &b, t, described);
  SanitizeCells(out.cells, described);
  if (std::memcmp(&a, &a0, sizeof a) || std::memcmp(&b, &b0, sizeof b)) __builtin_trap();
  for (uint32_t i = 0; i < described.count && i < 11; ++i) {
    uint8_t cell[8];
    if (!GetParamCell(out.cells, described, static_cast<int>(i), cell, kinds[i])) __builtin_trap();
    float x, y;
    std::memcpy(&x, cell, 4);
    std::memcpy(&y, cell + 4, 4);
    const bool number = kinds[i] == ::effectlib::kKindSlider, point = kinds[i] == ::effectlib::kKindPoint;
    if ((number || point) && !(x >= 0.0f && x <= 1.0f)) __builtin_trap();
    if (point && !(y >= 0.0f && y <= 1.0f)) __builtin_trap();
  }
  return 0;
}
