// Writes the built-in grain tiles and spot shapes as C++ arrays:
//   film_data_gen effectlib/film/film_data.inc
#include <cstdio>

#include "effectlib/film/tools/film_data_gen.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: film_data_gen OUTPUT\n");
    return 2;
  }
  // Binary mode keeps the newlines as written, so the file has the same bytes on Windows as
  // elsewhere.
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) return 1;
  std::fprintf(f, "// The grain tiles and spot shapes, written by tools/film_data_gen.cpp.\n");
  for (const auto& im : effectlib::cinelka::gen::FilmData()) {
    std::fprintf(f, "constexpr uint8_t %s[%d * %d] = {\n", im.name.c_str(), im.width, im.height);
    for (int y = 0; y < im.height; ++y) {
      std::fputs("   ", f);
      for (int x = 0; x < im.width; ++x) std::fprintf(f, " %d,", im.pixels[static_cast<size_t>(y) * im.width + x]);
      std::fputs("\n", f);
    }
    std::fputs("};\n", f);
  }
  // Closing writes out what is still buffered, so a failure at that point, such as a full disk,
  // gives exit code 1.
  return std::fclose(f) == 0 ? 0 : 1;
}
