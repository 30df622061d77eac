// The filters on the 64 x 48 fixture picture with the generator seeded to
// kSeed once, one preset each in factory order at 2 s: FNV-1a of each
// destination, asserted natively and through Cinelka.dll under Wine (the
// environment's CINELKA_FILM_SEED seeds it there). A guard that the builds
// agree, not a proof that either draws a filter right.
#pragma once

#include <cstdint>

namespace effectlib::cinelka::fixture {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr uint32_t kSeed = 12345;
constexpr double kTime = 2.0;

struct FixtureRender {
  int preset;
  uint64_t hash;
};
// Earthquake!, Film Noir, Shredded, Newsreel, Super 8.
constexpr FixtureRender kRenders[5] = {
    {0, 0xade1760b1836c02full},
    {9, 0x5a934748e07118eeull},
    {5, 0x926f929fcae1275dull},
    {5, 0xcfb5ba72a960bde9ull},
    {19, 0x7256a73d95082f2bull},
};

}  // namespace effectlib::cinelka::fixture
