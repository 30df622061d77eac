// No exception leaves a library: work that throws (memory that cannot be
// had, from a container or new) answers the caller's failure result.
#pragma once

namespace effectlib {

template <typename Result, typename Work>
Result FailSoftly(Result failure, Work&& work) noexcept {
  try {
    return work();
  } catch (...) {
    return failure;
  }
}

}  // namespace effectlib
