/*
 * Holds the decisions behind the editor's settings commands as plain functions and tables, apart
 * from the dialogs that use them. The selection class turns 40 flags into parameter ids through
 * the check box table, and Clear takes its own load list from the same class. A file's bytes have
 * to get past the header check before they go to the body loader. Clear runs in a fixed order:
 * load the defaults, reset the ids still due, select the first parameter, refresh the controls.
 */
#include "mapwipe/editor/settings_rules.h"

#include <algorithm>
#include <cstring>

#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/wipe.h"
#include "platform/base/ascii.h"
#include "platform/base/le.h"

namespace mapwipe {

std::vector<RecentItem> SettingsRecentItems(const std::vector<std::string>& entries) {
  // The vesker picker's menu rule; nothing is current here.
  std::vector<RecentItem> items = RecentMenuItems(entries, std::string());
  if (items.size() == 1 && items[0].command == 0) items[0].text = kRecentEmpty;
  return items;
}

// The result indexes kSectionFolders, and the ranges match the id lists of the same groups in
// kLSChecks. Id 2 lies apart from its neighbours but belongs to section 5. Ids of no section, such
// as 1 or 5, give -1.
int SectionOfParam(int id) {
  if (id == 3 || id == 4) return 0;
  if (id >= 35 && id <= 39) return 1;
  if (id >= 14 && id <= 17) return 2;
  if (id >= 29 && id <= 34) return 3;
  if (id >= 23 && id <= 28) return 4;
  if (id == 2 || (id >= 18 && id <= 22) || (id >= 40 && id <= 42)) return 5;
  return -1;
}

std::vector<int> IdsWithoutVesker() {
  std::vector<int> ids;
  for (int id = 1; id <= kWipeParamCount; ++id)
    if (id != kVesker && id != kVeskerFull) ids.push_back(id);
  return ids;
}

// With Alt up and the defaults loaded, the list is empty, or just the vesker pair with Ctrl,
// because ClearListIDs left that pair out of the load. Otherwise every id but the kept ones is
// reset: 57 - 8 = 49 with Ctrl, 47 without.
std::vector<int> ClearResetIds(bool alt, bool control, bool fileLoaded) {
  std::vector<int> ids;
  for (int id = 1; id <= kWipeParamCount; ++id) {
    const bool vesker = id == kVesker || id == kVeskerFull;
    if (!alt && fileLoaded) {
      if (vesker && control) ids.push_back(id);
      continue;
    }
    if (std::find(kKeptByClear.begin(), kKeptByClear.end(), id) != kKeptByClear.end()) continue;
    if (vesker && !control) continue;
    ids.push_back(id);
  }
  return ids;
}

std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.rfind('\\');
  // A path ending in a backslash has no file name and gives an empty result, like a path with no
  // backslash at all.
  if (slash == std::string::npos || slash + 1 == path.size()) return {};
  return path.substr(0, slash + 1);
}

std::string LoadStartFolder(const std::string& programFolder, const std::string& stored) {
  // Every stored path would begin with an empty program folder, so that case has to end before the
  // comparison.
  if (programFolder.empty()) return {};
  const std::string low = fx::AsciiLower(stored);
  if (!stored.empty() && low.compare(0, programFolder.size(), fx::AsciiLower(programFolder)) == 0) return stored;
  // The constant brings its own leading backslash, so programFolder is expected without a trailing
  // one.
  return programFolder + kSavedSettingsFolder;
}

// ---------------------------------------------------------------- selection dialog

