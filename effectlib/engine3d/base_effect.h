// The first-generation library frame shared by the 3-D transition libraries:
// the library base (IEffectLibrary plus a virtual destructor) and the effect
// base (IVideoEffect plus a virtual destructor and Render), whose Process
// wraps the host in a MemoryAllocator and renders with the embedded scene.
#pragma once

#include <cstdint>

#include "effectlib/engine3d/scene.h"
#include "effectlib/framework/effect_table.h"
#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/protocol.h"
#include "platform/base/refcount.h"
#include "platform/base/wintypes.h"

namespace effectlib::engine3d {

class BaseEffectsLibrary : public IEffectLibrary {
 public:
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override;
  ULONG FXLIB_COM AddRef() override;
  ULONG FXLIB_COM Release() override;
  intptr_t FXLIB_MEMBER ShowHelp(HWND parent, int context_id) override;
  void* FXLIB_MEMBER Reserved() override { return nullptr; }
  IFrameProcessor* FXLIB_MEMBER CreateFrameProcessor() override;
  virtual ~BaseEffectsLibrary() = default;

 protected:
  // Registers the help file with the DLL's library services (the first
  // registration in a process holds).
  explicit BaseEffectsLibrary(const char* help_file);

 private:
  fx::RefCount count_{1};
};

// A point parameter as a render reads it: x and y in 0..1, y downward.
struct PointValue {
  float x, y;
};

class BaseEffect : public IVideoEffect {
 public:
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override;
  ULONG FXLIB_COM AddRef() override;
  ULONG FXLIB_COM Release() override;
  const char* FXLIB_MEMBER GetName() override { return table_.name; }
  uint32_t FXLIB_MEMBER GetFlags() override { return table_.flags; }
  bool FXLIB_MEMBER GetParamInfo(int index, ParamInfo* out) override {
    return FillParamInfo(table_, kFirstGeneration, index, out);
  }
  // Renders at the frame info's progress with a per-call allocator; false
  // without frame info.
  bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                            VideoFrame* destination, const FrameInfo* info) override;
  const char* FXLIB_MEMBER GetPresetName(int index) override { return PresetName(table_, index); }
  bool FXLIB_MEMBER GetPresetValue(int preset, int param, ParamValue* out) override {
    return PresetValue(table_, preset, param, out);
  }
  virtual ~BaseEffect() = default;
  // Draws one frame; the base draws nothing and fails.
  virtual bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                                   VideoFrame* destination, double progress, MemoryAllocator* allocator);

  const EffectTable& table() const { return table_; }
  Scene3D& scene() { return scene_; }

  // Parameter reads: the cell starts as the descriptor's default, so a
  // parameter the host does not answer reads as its default. Sliders and
  // point coordinates follow the slider policy of this generation (NaN reads
  // as the default); a check box is on when its first byte is nonzero.
  ParamValue ReadParam(IVideoHost* host, int index) const;
  float ReadSlider(IVideoHost* host, int index) const;
  int32_t ReadMenu(IVideoHost* host, int index) const;
  bool ReadCheck(IVideoHost* host, int index) const;
  PointValue ReadPoint(IVideoHost* host, int index) const;

 protected:
  explicit BaseEffect(const EffectTable& table) : table_(table) {}

  Scene3D scene_;

 private:
  fx::RefCount count_{1};
  const EffectTable& table_;
};

// Frames a render may draw with: present, and 4 bytes a pixel when they have
// pixels.
bool UsableFrames(const VideoFrame* a, const VideoFrame* b, const VideoFrame* destination);

}  // namespace effectlib::engine3d
