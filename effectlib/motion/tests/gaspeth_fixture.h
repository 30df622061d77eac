// Every Gaspeth filter at its defaults on the 64 x 48 fixture picture at
// time 2 s (25 frames a second, mask 31): FNV-1a of the destination bytes,
// asserted natively and through Gaspeth.dll under Wine: a guard that the
// builds agree, not a proof that either draws a filter right.
#pragma once

#include <cstdint>

namespace effectlib::gaspeth::fixture {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr uint64_t kDefaultsHash[10] = {
    0x8f060f934abb54a4ull,  // Active Camera
    0xdae10f33e6a1246full,  // Earthquake
    0xd7f25a4d8ea7558aull,  // Motion Blur
    0xf6760cd68d7e2b92ull,  // Shear Energy
    0x359ac97e71a0201aull,  // Spin Blur
    0xc487946223e16536ull,  // Wiggle
    0x81f6bf5b66daca09ull,  // Zoom Blur
    0x48d2217ce967ca6aull,  // Ripple
    0xb85f8a2f1bc196b9ull,  // Rolling Waves
    0xe6e1afb35d7cdcdbull,  // Warp
};

}  // namespace effectlib::gaspeth::fixture
