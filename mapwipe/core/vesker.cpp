/*
 * Answers a frame-sized grayscale map through two cached stages: a source, taken from a picture, a
 * gradient description or the default, and a placed map made from it. GetMap picks a loader by the
 * file's extension and turns to GetDefaultMap when loading fails; Placed then runs Transform
 * unless the stored key already matches the request. An empty path_ stands for a source that came
 * from no file. The file loaders fill a temporary Map and move it in last, so a failed load keeps
 * the old source.
 */
#include "mapwipe/core/vesker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "mapfx/core/kernels/procedural.h"
#include "mapfx/core/vesker/placement.h"
#include "mapfx/core/vesker/vkg_raster.h"
#include "mapwipe/core/default_vkg.h"
#include "mapwipe/core/sampling.h"
#include "platform/base/ascii.h"

namespace mapwipe {
namespace {

constexpr int kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t{1} << 27;

// Rounds up to a multiple of 8: 13 gives 16, and 16 stays 16. The step counts samples, not bytes,
// so uint16_t rows can be indexed with it directly.
int RowStep(int width) { return (width + 7) & ~7; }

}  // namespace

// Cached samples have the old width, so a change must empty both maps. Asking an 8-bit object for
// 3 resolves to 1 and keeps them.
int CFxVesker::SetDepth(int n) {
  const int d = n == 2 ? 2 : 1;
  if (d != depth_) {
    Clear();
    depth_ = d;
  }
  return depth_;
}

void CFxVesker::Clear() {
  source_ = Map{};
  path_.clear();
  aspect_ = 0;
  ClearTransformed();
}

void CFxVesker::ClearTransformed() {
  placed_ = Map{};
  placedValid_ = false;
  key_ = Key{};
}

// Empties m first, so a refusal leaves no stale map behind. depth_ doubles as the bytes per
// sample: 13 x 10 at depth 2 takes 16 * 10 * 2 = 320 zeroed bytes.
bool CFxVesker::Allocate(Map& m, int width, int height) {
  m = Map{};
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || int64_t{width} * height > kMaxPixels)
    return false;
  try {
    m.bytes.assign(static_cast<size_t>(RowStep(width)) * height * depth_, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m.width = width;
  m.height = height;
  m.rowStep = RowStep(width);
  m.depth = depth_;
  return true;
}

void* CFxVesker::GetMap(const std::string& path, int width, int height, int flags, double offsetX, double offsetY,
                        double angle, double aspect, int fit, int normalise, int invert, int* code) {
  if (code) *code = 0;
  const Key key{width, height, depth_, flags, offsetX, offsetY, angle, fit, normalise, invert};
  if (path.empty()) {
    if (!path_.empty()) Clear();
    return GetDefaultMap(width, height, flags, offsetX, offsetY, angle, fit, normalise, invert, aspect);
  }
  // A file that fails leaves the source as it was, so a cached default costs
  // one attempt per call and nothing more.
  int result;
  if (fx::EndsWithNoCase(path, ".vkg")) {
    // A description is rasterised at the frame's size, so a new size or aspect needs a new raster.
    // A picture keeps its own size and is scaled by Transform, hence the shorter test below.
    if (path_ == path && !source_.empty() && source_.width == width && source_.height == height &&
        aspect_ == aspect && source_.depth == depth_)
      return Placed(key);
    result = LoadGradientFile(path, width, height, aspect);
  } else {
    if (path_ == path && !source_.empty() && source_.depth == depth_) return Placed(key);
    result = LoadPicture(path);
  }
  if (result == kVeskerOk) return Placed(key);
  if (code) *code = result;
  return GetDefaultMap(width, height, flags, offsetX, offsetY, angle, fit, normalise, invert, aspect);
}

void* CFxVesker::GetDefaultMap(int width, int height, int flags, double offsetX, double offsetY, double angle,
                               int fit, int normalise, int invert, double aspect) {
  const Key key{width, height, depth_, flags, offsetX, offsetY, angle, fit, normalise, invert};
  // path_ must be empty here, or a file's map placed with an equal key would be answered as the
  // default.
  if (path_.empty() && !source_.empty() && placedValid_ && key_ == key) return placed_.bytes.data();
  size_t size = 0;
  const uint8_t* file = FindDefaultDescription(&size);
  VkgDescription d;
  if (file && size >= kVkgFileSize) {
    std::memcpy(d.bytes, file + kVkgHeaderSize, kVkgDescriptionSize);
    if (RasterizeDescription(&d, width, height, aspect) != kVeskerOk) file = nullptr;
  } else {
    file = nullptr;
  }
  if (!file) Procedural(width, height);
  if (source_.empty()) return nullptr;
  path_.clear();
  return Placed(key);
}

void CFxVesker::Procedural(int width, int height) {
  Clear();
  if (!Allocate(source_, width, height)) return;
  // Values move up four bits for 12-bit maps, so 200 becomes 3200.
  const int shift = depth_ == 2 ? 4 : 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int v = static_cast<int>(GradientValue(x, y, width, height, 9, 2, 2, true, true, true, nullptr, nullptr))
                    << shift;
      const size_t i = static_cast<size_t>(y) * source_.rowStep + x;
      if (shift)
        reinterpret_cast<uint16_t*>(source_.bytes.data())[i] = static_cast<uint16_t>(v);
      else
        source_.bytes[i] = static_cast<uint8_t>(v);
    }
}

int CFxVesker::RasterizeDescription(const VkgDescription* d, int width, int height, double aspect) {
  if (!d) return kVeskerEmptyPath;
  Map m;
  if (!Allocate(m, width, height)) return kVeskerNoMemory;
  if (depth_ == 2)
    VkgRasterize12(width, height, m.rowStep, d, reinterpret_cast<uint16_t*>(m.bytes.data()), aspect);
  else
    VkgRasterize8(width, height, m.rowStep, d, m.bytes.data(), aspect);
  // Nothing can fail from here on. The placed map still shows the old source, so its flag must
  // drop, or Placed would answer it for an unchanged key.
  source_ = std::move(m);
  placedValid_ = false;
  path_.clear();
  aspect_ = aspect;
  ++loads_;
  return kVeskerOk;
}

int CFxVesker::LoadGradientFile(const std::string& path, int width, int height, double aspect) {
  if (path.empty()) return kVeskerEmptyPath;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return kVeskerCannotOpen;
  uint8_t bytes[kVkgFileSize];
  const size_t n = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  VkgDescription d;
  if (VkgReadFile(bytes, n, &d) != 0) return kVeskerBad;
  const int code = RasterizeDescription(&d, width, height, aspect);
  // Set after rasterising, which clears path_; in the other order the name would be lost and the
  // next call would read the file again.
  if (code == kVeskerOk) path_ = path;
  return code;
}

int CFxVesker::LoadPicture(const std::string& path) {
  ::CFxVesker decoder;
  decoder.SetDepth(depth_);
  const int code = decoder.LoadPicture(path);
  if (code != kVeskerOk) return code;
  int w = 0, h = 0, step = 0;
  const uint8_t* map = decoder.SourceMap(w, h, step);
  Map m;
  if (!map || !Allocate(m, w, h)) return kVeskerNoMemory;
  // The decoder is local, so its map is copied before it goes. The length comes from m, which
  // relies on both maps having the same row step and sample size.
  std::memcpy(m.bytes.data(), map, m.bytes.size());
  source_ = std::move(m);
  placedValid_ = false;
  path_ = path;
  aspect_ = 0;
  ++loads_;
  return kVeskerOk;
}

// Keeps the buffer when size and depth still fit, so a changed angle or offset costs a transform
// but no allocation. Null means the allocation failed.
void* CFxVesker::Placed(const Key& key) {
  if (placedValid_ && key_ == key) return placed_.bytes.data();
  if (placed_.empty() || placed_.width != key.width || placed_.height != key.height || placed_.depth != depth_) {
    ClearTransformed();
    if (!Allocate(placed_, key.width, key.height)) return nullptr;
  }
  Transform(key);
  return placed_.bytes.data();
}

// Rotation or fit comes first and takes the offsets along; sliding and resizing follow; the mirror
// calls serve equal sizes with nothing moved, a plain copy included. A 640 x 480 picture for a
// 1920 x 1080 frame, with no angle, fit or offset, takes the middle branch.
void CFxVesker::Transform(const Key& k) {
  const Map& s = source_;
  Map& d = placed_;
  const bool wide = depth_ == 2;
  const uint8_t* s8 = s.bytes.data();
  const auto* s16 = reinterpret_cast<const uint16_t*>(s8);
  uint8_t* d8 = d.bytes.data();
  auto* d16 = reinterpret_cast<uint16_t*>(d8);
  const uint16_t x16 = k.invert ? 4095 : 0;
  if (k.angle != 0 || k.fit) {
    if (wide)
      RotateMap12(s.width, s.height, s.rowStep, s16, d.width, d.height, d.rowStep, d16, k.offsetX, k.offsetY, k.angle,
                  k.fit, k.flags, x16);
    else
      RotateMap8(s.width, s.height, s.rowStep, s8, d.width, d.height, d.rowStep, d8, k.offsetX, k.offsetY, k.angle,
                 k.fit, k.flags, k.invert);
  } else if (k.offsetX != 0 || k.offsetY != 0 || s.width != d.width || s.height != d.height) {
    const float ox = static_cast<float>(k.offsetX), oy = static_cast<float>(k.offsetY);
    if (wide)
      OffsetZoomMap12(s.width, s.height, s.rowStep, s16, d.width, d.height, d.rowStep, d16, ox, oy, k.flags, x16);
    else
      PlaceMap8(s.width, s.height, s.rowStep, s8, d.width, d.height, d.rowStep, d8, ox, oy, k.flags, k.invert);
  } else if (wide) {
    MirrorMap16(s16, s.width, s.height, s.rowStep, d16, d.rowStep, k.flags, x16);
  } else {
    MirrorMap8(s8, s.width, s.height, s.rowStep, d8, d.rowStep, k.flags, k.invert ? 255 : 0);
  }
  if (k.normalise) {
    if (wide)
      NormaliseMap16(d16, d.width, d.height, d.rowStep);
    else
      NormaliseMap8(d8, d.width, d.height, d.rowStep);
  }
  key_ = k;
  placedValid_ = true;
}

}  // namespace mapwipe
