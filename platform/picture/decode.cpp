// Choosing the decoder by content, and loading files.
#include <cstring>

#include "platform/base/le.h"
#include "platform/picture/decode_common.h"

namespace fx::picture {
namespace {

bool Starts(const uint8_t* d, size_t size, const char* sig, size_t n) { return size >= n && std::memcmp(d, sig, n) == 0; }

}  // namespace

Result Decode(const uint8_t* d, size_t size, Image& out) {
  if (!d || size == 0) return Result::Bad;
  if (Starts(d, size, "\x89PNG\r\n\x1a\n", 8)) return DecodePng(d, size, out);
  if (Starts(d, size, "\xFF\xD8\xFF", 3)) return DecodeJpeg(d, size, out);
  if (Starts(d, size, "II*\0", 4) || Starts(d, size, "MM\0*", 4) || Starts(d, size, "II+\0", 4) ||
      Starts(d, size, "MM\0+", 4))
    return DecodeTiff(d, size, out);
  if (Starts(d, size, "BM", 2)) return DecodeBmp(d, size, out);
  if (detail::PictHeaderPresent(d, size)) return DecodePict(d, size, out);
  if (size >= 16) {  // packed DIB: a header size DecodeBmp knows, one plane
    const uint32_t h = le::U32(d);
    if ((h == 40 || h == 52 || h == 56 || h == 108 || h == 124) && le::U16(d + 12) == 1) return DecodeBmp(d, size, out);
  }
  if (detail::TgaHeaderPlausible(d, size)) return DecodeTga(d, size, out);
  return Result::Bad;
}

Result LoadFile(const std::string& path, Image& out) {
  std::vector<uint8_t> bytes;
  if (Result r = ReadFileBytes(path, bytes); r != Result::Ok) return r;
  return Decode(bytes.data(), bytes.size(), out);
}

}  // namespace fx::picture
