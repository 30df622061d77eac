#include "mapwipe/editor/panel_rules.h"

#include <cstring>

#include "mapfx/settings/settings_file.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/services.h"
#include "mapwipe/effect/wipe.h"
#include "platform/base/ascii.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {
namespace {

ExtPanelMaker g_maker = nullptr;

constexpr int kLastParam = 57;
constexpr size_t kPathValueBytes = 1024;

bool IsHeader(const uint8_t* data, const char* text) { return std::memcmp(data, text, std::strlen(text) + 1) == 0; }

}  // namespace

void SetExtPanelMaker(ExtPanelMaker maker) { g_maker = maker; }
ExtPanelMaker GetExtPanelMaker() { return g_maker; }

int HostIntegration(bool ctrlDown) {
  uint32_t v = 1;
  fx::regvalues::RegReadDword("FxExt", &v);
  return ctrlDown ? 0 : static_cast<int>(v);
}

std::vector<int> IdsWithoutVesker() {
  std::vector<int> ids;
  for (int id = 1; id <= kLastParam; ++id)
    if (id != kVesker && id != kVeskerFull) ids.push_back(id);
  return ids;
}

std::string LoadDialogFolder(const std::string& programFolder) {
  if (programFolder.empty()) return {};
  char stored[kPathValueBytes] = {};
  if (fx::regvalues::RegReadString("Load Settings Path", stored, sizeof stored) &&
      fx::AsciiLower(stored).rfind(fx::AsciiLower(programFolder), 0) == 0)
    return stored;
  return programFolder + "\\Saved Settings\\";
}

void RememberLoadFolder(const std::string& path, const std::string& fileName) {
  if (path.empty() || fileName.empty() || path.size() < fileName.size()) return;
  const std::string folder = path.substr(0, path.size() - fileName.size());
  if (!folder.empty()) fx::regvalues::RegWriteString("Load Settings Path", folder.c_str());
}

std::vector<RecentItem> RecentMenuItems(const std::vector<std::string>& entries) {
  std::vector<RecentItem> items;
  for (size_t i = 0; i < entries.size() && i < 10; ++i)
    if (!entries[i].empty()) items.push_back({static_cast<int>(i) + 1, fxsettings::RecentMenuLabel(entries[i])});
  return items;
}

const char* ReadPanelSettings(const std::string& path, std::vector<uint8_t>& bytes) {
  if (!ReadFilePrefix(path, kSettingsHeaderSize + kFxParamBlockMax, bytes)) return "Error opening file!";
  if (bytes.size() < kSettingsHeaderSize) return "Error reading file!";
  if (!IsHeader(bytes.data(), kSettingsHeaderOld) && !IsHeader(bytes.data(), kSettingsHeader))
    return "Not a Vovivazo 2 file!";
  return nullptr;
}

void ReloadBlock(CFxEffect& effect, const void* block, size_t size, const int* ids, int n) {
  const int selected = effect.GetSelectedParamID();
  effect.LoadParamBlock(block, size, ids, n);
  if (!effect.IsKeyframed(selected) && effect.GetParamCount() > 0) effect.SelectParam(effect.GetParamID(0));
}

}  // namespace mapwipe
