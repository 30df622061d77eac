// What Mixolve's tests know of it: the factory order with each transition's
// display name, flags, parameter and preset counts and the cells a preset
// row holds.
#pragma once

#include "effectlib/framework/tests/library_checker.h"

namespace effectlib::mixolve {

inline const testing::LibraryFacts kLibraryFacts{
    "Ostrany Mixolve",
    {
        {"Color Melt", 2, 6, 9, 6},
        {"Contrast", 2, 4, 8, 4},
        {"Duochrome", 2, 4, 13, 4},
        {"Glow", 2, 6, 14, 6},
        {"Halo", 2, 4, 8, 4},
        {"Metallic", 2, 8, 10, 8},
        {"Sketch", 2, 7, 9, 7},
        {"Vivid", 2, 6, 10, 6},
        {"Glowing Fog", 2, 8, 14, 8},
        {"Color Refresh", 2, 7, 18, 7},
    }};

}  // namespace effectlib::mixolve
