// Windows: fixed blocks of the process heap (GlobalAlloc), GetTickCount, and
// a seed from CINELKA_FILM_SEED when the environment gives one.
#include <windows.h>

#include <cstdlib>

#include "effectlib/film/film_memory.h"

namespace effectlib::cinelka {

namespace {

class WindowsPlatform final : public FilmPlatform {
 public:
  void* HeapAllocate(size_t bytes) override { return reinterpret_cast<void*>(GlobalAlloc(GMEM_FIXED, bytes)); }
  void HeapFree(void* block) override { GlobalFree(reinterpret_cast<HGLOBAL>(block)); }
  uint32_t TickCount() override { return GetTickCount(); }
  bool FixedSeed(uint32_t& seed) override {
    char text[16] = {};
    const DWORD n = GetEnvironmentVariableA("CINELKA_FILM_SEED", text, sizeof text);
    if (n == 0 || n >= sizeof text) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (*end != '\0') return false;
    seed = static_cast<uint32_t>(v);
    return true;
  }
};

}  // namespace

FilmPlatform& SystemPlatform() {
  static WindowsPlatform platform;
  return platform;
}

}  // namespace effectlib::cinelka
