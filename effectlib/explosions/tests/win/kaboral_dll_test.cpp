// Kaboral.dll across a real DLL boundary: the protocol through the objects'
// tables, and the committed cases drawn through them.
#include <gtest/gtest.h>

#include "effectlib/engine3d/tests/win/transition_dll.h"
#include "effectlib/explosions/tests/build_guards.h"
#include "effectlib/explosions/tests/kaboral_facts.h"

namespace effectlib::kaboral {
namespace {

TEST(KaboralDll, ProtocolThroughTheTables) { testing::slots::CheckLibraryDll("Kaboral.dll", kLibraryFacts); }

TEST(KaboralDll, DrawsTheCommittedBytes) { testing::CheckTransitionDllDraws("Kaboral.dll", kBuildGuards, 5); }

}  // namespace
}  // namespace effectlib::kaboral
