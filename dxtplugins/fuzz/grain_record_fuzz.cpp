/*
 * Builds the fuzzer entry point that runs the grain record's traits.
 */
#include "dxtplugins/fuzz/record_targets.h"

FX_RECORD_FUZZ_TARGET(dxtfuzz::GrainRecord)
