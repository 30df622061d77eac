// The wipe's vesker source: a grayscale map of the frame's size from a
// picture file, a `.vkg` gradient description (".vkg" in any case) or the
// built-in default, turned, slid, zoomed, mirrored (flags bit 0 across,
// bit 1 down), inverted and optionally stretched to the full range.
//
// Depth 1 holds 8-bit samples, depth 2 12-bit values in 16-bit samples; map
// rows are the width rounded up to 8 samples. The source and the placed map
// are cached; a pointer answered stays valid until the next call. Pictures
// are decoded by the core's vesker source (gray (R 64 + G 128 + B 64) >> 8);
// placement uses the wipe's own transforms (sampling.h). One thread uses an
// object at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapfx/core/vesker/vesker.h"

namespace mapwipe {

// Loader results, as the core's: 0 ok, 1 empty path, 2 cannot open, 3 bad file, 4 no memory.
using VeskerResult = FxVeskerResult;

class CFxVesker {
 public:
  CFxVesker() = default;
  virtual ~CFxVesker() = default;
  CFxVesker(const CFxVesker&) = delete;
  CFxVesker& operator=(const CFxVesker&) = delete;

  // 2 selects 12-bit maps, anything else 8-bit; a change empties the object.
  int SetDepth(int n);
  int GetDepth() const { return depth_; }

  // The placed map, or null when memory runs out. *code (may be null) is 0,
  // or the loader's code when the file could not be used and the default map
  // is answered instead. A picture is read again only when its path or the
  // depth changed; a description also when the size or the aspect changed.
  void* GetMap(const std::string& path, int width, int height, int flags, double offsetX, double offsetY,
               double angle, double aspect, int fit, int normalise, int invert, int* code);
  // The built-in description rasterised at the size (the procedural diamond
  // when it is missing), placed. Reused as it is for an unchanged request
  // while no file is loaded, whatever the aspect.
  void* GetDefaultMap(int width, int height, int flags, double offsetX, double offsetY, double angle, int fit,
                      int normalise, int invert, double aspect);

  void Clear();
  void ClearTransformed();
  int LoadPicture(const std::string& path);
  int LoadGradientFile(const std::string& path, int width, int height, double aspect);
  int RasterizeDescription(const VkgDescription* d, int width, int height, double aspect);

  const std::string& Path() const { return path_; }
  int loads() const { return loads_; }  // sources decoded or rasterised

 private:
  struct Key {
    int width = 0, height = 0, depth = 0, flags = 0;
    double offsetX = -100, offsetY = -100, angle = 0;
    int fit = 0, normalise = 0, invert = 0;
    bool operator==(const Key&) const = default;
  };
  struct Map {
    std::vector<uint8_t> bytes;
    int width = 0, height = 0, rowStep = 0, depth = 0;
    bool empty() const { return bytes.empty(); }
  };
  bool Allocate(Map& m, int width, int height);
  void Procedural(int width, int height);
  void* Placed(const Key& key);
  void Transform(const Key& key);

  int depth_ = 1;
  std::string path_;
  Map source_, placed_;
  bool placedValid_ = false;
  Key key_;
  double aspect_ = 0;  // of a rasterised source
  int loads_ = 0;
};

}  // namespace mapwipe
