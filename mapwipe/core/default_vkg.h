// The wipe's built-in default description, "VKG" 429: a 4,440-byte file
// image, a 32-byte header text (never read) and the 4,408-byte description,
// zero except for the fields laid out in default_vkg.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace mapwipe {

const uint8_t* DefaultVkgFile();

// Where the vesker source finds the built-in file image: natively
// DefaultVkgFile; the plug-in module reads its resource. A lookup that
// answers null (a missing resource) gives the procedural default map.
using DescriptionLookup = std::function<const uint8_t*(size_t* size)>;
void SetDefaultDescriptionLookup(DescriptionLookup lookup);
const uint8_t* FindDefaultDescription(size_t* size);

}  // namespace mapwipe
