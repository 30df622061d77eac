// The built-in grain tiles and spot shapes, drawn with a fixed seed: each
// tile a texture after its style's name shifted to its mean level, tile
// 2000's first row starting 126, 129, 118, 111, 118, 127; each spot a blob
// on its background level (dark dust below it, light dust above it) with a
// background ring, so its top-left pixel is the level.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace effectlib::cinelka::gen {

struct Image {
  std::string name;
  int width, height;
  std::vector<uint8_t> pixels;
};

class Random {
 public:
  explicit Random(uint32_t seed) : s_(seed) {}
  // 0..1
  double Unit() {
    s_ = s_ * 1664525u + 1013904223u;
    return (s_ >> 8) / 16777216.0;
  }
  double Signed() { return Unit() * 2 - 1; }

 private:
  uint32_t s_;
};

// Smooth noise: bilinear between random lattice values every `cell` pixels.
class Lattice {
 public:
  Lattice(Random& r, int w, int h, int cell) : cell_(cell), cols_(w / cell + 2), rows_(h / cell + 2) {
    for (int i = 0; i < cols_ * rows_; ++i) v_.push_back(r.Signed());
  }
  double At(int x, int y) const {
    const double fx = static_cast<double>(x) / cell_, fy = static_cast<double>(y) / cell_;
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = fx - ix, ty = fy - iy;
    auto v = [&](int a, int b) { return v_[static_cast<size_t>(b * cols_ + a)]; };
    const double top = v(ix, iy) * (1 - tx) + v(ix + 1, iy) * tx;
    const double bottom = v(ix, iy + 1) * (1 - tx) + v(ix + 1, iy + 1) * tx;
    return top * (1 - ty) + bottom * ty;
  }

 private:
  int cell_, cols_, rows_;
  std::vector<double> v_;
};

inline uint8_t Clamp(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l)); }

// Shifts the free pixels until the mean is within half a level of `mean`.
inline void ShiftToMean(std::vector<double>& v, double mean, size_t fixed_count) {
  for (int pass = 0; pass < 8; ++pass) {
    double sum = 0;
    for (double x : v) sum += std::clamp(std::round(x), 0.0, 255.0);
    const double off = mean - sum / static_cast<double>(v.size());
    if (std::abs(off) < 0.25) return;
    for (size_t i = fixed_count; i < v.size(); ++i) v[i] += off * static_cast<double>(v.size()) / (v.size() - fixed_count);
  }
}

inline Image Tile(const std::string& name, int w, int h, double mean, Random& r, int style) {
  std::vector<double> v(static_cast<size_t>(w) * h);
  Lattice coarse(r, w, h, style == 4 ? 10 : 8), fine(r, w, h, 3);
  // Crack paths of the brittle tile: random walks from the top.
  std::vector<uint8_t> crack(v.size(), 0);
  if (style == 6)
    for (int k = 0; k < 9; ++k) {
      double x = r.Unit() * w;
      for (int y = 0; y < h; ++y) {
        x += r.Signed() * 1.2;
        const int ix = ((static_cast<int>(std::floor(x)) % w) + w) % w;
        crack[static_cast<size_t>(y) * w + ix] = k % 3 == 0 ? 2 : 1;
      }
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double p = mean;
      switch (style) {
        case 0:  // waves: slanted bands
          p += 30 * std::sin(2 * std::numbers::pi * y / 37 + 0.8 * std::sin(2 * std::numbers::pi * x / 50)) + 10 * r.Signed();
          break;
        case 1: p += 45 * coarse.At(x, y) + 18 * r.Signed(); break;               // dirty: blotches
        case 2: p += 55 * r.Signed(); break;                                      // grainy: coarse grain
        case 3: p += 16 * r.Signed() + 6 * fine.At(x, y); break;                  // fine: light grain
        case 4: p += 70 * coarse.At(x, y) + 6 * r.Signed(); break;                // stained: soft stains
        case 5: p += 28 * fine.At(x, y) + 9 * r.Signed(); break;                  // light: soft, low grain
        default: {                                                                // brittle: cracks
          const uint8_t c = crack[static_cast<size_t>(y) * w + x];
          p += 12 * r.Signed() + (c == 2 ? -80 : c == 1 ? 70 : 0);
        }
      }
      v[static_cast<size_t>(y) * w + x] = p;
    }
  const double first_row[] = {126, 129, 118, 111, 118, 127};
  const size_t fixed = style == 0 ? 6 : 0;
  for (size_t i = 0; i < fixed; ++i) v[i] = first_row[i];
  ShiftToMean(v, mean, fixed);
  Image im{name, w, h, {}};
  for (double p : v) im.pixels.push_back(Clamp(p));
  return im;
}

inline Image Spot(int index, int w, int h, int level, bool light, Random& r) {
  Image im{"kSpot" + std::to_string(index), w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, static_cast<uint8_t>(level))};
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  const double rx = (w - 2) / 2.0, ry = (h - 2) / 2.0;
  const double phase = r.Unit() * 6.28;
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      const double dx = (x - cx) / rx, dy = (y - cy) / ry;
      const double a = std::atan2(dy, dx);
      const double edge = 0.75 + 0.2 * std::sin(3 * a + phase);
      const double d = std::sqrt(dx * dx + dy * dy) / edge;
      if (d >= 1) continue;
      const double weight = (1 - d * d) * (0.85 + 0.15 * r.Unit());
      const double p = light ? level + (255 - level) * 0.8 * weight : level - level * 0.9 * weight;
      im.pixels[static_cast<size_t>(y) * w + x] = Clamp(p);
    }
  return im;
}

inline std::vector<Image> FilmData() {
  Random r(20061027u);
  std::vector<Image> out;
  const struct {
    int id, w, h;
    double mean;
  } tiles[] = {{2000, 50, 300, 125}, {2001, 50, 300, 146}, {2002, 50, 300, 190}, {2003, 50, 300, 167},
               {2004, 25, 150, 153}, {2005, 64, 64, 139},  {2006, 64, 64, 140}};
  int style = 0;
  for (const auto& t : tiles) out.push_back(Tile("kTile" + std::to_string(t.id), t.w, t.h, t.mean, r, style++));
  const struct {
    int w, h, level;
    bool light;
  } spots[] = {{9, 13, 93, false},  {9, 18, 93, false},  {11, 13, 102, false}, {9, 11, 94, true},
               {8, 7, 103, false},  {5, 10, 110, false}, {13, 14, 95, false},  {6, 9, 90, true},
               {8, 12, 111, false}, {7, 8, 110, false},  {13, 11, 118, true}};
  int i = 0;
  for (const auto& s : spots) {
    out.push_back(Spot(i, s.w, s.h, s.level, s.light, r));
    ++i;
  }
  return out;
}

}  // namespace effectlib::cinelka::gen
