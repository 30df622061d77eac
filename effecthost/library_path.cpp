/*
 * Builds the full path of a file in the module's own directory, or fails with an empty result.
 */
#include "effecthost/library_path.h"

namespace effecthost {

bool LibraryPathBeside(std::string_view module_path, std::string_view file_name, std::string& out) {
  out.clear();
  const size_t slash = module_path.find_last_of('\\');
  if (slash == std::string_view::npos) return false;
  // Counts directory, name and NUL: "C:\fx\" with "Kelvoran.dll" needs 6 + 12 + 1 = 19.
  if (slash + 1 + file_name.size() + 1 > kMaxLibraryPath) return false;
  out.assign(module_path.substr(0, slash + 1));
  out.append(file_name);
  return true;
}

}  // namespace effecthost
