// {factory index, preset, FNV-1a of the 96 x 54 destination at progress
// 0.37}: a guard that the native build and the Windows build (Kelvoran.dll
// under Wine) draw the same bytes, not a proof that either draws the
// transition right; the transitions' own tests pin the geometry.
#pragma once

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kelvoran {

constexpr testing::BuildGuard kBuildGuards[] = {
    {0, 0, 0x90007790u}, {0, 1, 0x2f21cf15u}, {0, 6, 0xcc1476c6u},
    {1, 0, 0xc1c33698u}, {1, 9, 0xe72e0097u}, {1, 15, 0x730961a1u}, {1, 16, 0xe017b4bbu},
    {2, 0, 0x74203036u}, {2, 3, 0x18bdf7bau}, {2, 12, 0x14649c9au},
    {3, 0, 0xdf7ec2e1u}, {3, 1, 0xd111ecf3u}, {3, 3, 0xd1cf776u},
    {4, 0, 0x4a4d2c17u}, {4, 3, 0x3b8096f3u}, {4, 5, 0x83bf1397u},
    {5, 0, 0xe1851928u}, {5, 3, 0x7c696c03u}, {5, 8, 0x120442a1u},
    {6, 0, 0x71d08cfdu}, {6, 2, 0x4e4c5cbdu}, {6, 3, 0x85a4ed65u},
    {7, 0, 0x7a68e328u}, {7, 3, 0x8051f0c9u}, {7, 5, 0x8dc406f1u},
    {8, 0, 0x43c2988cu}, {8, 1, 0x13ab9f83u}, {8, 2, 0xb0f45c62u}, {8, 3, 0xe8971414u},
    {9, 0, 0xf6a33ea6u}, {9, 7, 0x267a64b7u}, {9, 9, 0xde0cea2u}, {9, 16, 0xbca73fedu},
    {10, 0, 0x32172995u}, {10, 3, 0x263c93d0u}, {10, 8, 0x424cd98bu},
    {11, 0, 0x5058610bu}, {11, 3, 0xa92034cau}, {11, 6, 0xee71f420u},
    {12, 0, 0x63218d41u}, {12, 3, 0x208e830eu}, {12, 4, 0x4dab43fu}, {12, 13, 0xf3ca20a7u},
};

}  // namespace effectlib::kelvoran
