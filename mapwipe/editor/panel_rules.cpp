/*
 * Keeps the maker that builds the host panel, and wraps the registry and settings-file steps of
 * its load command. The load folder is read from and written to the same registry value, so the
 * folder of one load can be offered at the next.
 */
#include "mapwipe/editor/panel_rules.h"

#include <cstring>

#include "mapwipe/editor/settings_rules.h"
#include "mapwipe/effect/services.h"
#include "mapwipe/effect/wipe.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {
namespace {

ExtPanelMaker g_maker = nullptr;

constexpr size_t kPathValueBytes = 1024;

}  // namespace

void SetExtPanelMaker(ExtPanelMaker maker) { g_maker = maker; }
ExtPanelMaker GetExtPanelMaker() { return g_maker; }

int HostIntegration(bool ctrlDown) {
  // Preset to 1, the answer when no stored value is read.
  uint32_t v = 1;
  fx::regvalues::RegReadDword("FxExt", &v);
  return ctrlDown ? 0 : static_cast<int>(v);
}

std::string LoadDialogFolder(const std::string& programFolder) {
  char stored[kPathValueBytes] = {};
  const bool read = fx::regvalues::RegReadString(kLoadPathValue, stored, sizeof stored) != 0;
  return LoadStartFolder(programFolder, read ? stored : "");
}

void RememberLoadFolder(const std::string& path, const std::string& fileName) {
  if (path.empty() || fileName.empty()) return;
  const std::string folder = FolderOfPath(path);
  if (!folder.empty()) fx::regvalues::RegWriteString(kLoadPathValue, folder.c_str());
}

const char* ReadPanelSettings(const std::string& path, std::vector<uint8_t>& bytes) {
  if (!ReadFilePrefix(path, kSettingsHeaderSize + kFxParamBlockMax, bytes)) return kErrorOpening;
  return SettingsFileProblem(bytes);
}

void ReloadBlock(CFxEffect& effect, const void* block, size_t size, const int* ids, int n) {
  // Taken before the load, because the new block can change which parameters are keyframed. When
  // the effect has no parameters afterwards, the selection is left alone.
  const int selected = effect.GetSelectedParamID();
  effect.LoadParamBlock(block, size, ids, n);
  if (!effect.IsKeyframed(selected) && effect.GetParamCount() > 0) effect.SelectParam(effect.GetParamID(0));
}

}  // namespace mapwipe
