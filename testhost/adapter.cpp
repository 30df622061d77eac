#include "testhost/adapter.h"

namespace fxhost {

std::vector<Adapter*>& Adapters() {
  static std::vector<Adapter*> adapters;
  return adapters;
}

std::vector<GalleryItem> Adapter::Gallery(const std::string& path) {
  std::vector<GalleryItem> items;
  std::vector<EffectEntry> effects;
  std::string error;
  if (List(path, effects, error))
    for (const auto& e : effects) items.push_back({e.name, e.id, std::nullopt});
  return items;
}

bool Adapter::Page(const std::string&, const std::string&, const std::string&, std::string& error) {
  error = std::string("the ") + Family() + " family has no page in fxhost";
  return false;
}

}  // namespace fxhost
