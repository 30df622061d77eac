// The film effect objects: the generic adapter effect over the registry
// (CRsOstranyEffect) and the object every film-look filter is, both an
// IVideoEffect and an IVideoHost. Its host side answers the pipeline's
// requests for listed parameters from the filter's own rows or fixed cells,
// asking the editor host: the host passed to the Process running now (it is
// forgotten when Process returns, so nothing later reaches a host that may
// be gone). One process-wide lock serialises every Process of the library:
// the registry, the generator and the contrast table are shared.
#pragma once

#include <mutex>

#include "effectlib/film/film_maps.h"
#include "effectlib/film/film_pipeline.h"
#include "effectlib/framework/effect_table.h"
#include "effectlib/framework/protocol.h"
#include "platform/base/refcount.h"

namespace effectlib::cinelka {

std::mutex& ProcessLock();
// Under ProcessLock.
FilmState& ProcessState();

// The one-time start of the library in a process: the registry built and
// described, the generator seeded from the tick count (or the environment's
// fixed seed).
void StartLibrary();
// Seeds the generator (tests); after StartLibrary.
void SeedFilmGenerator(uint32_t seed);

// Frame times are kept to 0 .. one day (NaN as 0): the scratch simulation and
// the flicker draws grow with the time.
constexpr double kLongestTime = 86400;

class CRsOstranyEffect final : public IVideoEffect {
 public:
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return QueryOwnInterface(this, kIidVideoEffect, iid, out);
  }
  ULONG FXLIB_COM AddRef() override { return static_cast<ULONG>(count_.Increment()); }
  // The embedded instance is never deleted through Release.
  ULONG FXLIB_COM Release() override { return static_cast<ULONG>(count_.Decrement()); }
  const char* FXLIB_MEMBER GetName() override { return "Cinelka"; }
  uint32_t FXLIB_MEMBER GetFlags() override { return kFlagFilter; }
  // The n-th listed registry entry, each entry described in turn on the way.
  bool FXLIB_MEMBER GetParamInfo(int index, ParamInfo* out) override;
  // Reads every listed parameter from `host` by its listed number, then runs
  // the pipeline over the common area of source A and the destination.
  // False, writing nothing, for a missing record or an invalid slot.
  bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                            VideoFrame* destination, const FrameInfo* info) override;
  const char* FXLIB_MEMBER GetPresetName(int) override { return nullptr; }
  bool FXLIB_MEMBER GetPresetValue(int, int, ParamValue*) override { return false; }

 private:
  fx::RefCount count_{1};
};

// How a filter writes its ParamInfo records: the kind's fields, label and
// panel rectangle over the caller's record (not cleared first).
constexpr GenerationRules kFilmRules{.default_bytes = GenerationRules::DefaultBytes::kKindBytes,
                                     .texts = GenerationRules::Texts::kWritten,
                                     .nan_slider = GenerationRules::NanSlider::kZero};

// The host side's answer for listed parameter `index` by the filter's map
// column; false without an editor host or past the last listed parameter.
bool AnswerParam(int column, IVideoHost* editor, int index, void* value, int kind);

// A film-look filter: Self gives Table() and kColumn (its map column).
template <class Self>
class FilmEffect : public IVideoEffect, public IVideoHost {
 public:
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_FAIL;
    *out = nullptr;
    if (fx::SameGuid(iid, kIidUnknown) || fx::SameGuid(iid, kIidVideoEffect)) {
      *out = static_cast<IVideoEffect*>(this);
    } else if (fx::SameGuid(iid, kIidVideoHost)) {
      *out = static_cast<IVideoHost*>(this);
    } else {
      return editor_ != nullptr ? editor_->QueryInterface(iid, out) : E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG FXLIB_COM AddRef() override { return static_cast<ULONG>(count_.Increment()); }
  ULONG FXLIB_COM Release() override {
    const int32_t left = count_.Decrement();
    if (left == 0) delete static_cast<Self*>(this);
    return static_cast<ULONG>(left);
  }

  const char* FXLIB_MEMBER GetName() override { return Self::Table().name; }
  uint32_t FXLIB_MEMBER GetFlags() override { return kFlagFilter; }
  bool FXLIB_MEMBER GetParamInfo(int index, ParamInfo* out) override {
    return FillParamInfo(Self::Table(), kFilmRules, index, out);
  }
  bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                            VideoFrame* destination, const FrameInfo* info) override {
    std::lock_guard<std::mutex> lock(ProcessLock());
    editor_ = host;
    const bool done = inner_.Process(static_cast<IVideoHost*>(this), source_a, source_b, destination, info);
    editor_ = nullptr;
    return done;
  }
  const char* FXLIB_MEMBER GetPresetName(int index) override { return PresetName(Self::Table(), index); }
  bool FXLIB_MEMBER GetPresetValue(int preset, int param, ParamValue* out) override {
    return PresetValue(Self::Table(), preset, param, out);
  }

  bool FXLIB_MEMBER GetParam(int index, void* value, int kind) override {
    return AnswerParam(Self::kColumn, editor_, index, value, kind);
  }
  bool FXLIB_MEMBER Reserved4(int32_t a, int32_t b, int32_t c) override {
    return editor_ != nullptr && editor_->Reserved4(a, b, c);
  }
  int32_t FXLIB_MEMBER Reserved5(int32_t a, int32_t b) override {
    return editor_ != nullptr ? editor_->Reserved5(a, b) : 0;
  }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}

  // A new object with count 1, null when memory runs out.
  static IVideoEffect* Create() { return new (std::nothrow) Self; }

 protected:
  FilmEffect() = default;
  ~FilmEffect() = default;

 private:
  CRsOstranyEffect inner_;
  IVideoHost* editor_ = nullptr;
  fx::RefCount count_{1};
};

}  // namespace effectlib::cinelka
