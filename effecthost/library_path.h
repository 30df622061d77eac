// Where an adapter finds its effect library: beside its own module.
#pragma once

#include <string>
#include <string_view>

namespace effecthost {

// The longest path the loader takes, its terminating NUL included.
constexpr size_t kMaxLibraryPath = 260;

// `module_path` up to and including its last backslash, then `file_name`.
// False (and `out` empty) when the module path holds no backslash or the
// result with its NUL does not fit in kMaxLibraryPath bytes: then nothing is
// loaded, never a bare name that the search order would resolve.
bool LibraryPathBeside(std::string_view module_path, std::string_view file_name, std::string& out);

}  // namespace effecthost
