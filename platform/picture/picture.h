// Picture decoding and PNG writing.
//
// Decoded pictures are 32-bit blue-green-red-alpha, top row first, rows
// packed (Image::channels is 1 only for gray images a caller builds itself).
// Formats without alpha get alpha 255. Every size, count and offset read from
// a file is checked before use; sizes are multiplied in 64 bits; a picture
// above kMaxSide or kMaxPixels is refused with OutOfMemory before anything is
// allocated. A decoder that fails leaves `out` untouched.
//
// Variants accepted per format:
//   BMP/DIB  "BM" files and packed DIBs (header, masks, palette, bits);
//            1/4/8/16/24/32 bits; uncompressed, RLE8, RLE4 and bit-field masks
//            (contiguous masks of up to 32 bits, scaled to 8 bits with rounding);
//            both row orders (RLE only bottom-up). 16 and 32 bits without masks
//            are 5-5-5 and B-G-R-x. Alpha comes from an alpha mask (V4/V5
//            headers or the alpha bit-field variant), else 255. Palette counts
//            above 1 << bits are refused; an index past the palette gives
//            black. Pixels an RLE stream skips are black, alpha 255; a run
//            past a row end, a move past the picture or a stream ending
//            before its end mark is Bad. OS/2 headers are Bad.
//   TGA      types 1, 2, 3 and their RLE forms 9, 10, 11; 8-bit indices into a
//            15/16/24/32-bit map; 15/16/24/32-bit true colour; 8-bit gray.
//            The origin bits (bottom or top, left or right) are honoured.
//            16 and 32 bits carry alpha only when the descriptor counts
//            attribute bits. An RLE packet that crosses a row end or the
//            picture's end is Bad; an index outside the map is Bad.
//   PICT     version 1 and 2 after the 512-byte preamble; BitsRect, BitsRgn,
//            PackBitsRect, PackBitsRgn (1/2/4/8-bit maps, 1-bit bitmaps) and
//            DirectBitsRect, DirectBitsRgn (16 and 32 bits, PackBits, pack
//            types 1 to 4) drawn into the picture frame (nearest pixel when
//            source and destination rectangles differ; regions are not used
//            as masks; copies that write more than four frames' worth of
//            pixels in all are Bad). Undrawn area is white; alpha is 255. Other opcodes are
//            skipped by their stated length (pixel patterns by their layout);
//            an opcode without a known length is Bad, as is a picture without
//            pixel data or without its end. Packed rows that unpack short keep
//            zeros; what unpacks past the row is dropped.
//   JPEG     libjpeg: gray, YCbCr and RGB; CMYK and YCCK are Bad; data that
//            ends before the picture does is Bad.
//   PNG      libpng: palette, gray, gray + alpha, 16-bit (high byte kept),
//            interlace, tRNS; sample values as stored (no gamma applied).
//   TIFF     libtiff's RGBA interface, first directory, orientation honoured;
//            alpha straight (the interface premultiplies; colours are divided
//            back, c * 255 / a rounded).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fx::picture {

// Result codes as callers map them.
enum class Result {
  Ok = 0,
  EmptyPath = 1,
  CannotOpen = 2,
  Bad = 3,          // malformed, unsupported or no pixel rows
  OutOfMemory = 4,  // also pictures above the size limits
};

// Largest picture accepted: each side and the pixel count.
constexpr int kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t{1} << 27;

struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;  // 4: B, G, R, A; 1: gray
  std::vector<uint8_t> pixels;
  int stride() const { return width * channels; }
};

Result DecodeBmp(const uint8_t* data, size_t size, Image& out);  // "BM" file or packed DIB
Result DecodeTga(const uint8_t* data, size_t size, Image& out);
Result DecodePict(const uint8_t* data, size_t size, Image& out);  // with the 512-byte preamble
Result DecodeJpeg(const uint8_t* data, size_t size, Image& out);
Result DecodePng(const uint8_t* data, size_t size, Image& out);
Result DecodeTiff(const uint8_t* data, size_t size, Image& out);

enum class Format { None, Bmp, Tga, Pict, Jpeg, Png, Tiff };

// The format by content: the PNG, JPEG, TIFF and BMP signatures, a packed
// DIB's header size, a PICT version header after 512 bytes, and last a
// plausible TGA header. None for anything else.
Format Detect(const uint8_t* data, size_t size);
const char* FormatName(Format f);  // "BMP", ... "TIFF"; "unknown" for None

// The decoder Detect chooses; Bad when it chooses none.
Result Decode(const uint8_t* data, size_t size, Image& out);

// ReadFileBytes then Decode: EmptyPath, CannotOpen, or Decode's result.
Result LoadFile(const std::string& path, Image& out);

// Writes 32-bit BGRA rows (stride may be negative for bottom-up rows) as an RGBA PNG.
bool EncodePng(const uint8_t* bgra, int width, int height, ptrdiff_t stride, std::vector<uint8_t>& out);
bool WritePng(const std::string& path, const uint8_t* bgra, int width, int height, ptrdiff_t stride);

// Reads a whole file (shared read and write, existing files only).
Result ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);

}  // namespace fx::picture
