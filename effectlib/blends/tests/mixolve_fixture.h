// Mixolve's transitions on the 64 x 48 fixture pictures (A the fixture
// picture, B the same bytes turned over, tests/render.h) at progress 0.37:
// FNV-1a of the destination bytes (zeroed before the call), asserted
// natively and through Mixolve.dll under Wine: a guard that the builds
// agree, not a proof that either draws a transition right.
#pragma once

#include <cstdint>

namespace effectlib::mixolve::fixture {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr double kProgress = 0.37;

// Per factory index: the descriptors' defaults, and preset 0.
struct FixtureHashes {
  uint64_t defaults;
  uint64_t first_preset;
};
constexpr FixtureHashes kHashes[10] = {
    {0x16ca6cb49153e18dull, 0x6fdfe6f0cbabc07bull},
    {0x4854f9a0a56e82a9ull, 0xcf248401bd7a38c4ull},
    {0xfe386ea90a11b1c2ull, 0xa01978342b615b78ull},
    {0x96df064fa29420d8ull, 0x1719410cf4a057dfull},
    {0x74a849ca2564c1ffull, 0x88290404094841e9ull},
    {0xb42e6362e9509daeull, 0x9dd563db56d6136dull},
    {0x1cd3772ed6b6ef5bull, 0xb3f3d3d50643c082ull},
    {0xf1a357d487ce6e3bull, 0x987d277567fd7d52ull},
    {0x97e291d9b75f2a68ull, 0x63a49a452d066fcdull},
    {0x1e6d9a6152f977cull, 0xd79a6664b247e446ull},
};

}  // namespace effectlib::mixolve::fixture
