// Frames as fxhost passes them around: 32-bit blue-green-red-alpha, top row first,
// rows packed (stride = width * 4).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/image_view.h"

namespace fxhost {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;

  Picture() = default;
  Picture(int w, int h) : width(w), height(h), bgra(static_cast<size_t>(w) * h * 4, 0) {}
  int stride() const { return width * 4; }
  fx::ByteView view() { return {bgra.data(), stride(), width, height}; }
  fx::ConstByteView view() const { return {bgra.data(), stride(), width, height}; }
  fx::PixelView pixels() { return fx::AsPixels(view()); }
  fx::ConstPixelView pixels() const { return fx::AsPixels(view()); }
  uint8_t* row(int y) { return view().Row(y); }
  const uint8_t* row(int y) const { return view().Row(y); }
};

// The built-in test cards, opaque, at any size. Card A: colour bars over a
// gray ramp with an asymmetric mark (top-left "F" shape) so flips and turns
// show. Card B: a contrasting checker board with a circle, for transitions.
Picture MakeCardA(int width, int height);
Picture MakeCardB(int width, int height);

// Nearest-neighbour scaling by pixel centres to a frame size (inputs of another size).
Picture ScaleTo(const Picture& src, int width, int height);

}  // namespace fxhost
