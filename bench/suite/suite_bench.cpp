// The whole suite on one 1920 x 1080 frame: every effect of every built
// deliverable through its portable code, with its defaults (progress 0.5 for
// transitions, fxhost's test cards as sources), on 1 and on 4 band workers
// where the effect can run in bands (the map-driven effects and the effect
// libraries, whose shared primitives band). One table: the median time of a frame in
// ms, and that time over the time of one copy of the frame (memcpy) measured
// in the same run.
//
//   bench_suite [--benchmark_filter=REGEX]   rows whose "deliverable/effect" matches
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "dxtplugins/ball/ball.h"
#include "dxtplugins/brimsel/cubes.h"
#include "dxtplugins/hadrune/yuy2.h"
#include "dxtplugins/pimlask/dnr.h"
#include "dxtplugins/quenlor/luma.h"
#include "dxtplugins/singlefx/blur.h"
#include "dxtplugins/singlefx/glow.h"
#include "dxtplugins/singlefx/grain.h"
#include "dxtplugins/singlefx/image_buffer.h"
#include "dxtplugins/singlefx/letterbox.h"
#include "dxtplugins/singlefx/random_motion.h"
#include "dxtplugins/vostrel/levels_engine.h"
#include "dxtplugins/vostrel/levels_props.h"
#include "dxtplugins/zarnick/flip.h"
#include "effectlib/artistic/pictova.h"
#include "effectlib/blends/mixolve.h"
#include "effectlib/explosions/kaboral.h"
#include "effectlib/film/cinelka.h"
#include "effectlib/motion/gaspeth.h"
#include "effectlib/transformations/kelvoran.h"
#include "lens/lens_params.h"
#include "lens/render_lens.h"
#include "platform/bands/bands.h"
#include "mapfx/vedazaz/effect_types.h"
#include "mapfx/vedazaz/exports.h"
#include "mapwipe/effect/wipe.h"
#include "testhost/effectlib/effect_host.h"
#include "testhost/picture.h"

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr double kProgress = 0.5;

// One row of the table: a frame's work, and whether it runs in bands.
struct Entry {
  std::string deliverable, effect;
  bool banded;
  std::function<bool()> frame;  // false: the effect refused the frame
  // Other settings of the effect (its presets), by name.
  std::vector<std::pair<std::string, std::function<bool()>>> settings;
};

// A row whose work answers nothing counts every frame as rendered.
template <typename Work>
void Add(std::vector<Entry>& entries, std::string deliverable, std::string effect, bool banded, Work work) {
  if constexpr (std::is_void_v<decltype(work())>)
    entries.push_back({std::move(deliverable), std::move(effect), banded, [work] { return work(), true; }});
  else
    entries.push_back({std::move(deliverable), std::move(effect), banded, work});
}

// Sources and destination shared by every entry.
struct Frames {
  fxhost::Picture a = fxhost::MakeCardA(kW, kH), b = fxhost::MakeCardB(kW, kH), out{kW, kH};
  fx::ConstPixelView pa() const { return a.pixels(); }
  fx::ConstPixelView pb() const { return b.pixels(); }
  fx::PixelView po() { return out.pixels(); }
};

