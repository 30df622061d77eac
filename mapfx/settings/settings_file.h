// Settings files of the map-driven effects: a 32-byte header naming the
// effect's settings kind (its text, then zeros), followed by the effect's
// parameter block exactly as the host stores it. A reader compares the header
// within its 32 bytes and reads at most 0x8000 block bytes; anything after
// them is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapfx/core/effect/effect.h"
#include "mapfx/settings/file_store.h"

namespace fxsettings {

inline constexpr int kHeaderBytes = 32;
inline constexpr int kMaxBody = 0x8000;

// One row per effect type (the OpenEffect number).
struct SettingsKind {
  int type;
  const char* className;
  const char* header;
  const char* extension;  // the file dialog's default extension, with its dot
  const char* defaultFile;
  const char* effectFolder;
};
extern const SettingsKind kSettingsKinds[13];
// The row of a type 0..12, or null.
const SettingsKind* FindSettingsKind(int type);

// The header field of a text: the text cut to 32 bytes, then zeros.
std::vector<uint8_t> MakeHeader(const char* text);
// True when `bytes` (32 of them) hold a zero and the text before it equals `text` as MakeHeader lays it out.
bool HeaderMatches(const uint8_t* bytes, const char* text);

// The block bytes of a settings file with this header (at most 0x8000, maybe
// none); false when the file cannot be opened, is shorter than 32 bytes or
// carries another header.
bool ReadSettingsBody(const std::string& path, const char* header, std::vector<uint8_t>& body,
                      FileStore& store = DefaultFileStore());

// Why a settings file the user chose cannot be loaded, in the words the user
// is told ("Error opening file!", "Error reading file!", "Incorrect file
// header!"), or null with `body` holding its block bytes. With `needBody` a
// file with nothing after its header is refused as unreadable.
const char* ReadChosenFile(const std::string& path, const char* header, bool needBody, std::vector<uint8_t>& body,
                           FileStore& store = DefaultFileStore());

// The recent-files menu's label of a path: the file name after the last
// backslash; longer than 4 characters, without the part from its last "."
// (unless that is its first character); longer than 23, its first 21 and "..".
std::string RecentMenuLabel(const std::string& path);

// Writes the header and the effect's block of the listed parameters (a null
// list: all). Nothing is written when the effect has no header, the block is
// empty or the save fails; the old file then stays as it was.
bool WriteSettingsFile(CFxEffect& effect, const std::string& path, const int* ids, int n,
                       FileStore& store = DefaultFileStore());

// An effect's LoadSettingsFile: 1 when a block was read and handed to the
// effect (whether or not the effect took it), else 0; never asks the user.
int LoadSettingsFile(CFxEffect& effect, const char* path, const int* ids, int n, FileStore& store = DefaultFileStore());

// base folder + effect folder + "\" + default file name; empty when the folder or a name is missing.
std::string DefaultSettingsPath(const std::string& baseFolder, const CFxEffect& effect);

// An effect's LoadDefaultSettings: the default settings file when there is
// one (its result), otherwise the saved keys of ids 1..lastContentID and 0.
int LoadDefaultSettings(CFxEffect& effect, const std::string& baseFolder, int lastContentID, const int* ids, int n,
                        FileStore& store = DefaultFileStore());

}  // namespace fxsettings
