// The traits of each record fuzz target: how its plug-in keys, cleans and
// renders a record, over the portable code only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dxtplugins/ball/ball.h"
#include "dxtplugins/brimsel/cubes.h"
#include "dxtplugins/fuzz/record_fuzz.h"
#include "dxtplugins/hadrune/yuy2.h"
#include "dxtplugins/pimlask/dnr.h"
#include "dxtplugins/quenlor/luma.h"
#include "dxtplugins/singlefx/blur.h"
#include "dxtplugins/singlefx/glow.h"
#include "dxtplugins/singlefx/grain.h"
#include "dxtplugins/singlefx/letterbox.h"
#include "dxtplugins/singlefx/random_motion.h"
#include "dxtplugins/vostrel/levels_engine.h"
#include "dxtplugins/zarnick/flip.h"

namespace dxtfuzz {

// The ball reads the static record: keys are not interpolated.
struct BallRecord : NoKeys {
  using Props = ball::tBALLPROPS;
  static constexpr const char* kName = "ball";
  static std::span<const Props> Presets() { return ball::kBallPresets; }
  static Props Sanitize(const Props& p) { return ball::SanitizeBall(p); }
  static void Render(const Props& p, FuzzFrame& f) {
    ball::RenderBallTransition(f.PixelsA(), f.PixelsB(), f.PixelsOut(), f.progress, f.aspect, p);
  }
};

// The cubes clamp their column count themselves.
struct CubesRecord : NoKeys, Stored {
  using Props = brimsel::tCUBESPROPS;
  static constexpr const char* kName = "cubes";
  static std::span<const Props> Presets() { return brimsel::kCubesPresets; }
  static void Render(const Props& p, FuzzFrame& f) {
    brimsel::RenderCubes(f.PixelsA(), f.PixelsB(), f.PixelsOut(), f.progress, f.aspect, p.cubesAcross);
  }
};

// The overlay's flags only steer its window; the frame goes out as YUY2.
struct OverlayRecord : NoKeys, Stored {
  using Props = hadrune::tOVERLAYPROPS;
  static constexpr const char* kName = "overlay";
  static std::span<const Props> Presets() { return hadrune::kOverlayPresets; }
  static void Render(const Props&, FuzzFrame& f) {
    const size_t row = static_cast<size_t>(f.width + 1) / 2 * 4;
    std::vector<uint8_t> yuy2(row * f.height);
    for (int y = 0; y < f.height; ++y) hadrune::ConvertArgbToYuy2(f.A().Row(y), f.width, yuy2.data() + row * y);
  }
};

// Two frames through one engine: the second is filtered against the first.
struct DnrRecord : NoKeys {
  using Props = pimlask::tDNRPROPS;
  static constexpr const char* kName = "dnr";
  static std::span<const Props> Presets() { return pimlask::kDnrPresets; }
  static Props Sanitize(const Props& p) { return {std::clamp(p.threshold, 0, 31)}; }
  static void Render(const Props& p, FuzzFrame& f) {
    pimlask::DnrEngine engine;
    engine.threshold = p.threshold;
    if (!engine.Init(f.width, f.height, static_cast<size_t>(f.width) * f.height * 4)) return;
    engine.Process(f.PixelsB(), f.PixelsOut());
    engine.Process(f.PixelsA(), f.PixelsOut());
  }
};

// The built-in map stands for every path here: loading a file is the page's side.
struct LumaRecord {
  using Props = quenlor::tLUMINANCEPROPS;
  static constexpr const char* kName = "luma";
  static std::span<const Props> Presets() { return quenlor::kLumaPresets; }
  static void Interpolate(Props& out, const Props& a, const Props& b, double t) { quenlor::InterpolateLuma(out, a, b, t); }
  static Props Sanitize(const Props& p) { return quenlor::SanitizeLuma(p); }
  static void Render(const Props& p, FuzzFrame& f) {
    const quenlor::RgbMap map = quenlor::ScaleMapToFit(quenlor::BuiltinLumaMap(), f.width, f.height);
    if (map.bytes.empty()) __builtin_trap();
    quenlor::RenderLuminance(f.PixelsA(), f.PixelsB(), map, f.PixelsOut(), f.progress, p);
  }
};

// Analysis on the record's word or, every other frame time, as the page asks.
struct LevelsRecord {
  using Props = vostrel::tLEVELSPROPS;
  static constexpr const char* kName = "levels";
  static std::span<const Props> Presets() { return vostrel::kLevelsPresets; }
  static void Interpolate(Props& out, const Props& a, const Props& b, double t) { vostrel::InterpolateLevels(out, a, b, t); }
  static Props Sanitize(const Props& p) { return vostrel::SanitizeLevels(p); }
  static void Render(const Props& p, FuzzFrame& f) {
    vostrel::LevelsEngine engine;
    if (!vostrel::LevelsInit(engine)) return;
    vostrel::LevelsSetProps(engine, p);
    if (engine.autoAnalysis || f.time % 2) vostrel::LevelsAnalyze(engine, f.A());
    vostrel::LevelsBuildTables(engine, f.A(), f.Out());
    vostrel::LevelsFree(engine);
  }
};

// A field flips only when it is 1, as the plug-in reads it.
struct FlipRecord : NoKeys, Stored {
  using Props = zarnick::tFLIPPROPS;
  static constexpr const char* kName = "flip";
  static std::span<const Props> Presets() { return zarnick::kFlipPresets; }
  static void Render(const Props& p, FuzzFrame& f) { zarnick::FlipFrame(f.A(), f.Out(), p.vertical == 1, p.horizontal == 1); }
};

// The single-effect plug-ins: the frame is loaded into the image buffer,
// worked on and stored back; the settings text is made as the overlay would.
template <class P, auto kPresets, int kCount, auto kInterpolate, auto kSanitize>
struct SingleEffectRecord {
  using Props = P;
  static std::span<const Props> Presets() { return {kPresets, static_cast<size_t>(kCount)}; }
  static void Interpolate(Props& out, const Props& a, const Props& b, double t) { kInterpolate(out, a, b, t); }
  static Props Sanitize(const Props& p) { return kSanitize(p); }
  // The frame through the buffer: loaded, worked on, stored back when asked.
  template <class Work>
  static void InBuffer(FuzzFrame& f, bool store, Work work) {
    singlefx::CImageBuffer buffer;
    f.CopyAToOut();
    if (!buffer.Load(f.Out())) return;
    work(buffer);
    if (store) buffer.Store(f.Out());
  }
};

struct LetterboxRecord : SingleEffectRecord<singlefx::tLETTERBOXPROPS, singlefx::kLetterboxPresets,
                                            singlefx::kLetterboxPresetCount, singlefx::InterpolateLetterbox,
                                            singlefx::SanitizeLetterbox> {
  static constexpr const char* kName = "letterbox";
  static void Render(const Props& p, FuzzFrame& f) {
    InBuffer(f, true, [&](singlefx::CImageBuffer& b) { singlefx::RenderLetterbox(b, p); });
    (void)singlefx::LetterboxSettingsText(p);
  }
};

struct BlurRecord : SingleEffectRecord<singlefx::tBLURSIZEPROPS, singlefx::kBlurPresets, singlefx::kBlurPresetCount,
                                       singlefx::InterpolateBlur, singlefx::SanitizeBlur> {
  static constexpr const char* kName = "blur";
  static void Render(const Props& p, FuzzFrame& f) {
    InBuffer(f, true, [&](singlefx::CImageBuffer& b) { singlefx::RenderBlur(b, p); });
    (void)singlefx::BlurSettingsText(p);
  }
};

// The glow blends straight into the frame.
struct GlowRecord : SingleEffectRecord<singlefx::tGLOWPROPS, singlefx::kGlowPresets, singlefx::kGlowPresetCount,
                                       singlefx::InterpolateGlow, singlefx::SanitizeGlow> {
  static constexpr const char* kName = "glow";
  static void Render(const Props& p, FuzzFrame& f) {
    InBuffer(f, false, [&](singlefx::CImageBuffer& b) { singlefx::RenderGlow(b, p, f.Out()); });
    (void)singlefx::GlowSettingsText(p);
  }
};

// The grain's noise is seeded by the frame time.
struct GrainRecord : SingleEffectRecord<singlefx::tGRAINPROPS, singlefx::kGrainPresets, singlefx::kGrainPresetCount,
                                        singlefx::InterpolateGrain, singlefx::SanitizeGrain> {
  static constexpr const char* kName = "grain";
  static void Render(const Props& p, FuzzFrame& f) {
    singlefx::CImageBuffer buffer;
    f.CopyAToOut();
    singlefx::RenderGrain(buffer, p, f.Out(), f.time);
    (void)singlefx::GrainSettingsText(p, f.progress);
  }
};

// The frame time is the position on the motion curve.
struct RandomRecord : SingleEffectRecord<singlefx::tRANDOMPROPS, singlefx::kRandomPresets, singlefx::kRandomPresetCount,
                                         singlefx::InterpolateRandom, singlefx::SanitizeRandom> {
  static constexpr const char* kName = "random";
  static void Render(const Props& p, FuzzFrame& f) {
    InBuffer(f, true, [&](singlefx::CImageBuffer& b) { singlefx::RenderRandom(b, p, f.time); });
    (void)singlefx::RandomSettingsText(p);
  }
};

}  // namespace dxtfuzz
