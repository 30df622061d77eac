// The host side of the map-driven plug-ins: what the editor's adapter does
// with the nine exports. It keeps the parameter block the host stores, three
// frame buffers (source A, source B, destination; 32-bit blue-green-red-alpha,
// packed rows), a clip for each source, and fills FxHostFrame for every
// ProcessFrame. Calling order: OpenEffect once, ProcessFrame per frame,
// CloseEffect at the end; GetDefaultData stands alone.
//
// The frame-request callback answers any index from the clips: called with
// the effect as its target it fills both source buffers with that frame;
// with any other target it writes one frame of source A there, the record's
// height in rows of its width, the record's stride apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapfx/core/host/frame.h"
#include "testhost/mapfx/source_clip.h"
#include "testhost/picture.h"

namespace fxhost {

struct MapFxExports {
  void* (*OpenEffect)(unsigned type) = nullptr;
  void (*CloseEffect)(void* effect, unsigned type) = nullptr;
  void (*ProcessFrame)(void* effect, const FxHostFrame* record) = nullptr;
  int (*GetDefaultData)(void* buffer, unsigned type) = nullptr;
  void* (*OpenExtDialog)(void* parent, int editorMode, unsigned type) = nullptr;
  void (*CloseExtDialog)(void* panel) = nullptr;
  int (*GetData)(void* panel, void* buffer) = nullptr;
  void (*SetData)(void* panel, void* data, int kind) = nullptr;
  int (*DoExtDialog)(void* reserved, const FxHostFrame* record, unsigned type) = nullptr;
};

// Names of the effect types 0..12.
extern const char* const kMapFxEffectNames[13];

class MapFxHost {
 public:
  static constexpr int kBlockBytes = 0x8000;

  explicit MapFxHost(const MapFxExports& exports);
  ~MapFxHost();
  MapFxHost(const MapFxHost&) = delete;
  MapFxHost& operator=(const MapFxHost&) = delete;

  // Source frames by index; both clips have one size, the frame size.
  bool SetClip(SourceClip a, SourceClip b, std::string& error);
  // Clips of pictures: a clip shorter than the effect repeats its last frame.
  bool SetClip(std::vector<Picture> a, std::vector<Picture> b, std::string& error);

  bool Open(unsigned type, std::string& error);
  // Drives an effect made elsewhere (the host neither opens nor closes it).
  void Attach(void* effect, unsigned type);
  void Close();
  void* Effect() const { return effect_; }

  // The stored block: the effect type's defaults, or bytes from a file (at
  // most 0x8000; the rest of the buffer is zero). Without a block the record
  // carries a null block pointer.
  bool DefaultBlock(std::string& error);
  bool SetBlock(const std::vector<uint8_t>& bytes, std::string& error);
  void DropBlock() { haveBlock_ = false; }
  // Makes a parameter of the stored block static with a value: a number for
  // 8-byte values, a whole number (decimal or 0x hex) for 4-byte ones, text
  // for longer ones. False with a one-line error when the block has no such
  // parameter or the value does not fit it.
  bool SetParam(int id, const std::string& value, std::string& error);
  // The vesker file of the stored block: its first two 262-byte texts, the
  // vesker name and full path of every vesker effect.
  bool SetVesker(const std::string& path, std::string& error);
  const std::vector<uint8_t>& Block() const { return block_; }

  // Record words the adapter chooses for each frame.
  int fieldFlags = 3;
  int lowerFieldFirst = 0;
  int hostFlags = 0;
  double pixelAspect = 1.0;

  // Fills the buffers with frame `index`, calls ProcessFrame and copies the destination out.
  bool Render(int index, int frameCount, Picture& out, std::string& error);
  const FxHostFrame& Record() const { return record_; }
  // Frames the effect asked for through the frame-request callback during
  // the last Render, in order; and the calls since the host was made.
  const std::vector<int>& Requests() const { return requests_; }
  long long Calls() const { return calls_; }

 private:
  static int RequestFrame(int32_t zero, int32_t frame, void* effect, void* context);
  // Offsets of the stored block's key blocks, in order; false for a block that does not walk.
  bool KeyBlocks(std::vector<size_t>& offsets) const;
  bool ReplaceStatic(size_t offset, const std::vector<uint8_t>& value, std::string& error);
  void FillSources(int frame);

  MapFxExports x_;
  void* effect_ = nullptr;
  unsigned type_ = 0;
  bool owned_ = false;
  SourceClip clipA_, clipB_;
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> bufA_, bufB_, bufDst_;
  std::vector<uint8_t> block_;
  bool haveBlock_ = false;
  FxHostFrame record_{};
  std::vector<int> requests_;
  long long calls_ = 0;
};

}  // namespace fxhost
