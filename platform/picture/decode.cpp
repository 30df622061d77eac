// Choosing the decoder by content, and loading files.
#include <cstring>

#include "platform/base/le.h"
#include "platform/picture/decode_common.h"

namespace fx::picture {
namespace {

// The length is passed in because some signatures contain zero bytes; it is checked before the
// compare reads anything.
bool Starts(const uint8_t* d, size_t size, const char* sig, size_t n) { return size >= n && std::memcmp(d, sig, n) == 0; }

}  // namespace

// The order matters: distinct signatures come first, and TGA, which has none at its start, is
// tried last so that it cannot claim another format's data.
Format Detect(const uint8_t* d, size_t size) {
  if (!d || size == 0) return Format::None;
  if (Starts(d, size, "\x89PNG\r\n\x1a\n", 8)) return Format::Png;
  if (Starts(d, size, "\xFF\xD8\xFF", 3)) return Format::Jpeg;
  if (Starts(d, size, "II*\0", 4) || Starts(d, size, "MM\0*", 4) || Starts(d, size, "II+\0", 4) ||
      Starts(d, size, "MM\0+", 4))
    return Format::Tiff;
  if (Starts(d, size, "BM", 2)) return Format::Bmp;
  if (detail::PictHeaderPresent(d, size)) return Format::Pict;
  // Sixteen bytes cover the header size and the plane count read below.
  if (size >= 16) {  // packed DIB: a header size DecodeBmp knows, one plane
    const uint32_t h = le::U32(d);
    if ((h == 40 || h == 52 || h == 56 || h == 108 || h == 124) && le::U16(d + 12) == 1) return Format::Bmp;
  }
  if (detail::TgaHeaderPlausible(d, size)) return Format::Tga;
  return Format::None;
}

const char* FormatName(Format f) {
  switch (f) {
    case Format::Bmp: return "BMP";
    case Format::Tga: return "TGA";
    case Format::Pict: return "PICT";
    case Format::Jpeg: return "JPEG";
    case Format::Png: return "PNG";
    case Format::Tiff: return "TIFF";
    case Format::None: break;
  }
  // Reached for None and for a value outside the enumeration.
  return "unknown";
}

// The first match is final: when its decoder fails, no other one is tried.
Result Decode(const uint8_t* d, size_t size, Image& out) {
  switch (Detect(d, size)) {
    case Format::Png: return DecodePng(d, size, out);
    case Format::Jpeg: return DecodeJpeg(d, size, out);
    case Format::Tiff: return DecodeTiff(d, size, out);
    case Format::Bmp: return DecodeBmp(d, size, out);
    case Format::Pict: return DecodePict(d, size, out);
    case Format::Tga: return DecodeTga(d, size, out);
    case Format::None: break;
  }
  return Result::Bad;
}

Result LoadFile(const std::string& path, Image& out) {
  std::vector<uint8_t> bytes;
  // A read error is returned as it is, with out untouched. An empty file passes this point and
  // ends as Bad, since Detect finds no format in it.
  if (Result r = ReadFileBytes(path, bytes); r != Result::Ok) return r;
  return Decode(bytes.data(), bytes.size(), out);
}

}  // namespace fx::picture
