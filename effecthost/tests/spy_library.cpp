/*
 * Provides a fake effect library that records what a host does with it. SpyLibrary hands out
 * SpyEffect objects by index, and each Process call copies its arguments into one process-wide
 * log, questions the host about its interfaces, reference count and parameters, and then paints
 * the destination. Tests read the log through Log and clear it with ResetLog between runs. Object
 * counts go up in constructors and down in destructors, so a reference that a host fails to
 * release shows as an object still alive.
 */
#include "effecthost/tests/spy_library.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace effecthost::spy {

using namespace ::effectlib;

namespace {

SpyLog g_log;
std::atomic<int32_t> g_libraries{0};

// One table for the parameter descriptions, the questions Process asks and the preset cells, so
// the three cannot disagree about a kind.
constexpr int32_t kKinds[kParams] = {kKindPoint, kKindMenu, kKindSlider, kKindColour, kKindCheck, kKindGroup};

class SpyEffect final : public IVideoEffect {
 public:
  explicit SpyEffect(int index) : index_(index) {
    ++g_log.effects_created;
    ++g_log.effects_alive;
  }
  ~SpyEffect() { --g_log.effects_alive; }

  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return QueryOwnInterface(this, kIidVideoEffect, iid, out);
  }
  ULONG FXLIB_COM AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG FXLIB_COM Release() override {
    // The result of the decrement is kept in a local, because refs_ is gone once the object has
    // deleted itself. As the decrement is atomic, just one caller sees 0.
    const LONG n = --refs_;
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }
  const char* FXLIB_MEMBER GetName() override { return "Spy"; }
  uint32_t FXLIB_MEMBER GetFlags() override { return kFlagTransition; }
  bool FXLIB_MEMBER GetParamInfo(int index, ParamInfo* out) override {
    if (index < 0 || index >= kParams || !out) return false;
    if (index_ == kSlowEffect && index == 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    out->kind = kKinds[index];
    out->default_value = ParamValue::Word(0);
    std::strcpy(out->label, "spy");
    out->shown = 1;
    return true;
  }
  // The frame records may be null and are then not noted, but the host is used without a check and
  // must be valid.
  bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* a, const VideoFrame* b, VideoFrame* destination,
                            const FrameInfo* info) override {
    ++g_log.process_calls;
    g_log.last_index = index_;
    if (info) g_log.info = *info;
    if (a) g_log.a = *a;
    if (b) g_log.b = *b;
    if (destination) g_log.destination = *destination;
    // Stays null if the host refuses without writing to it. An allocator that is handed out comes
    // with a reference, which is given back so the probe does not alter the host's count.
    void* allocator = nullptr;
    g_log.allocator_answer = host->QueryInterface(kIidVideoAllocator, &allocator);
    if (allocator) static_cast<IUnknown*>(allocator)->Release();
    const ULONG before = host->AddRef();
    const ULONG after = host->Release();
    // Zero when the pair balances: a count of 1 goes to 2 and back to 1, and 2 - 1 - 1 = 0.
    g_log.host_refs_changed = static_cast<int32_t>(before) - 1 - static_cast<int32_t>(after);
    for (int i = 0; i < kParams; ++i) {
      // The pattern is laid down before asking, so a refused cell still holds it and a host that
      // writes before refusing is noticed.
      std::memset(&g_log.cells[i], 0x5C, sizeof(ParamValue));
      g_log.answered[i] = host->GetParam(i, &g_log.cells[i], kKinds[i]);
    }
    uint8_t probe[8];
    std::memset(probe, 0x5C, sizeof probe);
    g_log.past_end_answer = host->GetParam(kParams, probe, kKindSlider);
    g_log.negative_answer = host->GetParam(-1, probe, kKindPoint);
    g_log.wrong_kind_answer = host->GetParam(2, probe, kKindColour);
    // The three refusals share one buffer, so a changed byte tells that one of them wrote, but not
    // which. The AND keeps the result at 0 once a byte differs.
    g_log.untouched_after_refusals = 1;
    for (uint8_t v : probe) g_log.untouched_after_refusals &= v == 0x5C;
    if (destination && destination->data)
      for (int y = 0; y < destination->height; ++y) {
        // The stride is signed and the offset computed in pointer width, so row 1 of a bottom-up
        // frame lies before data in memory.
        auto* row = reinterpret_cast<uint32_t*>(destination->data + static_cast<intptr_t>(y) * destination->stride);
        for (int x = 0; x < destination->width; ++x) row[x] = kPaint;
      }
    return true;
  }
  const char* FXLIB_MEMBER GetPresetName(int index) override {
    return index >= 0 && index < kPresets ? kPresetNames[index] : nullptr;
  }
  bool FXLIB_MEMBER GetPresetValue(int preset, int param, ParamValue* out) override {
    if (!out || preset < 0 || preset >= kPresets || param < 0 || param >= kParams) return false;
    // A gap in the table: a host has to cope with a preset that lacks one value. PresetCell called
    // directly still gives 0.2 here.
    if (preset == 1 && param == 2) return false;
    *out = PresetCell(preset, param);
    return true;
  }

