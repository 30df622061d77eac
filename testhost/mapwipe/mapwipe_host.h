// The host side of the wipe: what the editor's adapter does with Vovivazo's
// exports. It keeps the parameter block the host stores (or none), three
// frame buffers (source A, source B, destination; 32-bit blue-green-red-
// alpha, packed rows, top-down or bottom-up), and fills FxHostFrameOld for
// every ProcessFrame.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mapwipe/plugin/host_frame_old.h"
#include "testhost/picture.h"

namespace fxhost {

struct MapWipeExports {
  void* (*OpenEffect)() = nullptr;
  void (*CloseEffect)(void* effect) = nullptr;
  void (*ProcessFrame)(void* effect, const FxHostFrameOld* record) = nullptr;
  int (*GetData)(void* panel, void* buffer) = nullptr;
  void (*SetData)(void* panel, void* data, int kind) = nullptr;
  void* (*OpenExtDialog)(void* parent, int mode) = nullptr;
  void (*CloseExtDialog)(void* panel) = nullptr;
};

class MapWipeHost {
 public:
  explicit MapWipeHost(const MapWipeExports& exports) : x_(exports) {}
  ~MapWipeHost() { Close(); }
  MapWipeHost(const MapWipeHost&) = delete;
  MapWipeHost& operator=(const MapWipeHost&) = delete;

  // Both pictures have the frame size.
  bool SetSources(const Picture& a, const Picture& b, std::string& error);
  bool Open(std::string& error);
  void Close();
  void* Effect() const { return effect_; }

  // The stored block (at most 0x8000 bytes; the rest of the buffer zero), or none.
  bool SetBlock(const std::vector<uint8_t>& bytes, std::string& error);
  void DropBlock() { haveBlock_ = false; }

  // Record words the adapter chooses for each frame.
  int bottomUp = 0;
  int mode = 0;         // 3: no source A, the record's pixelsA is 0
  double pixelAspect = 1.0;

  bool Render(int index, int frameCount, Picture& out, std::string& error);
  const FxHostFrameOld& Record() const { return record_; }

 private:
  // Row y of the picture as the buffer holds it.
  int BufferRow(int y) const { return bottomUp ? height_ - 1 - y : y; }

  MapWipeExports x_;
  void* effect_ = nullptr;
  int width_ = 0, height_ = 0;
  Picture a_, b_;
  std::vector<uint32_t> bufA_, bufB_, bufDst_;
  std::vector<uint8_t> block_ = std::vector<uint8_t>(0x8000, 0);
  bool haveBlock_ = false;
  FxHostFrameOld record_{};
};

// A parameter block carrying only the given parameters, each as one static
// key: numbers, menu positions, texts (5, 54) or a colour word (34); the
// edge gradient (16) is not taken. False with a one-line error otherwise.
bool BuildWipeBlock(const std::vector<std::pair<int, std::string>>& params, std::vector<uint8_t>& block,
                    std::string& error);

// The stand-in host's six settings of the gallery (--preset 0..5).
struct WipeSetting {
  const char* name;
  std::vector<std::pair<int, std::string>> params;
};
const std::vector<WipeSetting>& WipeSettings();

}  // namespace fxhost
