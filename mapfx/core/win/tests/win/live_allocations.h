// Counts the blocks of operator new not yet deleted, for tests that open and
// close windows many times and look for leaks.
#pragma once

namespace fxtest {
long LiveAllocations();
}
