// Dereferences a null pointer: the test runner must see a failure quickly.
#include <cstdio>

int main() {
  volatile int* p = nullptr;
  std::puts("about to crash");
  std::fflush(stdout);
  *p = 1;
  return 0;
}
