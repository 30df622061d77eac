/*
 * Renders every gallery setting through the given exports and reduces its frames to one 64-bit
 * hash, in the order of WipeSettings(). A failure at any step returns an empty vector, so callers
 * check the size first.
 */
#include "testhost/mapwipe/tests/wipe_settings.h"

namespace fxhost {

std::vector<uint64_t> SettingHashes(const MapWipeExports& exports, std::string& error) {
  std::vector<uint64_t> out;
  for (const WipeSetting& s : WipeSettings()) {
    MapWipeHost host(exports);  // a new effect each: a block sets only the parameters it carries
    if (!host.SetSources(MakeCardA(160, 120), MakeCardB(160, 120), error) || !host.Open(error)) return {};
    std::vector<uint8_t> block;
    if (!BuildWipeBlock(s.params, block, error) || !host.SetBlock(block, error)) return {};
    // Runs on across the three frames, so their order counts too.
    uint64_t h = 14695981039346656037ull;
    for (int frame : {25, 50, 75}) {
      Picture p;
      if (!host.Render(frame, 101, p, error)) return {};
      for (uint8_t b : p.bgra) h = (h ^ b) * 1099511628211ull;
    }
    out.push_back(h);
  }
  return out;
}

}  // namespace fxhost
