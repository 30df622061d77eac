// The temporal noise reduction's record, engine and row filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/image_view.h"

namespace pimlask {

// The stored record, 4 bytes little-endian.
struct tDNRPROPS {
  int32_t threshold;  // 0..31 on the page; 0 switches the filter off
};
static_assert(sizeof(tDNRPROPS) == 4);

// Names from string 10000 on: "(Default)", "Light", "Hard".
inline constexpr tDNRPROPS kDnrPresets[] = {{10}, {5}, {20}};
inline constexpr int kDnrPresetCount = 3;

// Blends every byte of `out` (the current frame, samples of 4 bytes) with the
// same byte of `previous` (packed rows of the same size): d = |p - c|;
// d > high keeps c; d <= low gives (3p + c + 2) >> 2; between,
// ((p + 2c) * 21845) >> 16. The result goes to both.
void DnrFilterRows(const fx::ByteView& out, uint8_t* previous, int low, int high);

// One effect object's previous frame and threshold.
class DnrEngine {
 public:
  // A zeroed previous frame for w × h; false (and no buffer) when it cannot be had.
  bool Init(int w, int h, size_t size);
  void Free();
  bool Ready(int w, int h) const { return m_prev && w == m_width && h == m_height; }

  // Copies `in` into `out` (its size), then filters `out` against the
  // previous frame unless the threshold is 0 or there is no previous frame.
  void Process(const fx::ConstPixelView& in, const fx::PixelView& out);

  int32_t threshold = 2;
  const uint8_t* previous() const { return m_prev.get(); }

 private:
  std::unique_ptr<uint8_t[]> m_prev;
  size_t m_size = 0;
  int m_width = 0, m_height = 0;
};

}  // namespace pimlask
