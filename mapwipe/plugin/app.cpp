/*
 * Settles the process-wide paths, mask pointer and worker count once, then keeps one resident
 * effect alive until ExitInstance. EnsureStarted takes its facts from the registered source, so a
 * source set after the first successful start has no effect. StartUp derives the folder from the
 * help path first, then from "EP", and lets "External" and "Location" override or fill it.
 */
#include "mapwipe/plugin/app.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>

#include "mapfx/core/kernels/bands.h"
#include "mapwipe/effect/program.h"
#include "mapwipe/effect/wipe.h"
#include "mapwipe/plugin/texture_mask.h"
#include "platform/base/ascii.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {

std::string HelpFilePath;

namespace {

std::atomic<const uint8_t*> g_mask{nullptr};
std::atomic<FactsSource> g_facts{nullptr};
std::once_flag g_started;
std::mutex g_residentMutex;
std::unique_ptr<CFxYM> g_resident;

// Removes the last path component: the text before the last backslash when
// that backslash stands at index 5 or later, else nothing is left.
std::string CutLast(const std::string& s) {
  const size_t i = s.rfind('\\');
  // npos is the largest size_t and would pass i > 4, so a text without a backslash needs its own
  // test.
  return i != std::string::npos && i > 4 ? s.substr(0, i) : std::string();
}

constexpr char kDataFolder[] = "\\vuriroz\\vovivazo 2.5";

}  // namespace

std::string FolderFromLibrary(const std::string& helpPath, const std::string& libraryProgram,
                              const std::function<bool(const std::string&)>& exists) {
  std::string text = CutLast(CutLast(fx::AsciiLower(helpPath)));
  if (!text.empty() && exists(text + kDataFolder)) return text + kDataFolder;
  if (!text.empty()) {
    text = CutLast(text);
    if (!text.empty() && exists(text + kDataFolder)) return text + kDataFolder;
  }
  return CutLast(fx::AsciiLower(libraryProgram));
}

void StartUp(const StartUpFacts& f) {
  using namespace fx::regvalues;
  // Calling an empty std::function throws, so facts without a probe count as nothing existing.
  auto exists = [&](const std::string& p) { return !p.empty() && f.exists && f.exists(p); };
  LibraryProgramPath.clear();
  ProgramFolder.clear();
  if (f.keyOpens) {
    char text[257] = {};
    if (RegReadString("EP", text, 256) && exists(text)) LibraryProgramPath = text;
    ProgramFolder = FolderFromLibrary(f.helpPath, LibraryProgramPath, exists);
    HelpFilePath = RegReadString("HP", text, 256) ? std::string(text) : f.helpPath;
  } else {
    HelpFilePath = f.helpPath;
  }
  // Read even when keyOpens is false; External of 1 drops the folder found above so that Location
  // decides.
  uint32_t external = 0;
  if (RegReadDword("External", &external) && external == 1) ProgramFolder.clear();
  if (ProgramFolder.empty()) {
    char location[261] = {};
    if (RegReadString("Location", location, 260) && location[0]) {
      // The path is probed in its stored case and lowered only afterwards.
      if (exists(location)) ProgramFolder = location;
      ProgramFolder = fx::AsciiLower(ProgramFolder);
    }
  }
  // Only the pointer is kept, so the picture must outlive its use through BuiltInMask.
  g_mask.store(f.mask);
  FxWorkerCount.store(FxClampWorkerCount(f.processors));
}

void SetStartUpFacts(FactsSource source) { g_facts.store(source); }

void EnsureStarted() {
  // If StartUp throws, the flag stays unset and the next call tries again.
  std::call_once(g_started, [] {
    const FactsSource source = g_facts.load();
    StartUp(source ? source() : StartUpFacts{});
    std::lock_guard lock(g_residentMutex);
    try {
      g_resident = std::make_unique<CFxYM>();
    } catch (...) {
      g_resident.reset();  // the resident effect is not needed by anything
    }
  });
}

void ExitInstance() {
  std::lock_guard lock(g_residentMutex);
  g_resident.reset();
}

const uint8_t* BuiltInMask() { return g_mask.load(); }

}  // namespace mapwipe
