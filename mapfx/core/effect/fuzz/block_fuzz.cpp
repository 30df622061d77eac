// Loads arbitrary bytes as a parameter block into an effect and writes it back.
#include <cstdint>
#include <cstring>
#include <vector>

#include "mapfx/core/effect/tests/test_effect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFxTestEffect e;
  std::vector<uint8_t> bytes(data, data + size);  // exact size: any overread is caught
  e.LoadParamBlock(bytes.data(), bytes.size(), nullptr, 0);
  for (int i = 0; i < e.Params().GetParamCount(); ++i) {
    int id = e.Params().GetParamID(i);
    double v;
    uint8_t out[1024];
    e.GetParamValue(id, 0.37, out);
    e.GetRampedValue(id, 0.8, &v);
    e.GetKeyedValue(id, 0.5, &v);
  }
  std::vector<uint8_t> again(0x8000);
  e.SaveParamBlock(again.data(), nullptr, 0);
  return 0;
}
