/*
 * Reduces noise by blending each frame with the previous filtered one. Process copies the input to
 * the output, then DnrFilterRows works in place there and stores each result in the previous frame
 * too, so the blending is recursive. Init must succeed for the frame's size first.
 */
#include "dxtplugins/pimlask/dnr.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pimlask {

void DnrFilterRows(const fx::ByteView& out, uint8_t* previous, int low, int high) {
  if (out.empty() || !previous) return;
  const size_t row_bytes = static_cast<size_t>(out.width) * 4;
  const fx::ByteView packed{previous, static_cast<ptrdiff_t>(row_bytes), out.width, out.height};
  for (int y = 0; y < out.height; ++y) {
    uint8_t* c_row = out.Row(y);
    uint8_t* p_row = packed.Row(y);
    for (size_t i = 0; i < row_bytes; ++i) {
      const int c = c_row[i], p = p_row[i];
      const int d = std::abs(p - c);
      const int near = (3 * p + c + 2) >> 2;
      const int mid = ((p + 2 * c) * 21845) >> 16;  // (p + 2c) / 3 as the high half of a 16-bit product
      // Testing high first matters: at threshold 1 both limits are 1. With limits 11 and 20, p =
      // 40 and c = 55 give 150 * 21845 >> 16 = 49, one below the exact third.
      const int r = d > high ? c : d <= low ? near : mid;
      const uint8_t v = static_cast<uint8_t>(std::clamp(r, 0, 255));
      c_row[i] = v;
      p_row[i] = v;
    }
  }
}

bool DnrEngine::Init(int w, int h, size_t size) {
  Free();
  if (w <= 0 || h <= 0) return false;
  const uint64_t need = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4;
  // The product of two positive ints and 4 still fits 64 bits, so it cannot wrap and match by
  // accident.
  if (need != size || need > SIZE_MAX) return false;
  m_prev.reset(new (std::nothrow) uint8_t[size]());
  if (!m_prev) return false;
  m_size = size;
  m_width = w;
  m_height = h;
  return true;
}

void DnrEngine::Free() {
  m_prev.reset();
  m_size = 0;
  m_width = m_height = 0;
}

void DnrEngine::Process(const fx::ConstPixelView& in, const fx::PixelView& out) {
  if (!in.data || out.empty()) return;
  fx::CopyPixels(in, out);
  // Without a previous frame (it could not be allocated) frames pass unchanged.
  if (threshold == 0 || !Ready(out.width, out.height)) return;
  DnrFilterRows(fx::AsBytes(out), m_prev.get(), threshold / 2 + 1, threshold);
}

}  // namespace pimlask
