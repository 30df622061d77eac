// Air brush on the 64 x 48 fixture picture: FNV-1a of the destination bytes,
// asserted by the native filter tests and by the Wine test of Pictova.dll.
#pragma once

#include <cstdint>

namespace fxhost::effectlib {

constexpr int kFixtureWidth = 64;
constexpr int kFixtureHeight = 48;
constexpr uint64_t kAirbrushDefaultsHash = 0xf48c684ef0866c6aull;  // spray 0.5, edge 0.5
constexpr uint64_t kAirbrushFogHash = 0x188e77b94e3b4d0dull;       // preset "Fog": spray 0.81, edge 0

}  // namespace fxhost::effectlib
