// Drawing for the build-time picture generators: a picture of colours, the
// mix of two colours, the pipette shape and its 1-bit cursor file.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "dxtplugins/singlefx/page_math.h"

namespace singlefx::art {

// A picture as rows of colours, top row first.
struct Picture {
  int w, h;
  std::vector<Rgb> px;
  Picture(int width, int height, Rgb fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  Rgb& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  // Every pixel where `inside` holds takes `paint`'s colour.
  void Paint(const std::function<bool(int, int)>& inside, const std::function<Rgb(int, int)>& paint) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (inside(x, y)) at(x, y) = paint(x, y);
  }
  void Box(int x0, int y0, int x1, int y1, Rgb c) {  // [x0, x1) x [y0, y1)
    Paint([&](int x, int y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, [&](int, int) { return c; });
  }
  void Outline(int x0, int y0, int x1, int y1, Rgb c) {
    Paint([&](int x, int y) {
      const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
      return in && (x == x0 || x == x1 - 1 || y == y0 || y == y1 - 1);
    }, [&](int, int) { return c; });
  }
};

inline Rgb Mix(Rgb a, Rgb b, double t) {
  auto m = [t](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * t)); };
  return {m(a.red, b.red), m(a.green, b.green), m(a.blue, b.blue)};
}

// The dropper: a pipette from the lower left to the upper right.
inline bool OnPipette(int x, int y, double width) {
  const double t = (x - (18 - y)) / 2.0, along = (x + (18 - y)) / 2.0;
  return std::abs(t) <= width && along >= 1 && along <= 17;
}

inline void WriteCursor(const std::filesystem::path& path) {
  // 32 x 32, 1 bit: the pipette in black with a white edge, the tip at the hot spot (1, 30).
  std::vector<uint8_t> xor_bits(128, 0), and_bits(128, 0xff);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int sx = x - 1, sy = y - 12;  // the 19 x 19 pipette placed at the lower left
      const bool inner = sx >= 0 && sy >= 0 && sx < 19 && sy < 19 && OnPipette(sx, sy, 1.0);
      const bool edge = sx >= 0 && sy >= 0 && sx < 19 && sy < 19 && OnPipette(sx, sy, 2.2);
      const int row = 31 - y, bit = 7 - x % 8;
      if (edge) and_bits[row * 4 + x / 8] &= static_cast<uint8_t>(~(1 << bit));
      if (edge && !inner) xor_bits[row * 4 + x / 8] |= static_cast<uint8_t>(1 << bit);
    }
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t v) { out.push_back(v & 255), out.push_back((v >> 8) & 255); };
  auto put32 = [&](uint32_t v) { put16(v & 0xffff), put16(v >> 16); };
  const uint32_t image = 40 + 8 + 128 + 128;
  put16(0), put16(2), put16(1);                                          // a cursor file, one image
  out.push_back(32), out.push_back(32), out.push_back(0), out.push_back(0);
  put16(1), put16(30), put32(image), put32(22);                          // hot spot, size, offset
  put32(40), put32(32), put32(64), put16(1), put16(1), put32(0), put32(256), put32(0), put32(0), put32(2), put32(0);
  put32(0x000000), put32(0xffffff);
  out.insert(out.end(), xor_bits.begin(), xor_bits.end());
  out.insert(out.end(), and_bits.begin(), and_bits.end());
  FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size()) std::exit(1);
  std::fclose(f);
}

}  // namespace singlefx::art
