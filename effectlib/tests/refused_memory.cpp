/*
 * Replaces the program's global operator new and delete so that allocations on an armed thread
 * fail after a chosen count. The new forms all end in Take, which counts the request and decides;
 * the delete forms call std::free to match the malloc there. The state is thread-local, so one
 * thread's guard neither disturbs nor counts another's requests.
 */
#include "effectlib/tests/refused_memory.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool armed = false;
thread_local int64_t granted = 0, made = 0, refusals = 0;

void* Take(std::size_t size) {
  // With granted 2, requests 0 and 1 pass and request 2 throws. While disarmed, nothing is
  // counted.
  if (armed && made++ >= granted) {
    ++refusals;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like a failure here.
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Take(size); }
void* operator new[](std::size_t size) { return Take(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Take(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace effectlib::testing {

RefusedMemory::RefusedMemory(int64_t n) {
  granted = n;
  made = refusals = 0;
  armed = true;
}

RefusedMemory::~RefusedMemory() { armed = false; }

int64_t RefusedMemory::requests() const { return made; }
int64_t RefusedMemory::refused() const { return refusals; }

}  // namespace effectlib::testing
