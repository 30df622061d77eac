// The start-up rules of the library program as plain functions: the command
// line, the install folder, the choice of the library to open, the vesker
// folder and the help page. Registry values come through the registry value
// functions (platform/regvalues) of the program's fixed key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "veskerlib/file_system.h"

namespace veskerlib {

// The program's fixed key (HKEY_LOCAL_MACHINE) and the installer's key.
inline constexpr const char* kProgramKey = "SOFTWARE\\Vuriroz Software\\ZeravivE\\1.0\\KH";
inline constexpr const char* kInstallKey = "SOFTWARE\\Vuriroz Software\\ZeravivE";
inline constexpr const char* kTryTheseFolderName = "- Try These Veskers";

struct CommandLine {
  bool started_by_plugin = false;
  std::string preselected_vesker;
};

// Arguments as split by the run time, without the program's own path. Only
// those beginning with "/" or "-" count, each without that character: five
// characters beginning "exit" mark plug-in mode; one beginning "vesker"
// gives the rest as the preselected path.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

struct InstallFolder {
  std::string folder;           // may be empty
  bool location_found = false;  // the registry value "Location" was read
  std::string try_these_name;   // kTryTheseFolderName when found, else empty
};

// "Location" of kInstallKey (at most 260 bytes) when read and non-empty;
// otherwise the program file's folder when the path's last backslash stands
// at index 17 or later; otherwise empty.
InstallFolder FindInstallFolder(const std::string& program_path);

// The program file's folder with its trailing backslash.
std::string ProgramFolder(const std::string& program_path);

// A first line of "kh.ini" names a library only when it has 8 characters or
// more and ends in ".khf" or ".KHF" (exact case).
bool KhIniLineAccepted(const std::string& line);

// The first line of a text, at most 260 characters, as it stands (a
// carriage return before the line feed removed).
std::string FirstLine(const std::vector<uint8_t>& text);

// The library to open at start-up, or empty: the path in install folder
// "\kh.ini" (an existing file), else (no install folder) the registry string
// "File", else program folder + "Library.khf" when it exists.
std::string ChooseLibrary(const std::string& install_folder, const std::string& program_folder, FileSystem& fs);

// In plug-in mode program folder + "Veskers" when that folder exists; else empty.
std::string VeskerFolder(bool started_by_plugin, const std::string& program_folder, FileSystem& fs);

// The help folder (with its trailing backslash) and the page for a help context.
std::string HelpFolder(const std::string& install_folder, const std::string& program_folder);
std::string HelpPage(uint32_t context, bool f1_down);

// Records the library saved last: the whole content of install folder
// "\kh.ini" (no line end), or the registry string "File" when there is no
// install folder. True when it was written.
bool RecordLastLibrary(const std::string& path, const std::string& install_folder, FileSystem& fs);

}  // namespace veskerlib
