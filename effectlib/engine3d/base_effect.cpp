/*
 * Reference counting and interface lookup for the library and effect objects, and the path from a
 * host's Process call to a subclass's Render. Process lends the embedded scene an allocator for
 * the length of the call, and the Read methods give a Render its parameters, with the effect's
 * table supplying the defaults.
 */
#include "effectlib/engine3d/base_effect.h"

#include <cmath>
#include <new>

#include "effectlib/framework/fail_softly.h"
#include "effectlib/framework/frame_processor.h"
#include "effectlib/framework/library_services.h"
#include "effectlib/framework/param_reading.h"

namespace effectlib::engine3d {
namespace {

float Coordinate(float v, float fallback) { return SliderValue(v, fallback, kFirstGeneration.nan_slider); }

}  // namespace

BaseEffectsLibrary::BaseEffectsLibrary(const char* help_file) {
  LibraryServices::Instance().Initialize(LibraryModule(), this, help_file);
}

HRESULT BaseEffectsLibrary::QueryInterface(REFIID iid, void** out) {
  return QueryOwnInterface(this, kIidEffectLibrary, iid, out);
}

ULONG BaseEffectsLibrary::AddRef() { return static_cast<ULONG>(count_.Increment()); }

ULONG BaseEffectsLibrary::Release() {
  // The result is kept in a local because count_ is gone once the object deletes itself; count_
  // starts at 1, so the creator owes one Release.
  const int32_t n = count_.Decrement();
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

intptr_t BaseEffectsLibrary::ShowHelp(HWND parent, int context_id) {
  return LibraryServices::Instance().ShowHelp(parent, context_id);
}

IFrameProcessor* BaseEffectsLibrary::CreateFrameProcessor() { return new (std::nothrow) FrameProcessor(); }

HRESULT BaseEffect::QueryInterface(REFIID iid, void** out) { return QueryOwnInterface(this, kIidVideoEffect, iid, out); }

ULONG BaseEffect::AddRef() { return static_cast<ULONG>(count_.Increment()); }

ULONG BaseEffect::Release() {
  const int32_t n = count_.Decrement();
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

bool BaseEffect::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                         VideoFrame* destination, const FrameInfo* info) {
  if (info == nullptr) return false;
  MemoryAllocator allocator(host);
  // The scene outlives this call but the allocator is a local, so the pointer is cleared below and
  // would dangle otherwise. Calls on one effect share the scene and must not overlap.
  scene_.allocator = &allocator;
  const bool result =
      FailSoftly(false, [&] { return Render(host, source_a, source_b, destination, info->progress, &allocator); });
  scene_.allocator = nullptr;
  return result;
}

bool BaseEffect::Render(IVideoHost*, const VideoFrame*, const VideoFrame*, VideoFrame*, double, MemoryAllocator*) {
  return false;
}

ParamValue BaseEffect::ReadParam(IVideoHost* host, int index) const {
  return effectlib::ReadParam(host, table_, index);
}

float BaseEffect::ReadSlider(IVideoHost* host, int index) const {
  return effectlib::ReadSlider(host, table_, kFirstGeneration, index);
}

int32_t BaseEffect::ReadMenu(IVideoHost* host, int index) const { return ReadParam(host, index).menu(); }

bool BaseEffect::ReadCheck(IVideoHost* host, int index) const { return ReadParam(host, index).bytes[0] != 0; }

PointValue BaseEffect::ReadPoint(IVideoHost* host, int index) const {
  // The default cell is read as well so that each coordinate falls back on its own: a NaN x takes
  // the default x while y is kept.
  const ParamValue v = ReadParam(host, index), d = DefaultCell(table_, index);
  return {Coordinate(v.x(), d.x()), Coordinate(v.y(), d.y())};
}

bool UsableFrames(const VideoFrame* a, const VideoFrame* b, const VideoFrame* destination) {
  for (const VideoFrame* f : {a, b, destination}) {
    if (f == nullptr) return false;
    // A frame without pixels passes whatever its pixel size, so a true result does not promise
    // data to draw on.
    if (f->data != nullptr && f->bytes_per_pixel != 4) return false;
  }
  return true;
}

}  // namespace effectlib::engine3d