// Median of the times of `frame` in ms: one call to warm up, then calls until
// a quarter second has passed (at least 5, at most 200).
// A negative answer: the frame was refused.
double MedianMs(const std::function<bool()>& frame) {
  using Clock = std::chrono::steady_clock;
  if (!frame()) return -1;
  std::vector<double> ms;
  const Clock::time_point start = Clock::now();
  while (ms.size() < 200 && (ms.size() < 5 || Clock::now() - start < std::chrono::milliseconds(250))) {
    const Clock::time_point t0 = Clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  return ms[ms.size() / 2];
}

// ---- the effect libraries: every listed effect with its parameters' defaults ----

void AddLibrary(std::vector<Entry>& entries, Frames& f, const char* name, effectlib::IEffectLibrary* lib) {
  using namespace fxhost::effectlib;
  for (int i = 0;; ++i) {
    IVideoEffect* e = lib->CreateEffect(i);
    if (e == nullptr) break;
    const EffectDescription d = Describe(e);
    const bool transition = (e->GetFlags() & ::effectlib::kFlagTransition) != 0;
    e->Release();
    // A new effect object per frame, as hosts of the libraries make them.
    const auto frame = [lib, i, transition, &f](std::shared_ptr<ParamTableHost> host) {
      return [lib, i, host, transition, &f] {
        VideoFrame fa = MakeFrame(f.a.bgra.data(), kW, kH, kW * 4);
        VideoFrame fb = MakeFrame(f.b.bgra.data(), kW, kH, kW * 4);
        VideoFrame fo = MakeFrame(f.out.bgra.data(), kW, kH, kW * 4);
        const FrameInfo info = MakeFrameInfo(kProgress, kProgress * 4.0, 25.0);
        IVideoEffect* effect = lib->CreateEffect(i);
        const bool ok = effect->Process(host.get(), &fa, transition ? &fb : nullptr, &fo, &info);
        effect->Release();
        return ok;
      };
    };
    // Shared primitives of the libraries run in bands: every row gets its 4-worker time.
    Add(entries, name, d.name, true, frame(std::make_shared<ParamTableHost>(d.params)));
    for (size_t p = 0; p < d.preset_cells.size(); ++p) {
      auto host = std::make_shared<ParamTableHost>(d.params);
      for (int k = 0; k < host->size() && k < static_cast<int>(d.preset_cells[p].size()); ++k)
        host->Set(k, d.preset_cells[p][static_cast<size_t>(k)]);
      entries.back().settings.emplace_back(d.preset_names[p], frame(host));
    }
  }
}

// ---- Vedazaz: every effect type with its default block, frame 50 of 101 ----

int NoFrameFetch(int32_t, int32_t, void*, void*) { return 0; }  // the buffers already hold card A

void AddVedazaz(std::vector<Entry>& entries, Frames& f) {
  for (unsigned type = 0; type <= kFxLastEffectType; ++type) {
    CFxEffect* e = FxCreateEffect(type);
    if (e == nullptr) continue;
    auto block = std::make_shared<std::vector<uint8_t>>(0x8000);
    GetDefaultData(block->data(), type);
    auto record = std::make_shared<FxHostFrame>();
    record->frameRate = 25;
    record->frameCount = 101;
    record->currentFrame = 50;
    record->fieldFlags = 3;
    record->width = kW;
    record->height = kH;
    record->strideA = record->strideB = record->strideDst = kW;
    record->pixelAspect = 1;
    record->pixelsA = f.a.bgra.data();
    record->pixelsB = f.b.bgra.data();
    record->pixelsDst = f.out.bgra.data();
    record->paramBlock = block->data();
    record->callbackContext = record.get();
    record->frameRequest = &NoFrameFetch;
    std::shared_ptr<CFxEffect> effect(e, [type](CFxEffect* p) { CloseEffect(p, type); });
    Add(entries, "Vedazaz", std::string(e->displayName) + " (" + std::to_string(type) + ")", true, [effect, block, record] { ProcessFrame(effect.get(), record.get()); });
  }
}

// ---- Vovivazo: the default wipe (its default vesker), frame 50 of 101 ----

void AddVovivazo(std::vector<Entry>& entries, Frames& f) {
  struct Wipe {
    mapwipe::CFxYM effect;
    CFxFrame fa, fb, fd;
  };
  auto w = std::make_shared<Wipe>();
  w->effect.SetSilent(2);
  w->fa.Init(kW, kH, kW * 4, f.a.bgra.data(), 3);
  w->fb.Init(kW, kH, kW * 4, f.b.bgra.data(), 3);
  w->fd.Init(kW, kH, kW * 4, f.out.bgra.data(), 3);
  w->effect.BindFrames(&w->fa, &w->fb, &w->fd, 50);
  w->effect.SetFrameCount(101);
  w->effect.SetCurrentFrame(50);
  Add(entries, "Vovivazo", "wipe", true, [w] { w->effect.Render(3); });
}

// ---- Burinex: every shape on the page at the default lens, antialiased ----

void AddBurinex(std::vector<Entry>& entries, Frames& f) {
  using namespace fx::lens;
  static const struct {
    int id;
    const char* name;
  } kShapes[] = {{kShapeEllipse, "ellipse"}, {kShapeCube, "cube"},       {kShapeSquare, "square"},
                 {kShapePrism, "prism"},     {kShapeTorus, "torus"},     {kShapePyramid, "pyramid"},
                 {kShapeBorder, "border"},   {kShapeDiamond, "diamond"}, {kShapeDroplet, "droplet"},
                 {kShapeStar, "star"},       {kShapeRose, "rose"},       {kShapeHexoctahedron, "hexoctahedron"},
                 {kShapeClam, "clam"},       {kShapeResolit, "resolit"}};
  for (const auto& s : kShapes) {
    tLENSPARAMS block = DefaultLensParams();
    block.shapeId = s.id;
    // Every shape draws in bands of rows.
    auto frame = [&f](tLENSPARAMS b) {
      return [b, &f] { return RenderLens(b.antialias, 1, b, f.out.bgra.data(), f.a.bgra.data(), kW, kH), true; };
    };
    Add(entries, "Burinex", s.name, true, frame(block));
    // The settings whose cost grows with the lens: the largest size the page
    // allows, the rose at full depth and the clam fully open.
    tLENSPARAMS largest = block;
    largest.sizeX = largest.sizeY = 7;
    entries.back().settings.emplace_back("size 7", frame(largest));
    if (s.id == kShapeRose || s.id == kShapeClam) {
      largest.roseDepth = largest.clamOpening = 1;
      entries.back().settings.emplace_back(s.id == kShapeRose ? "size 7, depth 1" : "size 7, opening 1", frame(largest));
    }
  }
}

// ---- the single effects: load, render, store as their work routine does ----

template <typename Render>
std::function<bool()> SingleFrame(Frames& f, Render render) {
  auto buffer = std::make_shared<singlefx::CImageBuffer>();
  return [buffer, render, &f] {
    std::memcpy(f.out.bgra.data(), f.a.bgra.data(), f.a.bgra.size());  // the frame in place
    render(*buffer, f.out.view());
    return true;
  };
}

// The first preset's row, every preset a setting: `render(props)` is the
// work of one frame with a preset's record.
template <typename Props, typename Sanitize, typename Render>
void AddSingle(std::vector<Entry>& entries, Frames& f, const char* name, const Props* presets, int count,
               const char* const* names, Sanitize sanitize, Render render) {
  auto work = [&](const Props& p) {
    return SingleFrame(f, [p = sanitize(p), render](singlefx::CImageBuffer& b, fx::ByteView v) { render(b, p, v); });
  };
  entries.push_back({name, "(Default)", false, work(presets[0])});
  for (int i = 0; i < count; ++i) entries.back().settings.emplace_back(names[i], work(presets[i]));
}

void AddSingleEffects(std::vector<Entry>& entries, Frames& f) {
  using namespace singlefx;
  const int64_t time = 20'000'000;  // 2 s in 100 ns units
  AddSingle(entries, f, "Calvora_Letterbox", kLetterboxPresets, kLetterboxPresetCount, kLetterboxPresetNames,
            SanitizeLetterbox, [](CImageBuffer& b, const tLETTERBOXPROPS& p, fx::ByteView v) {
              b.Load(v), RenderLetterbox(b, p), b.Store(v);
            });
  AddSingle(entries, f, "Calvora_Random", kRandomPresets, kRandomPresetCount, kRandomPresetNames, SanitizeRandom,
            [time](CImageBuffer& b, const tRANDOMPROPS& p, fx::ByteView v) {
              b.Load(v), RenderRandom(b, p, time), b.Store(v);
            });
  AddSingle(entries, f, "Calvora_Grain", kGrainPresets, kGrainPresetCount, kGrainPresetNames, SanitizeGrain,
            [time](CImageBuffer& b, const tGRAINPROPS& p, fx::ByteView v) { RenderGrain(b, p, v, time); });
  AddSingle(entries, f, "Calvora_Glow", kGlowPresets, kGlowPresetCount, kGlowPresetNames, SanitizeGlow,
            [](CImageBuffer& b, const tGLOWPROPS& p, fx::ByteView v) { b.Load(v), RenderGlow(b, p, v); });
  AddSingle(entries, f, "Calvora_Blur", kBlurPresets, kBlurPresetCount, kBlurPresetNames, SanitizeBlur,
            [](CImageBuffer& b, const tBLURSIZEPROPS& p, fx::ByteView v) { b.Load(v), RenderBlur(b, p), b.Store(v); });
}

// ---- the other transform plug-ins, their first preset ----

void AddTransforms(std::vector<Entry>& entries, Frames& f) {
  Add(entries, "Zarnick", "Vertical & Horizontal", false, [&f] {
                       const zarnick::tFLIPPROPS p = zarnick::kFlipPresets[0];
                       zarnick::FlipFrame(f.a.view(), f.out.view(), p.vertical == 1, p.horizontal == 1);
                     });
  auto map = std::make_shared<quenlor::RgbMap>(quenlor::BuiltinLumaMap());
  Add(entries, "Quenlor", "Bitmap", false, [map, &f] {
                       const quenlor::tLUMINANCEPROPS p = quenlor::SanitizeLuma(quenlor::kLumaPresets[0]);
                       const quenlor::RgbMap scaled = quenlor::ScaleMapToFit(*map, kW, kH);
                       quenlor::RenderLuminance(f.pa(), f.pb(), scaled, f.po(), kProgress, p);
                     });
  Add(entries, "Brimsel", "(Default)", false, [&f] {
                       brimsel::RenderCubes(f.pa(), f.pb(), f.po(), kProgress, 1.0, brimsel::kCubesPresets[0].cubesAcross);
                     });
  Add(entries, "Hadrune", "(Default)", false, [&f] {
                       for (int y = 0; y < kH; ++y) hadrune::ConvertArgbToYuy2(f.a.row(y), kW, f.out.row(y));
                     });
  auto levels = std::make_shared<vostrel::LevelsEngine>();
  vostrel::LevelsInit(*levels);
  vostrel::LevelsSetProps(*levels, vostrel::SanitizeLevels(vostrel::kLevelsPresets[0]));
  Add(entries, "Vostrel", "(Default)", false, [levels, &f] {
                       if (levels->autoAnalysis) vostrel::LevelsAnalyze(*levels, f.a.view());
                       vostrel::LevelsBuildTables(*levels, f.a.view(), f.out.view());
                     });
  auto ball_frame = [&f](const ball::tBALLPROPS& p) {
    return [p = ball::SanitizeBall(p), &f] {
      ball::RenderBallTransition(f.pa(), f.pb(), f.po(), kProgress, 1.0, p);
      return true;
    };
  };
  Add(entries, "Ball", "(Default)", false, ball_frame(ball::kBallPresets[0]));
  for (int i = 0; i < ball::kBallPresetCount; ++i)
    entries.back().settings.emplace_back("preset " + std::to_string(i), ball_frame(ball::kBallPresets[i]));
  auto dnr = std::make_shared<pimlask::DnrEngine>();
  dnr->Init(kW, kH, f.a.bgra.size());
  dnr->threshold = pimlask::kDnrPresets[0].threshold;
  Add(entries, "Pimlask", "(Default)", false, [dnr, &f] { dnr->Process(f.pa(), f.po()); });
}

}  // namespace

