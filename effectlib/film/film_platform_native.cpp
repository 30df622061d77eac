// Native builds: the C heap, a monotonic millisecond clock, and a seed from
// CINELKA_FILM_SEED when the environment gives one.
#include <chrono>
#include <cstdlib>

#include "effectlib/film/film_memory.h"

namespace effectlib::cinelka {

namespace {

class NativePlatform final : public FilmPlatform {
 public:
  void* HeapAllocate(size_t bytes) override { return std::malloc(bytes); }
  void HeapFree(void* block) override { std::free(block); }
  uint32_t TickCount() override {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  bool FixedSeed(uint32_t& seed) override {
    const char* text = std::getenv("CINELKA_FILM_SEED");
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (*end != '\0') return false;
    seed = static_cast<uint32_t>(v);
    return true;
  }
};

}  // namespace

FilmPlatform& SystemPlatform() {
  static NativePlatform platform;
  return platform;
}

}  // namespace effectlib::cinelka