 private:
  std::atomic<LONG> refs_{1};
  int index_;
};

class SpyLibrary final : public IEffectLibrary {
 public:
  SpyLibrary() { ++g_libraries; }
  ~SpyLibrary() { --g_libraries; }
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return QueryOwnInterface(this, kIidEffectLibrary, iid, out);
  }
  ULONG FXLIB_COM AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG FXLIB_COM Release() override {
    const LONG n = --refs_;
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }
  const char* FXLIB_MEMBER GetName() override { return "Spy library"; }
  // The new effect starts with a count of 1 that belongs to the caller, whose Release destroys it.
  IVideoEffect* FXLIB_MEMBER CreateEffect(int index) override {
    return index >= 0 && index < kEffects ? new SpyEffect(index) : nullptr;
  }
  intptr_t FXLIB_MEMBER ShowHelp(HWND, int context) override {
    ++Log().help_calls;
    Log().help_context = context;
    return 0;
  }
  void* FXLIB_MEMBER Reserved() override { return nullptr; }
  IFrameProcessor* FXLIB_MEMBER CreateFrameProcessor() override { return nullptr; }

 private:
  std::atomic<LONG> refs_{1};
};

}  // namespace

// The extern declaration in the header gives this const array external linkage; without it the
// name would be private to this file.
const char* const kPresetNames[kPresets] = {"Spy One", "Spy Two", "A spy preset with a long name"};

// The values grow with the preset so that rows can be told apart: preset 2 has x 0.5, menu item 3,
// number 0.3, colour 0x00306090 and the box checked. The parameter indexes kKinds directly, so it
// must lie in 0 to 5.
ParamValue PresetCell(int preset, int param) {
  switch (kKinds[param]) {
    case kKindPoint: return ParamValue::Point(0.25f * preset, 0.5f);
    case kKindMenu: return ParamValue::Menu(preset + 1);
    case kKindSlider: return ParamValue::Slider(0.1f * (preset + 1));
    case kKindColour: return ParamValue::Colour(0x00102030u * static_cast<uint32_t>(preset + 1));
    case kKindCheck: return ParamValue::Check(preset % 2 == 0);
    default: return ParamValue{{0xAAAAAAAAu, 0xBBBBBBBBu}};
  }
}

SpyLog& Log() { return g_log; }
// The object counts stay: effects kept by live objects are still counted.
void ResetLog() {
  // Without these two, an effect that outlives the reset would take the alive count below zero
  // when it is destroyed.
  const int32_t created = g_log.effects_created, alive = g_log.effects_alive;
  std::memset(&g_log, 0, sizeof g_log);
  g_log.effects_created = created;
  g_log.effects_alive = alive;
}
IEffectLibrary* NewLibrary() { return new SpyLibrary; }
int32_t LibraryObjectsAlive() { return g_libraries; }

}  // namespace effecthost::spy
