// The second-generation object pattern: library and effect objects are their
// interface table and a reference count (8 bytes on 32-bit Windows), with no
// virtual destructor in their tables. Release deletes the concrete class, so
// every concrete class is final.
#pragma once

#include <new>

#include "effectlib/framework/effect_table.h"
#include "effectlib/framework/fail_softly.h"
#include "effectlib/framework/frame_processor.h"
#include "effectlib/framework/library_services.h"
#include "effectlib/framework/param_reading.h"
#include "effectlib/framework/protocol.h"
#include "platform/base/refcount.h"

namespace effectlib {

// QueryInterface and AddRef, one function each for every effect class.
class EffectBase : public IVideoEffect {
 public:
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return QueryOwnInterface(this, kIidVideoEffect, iid, out);
  }
  ULONG FXLIB_COM AddRef() override { return static_cast<ULONG>(count_.Increment()); }

 protected:
  EffectBase() = default;
  ~EffectBase() = default;
  int32_t Drop() { return count_.Decrement(); }

 private:
  fx::RefCount count_{1};
};

// An effect described by Self::Table(); Self writes Process.
template <class Self>
class EffectObject : public EffectBase {
 public:
  ULONG FXLIB_COM Release() override {
    const int32_t left = Drop();
    if (left == 0) delete static_cast<Self*>(this);
    return static_cast<ULONG>(left);
  }
  const char* FXLIB_MEMBER GetName() override { return Self::Table().name; }
  uint32_t FXLIB_MEMBER GetFlags() override { return Self::Table().flags; }
  bool FXLIB_MEMBER GetParamInfo(int index, ParamInfo* out) override {
    return FillParamInfo(Self::Table(), kSecondGeneration, index, out);
  }
  const char* FXLIB_MEMBER GetPresetName(int index) override { return PresetName(Self::Table(), index); }
  bool FXLIB_MEMBER GetPresetValue(int preset, int param, ParamValue* out) override {
    return PresetValue(Self::Table(), preset, param, out);
  }

  // A new object with count 1, null when memory runs out.
  static IVideoEffect* Create() { return new (std::nothrow) Self; }

  // Parameter reads over the defaults of Self::Table(); sliders by the
  // slider policy of this generation.
  static ParamValue ReadParam(IVideoHost* host, int index) { return effectlib::ReadParam(host, Self::Table(), index); }
  static float ReadSlider(IVideoHost* host, int index) {
    return effectlib::ReadSlider(host, Self::Table(), kSecondGeneration, index);
  }

 protected:
  EffectObject() = default;
  ~EffectObject() = default;
};

// One effect object of a library whose effects each write Render: its table
// and its Process, which is Render with no exception leaving it (false when
// the work throws, as when memory cannot be had).
#define FXLIB_RENDERED_EFFECT(Class)                                                                       \
  class Class final : public EffectObject<Class> {                                                         \
   public:                                                                                                 \
    static const EffectTable& Table();                                                                     \
    bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,    \
                              VideoFrame* destination, const FrameInfo* info) override {                   \
      return FailSoftly(false, [&] { return Render(host, source_a, source_b, destination, info); });       \
    }                                                                                                      \
                                                                                                           \
   private:                                                                                                \
    bool Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,                  \
                VideoFrame* destination, const FrameInfo* info);                                           \
  }

// The placeholder preset of several filters: "Temp" with two zero cells;
// the cells of further parameters are refused.
constexpr const char* kTempPresetNames[] = {"Temp"};
constexpr PresetCell kTempPresetRows[][2] = {{Raw(0), Raw(0)}};

// A library object; Self gives GetName and CreateEffect.
template <class Self>
class LibraryObject : public IEffectLibrary {
 public:
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return QueryOwnInterface(this, kIidEffectLibrary, iid, out);
  }
  ULONG FXLIB_COM AddRef() override { return static_cast<ULONG>(count_.Increment()); }
  ULONG FXLIB_COM Release() override {
    const int32_t left = count_.Decrement();
    if (left == 0) delete static_cast<Self*>(this);
    return static_cast<ULONG>(left);
  }
  intptr_t FXLIB_MEMBER ShowHelp(HWND parent, int context_id) override {
    return LibraryServices::Instance().ShowHelp(parent, context_id);
  }
  void* FXLIB_MEMBER Reserved() override { return nullptr; }
  IFrameProcessor* FXLIB_MEMBER CreateFrameProcessor() override { return new (std::nothrow) FrameProcessor; }

 protected:
  LibraryObject() = default;
  ~LibraryObject() = default;

 private:
  fx::RefCount count_{1};
};

}  // namespace effectlib