int main(int argc, char** argv) {
  std::regex filter(".*");
  bool slowest = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string key = "--benchmark_filter=";
    if (arg.rfind(key, 0) == 0) {
      filter = std::regex(arg.substr(key.size()));
    } else if (arg == "--slowest") {
      slowest = true;
    } else if (arg.rfind("--benchmark_", 0) != 0) {  // the other programs' options pass by
      std::fprintf(stderr, "usage: %s [--benchmark_filter=REGEX] [--slowest]\n", argv[0]);
      return 2;
    }
  }

  Frames f;
  std::vector<effectlib::IEffectLibrary*> libraries;
  std::vector<Entry> entries;
  AddVedazaz(entries, f);
  AddVovivazo(entries, f);
  const struct {
    const char* name;
    effectlib::IEffectLibrary* (*make)();
  } kLibraries[] = {{"Kaboral", effectlib::kaboral::NewLibrary},   {"Kelvoran", effectlib::kelvoran::NewLibrary},
                    {"Pictova", effectlib::pictova::NewLibrary},   {"Gaspeth", effectlib::gaspeth::NewLibrary},
                    {"Cinelka", effectlib::cinelka::NewLibrary},   {"Mixolve", effectlib::mixolve::NewLibrary}};
  for (const auto& l : kLibraries) {
    libraries.push_back(l.make());
    AddLibrary(entries, f, l.name, libraries.back());
  }
  AddSingleEffects(entries, f);
  AddTransforms(entries, f);
  AddBurinex(entries, f);

  std::vector<uint8_t> copy(f.a.bgra.size());
  const double copy_ms = MedianMs([&] { return std::memcpy(copy.data(), f.a.bgra.data(), copy.size()) != nullptr; });
  std::printf("1920 x 1080, one frame copy %.3f ms; ratio = the faster time / the copy\n", copy_ms);
  std::printf("%-18s %-28s %9s %9s %9s\n", "deliverable", "effect", "ms 1", "ms 4", "x copy");
  const int workers = fxbands::FxWorkerCount.load();
  for (const Entry& e : entries) {
    if (!std::regex_search(e.deliverable + "/" + e.effect, filter)) continue;
    fxbands::FxWorkerCount.store(1);
    const double one = MedianMs(e.frame);
    if (one < 0) {
      std::printf("%-18s %-28s   refused the frame\n", e.deliverable.c_str(), e.effect.c_str());
      continue;
    }
    double four = -1;
    if (e.banded) {
      fxbands::FxWorkerCount.store(4);
      four = MedianMs(e.frame);
    }
    char four_text[16] = "-";
    if (four >= 0) std::snprintf(four_text, sizeof four_text, "%.2f", four);
    std::printf("%-18s %-28s %9.2f %9s %9.1f", e.deliverable.c_str(), e.effect.c_str(), one, four_text,
                (four >= 0 ? std::min(one, four) : one) / copy_ms);
    if (slowest && !e.settings.empty()) {
      fxbands::FxWorkerCount.store(1);  // the settings' time on one thread
      double worst = -1;
      const std::string* name = nullptr;
      for (const auto& [setting, frame] : e.settings) {
        frame();  // warm
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (ms > worst) worst = ms, name = &setting;
      }
      std::printf("   slowest %9.2f (%s)", worst, name->c_str());
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  fxbands::FxWorkerCount.store(workers);
  entries.clear();
  for (auto* lib : libraries) lib->Release();
  return 0;
}