using G = LSGroup;
// A flag's index is its order less 1: kVeskerFileFlag 24 is order 25, kOutputFlag 16 is order 17.
// Moving a row means changing those constants too.
const std::array<LSCheck, kLSFlags> kLSChecks = {{
    // order  box   text                        group       position    ids
    {1, 1253, "Type 1", G::Edge, 8, 194, {15}},
    {2, 1254, "Colour/Opacity", G::Edge, 8, 214, {16}},
    {3, 1255, "Position", G::Edge, 8, 224, {17}},
    {4, 1252, "Type 2", G::Edge, 8, 204, {14}},
    {5, 1227, "Completion", G::Main, 8, 12, {1}},
    {6, 1262, "Angle", G::Bevel, 86, 204, {24}},
    {7, 1265, "Shift", G::Bevel, 86, 184, {27}},
    {8, 1261, "Light", G::Bevel, 86, 194, {23}},
    {9, 1263, "Softness", G::Bevel, 86, 214, {25}},
    {10, 1266, "Style", G::Bevel, 86, 174, {26}},
    {11, 1267, "Ripple", G::Bevel, 86, 224, {28}},
    {12, 1272, "Image opacity", G::Pip, 164, 64, {2}},
    {13, 1271, "Swap clips", G::Pip, 164, 74, {22}},
    {14, 1245, "Silhouette scale", G::Pip, 164, 24, {21}},
    {15, 1251, "Effect", G::Pip, 164, 14, {18}},
    {16, 1243, "Silhouette position", G::Pip, 164, 34, {19, 20}},
    {17, 1270, "Output settings", G::Prefs, 164, 124, {43, 44, 45, 47, 48, 50, 51}},
    {18, 1256, "Style", G::Glow, 86, 93, {29}},
    {19, 1260, "Position", G::Glow, 86, 133, {32, 33}},
    {20, 1259, "Softness", G::Glow, 86, 113, {31}},
    {21, 1258, "Colour", G::Glow, 86, 123, {34}},
    {22, 1257, "Opacity", G::Glow, 86, 103, {30}},
    {23, 1235, "Standard", G::Softness, 8, 146, {3}},
    {24, 1237, "All edges", G::Softness, 8, 156, {4}},
    {25, 1228, "Zadure file", G::Vesker, 8, 36, {5, 54}},
    {26, 1232, "Reverse", G::Vesker, 8, 76, {11}},
    {27, 1234, "Horizontal", G::Vesker, 8, 96, {13}},
    {28, 1231, "Direction", G::Vesker, 8, 66, {9, 10}},
    {29, 1233, "Oversize", G::Vesker, 8, 86, {12}},
    {30, 1229, "Position", G::Vesker, 8, 46, {6, 7}},
    {31, 1230, "Rotation", G::Vesker, 8, 56, {8}},
    {32, 1238, "Amount", G::Texture, 86, 14, {35}},
    {33, 1241, "Grain", G::Texture, 86, 44, {38}},
    {34, 1242, "Motion", G::Texture, 86, 54, {39}},
    {35, 1239, "X size", G::Texture, 86, 24, {36}},
    {36, 1240, "Y size", G::Texture, 86, 34, {37}},
    {37, 1250, "Image scale", G::Pip, 164, 44, {40}},
    {38, 1246, "Image position", G::Pip, 164, 54, {41, 42}},
    {39, 1275, "Invert Alpha", G::Pip, 164, 84, {}},
    {40, 1244, "Mixer", G::Vesker, 8, 106, {55, 56}},
}};

const std::array<LSGroupButtons, 7> kLSGroupButtons = {{
    // group        On    Off
    {G::Vesker, 1248, 1264},
    {G::Softness, 1277, 1278},
    {G::Edge, 1281, 1282},
    {G::Texture, 1279, 1280},
    {G::Glow, 1283, 1284},
    {G::Bevel, 1285, 1286},
    {G::Pip, 1273, 1274},
}};

// Ids 46, 49, 52, 53 and 57 belong to no check box and are left out, which makes 57 - 5 = 52
// entries.
const std::array<int, 52> kLSIdOrder = {1,  2,  3,  4,  5,  54, 6,  7,  8,  9,  10, 11, 12, 13, 55, 56, 14, 15,
                                        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                                        34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 47, 48, 50, 51};

