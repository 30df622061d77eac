/*
 * Counts the blocks held through the global new and delete, which it replaces for the whole
 * program, and pairs that count with the live windows and GDI objects. LiveNow takes a snapshot,
 * and ExpectNothingLeft compares a later one with it, so a count that fell fails as well as one
 * that grew.
 */
#include "mapfx/core/win/tests/win/live_allocations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/winui/window.h"

namespace {
std::atomic<long> live{0};

void* Take(std::size_t n) {
  // Asks for at least one byte, because malloc(0) may return null and new would take that for a
  // failure.
  void* p = std::malloc(n ? n : 1);
  if (p) ++live;
  return p;
}
void Give(void* p) {
  if (!p) return;
  --live;
  std::free(p);
}
}  // namespace

long fxtest::LiveAllocations() { return live.load(); }

fxtest::LiveState fxtest::LiveNow() {
  const winui::LiveCounts c = winui::GetLiveCounts();
  return {c.windows, c.gdi_objects, live.load()};
}

void fxtest::ExpectNothingLeft(const LiveState& before) {
  const LiveState now = LiveNow();
  EXPECT_EQ(now.windows, before.windows) << "window objects";
  EXPECT_EQ(now.gdi_objects, before.gdi_objects) << "GDI objects";
  EXPECT_EQ(now.blocks, before.blocks) << "blocks of new";
}

void* operator new(std::size_t n) {
  if (void* p = Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
