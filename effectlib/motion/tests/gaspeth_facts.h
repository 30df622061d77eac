// What Gaspeth's tests know of it: the factory order with each filter's
// display name, flags, parameter and preset counts and the cells a preset
// row holds ("Temp" presets hold two).
#pragma once

#include "effectlib/framework/tests/library_checker.h"

namespace effectlib::gaspeth {

inline const testing::LibraryFacts kLibraryFacts{
    "Ostrany Gaspeth",
    {
        {"Active Camera", 13, 9, 3, 9},
        {"Earthquake", 13, 2, 1, 2},
        {"Motion Blur", 13, 5, 1, 2},
        {"Shear Energy", 13, 7, 1, 2},
        {"Spin Blur", 13, 5, 1, 2},
        {"Wiggle", 13, 6, 1, 2},
        {"Zoom Blur", 13, 4, 1, 2},
        {"Ripple", 1, 7, 10, 7},
        {"Rolling Waves", 1, 6, 13, 6},
        {"Warp", 1, 4, 8, 4},
    }};

}  // namespace effectlib::gaspeth
