// Descriptions built field by field for the rasteriser tests.
#pragma once

#include <cstring>
#include <vector>

#include "mapfx/core/vesker/vkg_format.h"
#include "platform/base/le.h"

namespace vkgtest {

enum Node { kRoot = 0, kGroupA = 1, kA1 = 2, kA2 = 3, kGroupB = 4, kB1 = 5, kB2 = 6 };

struct Desc {
  VkgDescription d{};
  Desc() { std::memcpy(d.bytes, VkgBuiltInFile() + kVkgHeaderSize, kVkgDescriptionSize); }
  uint8_t* node(int n) { return d.bytes + kVkgNodeOffset[n]; }
  Desc& I(int n, int off, int32_t v) { fx::le::PutI32(node(n) + off, v); return *this; }
  Desc& F(int n, int off, double v) { fx::le::PutF64(node(n) + off, v); return *this; }
  // Header fields.
  Desc& Tiles(int n, int c, int r, int fit) { return I(n, 64, c).I(n, 68, r).I(n, 108, fit); }
  Desc& Arrange(int n, int m, double t) { return I(n, 104, m).F(n, 24, t); }
  Desc& Power(int n, double p) { return F(n, 136, p); }
  // Leaf: a flat value v (a linear shape with multiplier 0).
  Desc& Flat(int n, double v) { return I(n, 408, 2).F(n, 456, 0).F(n, 464, v).I(n, 472, 0).Power(n, 1.0); }
  // Branch: combine mode and mix.
  Desc& Mix(int n, int mode, double x) { return I(n, 408, mode).F(n, 416, x); }
  Desc& Grain(int n, double amount, double zx, double zy, double contrast, double relief, int zoom) {
    return F(n, 152, amount).F(n, 160, zx).F(n, 168, zy).F(n, 176, contrast).F(n, 192, relief).F(n, 200, 30)
        .I(n, 212, zoom);
  }
  // The file image with the given header text.
  std::vector<uint8_t> File(const char* header = kVkgHeaderC2) const {
    std::vector<uint8_t> f(kVkgFileSize, 0);
    std::memcpy(f.data(), header, std::strlen(header) + 1);
    std::memcpy(f.data() + kVkgHeaderSize, d.bytes, kVkgDescriptionSize);
    return f;
  }
};

}  // namespace vkgtest
