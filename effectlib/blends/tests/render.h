// Renders one Mixolve transition between two pictures with its descriptors'
// defaults and chosen cells, as a host calls it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "effectlib/blends/blend_frame.h"
#include "effectlib/blends/mixolve.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::mixolve::testing {

using Cells = std::vector<std::pair<int, ParamValue>>;

struct Render {
  std::vector<uint8_t> a, b, out;
  int w, h;
  FrameInfo info = fxhost::effectlib::MakeFrameInfo(0.5, 2.0, 25.0);
  IVideoAllocator* allocator = nullptr;  // offered by the host when set

  // A: the fixture picture; B: the same picture turned over (another
  // arrangement of the same colours); the destination filled with `canvas`.
  Render(int width, int height, uint8_t canvas = 0)
      : a(fxhost::effectlib::FixturePicture(width, height)), b(a.rbegin(), a.rend()), out(a.size(), canvas),
        w(width), h(height) {
    for (size_t i = 0; i < b.size(); i += 4) std::swap(b[i], b[i + 3]), std::swap(b[i + 1], b[i + 2]);
  }
  // Every pixel of `picture` the given bytes, blue first.
  static void Flat(std::vector<uint8_t>& picture, uint8_t bl, uint8_t g, uint8_t r, uint8_t al) {
    for (size_t i = 0; i < picture.size(); i += 4) picture[i] = bl, picture[i + 1] = g, picture[i + 2] = r, picture[i + 3] = al;
  }
  // Transition `index` at progress p with its defaults, preset `preset` (-1: none), then `cells`.
  bool Run(int index, double p, const Cells& cells = {}, int preset = -1) {
    info.progress = p;
    IEffectLibrary* lib = NewLibrary();
    IVideoEffect* e = lib->CreateEffect(index);
    const fxhost::effectlib::EffectDescription d = fxhost::effectlib::Describe(e);
    fxhost::effectlib::ParamTableHost params(d.params);
    params.OfferAllocator(allocator);
    if (preset >= 0) params.Apply(d, preset);
    for (const auto& [k, v] : cells) params.Set(k, v);
    VideoFrame fa = fxhost::effectlib::MakeFrame(a.data(), w, h, w * 4);
    VideoFrame fb = fxhost::effectlib::MakeFrame(b.data(), w, h, w * 4);
    VideoFrame fo = fxhost::effectlib::MakeFrame(out.data(), w, h, w * 4);
    const bool ok = e->Process(&params, &fa, &fb, &fo, &info);
    e->Release();
    lib->Release();
    return ok;
  }
  const uint8_t* Out(int x, int y) const { return &out[(static_cast<size_t>(y) * w + x) * 4]; }
};

// The crossfade frame C of a render at progress p with crossfade x, drawn
// over a copy of its destination.
inline std::vector<uint8_t> CrossfadeOf(Render& r, double p, float x) {
  std::vector<uint8_t> c(r.out);
  VideoFrame fa = fxhost::effectlib::MakeFrame(r.a.data(), r.w, r.h, r.w * 4);
  VideoFrame fb = fxhost::effectlib::MakeFrame(r.b.data(), r.w, r.h, r.w * 4);
  VideoFrame fc = fxhost::effectlib::MakeFrame(c.data(), r.w, r.h, r.w * 4);
  Frames f;
  if (AttachFrames(&fa, &fb, &fc, f)) Crossfade(f, f.out, p, x);
  return c;
}

inline ParamValue S(float v) { return ParamValue::Slider(v); }
inline ParamValue C(uint32_t bgr) { return ParamValue::Colour(bgr); }
inline ParamValue M(int item) { return ParamValue::Menu(item); }

// Factory indices.
enum : int {
  kColormelt,
  kContrast,
  kDuochrome,
  kGlow,
  kHalo,
  kMetallic,
  kSketch,
  kVivid,
  kGlowingFog,
  kColorThreshold
};

}  // namespace effectlib::mixolve::testing
