// fxhost's adapter for the map-driven plug-in: effects by type 0..12 (or
// name), the parameter block from --block FILE or the type's defaults, and
// --frames N frames of one clip.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/picture/picture.h"
#include "testhost/adapter.h"
#include "testhost/mapfx/mapfx_module.h"

namespace fxhost {
namespace {

bool SameText(const std::string& a, const char* b) {
  std::string t(b);
  if (a.size() != t.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(t[i]))) return false;
  return true;
}

bool ParseType(const std::string& effect, unsigned& type, std::string& error) {
  for (unsigned t = 0; t < 13; ++t)
    if (effect == std::to_string(t) || SameText(effect, kMapFxEffectNames[t])) {
      type = t;
      return true;
    }
  error = effect.empty() ? "name an effect: a type 0..12 or its name" : "no effect " + effect + " in Vedazaz";
  return false;
}

class MapFxAdapter : public Adapter {
 public:
  const char* Family() const override { return "mapfx"; }
  std::vector<std::string> Deliverables() const override { return {"Vedazaz"}; }

  bool List(const std::string& path, std::vector<EffectEntry>& out, std::string& error) override {
    MapFxModule m;
    if (!m.Load(path, error)) return false;
    for (unsigned t = 0; t < 13; ++t) {
      void* e = m.Exports().OpenEffect(t);
      if (!e) continue;
      m.Exports().CloseEffect(e, t);
      out.push_back({kMapFxEffectNames[t], std::to_string(t), 1});
    }
    if (out.empty()) {
      error = "the effects are not built yet";
      return false;
    }
    return true;
  }

  bool Render(const std::string& path, const RenderRequest& req, const FrameSink& sink, std::string& error) override {
    unsigned type = 0;
    if (!ParseType(req.effect, type, error)) return false;
    MapFxModule m;
    if (!m.Load(path, error)) return false;
    MapFxHost host(m.Exports());
    if (!host.SetClip({req.a}, {req.b}, error) || !host.Open(type, error)) return false;
    if (!req.block_file.empty()) {
      std::vector<uint8_t> bytes;
      if (fx::picture::ReadFileBytes(req.block_file, bytes) != fx::picture::Result::Ok) {
        error = "cannot read block " + req.block_file;
        return false;
      }
      if (!host.SetBlock(bytes, error)) return false;
    } else if (!host.DefaultBlock(error)) {
      return false;
    }
    const int frames = std::max(req.frames, 1);
    for (size_t i = 0; i < req.positions.size(); ++i) {
      int index = static_cast<int>(req.positions[i] * (frames - 1) + 0.5);
      Picture out;
      if (!host.Render(index, frames, out, error)) return false;
      sink(static_cast<int>(i), out);
    }
    return true;
  }
};

}  // namespace

FXHOST_ADAPTER(MapFxAdapter);

}  // namespace fxhost
