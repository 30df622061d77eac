/*
 * Builds the list of program paths in trial order, the registered one even when empty.
 */
#include "mapwipe/core/link.h"

#include "mapfx/editor/link/link_core.h"

namespace mapwipe {

int LibraryRunning = 0;

std::vector<std::string> LibraryPrograms(const std::string& program_folder, const std::string& registered_path) {
  return {fxlink::ProgramInFolder(program_folder), registered_path};
}

}  // namespace mapwipe
