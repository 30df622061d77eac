/*
 * Builds, checks and reads settings files, and moves parameter blocks between them and an effect.
 * Loading goes from LoadDefaultSettings or LoadSettingsFile through ReadSettingsBody to
 * ReadChosenFile, which does the checks; saving lays the header and block in one buffer and passes
 * it to the store. Header text decides which files an effect accepts, so changing one makes files
 * saved under the old text unreadable.
 */
#include "mapfx/settings/settings_file.h"

#include <algorithm>
#include <cstring>

namespace fxsettings {

// Type 6 keeps its default file with the ".kxf" extension.
const SettingsKind kSettingsKinds[13] = {
    // type  class       header text                    extension  default file name         effect folder
    {0, "CFxZK", "ZezaRov Setings V1.0", ".zkf", "DefaultZKSettings.zkf", "\\zezarov"},
    {1, "CFxZV", "DevorAdido Setings V1.0", ".zvf", "DefaultZVSettings.zvf", "\\devoradido"},
    {2, "CFxGD", "RirodOzedov Setings V1.0", ".vjf", "DefaultVJSettings.vjf", "\\rirodozedov"},
    {3, "CFxNoise", "RudeRuduv Setings V1.0", ".ykf", "DefaultYKSettings.ykf", "\\ruderuduv"},
    {4, "CFxGB", "DivorEduze Setings V1.0", ".kxf", "DefaultKXSettings.kxf", "\\divoreduze"},
    {5, "CFxXY", "Displace Setings V1.0", ".qyf", "DefaultQYSettings.qyf", "\\vezozuvev"},
    {6, "CFxGW", "Riduvividuv Setings V1.0", ".zgf", "DefaultZGSettings.kxf", "\\dazozedivov"},
    {7, "CFxGZ", "ZazurOrara Setings V1.0", ".gzf", "DefaultGZSettings.gzf", "\\zazurorara"},
    {8, "CFxMB", "VadorOrode Setings V1.0", ".mbf", "DefaultMBSettings.mbf", "\\vadororode"},
    {9, "CFxPT", "ZozeDeza Setings V1.0", ".hxf", "DefaultHXSettings.hxf", "\\zozedeza"},
    {10, "CFxPTS", "ZozeDezaV Setings V1.0", ".hsf", "DefaultHXSettings.hsf", "\\zozedeza"},
    {11, "CFxMBS", "VadorOrodeV Setings V1.0", ".msf", "DefaultMBSettings.msf", "\\vadororode"},
    {12, "CFxJQ", "DizaRozir Setings V1.0", ".jqf", "DefaultJQSettings.jqf", "\\dizarozir"},
};

// The type is used directly as the index, so the table's rows must stay in type order.
const SettingsKind* FindSettingsKind(int type) { return type >= 0 && type <= 12 ? &kSettingsKinds[type] : nullptr; }

std::vector<uint8_t> MakeHeader(const char* text) {
  std::vector<uint8_t> h(kHeaderBytes, 0);
  if (text) std::memcpy(h.data(), text, strnlen(text, kHeaderBytes));
  return h;
}

bool HeaderMatches(const uint8_t* bytes, const char* text) {
  if (!bytes || !text) return false;
  const uint8_t* end = std::find(bytes, bytes + kHeaderBytes, 0);
  // A text that fills all 32 bytes leaves no zero and is refused, even against itself.
  if (end == bytes + kHeaderBytes) return false;
  const std::vector<uint8_t> own = MakeHeader(text);
  // The range includes the zero, so a stored "AB" does not match "ABC": its zero meets the "C".
  return std::equal(bytes, end + 1, own.begin());
}

bool ReadSettingsBody(const std::string& path, const char* header, std::vector<uint8_t>& body, FileStore& store) {
  // ReadChosenFile returns null for success, hence the comparison.
  return ReadChosenFile(path, header, false, body, store) == nullptr;
}

const char* ReadChosenFile(const std::string& path, const char* header, bool needBody, std::vector<uint8_t>& body,
                           FileStore& store) {
  body.clear();
  std::vector<uint8_t> bytes;
  // The limit is 32 + 32768 = 32800 bytes, which cuts off a longer tail without an error.
  if (!store.Read(path, kHeaderBytes + kMaxBody, bytes)) return "Error opening file!";
  if (bytes.size() < kHeaderBytes) return "Error reading file!";
  if (!HeaderMatches(bytes.data(), header)) return "Incorrect file header!";
  // Comes after the header check, so a bare header of another kind is reported as a wrong header.
  if (needBody && bytes.size() == kHeaderBytes) return "Error reading file!";
  body.assign(bytes.begin() + kHeaderBytes, bytes.end());
  return nullptr;
}

std::string RecentMenuLabel(const std::string& path) {
  const size_t slash = path.rfind('\\');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > 4) {
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0) name.resize(dot);
  }
  // Measured after the extension is gone: 23 characters stay whole, 24 become 21 plus two dots.
  if (name.size() > 23) name = name.substr(0, 21) + "..";
  return name;
}

bool WriteSettingsFile(CFxEffect& effect, const std::string& path, const int* ids, int n, FileStore& store) {
  if (!effect.settingsHeader) return false;
  std::vector<uint8_t> bytes = MakeHeader(effect.settingsHeader);
  // The block's length is known only after SaveParamBlock returns, so the buffer starts at its
  // largest size and is then cut to fit.
  bytes.resize(kHeaderBytes + kMaxBody);
  const int size = effect.SaveParamBlock(bytes.data() + kHeaderBytes, ids, n);
  if (size <= 0) return false;
  bytes.resize(kHeaderBytes + static_cast<size_t>(size));
  return store.WriteReplacing(path, bytes);
}

int LoadSettingsFile(CFxEffect& effect, const char* path, const int* ids, int n, FileStore& store) {
  std::vector<uint8_t> body;
  if (!path || !ReadSettingsBody(path, effect.settingsHeader, body, store) || body.empty()) return 0;
  // Read before the load, because the new block can change which parameters are keyframed; the
  // test below then uses the new state.
  const int selected = effect.GetSelectedParamID();
  effect.LoadParamBlock(body.data(), body.size(), ids, n);
  if (!effect.IsKeyframed(selected) && effect.GetParamID(0) != 0) effect.SelectParam(-1);
  effect.RefreshAll(true);
  return 1;
}

std::string DefaultSettingsPath(const std::string& baseFolder, const CFxEffect& effect) {
  if (baseFolder.empty() || !effect.effectFolder || !effect.defaultSettingsName) return {};
  return baseFolder + effect.effectFolder + "\\" + effect.defaultSettingsName;
}

int LoadDefaultSettings(CFxEffect& effect, const std::string& baseFolder, int lastContentID, const int* ids, int n,
                        FileStore& store) {
  const std::string path = DefaultSettingsPath(baseFolder, effect);
  if (!path.empty()) {
    // A missing, refused or empty default file gives 0 and falls through to the saved keys. Ids
    // above lastContentID are not restored.
    if (int r = LoadSettingsFile(effect, path.c_str(), ids, n, store)) return r;
  }
  for (int id = 1; id <= lastContentID; ++id) effect.RestoreSaved(id);
  return 0;
}

}  // namespace fxsettings
