// Arbitrary bytes as a parameter block, then as a settings file, into a
// wipe, which then renders a small frame with whatever it took.
#include <cstdint>
#include <vector>

#include "mapwipe/effect/wipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mapwipe::CFxYM e;
  e.SetSilent(2);
  std::vector<uint8_t> bytes(data, data + size);  // exact size: any overread is caught
  e.LoadParamBlock(bytes.data(), bytes.size(), nullptr, 0);
  std::vector<uint32_t> a(12 * 9, 0xFF336699u), b(12 * 9, 0x80FFEE00u), d(12 * 9);
  CFxFrame fa, fb, fd;
  fa.Init(12, 9, 48, a.data(), 3);
  fb.Init(12, 9, 48, b.data(), 3);
  fd.Init(12, 9, 48, d.data(), 3);
  e.BindFrames(&fa, &fb, &fd, 3);
  e.SetFrameCount(10);
  e.SetCurrentFrame(3);
  e.Render(3);
  e.LoadSettingsData(bytes.data(), bytes.size(), nullptr, 0);
  e.Render(3);
  std::vector<uint8_t> again(0x8000);
  e.SaveParamBlock(again.data(), nullptr, 0);
  return 0;
}
