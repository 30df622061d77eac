/*
 * Reads, blends and cleans the fields of a raw record through a table of byte offsets, so one set
 * of functions serves every record type. Bytes that no row covers, such as the dropper and
 * padding, are not touched here; the dropper has its own rule in InterpolatedDropper.
 */
#include "effecthost/record_param_view.h"

#include <bit>

#include "effecthost/param_block.h"

namespace effecthost {

namespace {
// memcpy avoids alignment and aliasing trouble when a float field is read as an integer.
uint32_t WordAt(const void* record, uint16_t offset) {
  uint32_t w;
  std::memcpy(&w, static_cast<const uint8_t*>(record) + offset, 4);
  return w;
}
void PutWord(void* record, uint16_t offset, uint32_t w) { std::memcpy(static_cast<uint8_t*>(record) + offset, &w, 4); }
}  // namespace

bool GetRecordField(std::span<const RecordField> fields, const void* record, int param, void* value) {
  if (!value) return false;
  for (const RecordField& f : fields)
    if (f.param == param) {
      std::memcpy(value, static_cast<const uint8_t*>(record) + f.offset, 4);
      return true;
    }
  return false;
}

void InterpolateFields(std::span<const RecordField> fields, void* out, const void* a, const void* b, double t) {
  for (const RecordField& f : fields) {
    // Both keys are read before the write, so out may be the same record as a or b.
    const uint32_t wa = WordAt(a, f.offset), wb = WordAt(b, f.offset);
    PutWord(out, f.offset,
            f.role == FieldRole::kColour
                ? LerpColour(wa, wb, t)
                : std::bit_cast<uint32_t>(LerpFloat(std::bit_cast<float>(wa), std::bit_cast<float>(wb), t)));
  }
}

void SanitizeFields(std::span<const RecordField> fields, void* record) {
  for (const RecordField& f : fields)
    if (f.role == FieldRole::kNumber)
      PutWord(record, f.offset, std::bit_cast<uint32_t>(SaneNumber(std::bit_cast<float>(WordAt(record, f.offset)))));
}

uint8_t InterpolatedDropper(DropperRule rule, uint8_t a, uint8_t b) {
  if (rule == DropperRule::kKeyA) return a;
  // Any nonzero byte counts as set, and the result is normalised to 0 or 1.
  return a && b ? 1 : 0;
}

}  // namespace effecthost
