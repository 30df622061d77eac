// Pictova's filters on the 64 x 48 fixture picture: FNV-1a of the destination
// bytes (zeroed before the call, frame time 2 s at 25 frames a second),
// asserted natively and through Pictova.dll under Wine: a guard that the
// builds agree, not a proof that either draws a filter right.
#pragma once

#include <cstdint>

namespace effectlib::pictova::fixture {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr uint64_t kAirbrushDefaultsHash = 0xf48c684ef0866c6aull;  // spray 0.5, edge 0.5
constexpr uint64_t kAirbrushFogHash = 0x188e77b94e3b4d0dull;       // preset "Fog": spray 0.81, edge 0

// Per factory index: the descriptors' defaults, and preset 0 (cells it lacks read 0).
struct FixtureHashes {
  uint64_t defaults;
  uint64_t first_preset;
};
constexpr FixtureHashes kHashes[10] = {
    {0xf48c684ef0866c6aull, 0x91900e36d060cf11ull},
    {0xbf013651cf672e49ull, 0xb8eaf85026a7e675ull},
    {0x3882cb9833d7a510ull, 0xe37280cfa40c5b80ull},
    {0xbd65493f50e53798ull, 0x3677d17652d1d24dull},
    {0xece7fc48d3c4b772ull, 0x2a3b192637c875ddull},
    {0xcfc613436ca3b32full, 0xa1304f44d5e9b8a5ull},
    {0x6c2316f535458afdull, 0x2a3b192637c875ddull},
    {0xaac8fe2ce60998efull, 0xdba1ff7d6afe44efull},
    {0xe938ec3c894ca5bdull, 0x2e1871100068b62full},
    {0x50d31a9dd93dcd7eull, 0xfbc9fb4e3361b7aeull},
};

}  // namespace effectlib::pictova::fixture
