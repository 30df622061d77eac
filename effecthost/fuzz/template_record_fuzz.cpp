// Random stored records of the largest template class (Colorize, 36 bytes):
// two keys and a fraction. The interpolated record handed to the library
// holds numbers in 0..1, keeps the colours' top byte 0, and no key is written.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "effecthost/record_param_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace effecthost;
  using Record = tCOLORIZEPROPS;
  uint8_t bytes[2 * sizeof(Record) + 8] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  Record a, b, out;
  std::memcpy(&a, bytes, sizeof a);
  std::memcpy(&b, bytes + sizeof a, sizeof b);
  double t;
  std::memcpy(&t, bytes + 2 * sizeof a, sizeof t);
  const Record a0 = a, b0 = b;
  InterpolateRecord(&out, &a, &b, t);
  SanitizeRecord(out);
  if (std::memcmp(&a, &a0, sizeof a) || std::memcmp(&b, &b0, sizeof b)) __builtin_trap();
  for (const RecordField& f : RecordLayout<Record>::kFields) {
    uint8_t cell[8];
    if (!GetRecordParam(out, f.param, cell)) __builtin_trap();
    uint32_t w;
    float x;
    std::memcpy(&w, cell, 4);
    std::memcpy(&x, cell, 4);
    if (f.role == FieldRole::kColour ? (w >> 24) != 0 : !(x >= 0.0f && x <= 1.0f)) __builtin_trap();
  }
  if (out.dropper != a.dropper) __builtin_trap();
  return 0;
}
