/*
 * Settles at start-up where the program is installed, which library it opens, and which vesker
 * folder and help page it uses. ParseCommandLine yields the plug-in flag for VeskerFolder, and
 * FindInstallFolder the folder for ChooseLibrary, HelpFolder and RecordLastLibrary. An empty
 * install folder moves the library record from "kh.ini" to the registry, so reading and recording
 * must be given the same folder.
 */
#include "veskerlib/startup.h"

#include "platform/regvalues/reg_values.h"

namespace veskerlib {

namespace {
constexpr size_t kLocationBytes = 260;
constexpr size_t kLineChars = 260;
constexpr size_t kMinProgramSlash = 17;
}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  for (const std::string& a : args) {
    if (a.empty() || (a[0] != '/' && a[0] != '-')) continue;
    const std::string arg = a.substr(1);
    // The size is counted without the leading character: "/exit1" matches, "/exit" does not.
    if (arg.size() == 5 && arg.compare(0, 4, "exit") == 0) out.started_by_plugin = true;
    // A shorter argument simply compares unequal. When several match, the last one wins.
    if (arg.compare(0, 6, "vesker") == 0) out.preselected_vesker = arg.substr(6);
  }
  return out;
}

InstallFolder FindInstallFolder(const std::string& program_path) {
  InstallFolder out;
  char location[kLocationBytes];
  uint32_t size = sizeof location, type = 0;
  fx::regvalues::Backend* registry = fx::regvalues::CurrentBackend();
  // size goes in as the buffer's capacity and afterwards bounds the scan for the terminator.
  if (registry && registry->Query(kInstallKey, "Location", type, location, size) && type == fx::regvalues::kRegSz) {
    out.location_found = true;
    out.try_these_name = kTryTheseFolderName;
    // the text up to its terminator, or all of it when it has none
    size_t n = 0;
    while (n < size && location[n]) ++n;
    out.folder.assign(location, n);
  }
  // Also reached when "Location" was read but is empty; location_found then stays true although
  // the folder comes from the program path.
  if (out.folder.empty()) {
    const size_t slash = program_path.rfind('\\');
    // "C:\Prog\kh.exe" has its last backslash at index 7 and leaves the folder empty.
    if (slash != std::string::npos && slash >= kMinProgramSlash) out.folder = program_path.substr(0, slash);
  }
  return out;
}

std::string ProgramFolder(const std::string& program_path) {
  // The backslash is kept because "Veskers", "Library.khf" and "Help\" are appended directly;
  // FindInstallFolder cuts it off the program path instead.
  const size_t slash = program_path.rfind('\\');
  return slash == std::string::npos ? std::string() : program_path.substr(0, slash + 1);
}

bool KhIniLineAccepted(const std::string& line) {
  // Also keeps size() - 4 below from wrapping round on a short line.
  if (line.size() < 8) return false;
  const std::string ext = line.substr(line.size() - 4);
  return ext == ".khf" || ext == ".KHF";
}

std::string FirstLine(const std::vector<uint8_t>& text) {
  std::string line;
  for (uint8_t c : text) {
    if (c == '\n' || line.size() == kLineChars) break;
    line.push_back(static_cast<char>(c));
  }
  // line.size() is the index of the first byte not taken, so a carriage return goes only when a
  // line feed follows it; one at the end of the text stays.
  if (!line.empty() && line.back() == '\r' && line.size() < text.size() && text[line.size()] == '\n') line.pop_back();
  return line;
}

std::string ChooseLibrary(const std::string& install_folder, const std::string& program_folder, FileSystem& fs) {
  std::string chosen;
  if (!install_folder.empty()) {
    std::vector<uint8_t> text;
    // The bytes beyond the line limit let FirstLine see a line feed that follows a full line of
    // 260.
    if (fs.ReadStart(install_folder + "\\kh.ini", kLineChars + 2, text)) {
      const std::string line = FirstLine(text);
      if (fs.FileExists(line) && KhIniLineAccepted(line)) chosen = line;
    }
  } else {
    char file[fx::regvalues::kMaxValueBytes];
    if (fx::regvalues::RegReadString("File", file, sizeof file)) chosen = file;
  }
  // The fallback for both branches; a "kh.ini" that yields nothing does not lead to the registry.
  if (chosen.empty() && fs.FileExists(program_folder + "Library.khf")) chosen = program_folder + "Library.khf";
  return chosen;
}

std::string VeskerFolder(bool started_by_plugin, const std::string& program_folder, FileSystem& fs) {
  if (!started_by_plugin) return {};
  const std::string folder = program_folder + "Veskers";
  return fs.FolderExists(folder) ? folder : std::string();
}

std::string HelpFolder(const std::string& install_folder, const std::string& program_folder) {
  return install_folder.empty() ? program_folder + "Help\\" : install_folder + "\\Help\\";
}

std::string HelpPage(uint32_t context, bool f1_down) {
  // F1 wins over every context. Without it, 0x10001 gives "ws03.htm" while 0x10000 gives
  // "ws01.htm".
  if (f1_down) return "ws01.htm";
  const bool command_help = context >= 0x10001 && context <= 0x1FFFF;
  if (context == 0 || context == 0x20080 || context == 0x40007 || command_help) return "ws03.htm";
  return "ws01.htm";
}

bool RecordLastLibrary(const std::string& path, const std::string& install_folder, FileSystem& fs) {
  if (install_folder.empty()) return fx::regvalues::RegWriteString("File", path.c_str()) == 1;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(path.data()), path.size());
  return fs.WriteReplacing(install_folder + "\\kh.ini", bytes);
}

}  // namespace veskerlib
