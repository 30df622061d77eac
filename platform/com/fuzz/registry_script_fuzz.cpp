// Any text: the parser answers or fails, within bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/com/registry_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<fx::com::RegRoot> roots;
  std::string error;
  fx::com::ParseRegistryScript(std::string_view(reinterpret_cast<const char*>(data), size), {{"MODULE", "C:\\m'.dll"}},
                               roots, error);
  return 0;
}
