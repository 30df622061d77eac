// Counts the blocks of operator new not yet deleted, for tests that open and
// close windows many times and look for leaks.
#pragma once

namespace fxtest {
long LiveAllocations();

// What open-and-close cycles must leave as they found it: the window layer's
// window objects and GDI objects, and the blocks of operator new.
struct LiveState {
  long windows, gdi_objects, blocks;
};
LiveState LiveNow();
// One expectation per count.
void ExpectNothingLeft(const LiveState& before);
}  // namespace fxtest
