// Stand-in: the commands do nothing yet.
#include "mapwipe/editor/win/settings_commands.h"

#include <array>

namespace mapwipe {

struct SettingsCommands::State {
  std::array<std::string, 8> names;
};

SettingsCommands::SettingsCommands(SettingsHost& host) : host_(host), state_(std::make_unique<State>()) {}
SettingsCommands::~SettingsCommands() = default;

void SettingsCommands::ReadRecent() {}
void SettingsCommands::WriteRecent() {}
void SettingsCommands::OnLoad() {}
void SettingsCommands::OnSave() {}
void SettingsCommands::OnClear() {}
void SettingsCommands::OnDefaultFile(int) {}
void SettingsCommands::OnSectionPreset(int) {}
bool SettingsCommands::WriteSettingsFile(const char*, const int*, int) { return false; }

const std::string& SettingsCommands::SectionName(int index) const {
  static const std::string empty;
  return index >= 0 && index < 8 ? state_->names[static_cast<size_t>(index)] : empty;
}
void SettingsCommands::EmptySectionOf(int) {}
void SettingsCommands::EmptyAllSections() {
  for (std::string& n : state_->names) n.clear();
}

}  // namespace mapwipe
