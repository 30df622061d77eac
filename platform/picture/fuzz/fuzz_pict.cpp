/*
 * Feeds fuzzer input to DecodePict, aborting when a success breaks the size rule.
 */
#include "platform/picture/fuzz/fuzz_target.h"

FX_PICTURE_FUZZ_TARGET(fx::picture::DecodePict)
