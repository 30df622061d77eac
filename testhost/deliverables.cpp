/*
 * Holds the fixed table of deliverables and turns what the user typed into a file path.
 * FindDeliverable tries the table first, joining a match to ProgramFolder, and only then treats
 * the text as a path. Outside Windows, pinning does nothing and the folder comes from /proc.
 */
#include "testhost/deliverables.h"

#include <filesystem>

namespace fxhost {

const std::vector<Deliverable>& AllDeliverables() {
  // Built on the first call and kept until exit, so references to it stay valid.
  static const std::vector<Deliverable> all = {
      {"Vedazaz", "Vedazaz.dll"},
      {"Vovivazo", "Vovivazo.dll"},
      {"Zadure", "Zadure.exe"},
      {"Kaboral", "Kaboral.dll"},
      {"Kelvoran", "Kelvoran.dll"},
      {"Pictova", "Pictova.dll"},
      {"Gaspeth", "Gaspeth.dll"},
      {"Cinelka", "Cinelka.dll"},
      {"Mixolve", "Mixolve.dll"},
      {"KelvoranHost", "KelvoranHost.dll"},
      {"PictovaHost", "PictovaHost.dll"},
      {"Calvora_Letterbox", "Calvora_Letterbox.dll"},
      {"Calvora_Random", "Calvora_Random.dll"},
      {"Calvora_Grain", "Calvora_Grain.dll"},
      {"Calvora_Glow", "Calvora_Glow.dll"},
      {"Calvora_Blur", "Calvora_Blur.dll"},
      {"Zarnick", "Zarnick.dll"},
      {"Quenlor", "Quenlor.dll"},
      {"Brimsel", "Brimsel.dll"},
      {"Hadrune", "Hadrune.dll"},
      {"Vostrel", "Vostrel.dll"},
      {"Ball", "Ball.dll"},
      {"Pimlask", "Pimlask.dll"},
      {"Burinex", "Burinex.dll"},
  };
  return all;
}

#ifndef _WIN32
PinnedDeliverable::PinnedDeliverable(const std::string&) {}
PinnedDeliverable::~PinnedDeliverable() = default;

std::string ProgramFolder() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  // If the link can't be read, the current directory stands in.
  return ec ? std::string(".") : p.parent_path().string();
}
#endif

std::string FindDeliverable(const std::string& given, std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& d : AllDeliverables()) {
    if (given == d.name || given == d.file) {
      fs::path p = fs::path(ProgramFolder()) / d.file;
      name = d.name;
      // A table match ends the search: with the file absent the result is empty, yet name is
      // already set.
      return fs::is_regular_file(p, ec) ? p.string() : std::string();
    }
  }
  // A path to a file: its base name names the deliverable.
  fs::path p(given);
  // A bare file name outside the table is refused; "./foo.dll" is accepted and named "foo".
  if (p.has_parent_path() && fs::is_regular_file(p, ec)) {
    name = p.stem().string();
    return p.string();
  }
  name.clear();
  return {};
}

}  // namespace fxhost
