// Memory that cannot be had, for the program that links every library: this
// program's operator new refuses (throws std::bad_alloc, or gives null for
// the nothrow forms) once armed, from a chosen request on, on the arming
// thread only.
#pragma once

#include <cstdint>

namespace effectlib::testing {

class RefusedMemory {
 public:
  // Requests 0 .. granted - 1 are served, every later one refused.
  explicit RefusedMemory(int64_t granted);
  ~RefusedMemory();
  RefusedMemory(const RefusedMemory&) = delete;
  RefusedMemory& operator=(const RefusedMemory&) = delete;

  int64_t requests() const;  // made while armed, served or not
  int64_t refused() const;
};

}  // namespace effectlib::testing
