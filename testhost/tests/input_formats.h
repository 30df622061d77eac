// One picture written in every format fxhost reads, and three files it must refuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fxhost::test {

struct InputFile {
  std::string name;  // ref.bmp, ref.tga, ref.pct, ref.jpg, ref.png, ref.tif; truncated.png, notes.txt, huge.bmp
  std::vector<uint8_t> bytes;
  bool good;             // decodes to the reference picture (JPEG within its tolerance)
  std::string expected;  // for a bad file: what the error says
};

// The fixtures' 7 x 5 reference picture in each format, then the bad files.
std::vector<InputFile> InputFiles();

}  // namespace fxhost::test
