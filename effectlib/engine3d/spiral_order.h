// The order in which a grid's tiles are visited by the spiral transitions.
#pragma once

#include <cstdint>
#include <vector>

#include "effectlib/framework/memory_allocator.h"

namespace effectlib::engine3d {

// Cell indexes (row x columns + column) in clockwise spiral order from the
// top-left cell; empty when its marks cannot be allocated or the grid is
// empty.
std::vector<int32_t> SpiralOrder(int32_t columns, int32_t rows, MemoryAllocator* allocator);

}  // namespace effectlib::engine3d
