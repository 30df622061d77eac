// What Pictova's tests know of it: the factory order with each filter's
// display name, flags, parameter and preset counts and the cells a preset
// row holds ("Temp" presets hold two).
#pragma once

#include "effectlib/framework/tests/library_checker.h"

namespace effectlib::pictova {

inline const testing::LibraryFacts kLibraryFacts{
    "Ostrany Pictova",
    {
        {"Airbrush", 1, 2, 6, 2},
        {"Colorize", 1, 8, 14, 8},
        {"Dream Glow", 1, 3, 10, 3},
        {"Duochrome", 1, 3, 14, 3},
        {"Line Drawing", 1, 4, 1, 2},
        {"Metallic", 1, 6, 1, 2},
        {"Pastel Sketch", 1, 4, 1, 2},
        {"Color Melt", 1, 5, 10, 5},
        {"Ghost", 1, 8, 11, 8},
        {"Hand Drawn", 1, 5, 10, 5},
    }};

}  // namespace effectlib::pictova
