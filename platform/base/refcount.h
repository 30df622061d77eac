// Interlocked reference count: increments and decrements return the new count.
#pragma once

#include <atomic>
#include <cstdint>

namespace fx {

class RefCount {
 public:
  explicit RefCount(int32_t start = 1) : count_(start) {}
  int32_t Increment() { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  int32_t Decrement() { return count_.fetch_sub(1, std::memory_order_acq_rel) - 1; }
  int32_t Value() const { return count_.load(std::memory_order_acquire); }

 private:
  std::atomic<int32_t> count_;
};

}  // namespace fx
