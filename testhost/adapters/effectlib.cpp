// fxhost's adapter for the effect libraries: lists the factory of a library,
// renders one effect per frame in the protocol's calling order (describe,
// then per frame CreateEffect, Process, Release). It takes --preset, --param
// (checked against the descriptors) and --raw-param (handed on as given).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "testhost/adapter.h"
#include "testhost/effectlib/effect_host.h"
#include "testhost/effectlib/win/effect_library_module.h"

namespace fxhost {
namespace {

using namespace fxhost::effectlib;
using ::effectlib::IEffectLibrary;

// Upper bound on the index in the loops over CreateEffect. They stop earlier at the first null, so
// the cap matters only for a library that never returns null; an effect at index 256 or above is
// neither listed nor found.
constexpr int kMaxEffects = 256;
constexpr double kClipSeconds = 4.0;  // nominal clip: time = progress * 4 s at 25 frames a second
constexpr double kRate = 25.0;

// Works byte by byte. The cast to unsigned char is required because tolower is undefined for
// negative values, which a plain char above 127 can be.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The index of EFFECT given as an index or a display name (any case).
int FindEffect(IEffectLibrary* lib, const std::string& given, std::string& error) {
  if (given.empty()) {
    error = "name the effect (its index or name; fxhost list shows them)";
    return -1;
  }
  // Text made only of digits is compared as an index, never as a name. The comparison is textual,
  // so "7" finds effect 7 but "07" finds nothing, and an effect whose display name is "2" can be
  // reached only by its index.
  const bool digits = std::all_of(given.begin(), given.end(), [](char c) { return c >= '0' && c <= '9'; });
  for (int i = 0; i < kMaxEffects; ++i) {
    IVideoEffect* e = lib->CreateEffect(i);
    if (e == nullptr) break;
    const char* name = e->GetName();
    // The name is compared before Release, while the effect that handed out the pointer is still
    // held. A null name matches nothing, and if two effects share a name the lower index wins.
    const bool match = digits ? given == std::to_string(i) : (name != nullptr && Lower(name) == Lower(given));
    e->Release();
    if (match) return i;
  }
  error = "no effect " + given + " in this library";
  return -1;
}

std::string Number(double v) {
  char text[32];
  // %g keeps six significant digits and drops trailing zeros, so the float 0.1 widened to double
  // prints as 0.1 rather than 0.100000001490116.
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// NaN is spelled out here because printf's text for it varies between C runtimes and can carry a
// sign.
std::string FloatText(float v) { return std::isnan(v) ? "nan" : Number(v); }

// A descriptor in the terms SetFromText takes.
ParamEntry ParamLine(int index, const ParamInfo& p) {
  // strnlen stops at the end of the array, so a label that fills it without a terminating zero is
  // still read within bounds. The menu items below are read the same way.
  ParamEntry e{std::to_string(index), std::string(p.label, strnlen(p.label, sizeof p.label)), "", "", ""};
  const ParamValue v = p.default_value;
  char text[64];
  switch (p.kind) {
    case ::effectlib::kKindSlider:
      e.kind = "slider";
      e.range = "0 to 1 (shown as " + FloatText(p.minimum) + " to " + FloatText(p.maximum) + ")";
      // The stored value is a fraction of the displayed range. With minimum -100, maximum 100 and
      // a slider of 0.25, the text is "0.25 (shown as -50)", from -100 + 0.25 * 200.
      e.value = FloatText(v.slider()) + " (shown as " + FloatText(p.minimum + v.slider() * (p.maximum - p.minimum)) + ")";
      break;
    case ::effectlib::kKindMenu: {
      e.kind = "menu";
      // The count comes from the library, so it is clamped before it bounds the item loop: a
      // negative count reads as no items, and k never goes past 9. The default printed below is
      // not clamped and may lie outside the range shown.
      const int n = std::clamp(p.item_count, 0, 10);
      e.range = n > 0 ? "0 to " + std::to_string(n - 1) + ":" : "no items";
      for (int k = 0; k < n; ++k)
        e.range += " " + std::to_string(k) + " " + std::string(p.items[k], strnlen(p.items[k], sizeof p.items[k]));
      e.value = std::to_string(v.menu());
      break;
    }
    case ::effectlib::kKindColour:
      e.kind = "colour";
      e.range = "0xBBGGRR or #RRGGBB";
      // Pads to six digits with blue in the high byte, so pure red, 255, prints as 0x0000FF.
      std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(v.colour()));
      e.value = text;
      break;
    case ::effectlib::kKindCheck:
      e.kind = "check";
      e.range = "0 or 1";
      e.value = v.check() ? "1" : "0";
      break;
    case ::effectlib::kKindPoint:
      e.kind = "point";
      e.range = "x,y each 0 to 1";
      e.value = FloatText(v.x()) + "," + FloatText(v.y());
      break;
    default:
      e.kind = "group";
      e.range = "no value";
      break;
  }
  return e;
}

// Holds no state between calls: a method that needs the library loads it into a local module.
// Effects must be released before that module goes out of scope, since their code lives in the
// library.
class EffectLibraryAdapter final : public Adapter {
 public:
  const char* Family() const override { return "effect library"; }
  std::vector<std::string> Deliverables() const override {
    return {"Kaboral", "Kelvoran", "Pictova", "Gaspeth", "Cinelka", "Mixolve"};
  }

