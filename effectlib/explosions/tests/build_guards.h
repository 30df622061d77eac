// {factory index, preset, FNV-1a of the 96 x 54 destination at progress
// 0.37}: a guard that the native build and the Windows build (Kaboral.dll
// under Wine) draw the same bytes, not a proof that either draws the
// transition right; the transitions' own tests pin the geometry.
#pragma once

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {

constexpr testing::BuildGuard kBuildGuards[] = {
    {0, 0, 0x9ee10cb6u}, {0, 9, 0x20edb6a0u}, {0, 20, 0xe8d6c2e6u},
    {1, 1, 0x924b2d14u}, {1, 4, 0x35cb7659u}, {1, 7, 0x5b36e08fu}, {1, 8, 0x624ab5a6u},
    {2, 1, 0x3881a5c2u}, {2, 2, 0x8f061ff0u}, {2, 7, 0x428ecc06u}, {2, 10, 0x2ead223eu},
    {3, 1, 0x9681f55fu}, {3, 3, 0x52788889u}, {3, 7, 0x632f8d81u},
    {4, 0, 0xbca04a51u}, {4, 5, 0x4706d395u}, {4, 11, 0x298c398fu},
    {5, 0, 0x80971839u}, {5, 7, 0x27a910ccu}, {5, 10, 0x5f271882u},
    {6, 2, 0xd72ff193u}, {6, 9, 0xc2b6cea2u}, {6, 13, 0xa884a645u},
    {7, 0, 0x2893eb79u}, {7, 1, 0x552cf49au}, {7, 12, 0x80feba6du},
    {8, 0, 0xd53c43f3u}, {8, 2, 0x381b6a46u}, {8, 12, 0x632b7cfbu},
    {9, 0, 0x87688decu}, {9, 4, 0x0adea422u}, {9, 7, 0xd96e4261u},
    {10, 2, 0xce0fae9au}, {10, 4, 0x61ddd2d2u},
    {11, 2, 0x19e4d09bu}, {11, 5, 0x9960a734u}, {11, 8, 0x87c9fcd7u},
    {12, 0, 0x91310485u}, {12, 2, 0x18a77a22u}, {12, 6, 0x3e2d6bc4u}, {12, 7, 0x7d83429fu},
};

}  // namespace effectlib::kaboral
