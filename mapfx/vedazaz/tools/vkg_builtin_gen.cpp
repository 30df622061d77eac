// Writes the built-in gradient description's file image (the "VKG" 497
// resource of Vedazaz.dll) to the path given: vkg_builtin_gen mapfx/vedazaz/win/vkg497.bin
#include <cstdio>

#include "mapfx/core/vesker/vkg_format.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vkg_builtin_gen OUTPUT\n");
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) return 1;
  const bool ok = std::fwrite(VkgBuiltInFile(), 1, kVkgFileSize, f) == kVkgFileSize;
  return std::fclose(f) == 0 && ok ? 0 : 1;
}
