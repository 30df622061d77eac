/*
 * Serves a gray map of a requested size from a gradient file, a picture or a default, in two
 * cached stages. The source holds the loaded or rasterised samples; the placed map is the source
 * after scaling, offset, rotation, mirroring, inversion and normalising, stored with the key of
 * its settings. GetMap picks the loader by file extension and falls back to the default when it
 * fails, and the requests end in Transform unless the placed map already fits. An empty path_
 * marks the source as the default one, so loaders set it last. Returned pointers lead into buffers
 * the object owns and are overwritten or freed by later calls.
 */
#include "mapfx/core/vesker/vesker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "mapfx/core/kernels/procedural.h"
#include "mapfx/core/vesker/placement.h"
#include "mapfx/core/vesker/vkg_raster.h"
#include "platform/base/ascii.h"
#include "platform/picture/picture.h"

namespace {

constexpr int kMaxSide = 32768;
// Both limits apply: 32768 x 4096 is exactly 2^27 and passes, 32768 x 4097 does not.
constexpr int64_t kMaxPixels = int64_t(1) << 27;

// A function-local static is built on first use, so it also works for callers that run during
// static initialisation.
FxVeskerResource& ResourceLookup() {
  static FxVeskerResource lookup = [](size_t* size) {
    *size = kVkgFileSize;
    return VkgBuiltInFile();
  };
  return lookup;
}

// Rounds up to a multiple of 8, counted in samples and not in bytes: 97 becomes 104, 720 stays
// 720.
int RowStep(int width) { return (width + 7) & ~7; }

int FromPicture(fx::picture::Result r) {
  switch (r) {
    case fx::picture::Result::Ok: return kVeskerOk;
    case fx::picture::Result::EmptyPath: return kVeskerEmptyPath;
    case fx::picture::Result::CannotOpen: return kVeskerCannotOpen;
    case fx::picture::Result::OutOfMemory: return kVeskerNoMemory;
    default: return kVeskerBad;
  }
}

}  // namespace

// Applies to all objects in the process. An object that already holds a default source keeps it
// until its size, depth or aspect changes or another source replaces it.
void SetVeskerResource(FxVeskerResource lookup) { ResourceLookup() = std::move(lookup); }

CFxVesker::CFxVesker() = default;
CFxVesker::~CFxVesker() = default;

// Anything other than 2 means 8-bit samples. A real change drops both maps, because their buffers
// were sized for the old depth.
int CFxVesker::SetDepth(int n) {
  const int d = n == 2 ? 2 : 1;
  if (d != depth_) {
    Clear();
    depth_ = d;
  }
  return depth_;
}

// Depth and the two counters survive; only the cached maps and what describes them are reset.
void CFxVesker::Clear() {
  source_ = Map{};
  path_.clear();
  aspect_ = 0;
  ClearTransformed();
}

// The key goes together with the map, so old settings can never be matched against a new buffer.
void CFxVesker::ClearTransformed() {
  placed_ = Map{};
  key_ = Key{};
}

