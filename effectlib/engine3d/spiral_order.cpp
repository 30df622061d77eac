/*
 * Walks a grid from its top-left cell, going straight on until the next cell is outside or already
 * marked, then turning clockwise, and records each cell's index as it is reached.
 */
#include "effectlib/engine3d/spiral_order.h"

namespace effectlib::engine3d {

std::vector<int32_t> SpiralOrder(int32_t columns, int32_t rows, MemoryAllocator* allocator) {
  std::vector<int32_t> order;
  // The product is taken in 64 bits, so huge sizes cannot overflow before the limit of 2^20 cells
  // refuses them.
  if (columns < 1 || rows < 1 || int64_t{columns} * rows > (int64_t{1} << 20)) return order;
  const int32_t cells = columns * rows;
  const AllocatedBlock block(cells, allocator);
  if (block.get() == nullptr) return order;
  uint8_t* marks = static_cast<uint8_t*>(block.get());
  for (int32_t k = 0; k < cells; ++k) marks[k] = 0;
  static constexpr int kStep[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};  // right, down, left, up
  int32_t column = 0, row = 0, direction = 0;
  order.reserve(static_cast<size_t>(cells));
  order.push_back(0);
  marks[0] = 1;
  while (static_cast<int32_t>(order.size()) < cells) {
    const int32_t c = column + kStep[direction][0], r = row + kStep[direction][1];
    if (c >= 0 && c < columns && r >= 0 && r < rows && marks[r * columns + c] == 0) {
      column = c;
      row = r;
      marks[r * columns + c] = 1;
      order.push_back(r * columns + c);
    } else {
      // A turn adds no cell; a 3 x 2 grid comes out as 0, 1, 2, 5, 4, 3.
      direction = (direction + 1) % 4;
    }
  }
  return order;
}

}  // namespace effectlib::engine3d
