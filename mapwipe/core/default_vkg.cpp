/*
 * Builds the default file image once, on first use, by writing a few constants into zeroed bytes,
 * and hands it out through a replaceable lookup. FindDefaultDescription asks the current lookup,
 * which is DefaultVkgFile until SetDefaultDescriptionLookup installs another; one mutex guards
 * both.
 */
#include "mapwipe/core/default_vkg.h"

#include <cstring>
#include <mutex>

#include "mapfx/core/vesker/vkg_format.h"
#include "platform/base/le.h"

namespace mapwipe {
namespace {

// Offsets from the start of the description (byte 32 of the file).
constexpr int kOne[] = {8,    416,  704,  896,  1184, 1656, 1696, 2048, 2328, 2368, 2392, 2400,
                        2720, 3008, 3200, 3480, 3520, 3544, 3552, 3872, 4152, 4192, 4216, 4224};
constexpr int kPointEight[] = {1376};
constexpr int kThree[] = {1744, 2416, 3568, 4240};
constexpr int kSix[] = {1768, 2440, 3592, 4264};
constexpr int kIntOne[] = {344,  348,  388,  824,  828,  868,  1304, 1308, 1348, 1712, 1736, 1976, 1980,
                           2020, 2384, 2648, 2652, 2692, 3128, 3132, 3172, 3536, 3800, 3804, 3844, 4208};
constexpr int kIntThree[] = {1648};
constexpr int kIntFour[] = {1692};

struct File {
  uint8_t bytes[kVkgFileSize] = {};
  File() {
    using namespace fx::le;
    std::memcpy(bytes, kVkgHeaderC2, sizeof kVkgHeaderC2);
    // Offsets count from here, so the first entry of kOne, 8, fills file bytes 40 to 47.
    uint8_t* d = bytes + kVkgHeaderSize;
    for (int o : kOne) PutF64(d + o, 1.0);
    for (int o : kPointEight) PutF64(d + o, 0.8);
    for (int o : kThree) PutF64(d + o, 3.0);
    for (int o : kSix) PutF64(d + o, 6.0);
    for (int o : kIntOne) PutI32(d + o, 1);
    for (int o : kIntThree) PutI32(d + o, 3);
    for (int o : kIntFour) PutI32(d + o, 4);
  }
};

std::mutex g_lookupMutex;

DescriptionLookup& Lookup() {
  static DescriptionLookup lookup = [](size_t* size) {
    *size = kVkgFileSize;
    return DefaultVkgFile();
  };
  return lookup;
}

}  // namespace

const uint8_t* DefaultVkgFile() {
  // A function static is built once even with several threads calling, and the pointer stays valid
  // until the program ends.
  static const File file;
  return file.bytes;
}

void SetDefaultDescriptionLookup(DescriptionLookup lookup) {
  std::lock_guard lock(g_lookupMutex);
  Lookup() = std::move(lookup);
}

const uint8_t* FindDefaultDescription(size_t* size) {
  // The lock is held while the lookup runs, so a lookup must not call either of these two
  // functions. An empty one gives null and size 0.
  std::lock_guard lock(g_lookupMutex);
  *size = 0;
  return Lookup() ? Lookup()(size) : nullptr;
}

}  // namespace mapwipe
