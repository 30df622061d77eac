// {factory index, preset, FNV-1a of the 96 x 54 destination at progress
// 0.37}: a guard that the native build and the Windows build (Kelvoran.dll
// under Wine) draw the same bytes, not a proof that either draws the
// transition right; the transitions' own tests pin the geometry.
#pragma once

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kelvoran {

constexpr testing::BuildGuard kBuildGuards[] = {
    {0, 0, 0x25d9c210u}, {0, 1, 0x31f1d735u}, {0, 6, 0x477b531fu},
    {1, 0, 0xfd143503u}, {1, 9, 0x450ef7d9u}, {1, 15, 0x736521b8u}, {1, 16, 0x5829635du},
    {2, 0, 0x418e65acu}, {2, 3, 0x18bdf7bau}, {2, 12, 0x3dfe7affu},
    {3, 0, 0xdf7ec2e1u}, {3, 1, 0xd111ecf3u}, {3, 3, 0xd1cf776u},
    {4, 0, 0x4a4d2c17u}, {4, 3, 0x3b8096f3u}, {4, 5, 0x83bf1397u},
    {5, 0, 0xe1851928u}, {5, 3, 0x7c696c03u}, {5, 8, 0x6df251c6u},
    {6, 0, 0x74a3412fu}, {6, 2, 0x96fa06f4u}, {6, 3, 0x481223d3u},
    {7, 0, 0xb8e06db0u}, {7, 3, 0xf3845463u}, {7, 5, 0xd28f73cdu},
    {8, 0, 0xfd72d206u}, {8, 1, 0x86f2e015u}, {8, 2, 0xcaa09fdfu}, {8, 3, 0xd6b30beau},
    {9, 0, 0x543bdb6au}, {9, 7, 0xd8f17d01u}, {9, 9, 0x1a7ea33eu}, {9, 16, 0x0014e1a1u},
    {10, 0, 0xe670296au}, {10, 3, 0x158217b6u}, {10, 8, 0xcc17f5e3u},
    {11, 0, 0xa35e8725u}, {11, 3, 0x6a384b71u}, {11, 6, 0xa771468au},
    {12, 0, 0xe936f0c3u}, {12, 3, 0x208e830eu}, {12, 4, 0x5a6df506u}, {12, 13, 0xf3ca20a7u},
};

}  // namespace effectlib::kelvoran