bool CFxVesker::Allocate(Map& m, int width, int height) {
  // The map is emptied first, so a refused or failed request leaves no old samples behind.
  m = Map{};
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || int64_t(width) * height > kMaxPixels)
    return false;
  try {
    // Zero filling also sets the padding. A 97 x 61 map at depth 2 takes 104 x 61 x 2 = 12688
    // bytes.
    m.bytes.assign(static_cast<size_t>(RowStep(width)) * height * GetDepth(), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m.width = width;
  m.height = height;
  m.rowStep = RowStep(width);
  m.depth = GetDepth();
  return true;
}

// The error code describes the named file, not the returned map: a missing file gives its code
// together with a usable default map.
void* CFxVesker::GetMap(const std::string& path, int width, int height, int flags, double offsetX, double offsetY,
                        double angle, double aspect, int fit, int normalise, int invert, int* error) {
  if (error) *error = 0;
  if (path.empty()) {
    // Drops a file's source. When path_ is already empty the source is the default and stays
    // cached.
    if (!path_.empty()) Clear();
    return GetDefaultMap(width, height, flags, offsetX, offsetY, angle, fit, normalise, invert, aspect);
  }
  // The loaders replace the source only once a file is usable, so a file
  // that fails keeps a cached default and costs one attempt per call.
  int code;
  if (fx::EndsWithNoCase(path, ".vkg")) {
    // A gradient is drawn at the output size, so size and aspect decide whether its source can be
    // reused. A picture keeps its own size and is only placed again.
    if (path_ == path && !placed_.empty() && placed_.width == width && placed_.height == height &&
        aspect_ == aspect && source_.depth == GetDepth() && placed_.depth == GetDepth())
      return GetTransformed(width, height, flags, offsetX, offsetY, angle, fit, normalise, invert);
    code = LoadGradientFile(path, width, height, aspect);
  } else {
    if (path_ == path && !source_.empty() && source_.depth == GetDepth())
      return GetTransformed(width, height, flags, offsetX, offsetY, angle, fit, normalise, invert);
    code = LoadPicture(path);
  }
  if (code == kVeskerOk) return GetTransformed(width, height, flags, offsetX, offsetY, angle, fit, normalise, invert);
  if (error) *error = code;
  return GetDefaultMap(width, height, flags, offsetX, offsetY, angle, fit, normalise, invert, aspect);
}

void* CFxVesker::GetTransformed(int width, int height, int flags, double offsetX, double offsetY, double angle,
                                int fit, int normalise, int invert) {
  const Key key{flags, offsetX, offsetY, angle, fit, normalise, invert};
  if (!placed_.empty() && placed_.width == width && placed_.height == height && placed_.depth == GetDepth() &&
      key_ == key)
    return placed_.bytes.data();
  // A buffer of the right size is reused, so changing only the settings overwrites the map behind
  // a pointer returned earlier.
  if (placed_.empty() || placed_.width != width || placed_.height != height || placed_.depth != GetDepth()) {
    ClearTransformed();
    if (!Allocate(placed_, width, height)) return nullptr;
  }
  return Transform(flags, offsetX, offsetY, angle, fit, normalise, invert);
}

void* CFxVesker::Transform(int flags, double offsetX, double offsetY, double angle, int fit, int normalise,
                           int invert) {
  if (placed_.empty() || source_.empty() || source_.depth != placed_.depth) return nullptr;
  // Counts real work only; cache hits return before this point.
  ++placements_;
  const Map& s = source_;
  Map& d = placed_;
  const bool wide = d.depth == 2;
  uint8_t* s8 = const_cast<uint8_t*>(s.bytes.data());
  uint16_t* s16 = reinterpret_cast<uint16_t*>(s8);
  uint8_t* d8 = d.bytes.data();
  uint16_t* d16 = reinterpret_cast<uint16_t*>(d8);
  // The 16-bit samples hold 12-bit values, so they are inverted against 4095: white at 4080
  // becomes 15.
  const uint16_t inv16 = invert ? 4095 : 0;
  if (offsetX != 0 || offsetY != 0 || angle != 0 || fit || s.width != d.width || s.height != d.height) {
    // Fit needs the rotating path even at angle 0, because it changes the window that is sampled.
    if (angle != 0 || fit) {
      if (wide)
        PlaceMapRotated16(s.width, s.height, s.rowStep, s16, d.width, d.height, d.rowStep, d16, offsetX, offsetY,
                          angle, fit, flags, inv16);
      else
        PlaceMapRotated8(s.width, s.height, s.rowStep, s8, d.width, d.height, d.rowStep, d8, offsetX, offsetY, angle,
                         fit, flags, invert);
    } else if (wide) {
      PlaceMap16(s.width, s.height, s.rowStep, s16, d.width, d.height, d.rowStep, d16, static_cast<float>(offsetX),
                 static_cast<float>(offsetY), flags, inv16);
    } else {
      PlaceMap8(s.width, s.height, s.rowStep, s8, d.width, d.height, d.rowStep, d8, static_cast<float>(offsetX),
                static_cast<float>(offsetY), flags, invert);
    }
  } else if (flags || invert) {
    if (wide)
      MirrorMap16(s16, s.width, s.height, s.rowStep, d16, d.rowStep, flags, inv16);
    else
      MirrorMap8(s8, s.width, s.height, s.rowStep, d8, d.rowStep, flags, invert ? 255 : 0);
  } else {
    // Size and depth are equal here, so the copy fits the existing storage and d8 and d16 still
    // point into it.
    d.bytes = s.bytes;
  }
  key_ = Key{flags, offsetX, offsetY, angle, fit, normalise, invert};
  // Normalising comes last and works on the placed map, so it stretches the range of the visible
  // part. The source stays as loaded, and switching it off takes just another placement.
  if (normalise) {
    if (wide)
      NormaliseMap16(d16, d.width, d.height, d.rowStep);
    else
      NormaliseMap8(d8, d.width, d.height, d.rowStep);
  }
  return d.bytes.data();
}

void CFxVesker::FallbackSource(int width, int height) {
  Clear();
  if (!Allocate(source_, width, height)) return;
  const int shift = GetDepth() == 2 ? 4 : 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The value is cut to an integer before the shift, so 12-bit samples have zero low bits: 255
      // becomes 4080.
      const int v = static_cast<int>(GradientValue(x, y, width, height, 9, 2, 2, true, true, true, nullptr, nullptr))
                    << shift;
      const size_t i = static_cast<size_t>(y) * source_.rowStep + x;
      if (shift)
        reinterpret_cast<uint16_t*>(source_.bytes.data())[i] = static_cast<uint16_t>(v);
      else
        source_.bytes[i] = static_cast<uint8_t>(v);
    }
  source_.depth = GetDepth();
}

