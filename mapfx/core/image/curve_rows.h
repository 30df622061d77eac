// Rows of ApplyCurve on 8-bit samples: sample i of a row becomes entry
// in[i] of the table of its channel (i modulo `channels`, 1 or 4). out is
// in or apart from it.
#pragma once

#include <cstdint>

namespace fxcurve {

void LookupRow8(const uint8_t* in, uint8_t* out, int width, int channels, const uint8_t (*tables)[256]);

}  // namespace fxcurve
