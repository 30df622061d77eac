// The parameter side of a template class: the library's parameter requests
// answered from the fields of the class's working record, and the record's
// interpolation and sanitising field by field.
#pragma once

#include <cstring>
#include <span>

#include "effecthost/template_records.h"
#include "effectlib/framework/protocol.h"

namespace effecthost {

// The 4 bytes of the field that holds `param` into the start of `value`;
// false (value untouched) for a number no field holds or no buffer.
bool GetRecordField(std::span<const RecordField> fields, const void* record, int param, void* value);
// `out` = `a` with every field from a and b at t (clamped to [0, 1]):
// numbers a + t x (b - a), colours channel by channel, truncated (top byte 0).
void InterpolateFields(std::span<const RecordField> fields, void* out, const void* a, const void* b, double t);
// Number fields as the library is handed them (SaneNumber); colours as stored.
void SanitizeFields(std::span<const RecordField> fields, void* record);
// The dropper byte of an interpolation under `rule` (a record that has one) from the keys' bytes.
uint8_t InterpolatedDropper(DropperRule rule, uint8_t a, uint8_t b);

template <class Record>
bool GetRecordParam(const Record& r, int param, void* value) {
  return GetRecordField(RecordLayout<Record>::kFields, &r, param, value);
}

// InterpolateProps of a template class: out may be a or b.
template <class Record>
void InterpolateRecord(Record* out, const Record* a, const Record* b, double t) {
  using L = RecordLayout<Record>;
  Record r = *a;  // pad bytes from key A
  InterpolateFields(L::kFields, &r, a, b, t);
  if constexpr (L::kDropper != DropperRule::kNone) {
    uint8_t da, db;
    std::memcpy(&da, reinterpret_cast<const uint8_t*>(a) + L::kDropperOffset, 1);
    std::memcpy(&db, reinterpret_cast<const uint8_t*>(b) + L::kDropperOffset, 1);
    reinterpret_cast<uint8_t*>(&r)[L::kDropperOffset] = InterpolatedDropper(L::kDropper, da, db);
  }
  std::memcpy(out, &r, sizeof r);
}

template <class Record>
void SanitizeRecord(Record& r) {
  SanitizeFields(RecordLayout<Record>::kFields, &r);
}

// IVideoHost over the working record m_view: GetParam by the record's field
// table (the kind is not read), the four further operations answered false,
// 0, false and nothing. The COM object that derives from it supplies IUnknown.
template <class Record>
class RecordParamView : public ::effectlib::IVideoHost {
 public:
  bool FXLIB_MEMBER GetParam(int index, void* value, int) override { return GetRecordParam(m_view, index, value); }
  bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
  int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}

 protected:
  Record m_view = {};
};

}  // namespace effecthost
