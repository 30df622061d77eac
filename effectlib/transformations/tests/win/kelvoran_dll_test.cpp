// Kelvoran.dll across a real DLL boundary: the protocol through the objects'
// tables, and the committed cases drawn through them.
#include <gtest/gtest.h>

#include "effectlib/engine3d/tests/win/transition_dll.h"
#include "effectlib/transformations/tests/build_guards.h"
#include "effectlib/transformations/tests/kelvoran_facts.h"

namespace effectlib::kelvoran {
namespace {

TEST(KelvoranDll, ProtocolThroughTheTables) { testing::slots::CheckLibraryDll("Kelvoran.dll", kLibraryFacts); }

TEST(KelvoranDll, DrawsTheCommittedBytes) { testing::CheckTransitionDllDraws("Kelvoran.dll", kBuildGuards, 1); }

}  // namespace
}  // namespace effectlib::kelvoran
