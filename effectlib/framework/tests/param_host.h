// A host that answers GetParam from a table of values, the way the editor
// adapters do: known index and matching kind copy the cell, anything else is
// refused and leaves the cell alone.
#pragma once

#include <vector>

#include "effectlib/framework/protocol.h"

namespace effectlib::testing {

class ParamHost final : public IVideoHost {
 public:
  explicit ParamHost(IVideoEffect& effect) {
    ParamInfo info{};
    for (int i = 0; effect.GetParamInfo(i, &info); ++i) {
      kinds_.push_back(info.kind);
      values_.push_back(info.default_value);
    }
  }
  void Set(int index, const ParamValue& v) { values_.at(static_cast<size_t>(index)) = v; }
  void SetSlider(int index, float v) { Set(index, ParamValue::Slider(v)); }
  // Loads preset p of the effect.
  void LoadPreset(IVideoEffect& effect, int p) {
    for (size_t i = 0; i < values_.size(); ++i) effect.GetPresetValue(p, static_cast<int>(i), &values_[i]);
  }

  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return QueryOwnInterface(this, kIidVideoHost, iid, out);
  }
  ULONG FXLIB_COM AddRef() override { return 1; }
  ULONG FXLIB_COM Release() override { return 1; }
  bool FXLIB_MEMBER GetParam(int index, void* value, int kind) override {
    if (static_cast<unsigned>(index) >= values_.size() || kinds_[static_cast<size_t>(index)] != kind) return false;
    *static_cast<ParamValue*>(value) = values_[static_cast<size_t>(index)];
    return true;
  }
  bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
  int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}

 private:
  std::vector<int32_t> kinds_;
  std::vector<ParamValue> values_;
};

// A VideoFrame over a test image's pixels.
inline VideoFrame FrameOf(uint8_t* pixels, int width, int height, int stride) {
  VideoFrame f{};
  f.data = pixels;
  f.width = width;
  f.height = height;
  f.stride = stride;
  f.bytes_per_pixel = 4;
  return f;
}

}  // namespace effectlib::testing
