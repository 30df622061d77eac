// What Kelvoran's tests know of it: the factory order with each transition's
// display name, flags, parameter and preset counts (every preset holds a
// cell per parameter).
#pragma once

#include "effectlib/framework/tests/library_checker.h"

namespace effectlib::kelvoran {

inline const testing::LibraryFacts kLibraryFacts{
    "Ostrany Kelvoran",
    {
        {"3D Box Fold", 6, 5, 8, 5},
        {"3D Flat Checker Board", 6, 7, 18, 7},
        {"3D Comb", 2, 11, 20, 11},
        {"3D Flip", 6, 8, 8, 8},
        {"3D Fly Away", 2, 6, 13, 6},
        {"3D Louver Grid", 6, 9, 12, 9},
        {"3D Louvers", 6, 8, 11, 8},
        {"3D Magic Carpet", 2, 4, 6, 4},
        {"3D Page Turn", 2, 5, 14, 5},
        {"3D Pizza Box", 6, 11, 18, 11},
        {"3D Rotating Frames", 6, 8, 11, 8},
        {"3D Spiral Bounce", 6, 7, 10, 7},
        {"3D Twist", 6, 11, 16, 11},
    }};

}  // namespace effectlib::kelvoran