  // Mixolve: every transition from end to end at five positions, with its
  // defaults and its first presets. Cinelka's filters are looks: every
  // preset of every filter, a row each. The others: every listed effect.
  std::vector<GalleryItem> Gallery(const std::string& path) override {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so a bare file name is
    // taken whole. The choice rests on the file name alone: a renamed library gets the general
    // gallery.
    const std::string file = Lower(path.substr(path.find_last_of("\\/") + 1));
    if (file == "mixolve.dll") return TransitionsEndToEnd(path);
    if (file == "cinelka.dll") return EveryPreset(path);
    return Adapter::Gallery(path);
  }

  bool Describe(const std::string& path, const std::string& effect, EffectDetails& out,
                std::string& error) override {
    EffectLibraryModule module;
    if (!module.Load(path, error)) return false;
    const int index = FindEffect(module.root(), effect, error);
    if (index < 0) return false;
    IVideoEffect* e = module.root()->CreateEffect(index);
    if (e == nullptr) {
      error = "the library gave no effect " + std::to_string(index);
      return false;
    }
    // The qualified name is needed because the member Describe hides the namespace function. The
    // result is held by value and is read again below, after the effect has been released.
    const EffectDescription d = fxhost::effectlib::Describe(e);
    out = {};
    out.entry = {d.name, std::to_string(index), (e->GetFlags() & ::effectlib::kFlagTransition) ? 2 : 1};
    e->Release();
    for (size_t i = 0; i < d.params.size(); ++i) out.params.push_back(ParamLine(static_cast<int>(i), d.params[i]));
    out.presets = d.preset_names;
    out.notes.push_back("--param I=VALUE takes the ranges shown; --raw-param I=VALUE hands any value of the kind on "
                        "unchecked (nan, inf, -inf; any 32-bit word)");
    return true;
  }

  bool List(const std::string& path, std::vector<EffectEntry>& out, std::string& error) override {
    EffectLibraryModule module;
    if (!module.Load(path, error)) return false;
    // Walks the indices just as FindEffect does, so an id listed here is one FindEffect accepts.
    // Entries are appended to out, and a null name becomes an empty string, leaving such an effect
    // reachable by index only.
    for (int i = 0; i < kMaxEffects; ++i) {
      IVideoEffect* e = module.root()->CreateEffect(i);
      if (e == nullptr) break;
      const char* name = e->GetName();
      out.push_back({name != nullptr ? name : "", std::to_string(i), (e->GetFlags() & ::effectlib::kFlagTransition) ? 2 : 1});
      e->Release();
    }
    return true;
  }

