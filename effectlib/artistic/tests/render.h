// Renders one Pictova filter over the fixture picture (or a given one) with
// its descriptors' defaults and chosen cells.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "effectlib/artistic/pictova.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::pictova::testing {

struct Render {
  std::vector<uint8_t> source, out;
  int w, h;
  effectlib::FrameInfo info = fxhost::effectlib::MakeFrameInfo(0.5, 2.0, 25.0);
  effectlib::IVideoAllocator* allocator = nullptr;  // offered by the host when set

  Render(int width, int height, uint8_t canvas = 0)
      : source(fxhost::effectlib::FixturePicture(width, height)), out(source.size(), canvas), w(width), h(height) {}
  // Every pixel the given 0xAARRGGBB-ordered bytes (blue first).
  void Flat(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    for (size_t i = 0; i < source.size(); i += 4) source[i] = b, source[i + 1] = g, source[i + 2] = r, source[i + 3] = a;
  }
  // Effect `index` with its defaults, preset `preset` (-1: none), then `cells`.
  bool Run(int index, const std::vector<std::pair<int, effectlib::ParamValue>>& cells = {}, int preset = -1,
           bool with_info = true) {
    effectlib::IEffectLibrary* lib = NewLibrary();
    effectlib::IVideoEffect* e = lib->CreateEffect(index);
    const fxhost::effectlib::EffectDescription d = fxhost::effectlib::Describe(e);
    fxhost::effectlib::ParamTableHost params(d.params);
    params.OfferAllocator(allocator);
    if (preset >= 0) params.Apply(d, preset);
    for (const auto& [k, v] : cells) params.Set(k, v);
    effectlib::VideoFrame a = fxhost::effectlib::MakeFrame(source.data(), w, h, w * 4);
    effectlib::VideoFrame o = fxhost::effectlib::MakeFrame(out.data(), w, h, w * 4);
    const bool ok = e->Process(&params, &a, nullptr, &o, with_info ? &info : nullptr);
    e->Release();
    lib->Release();
    return ok;
  }
  const uint8_t* In(int x, int y) const { return &source[(static_cast<size_t>(y) * w + x) * 4]; }
  const uint8_t* Out(int x, int y) const { return &out[(static_cast<size_t>(y) * w + x) * 4]; }
};

inline effectlib::ParamValue S(float v) { return effectlib::ParamValue::Slider(v); }
inline effectlib::ParamValue C(uint32_t bgr) { return effectlib::ParamValue::Colour(bgr); }

// Factory indices.
enum : int {
  kAirbrush,
  kColorize,
  kDreamglow,
  kDuochrome,
  kLinedrawing,
  kMetallic,
  kPastelsketch,
  kColormelt,
  kGhost,
  kHandDrawn
};

}  // namespace effectlib::pictova::testing