void* CFxVesker::GetDefaultMap(int width, int height, int flags, double offsetX, double offsetY, double angle,
                               int fit, int normalise, int invert, double aspect) {
  const Key key{flags, offsetX, offsetY, angle, fit, normalise, invert};
  const bool defaultSource = path_.empty() && !source_.empty() && source_.width == width &&
                             source_.height == height && source_.depth == GetDepth() && aspect_ == aspect;
  if (defaultSource && !placed_.empty() && placed_.width == width && placed_.height == height &&
      placed_.depth == GetDepth() && key_ == key)
    return placed_.bytes.data();
  // The default source is drawn again only when its size, depth or aspect change.
  if (!defaultSource) {
    size_t size = 0;
    const uint8_t* res = ResourceLookup() ? ResourceLookup()(&size) : nullptr;
    VkgDescription d;
    // The order matters: a description that cannot be read stops here before RasterizeDescription
    // clears the cached maps.
    const bool ok = res && VkgReadFile(res, size, &d) == 0 && RasterizeDescription(&d, width, height, aspect) == 0;
    if (!ok) FallbackSource(width, height);
    // Reached when even the fallback could not be allocated, for example for a width of 0.
    if (source_.empty()) return nullptr;
  }
  path_.clear();
  // Drawing a new default source clears the placed map, so this branch is taken only when the
  // source was kept.
  if (!placed_.empty() && placed_.width == width && placed_.height == height && placed_.depth == GetDepth()) {
    if (key_ == key) return placed_.bytes.data();
    return Transform(flags, offsetX, offsetY, angle, fit, normalise, invert);
  }
  ClearTransformed();
  if (!Allocate(placed_, width, height)) return nullptr;
  return Transform(flags, offsetX, offsetY, angle, fit, normalise, invert);
}

// The row step is in samples. At depth 2 the returned bytes must be read as 16-bit samples.
const uint8_t* CFxVesker::SourceMap(int& width, int& height, int& rowStep) const {
  width = source_.width;
  height = source_.height;
  rowStep = source_.rowStep;
  return source_.empty() ? nullptr : source_.bytes.data();
}

int CFxVesker::RasterizeDescription(const VkgDescription* d, int width, int height, double aspect) {
  if (!d) return kVeskerEmptyPath;
  // Clearing also resets the path and the aspect, so the aspect is stored below and the path by
  // the caller, both after success.
  Clear();
  if (!Allocate(source_, width, height)) return kVeskerNoMemory;
  ++loads_;
  if (GetDepth() == 2)
    VkgRasterize12(width, height, source_.rowStep, d, reinterpret_cast<uint16_t*>(source_.bytes.data()), aspect);
  else
    VkgRasterize8(width, height, source_.rowStep, d, source_.bytes.data(), aspect);
  aspect_ = aspect;
  return kVeskerOk;
}

int CFxVesker::LoadGradientFile(const std::string& path, int width, int height, double aspect) {
  if (path.empty()) return kVeskerEmptyPath;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return kVeskerCannotOpen;
  uint8_t bytes[kVkgFileSize];
  // Reads no more than one full file image, so extra bytes are ignored, while a short count is
  // passed on and refused by VkgReadFile.
  const size_t n = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  VkgDescription d;
  if (VkgReadFile(bytes, n, &d) != 0) return kVeskerBad;
  const int code = RasterizeDescription(&d, width, height, aspect);
  if (code == kVeskerOk) path_ = path;
  return code;
}

int CFxVesker::LoadPicture(const std::string& path) {
  if (path.empty()) return kVeskerEmptyPath;
  fx::picture::Image img;
  const int code = FromPicture(fx::picture::LoadFile(path, img));
  if (code != kVeskerOk) return code;
  // Every check on the picture comes before Clear, so a bad file leaves the cached maps alone.
  if (img.width <= 0 || img.height <= 0 || img.pixels.empty()) return kVeskerBad;
  Clear();
  if (!Allocate(source_, img.width, img.height)) return kVeskerNoMemory;
  ++loads_;
  const int shift = GetDepth() == 2 ? 4 : 0;
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* row = img.pixels.data() + static_cast<size_t>(y) * img.stride();
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* px = row + static_cast<size_t>(x) * img.channels;
      // The weights 64, 128 and 64 add up to 256, so gray 200 stays 200, while pure green gives
      // 32640 >> 8 = 127. With fewer than three channels the first one is used, and alpha has no
      // influence.
      const int gray = img.channels >= 3 ? (px[2] * 64 + px[1] * 128 + px[0] * 64) >> 8 : px[0];
      const size_t i = static_cast<size_t>(y) * source_.rowStep + x;
      if (shift)
        reinterpret_cast<uint16_t*>(source_.bytes.data())[i] = static_cast<uint16_t>(gray << 4);
      else
        source_.bytes[i] = static_cast<uint8_t>(gray);
    }
  }
  path_ = path;
  return kVeskerOk;
}
