// fxhost's adapter for the wipe: one effect; --preset K picks one of the
// stand-in host's six settings, --param I=VALUE sets parameter I, --vesker
// FILE the vesker file, --block FILE the whole stored block. It renders
// without questions (the plug-in's Silent value 2).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/picture/picture.h"
#include "testhost/adapter.h"
#include "testhost/mapwipe/mapwipe_module.h"

namespace fxhost {
namespace {

// Frames of the sequence for one --progress: fine enough for any position.
constexpr int kProgressFrames = 10001;

class MapWipeAdapter : public Adapter {
 public:
  const char* Family() const override { return "mapwipe"; }
  std::vector<std::string> Deliverables() const override { return {"Vovivazo"}; }

  bool List(const std::string& path, std::vector<EffectEntry>& out, std::string& error) override {
    MapWipeModule m;
    if (!m.Load(path, error)) return false;
    void* e = m.Exports().OpenEffect();
    if (!e) {
      error = "OpenEffect made no effect";
      return false;
    }
    m.Exports().CloseEffect(e);
    out.push_back({"Vovivazo", "0", 2});
    return true;
  }

  std::vector<GalleryItem> Gallery(const std::string&) override {
    std::vector<std::string> names;
    for (const auto& setting : WipeSettings()) names.push_back(setting.name);
    return PresetRows({"Vovivazo", "0", 2}, names);
  }

  bool Render(const std::string& path, const RenderRequest& req, const FrameSink& sink, std::string& error) override {
    if (!req.effect.empty() && req.effect != "0" && req.effect != "Vovivazo") {
      error = "Vovivazo has one effect: 0";
      return false;
    }
    if (!OnlyOptions(req, "Vovivazo", {"--preset", "--param", "--block", "--vesker"}, error)) return false;
    std::vector<std::pair<int, std::string>> params;
    if (req.preset) {
      if (*req.preset >= static_cast<int>(WipeSettings().size())) {
        error = "--preset takes 0 to " + std::to_string(WipeSettings().size() - 1);
        return false;
      }
      params = WipeSettings()[static_cast<size_t>(*req.preset)].params;
    }
    params.insert(params.end(), req.params.begin(), req.params.end());
    if (!req.vesker.empty()) {
      std::error_code ec;
      const std::string full = std::filesystem::absolute(req.vesker, ec).string();
      params.push_back({5, full});
      params.push_back({54, full});
    }
    if (!QuietWipe(error)) return false;
    MapWipeModule m;
    if (!m.Load(path, error)) return false;
    MapWipeHost host(m.Exports());
    if (!host.SetSources(req.a, req.b, error) || !host.Open(error)) return false;
    std::vector<uint8_t> block;
    if (!req.block_file.empty()) {
      if (!params.empty()) {
        error = "--block excludes --param, --preset and --vesker";
        return false;
      }
      if (fx::picture::ReadFileBytes(req.block_file, block) != fx::picture::Result::Ok) {
        error = "cannot read block " + req.block_file;
        return false;
      }
      if (!host.SetBlock(block, error)) return false;
    } else if (!params.empty()) {
      if (!BuildWipeBlock(params, block, error) || !host.SetBlock(block, error)) return false;
    }
    const int frames = req.frames > 1 ? req.frames : kProgressFrames;
    for (size_t i = 0; i < req.positions.size(); ++i) {
      Picture out;
      if (!host.Render(static_cast<int>(req.positions[i] * (frames - 1) + 0.5), frames, out, error)) return false;
      sink(static_cast<int>(i), out);
    }
    return true;
  }
};

}  // namespace

FXHOST_ADAPTER(MapWipeAdapter);

}  // namespace fxhost
