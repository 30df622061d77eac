// {factory index, preset, FNV-1a of the 96 x 54 destination at progress
// 0.37}: a guard that the native build and the Windows build (Kaboral.dll
// under Wine) draw the same bytes, not a proof that either draws the
// transition right; the transitions' own tests pin the geometry.
#pragma once

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {

constexpr testing::BuildGuard kBuildGuards[] = {
    {0, 0, 0xbd6305e3u}, {0, 9, 0xd5f6b5fcu}, {0, 20, 0xe8d6c2e6u},
    {1, 1, 0x5fee14e5u}, {1, 4, 0x0bcb9d3du}, {1, 7, 0xc876f249u}, {1, 8, 0x04a83e04u},
    {2, 1, 0x58b27154u}, {2, 2, 0x8f061ff0u}, {2, 7, 0xc775beefu}, {2, 10, 0x422071b6u},
    {3, 1, 0x9681f55fu}, {3, 3, 0x3def8a87u}, {3, 7, 0x632f8d81u},
    {4, 0, 0xb6d166b5u}, {4, 5, 0x798300bcu}, {4, 11, 0xa1a2f0b0u},
    {5, 0, 0xa4843037u}, {5, 7, 0x222be756u}, {5, 10, 0x5f271882u},
    {6, 2, 0x15e2f3a2u}, {6, 9, 0xc2b6cea2u}, {6, 13, 0x13bf1818u},
    {7, 0, 0xecbd7473u}, {7, 1, 0x03e2488cu}, {7, 12, 0x9836d5f7u},
    {8, 0, 0xd53c43f3u}, {8, 2, 0x381b6a46u}, {8, 12, 0x632b7cfbu},
    {9, 0, 0xf277fe5au}, {9, 4, 0x0adea422u}, {9, 7, 0xd96e4261u},
    {10, 2, 0x6b2e7ec1u}, {10, 4, 0x61ddd2d2u},
    {11, 2, 0x19e4d09bu}, {11, 5, 0xb30c6031u}, {11, 8, 0x4b4e0d23u},
    {12, 0, 0x36a4c2c7u}, {12, 2, 0x5d3bd9ecu}, {12, 6, 0xa40a2b2eu}, {12, 7, 0x10660e54u},
};

}  // namespace effectlib::kaboral
