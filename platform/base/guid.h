// GUID helpers for portable code.
#pragma once

#include <cstring>

#include "platform/base/wintypes.h"

namespace fx {

// Byte-by-byte comparison, as the protocols compare identifiers.
inline bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// A GUID from its parts, usable in constant expressions.
constexpr GUID MakeGuid(uint32_t d1, uint16_t d2, uint16_t d3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                        uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7) {
  return GUID{d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}};
}

}  // namespace fx
