// What Cinelka's tests know of it: the factory order with each filter's
// display name, flags, parameter and preset counts (preset rows hold a cell
// for every parameter, group rows included); no frame processor.
#pragma once

#include "effectlib/framework/tests/library_checker.h"

namespace effectlib::cinelka {

inline const testing::LibraryFacts kLibraryFacts{"Ostrany Cinelka",
                                                 {
                                                     {"Film Camera", 1, 5, 8, 5},
                                                     {"Film Color Grading", 1, 7, 30, 7},
                                                     {"Old Film", 1, 11, 8, 11},
                                                     {"Special Film", 1, 15, 11, 15},
                                                     {"Film Pro", 1, 27, 24, 27},
                                                 },
                                                 false};

}  // namespace effectlib::cinelka
