// The host side of the effect-library protocol, as the stand-in host plays it:
// an IVideoHost over a table of parameter values read from the effect, the
// records built zero-initialised, and the description walk of an effect.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "effectlib/framework/protocol.h"

namespace fxhost::effectlib {

using ::effectlib::FrameInfo;
using ::effectlib::IVideoAllocator;
using ::effectlib::IVideoEffect;
using ::effectlib::IVideoHost;
using ::effectlib::ParamInfo;
using ::effectlib::ParamValue;
using ::effectlib::VideoFrame;

// Presets are counted up to this many; a library that never answers null stops here.
constexpr int kMaxPresets = 1000;
constexpr int kMaxParams = 256;

// What an effect says about itself, asked in the protocol's order: the name,
// GetParamInfo from 0 until false, GetPresetName from 0 until null, then
// GetPresetValue for each preset and parameter (a refused cell is zero).
struct EffectDescription {
  std::string name;
  std::vector<ParamInfo> params;
  std::vector<std::string> preset_names;
  std::vector<std::vector<ParamValue>> preset_cells;  // [preset][param]
};
EffectDescription Describe(IVideoEffect* effect);

// Parameter values for one effect: the kinds and defaults of its descriptors.
class ParamTableHost final : public IVideoHost {
 public:
  explicit ParamTableHost(const std::vector<ParamInfo>& params);

  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override;
  ULONG FXLIB_COM AddRef() override;
  ULONG FXLIB_COM Release() override;
  // Index (unsigned) below the parameter count and the declared kind: copies
  // the cell and answers true; otherwise false with the cell untouched.
  bool FXLIB_MEMBER GetParam(int index, void* value, int kind) override;
  bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
  int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}

  // Offers this allocator to QueryInterface (null: refuses IVideoAllocator, as every real host does).
  void OfferAllocator(IVideoAllocator* allocator) { allocator_ = allocator; }

  int size() const { return static_cast<int>(kinds_.size()); }
  int kind(int index) const { return kinds_[static_cast<size_t>(index)]; }
  ParamValue value(int index) const { return values_[static_cast<size_t>(index)]; }
  // False for an index outside the table.
  bool Set(int index, ParamValue value);
  // Parses VALUE by the parameter's kind: slider a stored value (0..1), menu an
  // item number, colour 0xBBGGRR (or #RRGGBB), check 0/1, point "x,y".
  bool SetFromText(int index, const std::string& text, std::string& error);
  // As SetFromText without the ranges: the value goes to the effect as
  // given. Sliders and points take any float ("nan", "inf", "-inf" too),
  // menus any 32-bit integer, colours and check boxes any 32-bit word.
  bool SetRawFromText(int index, const std::string& text, std::string& error);
  // Takes the preset's cells for every parameter it has.
  void Apply(const EffectDescription& description, int preset);

  ULONG references() const { return references_; }
  const std::vector<int>& reads() const { return reads_; }  // indices asked for, in order

 private:
  std::vector<int32_t> kinds_;
  std::vector<ParamValue> values_;
  std::vector<int> reads_;
  IVideoAllocator* allocator_ = nullptr;
  ULONG references_ = 1;  // owned by the caller; never deleted through Release
};

// A frame record over caller-owned pixels (reserved words and tag 0).
VideoFrame MakeFrame(uint8_t* data, int width, int height, int stride, int bytes_per_pixel = 4);
// The record of one frame: progress, time in seconds, frames per second.
FrameInfo MakeFrameInfo(double progress, double time, double rate);

// A deterministic 32-bit picture with varied colour and alpha (test fixture).
std::vector<uint8_t> FixturePicture(int width, int height);
// FNV-1a of a byte block, the fixture's committed hashes.
uint64_t Fnv1a(const uint8_t* data, size_t size);

}  // namespace fxhost::effectlib
