// The vesker source: a grayscale map of the frame's size from a picture
// file, a `.vkg` gradient description or the built-in default, placed into
// the frame and optionally stretched to the full range.
//
// Maps are row-major with a row step of the width rounded up to 8 samples;
// depth 1 holds 8-bit samples, depth 2 12-bit values in 16-bit samples. The
// source and the placed map are cached: an unchanged request returns the
// same pointer, valid until the next call on the object. One thread uses an
// object at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mapfx/core/vesker/vkg_format.h"

// Loader results.
enum FxVeskerResult { kVeskerOk = 0, kVeskerEmptyPath = 1, kVeskerCannotOpen = 2, kVeskerBad = 3, kVeskerNoMemory = 4 };

// The plug-in's "VKG" resource (497 in Vedazaz) as a 4,440-byte file image,
// or null when it is missing. Natively the built-in array; the Windows
// module installs its own lookup at start-up.
using FxVeskerResource = std::function<const uint8_t*(size_t* size)>;
void SetVeskerResource(FxVeskerResource lookup);

class CFxVesker {
 public:
  CFxVesker();
  virtual ~CFxVesker();
  CFxVesker(const CFxVesker&) = delete;
  CFxVesker& operator=(const CFxVesker&) = delete;

  // 2 selects 12-bit maps, anything else 8-bit; a change empties the object.
  int SetDepth(int n);
  int GetDepth() const { return depth_ == 2 ? 2 : 1; }

  // The placed map for the request, or null when memory runs out. *error
  // (may be null) is 0, or the loader's code when the named file could not
  // be used and the default map is returned instead. Paths ending in ".vkg"
  // (any case) are gradient descriptions; other paths are pictures.
  void* GetMap(const std::string& path, int width, int height, int flags, double offsetX, double offsetY,
               double angle, double aspect, int fit, int normalise, int invert, int* error);

  void Clear();
  void ClearTransformed();
  int LoadPicture(const std::string& path);
  int LoadGradientFile(const std::string& path, int width, int height, double aspect);
  int RasterizeDescription(const VkgDescription* d, int width, int height, double aspect);
  void* GetDefaultMap(int width, int height, int flags, double offsetX, double offsetY, double angle, int fit,
                      int normalise, int invert, double aspect);
  void* GetTransformed(int width, int height, int flags, double offsetX, double offsetY, double angle, int fit,
                       int normalise, int invert);
  void* Transform(int flags, double offsetX, double offsetY, double angle, int fit, int normalise, int invert);

  const std::string& Path() const { return path_; }
  // The source map as loaded or rasterised (row step in samples of the
  // depth), valid until the next call on the object; null when there is none.
  const uint8_t* SourceMap(int& width, int& height, int& rowStep) const;
  // Counters of the expensive steps, for callers that check the caching.
  int loads() const { return loads_; }
  int placements() const { return placements_; }

 private:
  struct Key {
    int flags = 0;
    double offsetX = -100, offsetY = -100, angle = 0;
    int fit = 0, normalise = 0, invert = 0;
    bool operator==(const Key&) const = default;
  };
  struct Map {
    std::vector<uint8_t> bytes;  // rowStep x height x depth
    int width = 0, height = 0, rowStep = 0, depth = 0;
    bool empty() const { return bytes.empty(); }
  };
  bool Allocate(Map& m, int width, int height);
  void FallbackSource(int width, int height);

  int depth_ = 1;
  std::string path_;
  Map source_, placed_;
  double aspect_ = 0;
  Key key_;
  int loads_ = 0, placements_ = 0;
};