namespace {

// The flag standing for `id`, or -1.
int FlagOfId(int id) {
  // Unused places in `ids` are 0, so an id of 0 would match the first row. The caller passes only
  // entries of kLSIdOrder, none of which is 0.
  for (int f = 0; f < kLSFlags; ++f)
    for (int i : kLSChecks[static_cast<size_t>(f)].ids)
      if (i == id) return f;
  return -1;
}

}  // namespace

LSSelection::LSSelection() {
  flags_.fill(1);
  OutputSettings() = 0;
}

void LSSelection::SetGroup(LSGroup group, int on) {
  for (int f = 0; f < kLSFlags; ++f)
    if (kLSChecks[static_cast<size_t>(f)].group == group) Flag(f) = on;
}

void LSSelection::AllOn() {
  for (int f = 0; f < kLSFlags; ++f)
    if (f != kOutputFlag) Flag(f) = 1;
}

void LSSelection::AllOff() { flags_.fill(0); }

int LSSelection::GetSelectedIDs(int* ids, int* count) const {
  if (!ids) return 0;
  int n = 0;
  for (int id : kLSIdOrder) {
    const int f = FlagOfId(id);
    if (f >= 0 && Flag(f)) ids[n++] = id;
  }
  if (count) *count = n;
  return n;
}

std::vector<int> LSSelection::SelectedIDs() const {
  std::vector<int> ids(kWipeParamCount);
  // The buffer starts at full parameter count, because GetSelectedIDs takes no capacity, and is
  // then cut to the number written.
  ids.resize(static_cast<size_t>(GetSelectedIDs(ids.data(), nullptr)));
  return ids;
}

// A new selection lists 52 - 7 = 45 ids, the seven of Output settings being off; without 5 and 54
// it is 43.
std::vector<int> ClearListIDs() {
  LSSelection s;
  s.VeskerFile() = 0;
  return s.SelectedIDs();
}

// ---------------------------------------------------------------- steps on the effect

const char* SettingsFileProblem(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kSettingsHeaderSize) return kErrorReading;
  // The terminating zero is compared as well, so a longer text that merely begins like a header
  // does not match. The size check above keeps this read inside the bytes.
  auto is = [&](const char* text) { return std::memcmp(bytes.data(), text, std::strlen(text) + 1) == 0; };
  if (!is(kSettingsHeader) && !is(kSettingsHeaderOld)) return kNotWipeFile;
  return nullptr;
}

bool LoadSettingsBody(CFxYM& effect, const std::vector<uint8_t>& bytes, const int* ids, int n) {
  // Sizes are unsigned, so the comparison comes before the subtraction, which would otherwise wrap
  // for a short file.
  const size_t body = bytes.size() > kSettingsHeaderSize ? std::min<size_t>(bytes.size() - kSettingsHeaderSize, kFxParamBlockMax) : 0;
  // A block cut short, or one claiming more than the file holds, is left whole.
  const bool whole = body >= kFxParamBlockHeader &&
                     kFxParamBlockHeader + uint64_t{fx::le::U32(bytes.data() + kSettingsHeaderSize + 12)} <= body;
  if (whole)
    effect.LoadSettingsData(bytes.data(), kSettingsHeaderSize + body, ids, n);  // reselects and refreshes
  else
    effect.RefreshAll(1);
  // True says only that bytes followed the header; it is also returned when the block was not
  // whole and no parameter changed.
  return body > 0;
}

void ClearParameters(CFxYM& effect, bool alt, bool control) {
  bool loaded = false;
  if (!alt) {
    const std::vector<int> list = ClearListIDs();
    // The result picks the branch in ClearResetIds. When the defaults could not be loaded, the
    // saved definitions take over, just as with Alt down.
    loaded = effect.LoadDefaultSettings(list.data(), static_cast<int>(list.size())) != 0;
  }
  for (int id : ClearResetIds(alt, control, loaded)) effect.RestoreSaved(id);
  if (effect.GetParamCount() > 0) effect.SelectParam(effect.GetParamID(0));
  effect.RefreshAll(1);
}

}  // namespace mapwipe
