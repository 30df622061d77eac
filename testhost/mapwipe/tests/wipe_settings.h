// The six settings of the stand-in host rendered through a set of exports
// (linked in natively, Vovivazo.dll under Wine): both builds assert the same
// committed hashes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testhost/mapwipe/mapwipe_host.h"

namespace fxhost {

// FNV-1a over the frames at progress 0.25, 0.5 and 0.75 of each setting, 160 x 120.
std::vector<uint64_t> SettingHashes(const MapWipeExports& exports, std::string& error);

inline const std::vector<uint64_t> kSettingHashes = {
    0x5471a34ef4b2a108ull,  // hard cut
    0xeca7cca86f4163adull,  // soft edge
    0x51b20e979394fd45ull,  // glow
    0xfe03e85a1edce53eull,  // border
    0x3919d20262f7c7e9ull,  // picture in picture
    0x580d10815f409989ull,  // bevel
};

}  // namespace fxhost