  bool Render(const std::string& path, const RenderRequest& req, const FrameSink& sink, std::string& error) override {
    if (!OnlyOptions(req, "an effect library", {"--preset", "--param", "--raw-param"}, error)) return false;
    EffectLibraryModule module;
    if (!module.Load(path, error)) return false;
    IEffectLibrary* lib = module.root();
    const int index = FindEffect(lib, req.effect, error);
    if (index < 0) return false;

    // Describe the effect once, as the adapters do.
    IVideoEffect* describer = lib->CreateEffect(index);
    if (describer == nullptr) {
      error = "the library gave no effect " + std::to_string(index);
      return false;
    }
    const EffectDescription d = fxhost::effectlib::Describe(describer);
    const bool transition = (describer->GetFlags() & ::effectlib::kFlagTransition) != 0;
    describer->Release();

    // One host serves all the frames, so the values set here hold for the whole run. The order
    // decides who wins: the preset first, then --param, then --raw-param, each written over what
    // came before.
    ParamTableHost host(d.params);
    if (req.preset) {
      // Valid presets run from 0 to the count less one, so an effect without presets refuses any
      // --preset. The size is cast to int to keep the comparison signed.
      if (*req.preset < 0 || *req.preset >= static_cast<int>(d.preset_names.size())) {
        error = d.name + " has " + std::to_string(d.preset_names.size()) + " presets, not " + std::to_string(*req.preset);
        return false;
      }
      host.Apply(d, *req.preset);
    }
    for (const auto& [i, text] : req.params) {
      if (!host.SetFromText(i, text, error)) return false;
    }
    for (const auto& [i, text] : req.raw_params) {
      if (!host.SetRawFromText(i, text, error)) return false;
    }

    const int w = req.width, h = req.height;
    // Copied because req is const while the frames are built from writable pixel pointers.
    std::vector<uint8_t> a = req.a.bgra, b = req.b.bgra;
    // Four bytes a pixel without row padding: 640 x 480 needs 1,228,800 bytes. The cast makes the
    // product size_t before it can overflow an int. B must fit too, even for an effect that is not
    // a transition.
    if (a.size() != static_cast<size_t>(w) * h * 4 || b.size() != a.size()) {
      error = "inputs do not have the frame size";
      return false;
    }
    VideoFrame fa = MakeFrame(a.data(), w, h, w * 4);
    VideoFrame fb = MakeFrame(b.data(), w, h, w * 4);
    for (size_t k = 0; k < req.positions.size(); ++k) {
      Picture out(w, h);
      VideoFrame fo = MakeFrame(out.bgra.data(), w, h, w * 4);
      const double p = req.positions[k];
      // Position 0.5 becomes 2 seconds into the nominal clip.
      const FrameInfo info = MakeFrameInfo(p, p * kClipSeconds, kRate);
      IVideoEffect* e = lib->CreateEffect(index);
      if (e == nullptr) {
        error = "the library gave no effect " + std::to_string(index);
        return false;
      }
      const bool ok = e->Process(&host, &fa, transition ? &fb : nullptr, &fo, &info);
      // Released before the result is looked at, so the failure path needs no cleanup of its own.
      // Frames already passed to the sink stay delivered when a later one fails.
      e->Release();
      if (!ok) {
        // The frames and frame record are fxhost's own and sound: a library
        // refuses such a frame only when memory cannot be had.
        error = d.name + " did not render frame " + std::to_string(k + 1) + ": out of memory";
        return false;
      }
      sink(static_cast<int>(k), out);
    }
    return true;
  }

 private:
  std::vector<GalleryItem> TransitionsEndToEnd(const std::string& path) {
    std::string error;
    std::vector<EffectEntry> effects;
    // List loads and drops its own module; the one below is loaded again to read preset names. If
    // either load fails, the general gallery stands in.
    if (!List(path, effects, error)) return Adapter::Gallery(path);
    const std::vector<double> five = {0.0, 0.25, 0.5, 0.75, 1.0};
    std::vector<GalleryItem> items;
    EffectLibraryModule module;
    if (!module.Load(path, error)) return Adapter::Gallery(path);
    for (const EffectEntry& e : effects) {
      items.push_back({.label = e.name, .effect = e.id, .positions = five});
      IVideoEffect* effect = module.root()->CreateEffect(std::stoi(e.id));
      if (effect == nullptr) continue;
      // At most two presets, so a transition takes up to three rows of five positions. The break
      // on a null name leaves only this loop, and the Release below still runs.
      for (int preset = 0; preset < 2; ++preset) {
        const char* preset_name = effect->GetPresetName(preset);
        if (preset_name == nullptr) break;
        items.push_back({.label = e.name + ", preset " + preset_name, .effect = e.id, .preset = preset, .positions = five});
      }
      effect->Release();
    }
    return items;
  }

  std::vector<GalleryItem> EveryPreset(const std::string& path) {
    std::vector<GalleryItem> items;
    EffectLibraryModule module;
    std::string error;
    // Gallery has no way to pass an error on, so a library that does not load gives an empty list.
    // An effect without presets adds no row either.
    if (!module.Load(path, error)) return items;
    for (int i = 0; i < kMaxEffects; ++i) {
      IVideoEffect* e = module.root()->CreateEffect(i);
      if (e == nullptr) break;
      const EffectDescription d = fxhost::effectlib::Describe(e);
      e->Release();
      for (size_t p = 0; p < d.preset_names.size(); ++p)
        items.push_back({.label = d.name + ": " + d.preset_names[p], .effect = std::to_string(i), .preset = static_cast<int>(p)});
    }
    return items;
  }
};

FXHOST_ADAPTER(EffectLibraryAdapter);

}  // namespace
}  // namespace fxhost
