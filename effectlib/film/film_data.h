// The built-in grain tiles and spot shapes: 1-byte gray images drawn by
// tools/film_data_gen.cpp with a fixed seed and checked in as film_data.inc.
#pragma once

#include <cstdint>

namespace effectlib::cinelka {

constexpr int32_t kFormatGray = 1001;  // 1-byte gray image
constexpr int32_t kFormatBgra = 1002;  // 4-byte pixels: blue, green, red, alpha

// A built-in image: rows of `width` bytes, top row first.
struct GrayImage {
  int width;
  int height;
  const uint8_t* pixels;
  uint8_t at(int x, int y) const { return pixels[y * width + x]; }
};

constexpr int kGrainStyleFirst = 2000;
constexpr int kGrainStyles = 7;
constexpr int kSpotShapes = 11;

// The tile of a grain style id (2000 waves ... 2006 brittle); any other id
// gives the 2000 tile.
const GrayImage& GrainTile(int style);
// Spot shape 0..10; its top-left pixel is its background level.
const GrayImage& SpotShape(int index);

}  // namespace effectlib::cinelka
