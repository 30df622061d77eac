/*
 * Holds the list of registered adapters and the behaviour an adapter inherits when it overrides
 * nothing more than the required methods. The default Gallery and Describe both build on List:
 * Gallery asks Describe for each effect's presets and turns them into rows with PresetRows. The
 * remaining functions check the options of a request and derive the file name for an editor's
 * picture.
 */
#include "testhost/adapter.h"

#include <algorithm>

namespace fxhost {

std::vector<Adapter*>& Adapters() {
  // Adapters register from static initialisers, whose order across files is not fixed; a
  // function-local static exists by the first registration.
  static std::vector<Adapter*> adapters;
  return adapters;
}

std::vector<GalleryItem> Adapter::Gallery(const std::string& path) {
  std::vector<GalleryItem> items;
  std::vector<EffectEntry> effects;
  std::string error;
  if (!List(path, effects, error)) return items;
  for (const auto& e : effects) {
    EffectDetails d;
    // If Describe fails, the effect still gets its row, just without presets.
    std::vector<GalleryItem> rows = PresetRows(e, Describe(path, e.id, d, error) ? d.presets : std::vector<std::string>{});
    items.insert(items.end(), rows.begin(), rows.end());
  }
  return items;
}

bool Adapter::Describe(const std::string& path, const std::string& effect, EffectDetails& out, std::string& error) {
  std::vector<EffectEntry> effects;
  if (!List(path, effects, error)) return false;
  for (const auto& e : effects)
    if (effect == e.id || effect == e.name || (effect.empty() && effects.size() == 1)) {
      out = {};
      out.entry = e;
      return true;
    }
  error = effect.empty() ? "name an effect (fxhost list shows them)" : "no effect " + effect;
  return false;
}

std::vector<GalleryItem> PresetRows(const EffectEntry& effect, const std::vector<std::string>& presets) {
  std::vector<GalleryItem> rows;
  GalleryItem first{.label = effect.name, .effect = effect.id, .transition = effect.inputs == 2};
  if (!first.transition) {
    for (size_t k = 0; k < presets.size(); ++k) first.preset_columns.push_back({static_cast<int>(k), presets[k]});
    // A filter yields one row even with no presets; preset_columns is then empty.
    return {first};
  }
  if (!presets.empty()) {
    first.label += ", preset " + presets[0];
    first.preset = 0;
  }
  rows.push_back(first);
  // Presets A, B and C give three rows: A at the default positions, then B and C at 0.5 only.
  for (size_t k = 1; k < presets.size(); ++k)
    rows.push_back({.label = effect.name + ", preset " + presets[k], .effect = effect.id,
                    .preset = static_cast<int>(k), .positions = {0.5}, .transition = true});
  return rows;
}

bool OnlyOptions(const RenderRequest& req, const std::string& name, std::initializer_list<std::string_view> taken,
                 std::string& error) {
  const std::pair<const char*, bool> given[] = {
      {"--preset", req.preset.has_value()}, {"--record-hex", !req.record_hex.empty()},
      {"--param", !req.params.empty()},      {"--raw-param", !req.raw_params.empty()},
      {"--block", !req.block_file.empty()},  {"--vesker", !req.vesker.empty()},
  };
  for (const auto& [option, is_given] : given)
    if (is_given && std::find(taken.begin(), taken.end(), option) == taken.end()) {
      error = name + " takes no " + option;
      return false;
    }
  return true;
}

std::string EditorShotPath(const std::string& shot) {
  const size_t slash = shot.find_last_of("/\\");
  const size_t dot = shot.rfind('.');
  // A dot before the last slash belongs to a directory: "out.d/shot" becomes "out.d/shot_editor",
  // while "out/shot.png" becomes "out/shot_editor.png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return shot + "_editor";
  return shot.substr(0, dot) + "_editor" + shot.substr(dot);
}

bool Adapter::Page(const std::string&, const std::string&, const std::string&, std::string& error) {
  error = std::string("the ") + Family() + " family has no page in fxhost";
  return false;
}

bool Adapter::PanelPage(const std::string&, const std::string&, const std::string&, std::string& error) {
  error = std::string("the ") + Family() + " family has no panel in fxhost";
  return false;
}

}  // namespace fxhost
