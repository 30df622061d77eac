// The sample veskers: grayscale maps of a few classic wipes as PNG pictures
// (sharp in the folder itself, banded in its sub-folder "Soft") and gradient
// descriptions as .vkg files, with both header texts. Generated, so the
// tests and the demo carry no picture files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "veskerlib/library_file.h"

namespace fxhost::zadure {

struct SampleFile {
  std::string name;  // relative to the sample folder, components joined by "\"
  std::vector<uint8_t> bytes;
};
std::vector<SampleFile> SampleVeskerFiles();

// A library of the sample veskers in `folder` (as written there): a virtual
// folder of favourites, the sample folder (expanded, shown when the library
// opens) and its sub-folder.
veskerlib::LibraryBody SampleLibrary(const std::string& folder, const std::vector<std::string>& veskers);

}  // namespace fxhost::zadure
