// What Kaboral's tests know of it: the factory order with each transition's
// display name, flags, parameter and preset counts (every preset holds a
// cell per parameter).
#pragma once

#include "effectlib/framework/tests/library_checker.h"

namespace effectlib::kaboral {

inline const testing::LibraryFacts kLibraryFacts{
    "Ostrany Kaboral",
    {
        {"3D Blow Apart", 10, 8, 23, 8},
        {"3D Jumping Cubes", 14, 7, 11, 7},
        {"3D Jumping Frames", 14, 11, 11, 11},
        {"3D Box Explosion", 10, 6, 10, 6},
        {"3D Confetti", 10, 8, 19, 8},
        {"3D Grid Explosion", 10, 9, 13, 9},
        {"3D Grid Fading Away", 10, 9, 16, 9},
        {"3D Brightness Grid", 14, 9, 17, 9},
        {"3D Plane Explosion", 10, 8, 13, 8},
        {"3D Spiral", 14, 7, 14, 7},
        {"3D Spiral Rotation", 14, 7, 9, 7},
        {"3D Vortex", 14, 10, 14, 10},
        {"3D Swing", 14, 9, 10, 9},
    }};

}  // namespace effectlib::kaboral
