// Reads arbitrary bytes as a library body in both formats; whatever reads
// must write back and read again to the same body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "veskerlib/library_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (auto format : {veskerlib::LibraryFormat::Current, veskerlib::LibraryFormat::Older}) {
    veskerlib::LibraryBody body;
    if (veskerlib::ReadLibrary({data, size}, format, body) != veskerlib::ArchiveError::None) continue;
    const auto bytes = veskerlib::WriteLibrary(body, format);
    veskerlib::LibraryBody again;
    if (veskerlib::ReadLibrary(bytes, format, again) != veskerlib::ArchiveError::None) std::abort();
    if (veskerlib::WriteLibrary(again, format) != bytes) std::abort();
  }
  return 0;
}
