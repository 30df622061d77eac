// The editor's settings commands apart from their windows: the recent-files
// menu texts, the id lists of Load without the vesker file and of Clear, the
// section of a parameter, the selection dialog's check boxes with their
// groups and id list, and the Load and Clear steps on the effect.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mapwipe/controls/vesker_picker.h"

namespace mapwipe {

class CFxYM;

// ---- recent files (profile section "MRUL")
inline constexpr const char* kRecentSection = "MRUL";
inline constexpr int kRecentShown = 10;
inline constexpr const char* kRecentEmpty = "Empty";
// The menu of the first ten entries: the name after the last backslash, its
// extension cut when longer than 4, over 23 characters its first 21 and "..";
// command = position + 1; empty entries skipped; no item: a greyed "Empty" (0).
std::vector<RecentItem> SettingsRecentItems(const std::vector<std::string>& entries);

// ---- messages of the commands
inline constexpr const char* kWarningCaption = "Warning!";
inline constexpr const char* kRecentCannotOpen = "File cannot be created!";
inline constexpr const char* kErrorOpening = "Error opening file!";
inline constexpr const char* kErrorReading = "Error reading file!";
inline constexpr const char* kNotWipeFile = "Not a Vovivazo 2 file!";
inline constexpr const char* kConfirmClear = "Are you sure you want to clear your settings?";

// ---- folders below ProgramFolder and registry values
inline constexpr const char* kSavedSettingsFolder = "\\Saved Settings\\";
inline constexpr const char* kSectionPresetsFolder = "\\Section Presets";
inline constexpr int kSectionCount = 6;
inline constexpr std::array<const char*, kSectionCount> kSectionFolders = {"\\Softness", "\\Texture", "\\Border",
                                                                          "\\Shadow",   "\\Bevel",   "\\PIP"};
inline constexpr const char* kLoadPathValue = "Load Settings Path";
inline constexpr const char* kSavePathValue = "Save Settings Path";
inline constexpr const char* kSettingsFilter = "Vovivazo Settings (*.ymf)|*.ymf|";
inline constexpr const char* kSettingsExtension = "ymf";

// The section whose preset name a change of `id` empties (0..5), or -1.
int SectionOfParam(int id);

// Every id 1..57 but the vesker file (5, 54), ascending: Load with Include Zadure off.
std::vector<int> IdsWithoutVesker();
// Never reset by Clear.
inline constexpr std::array<int, 8> kKeptByClear = {43, 44, 45, 46, 47, 50, 51, 53};
// The ids Clear resets to their saved definitions. `fileLoaded`: the
// default settings file was loaded (only asked with Alt up).
std::vector<int> ClearResetIds(bool alt, bool control, bool fileLoaded);

// The folder part of a chosen path (the path without its file name); empty without one.
std::string FolderOfPath(const std::string& path);
// The initial folder of Load: ProgramFolder + "\Saved Settings\", or the
// stored folder when it begins with ProgramFolder (compared in lower case).
std::string LoadStartFolder(const std::string& programFolder, const std::string& stored);

// ---- the selection dialog's check boxes
enum class LSGroup { Main, Vesker, Softness, Edge, Texture, Glow, Bevel, Pip, Prefs };

struct LSCheck {
  int order;  // 1..40, the flag's place
  int box;    // check box id
  const char* text;
  LSGroup group;
  int x, y;  // dialog units
  std::array<int, 7> ids;  // 0 ends the list
};
inline constexpr int kLSFlags = 40;
extern const std::array<LSCheck, kLSFlags> kLSChecks;

struct LSGroupButtons {
  LSGroup group;
  int on, off;
};
extern const std::array<LSGroupButtons, 7> kLSGroupButtons;
inline constexpr int kLSAllOn = 1236, kLSAllOff = 1247;

// The order of the ids in a list; a flag's ids all stand together.
extern const std::array<int, 52> kLSIdOrder;
inline constexpr int kLSMaxIDs = 52;

// The 40 flags of the dialog: every one 1 but Output settings.
class LSSelection {
 public:
  static constexpr int kVeskerFileFlag = 24;  // index of check box 1228
  static constexpr int kOutputFlag = 16;      // index of check box 1270 (hidden)

  LSSelection();
  int& Flag(int index) { return flags_[static_cast<size_t>(index)]; }
  int Flag(int index) const { return flags_[static_cast<size_t>(index)]; }
  int& VeskerFile() { return Flag(kVeskerFileFlag); }
  int& OutputSettings() { return Flag(kOutputFlag); }
  // The On/Off buttons: every flag of the group; All on leaves Output settings, All off clears it too.
  void SetGroup(LSGroup group, int on);
  void AllOn();
  void AllOff();

  // Null `ids`: 0, nothing written. Else the ids of the set flags in the
  // fixed order (at most 52; `ids` has room for 57), their number in `count`.
  int GetSelectedIDs(int* ids, int* count) const;
  std::vector<int> SelectedIDs() const;

 private:
  std::array<int, kLSFlags> flags_{};
};

// Clear's list: the defaults without the vesker file.
std::vector<int> ClearListIDs();

// ---- steps of the commands on the effect

// Why a settings file's first bytes cannot be loaded (kErrorReading,
// kNotWipeFile), or null. The header text must end inside the 32 bytes.
const char* SettingsFileProblem(const std::vector<uint8_t>& bytes);

// Loads what follows the header (at most 0x8000 bytes) for the listed ids
// (null or a count of 0: all), reselecting the first parameter when the
// selected one carries no keys, and refreshes the controls. A block shorter
// than its header says changes no parameter. False when no byte follows the
// header. The file must have passed SettingsFileProblem.
bool LoadSettingsBody(CFxYM& effect, const std::vector<uint8_t>& bytes, const int* ids, int n);

// Clear's parameter steps with the key states: the default settings file (Alt
// up) or the saved definitions, the first parameter selected, the controls refreshed.
void ClearParameters(CFxYM& effect, bool alt, bool control);

}  // namespace mapwipe
