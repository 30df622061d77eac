// Small pictures written in every format the decoders read, for the tests and
// the fuzz seeds. All of them show Reference() (or its gray form) unless a
// writer says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture/picture.h"

namespace fx::picture::test {

using Bytes = std::vector<uint8_t>;

// 7 x 5 opaque BGRA, 16 colours whose channels are exact in 5 bits.
Image Reference();
// The same layout in 16 gray levels (0, 17, ..., 255), as BGRA.
Image ReferenceGray();
// Index 0..15 of the reference picture's pixel (x, y), and the colour of an index (B, G, R).
int ReferenceIndex(int x, int y);
void ReferenceColour(int index, uint8_t bgr[3]);

struct BmpOptions {
  int bits = 24;             // 1, 4, 8, 16, 24, 32
  uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
  bool top_down = false;
  bool file = true;          // "BM" file, else packed DIB
  uint32_t header = 40;      // 40, 108 (V4), 124 (V5)
  uint32_t masks[4] = {0, 0, 0, 0};  // R, G, B, A for bit fields; 0 = the usual ones
};
// The reference picture; bits 1 shows index & 1 as black and white.
Bytes MakeBmp(const BmpOptions& o);
Image ReferenceBits1();  // what MakeBmp with 1 bit shows (index & 1: white, black)

struct TgaOptions {
  int type = 2;  // 1, 2, 3, 9, 10, 11 (3 and 11 show ReferenceGray)
  int bits = 24;  // 15, 16, 24, 32 for true colour; map entries of type 1 and 9
  bool top = false;
  bool right_to_left = false;
};
Bytes MakeTga(const TgaOptions& o);

enum class PictKind { Indexed8, Direct32, Direct16, Bitmap1 };
// Version 2 (or version 1 for Bitmap1 when v1) with a few skipped opcodes before the pixels.
Bytes MakePict(PictKind kind, bool v1 = false);

Bytes MakePngPalette(bool interlace);
Bytes MakePngGray16();  // ReferenceGray as 16-bit gray, low bytes 0x5A
Bytes MakePngGrayAlpha();
Bytes MakeJpeg(bool gray, bool cmyk = false);
// alpha: unassociated alpha 255 - 20 x in column x.
Bytes MakeTiff(bool gray, bool bottom_up, bool alpha = false);

// PackBits as the encoders write it: runs of three or more units, literals otherwise.
Bytes PackBits(const uint8_t* data, size_t units, size_t unit);

// Every seed file: a name with its extension, and the bytes.
struct Seed {
  std::string format;  // corpus folder: bmp, tga, pict, jpeg, png, tiff
  std::string name;
  Bytes bytes;
};
std::vector<Seed> Seeds();

}  // namespace fx::picture::test
