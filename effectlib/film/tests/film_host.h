// Hosts and frames for Cinelka's tests.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "effectlib/framework/protocol.h"

namespace effectlib::cinelka::testing {

// Answers every index with one cell when the kind matches; records the calls.
class CellHost final : public IVideoHost {
 public:
  CellHost(int kind, ParamValue cell) : kind_(kind), cell_(cell) {}
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return QueryOwnInterface(this, kIidVideoHost, iid, out);
  }
  // The count stays at 1 and Release deletes nothing: a host lives exactly as long as the variable
  // that a test declares for it.
  ULONG FXLIB_COM AddRef() override { return 1; }
  ULONG FXLIB_COM Release() override { return 1; }
  bool FXLIB_MEMBER GetParam(int index, void* value, int kind) override {
    // The index is recorded before the kind is compared, so refused and mismatched reads show up
    // in indices too.
    indices.push_back(index);
    if (kind != kind_ || refuse) return false;
    // Copies the whole 8-byte cell whatever its kind, so value must point to at least 8 writable
    // bytes.
    std::memcpy(value, &cell_, 8);
    return true;
  }
  bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
  int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}

  void Set(ParamValue cell) { cell_ = cell; }
  std::vector<int> indices;
  bool refuse = false;

 private:
  int kind_;
  ParamValue cell_;
};

// A 32-bit picture of varied colours, 255 alpha but for a few pixels.
inline std::vector<uint8_t> Picture(int w, int h, int seed = 0) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 37 + y * 11 + seed);
      p[1] = static_cast<uint8_t>(x * 5 + y * 29 + 3 * seed);
      p[2] = static_cast<uint8_t>((x ^ y) * 13 + 90);
      // Alpha is 128 on each seventh diagonal, starting at (0, 0), so a pass that wrote 255
      // everywhere would not give the picture back.
      p[3] = static_cast<uint8_t>((x + y) % 7 == 0 ? 128 : 255);
    }
  return v;
}

}  // namespace effectlib::cinelka::testing
