// tADAPTERPROPS: the property record of an adapter effect class with N
// parameter cells, 8 + 8 x N bytes, stored raw by the host SDK.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effectlib/framework/protocol.h"

namespace effecthost {

using ::effectlib::ParamValue;

template <int N>
struct tADAPTERPROPS {
  static constexpr int kCells = N;
  int32_t count;         // parameters the class read from its library effect
  uint8_t toggle;        // flipped by the page around each eyedropper pick
  uint8_t reserved[3];   // 0 in every preset
  ParamValue cells[N];   // cell i: the value of parameter i, by its kind
};

static_assert(sizeof(tADAPTERPROPS<4>) == 40 && sizeof(tADAPTERPROPS<5>) == 48 && sizeof(tADAPTERPROPS<11>) == 96);
static_assert(offsetof(tADAPTERPROPS<5>, toggle) == 4 && offsetof(tADAPTERPROPS<5>, cells) == 8);

}  // namespace effecthost
