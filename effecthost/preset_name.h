// A library's preset name (8-bit, NUL-terminated) into a host's wide buffer.
#pragma once

#include <cstddef>

namespace effecthost {

// At most length - 1 characters and a NUL; each byte becomes the character
// of the same value (the libraries' names are ASCII). False for no buffer.
template <class WideChar>
bool WidenPresetName(const char* name, WideChar* out, long length) {
  if (!name || !out || length <= 0) return false;
  long i = 0;
  for (; i < length - 1 && name[i] != '\0'; ++i) out[i] = static_cast<WideChar>(static_cast<unsigned char>(name[i]));
  out[i] = WideChar{0};
  return true;
}

}  // namespace effecthost
