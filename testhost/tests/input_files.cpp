/*
 * Builds in memory the pictures for the input test: one readable file for each of six formats, and
 * three that must be refused, each with a phrase for its problem. The good flag tells the two
 * groups apart.
 */
#include <cstring>

#include "platform/picture/picture.h"
#include "platform/picture/tests/fixtures.h"
#include "testhost/tests/input_formats.h"

namespace fxhost::test {

std::vector<InputFile> InputFiles() {
  namespace pt = fx::picture::test;
  const fx::picture::Image ref = pt::Reference();
  std::vector<uint8_t> png;
  fx::picture::EncodePng(ref.pixels.data(), ref.width, ref.height, ref.stride(), png);
  std::vector<uint8_t> huge = pt::MakeBmp({});
  // Only the header claims this size; the pixel data stays small. 100000 x 100000 is 10^10 pixels,
  // more than 32 bits can count.
  const uint32_t side = 100000;
  // The 14-byte file header and the 4-byte size field put the width at offset 18.
  std::memcpy(&huge[18], &side, 4);  // little-endian width and height of the info header
  std::memcpy(&huge[22], &side, 4);
  const std::string text = "These are notes, not a picture.\n";
  return {
      {"ref.bmp", pt::MakeBmp({}), true, ""},
      {"ref.tga", pt::MakeTga({}), true, ""},
      {"ref.pct", pt::MakePict(pt::PictKind::Direct32), true, ""},
      {"ref.jpg", pt::MakeJpeg(false), true, ""},
      {"ref.png", png, true, ""},
      {"ref.tif", pt::MakeTiff(false, false), true, ""},
      {"truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), false,
       "truncated or damaged PNG"},
      {"notes.txt", std::vector<uint8_t>(text.begin(), text.end()), false, "not a picture"},
      {"huge.bmp", huge, false, "too large"},
  };
}

}  // namespace fxhost::test
