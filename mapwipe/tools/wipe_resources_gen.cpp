// Writes Vovivazo.dll's generated resources into the folder given:
//   wipe_resources_gen mapwipe/plugin/win
// vkg429.bin ("VKG" 429, the default description) and texture395.bmp
// ("TEXTURE" 395, the built-in mask picture).
#include <cstdio>
#include <string>

#include "mapfx/core/vesker/vkg_format.h"
#include "mapwipe/core/default_vkg.h"
#include "mapwipe/plugin/texture_mask.h"

namespace {

bool Write(const std::string& path, const uint8_t* bytes, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wipe_resources_gen FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = Write(dir + "/vkg429.bin", mapwipe::DefaultVkgFile(), kVkgFileSize) &&
                  Write(dir + "/texture395.bmp", mapwipe::TextureMaskFile(), mapwipe::kMaskFileSize);
  return ok ? 0 : 1;
}
