// Body of the decoder fuzz targets: any input gives a result code; a success
// gives a picture whose buffer matches its size.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/picture/picture.h"

#define FX_PICTURE_FUZZ_TARGET(decode)                                                                 \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                           \
    fx::picture::Image img;                                                                            \
    if (decode(data, size, img) == fx::picture::Result::Ok &&                                          \
        (img.width < 1 || img.height < 1 || img.pixels.size() != size_t(img.width) * img.height * 4)) \
      std::abort();                                                                                    \
    return 0;                                                                                          \
  }
