// Writes the decoders' seed corpus: one folder per format under DIR (the
// corpus is platform/picture/fuzz/corpus). Files of the same names are
// replaced; others are left alone.
//   picture_write_seeds DIR
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/picture/tests/fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: picture_write_seeds DIR\n";
    return 2;
  }
  int written = 0;
  for (const auto& seed : fx::picture::test::Seeds()) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / seed.format;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream file(folder / seed.name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
    if (!file) {
      std::cerr << "picture_write_seeds: cannot write " << (folder / seed.name).string() << "\n";
      return 1;
    }
    ++written;
  }
  std::cout << written << " seeds written under " << argv[1] << "\n";
  return 0;
}
