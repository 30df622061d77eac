/*
 * Loads a picture or a gradient description, reduces it to an 8-bit map and blends two pictures
 * through such a map. CPreviewImage remembers which kind Load accepted, and MakeGrayMap picks its
 * path by that flag. PreviewClock keeps the animation's time: Tick moves the phase, and Frame
 * turns it into the PreviewFrame that RenderPreview draws. Image and clock share no state, so the
 * caller joins map, frame and pictures.
 */
#include "veskerlib/preview.h"

#include <algorithm>
#include <new>

#include "mapfx/core/vesker/vkg_raster.h"
#include "platform/base/ascii.h"

namespace veskerlib {

namespace {

constexpr int kMaxDescriptionSide = 1024;

// For v of 0 or more: 13 with multiple 8 gives 20 / 8 * 8 = 16, and 16 stays 16.
int RoundUp(int v, int multiple) { return (v + multiple - 1) / multiple * multiple; }

}  // namespace

bool IsDescriptionPath(const std::string& path) { return fx::EndsWithNoCase(path, ".vkg"); }

bool CPreviewImage::Load(const std::string& path, FileSystem& fs) {
  std::vector<uint8_t> bytes;
  if (IsDescriptionPath(path)) {
    if (!fs.ReadStart(path, kVkgFileSize, bytes)) return false;
    if (VkgReadFile(bytes.data(), bytes.size(), &description_) != 0) return false;
    is_description_ = true;
    return true;
  }
  // One byte more than the limit is requested, so that a file over the limit shows by its size.
  if (!fs.ReadStart(path, kMaxPictureFileBytes + 1, bytes) || bytes.size() > kMaxPictureFileBytes) return false;
  // Decoding into a local keeps the picture loaded earlier intact when this load fails.
  fx::picture::Image decoded;
  try {
    if (fx::picture::Decode(bytes.data(), bytes.size(), decoded) != fx::picture::Result::Ok) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // MakeGrayMap steps 4 bytes per pixel and divides the picture by its sides, hence these
  // conditions.
  if (decoded.width <= 0 || decoded.height <= 0 || decoded.channels != 4) return false;
  picture_ = std::move(decoded);
  is_description_ = false;
  return true;
}

std::optional<PreviewBuffer> CPreviewImage::MakeGrayMap(int width, int height) const {
  PreviewBuffer out;
  out.width = width;
  out.height = height;
  if (is_description_) {
    if (width < 1 || width > kMaxDescriptionSide || height < 1 || height > kMaxDescriptionSide) return std::nullopt;
    out.step = RoundUp(width, 8);
    out.bytes.assign(2 * static_cast<size_t>(out.step) * height, 0);
    VkgRasterize8(width, height, out.step, &description_, out.map(), 1.0);
    // the rasteriser's rows run top-down
    for (int i = 0, j = height - 1; i < j; ++i, --j) {
      // Whole rows are swapped, padding included; the middle row of an odd height stays in place.
      std::swap_ranges(out.map() + static_cast<size_t>(i) * out.step, out.map() + static_cast<size_t>(i + 1) * out.step,
                       out.map() + static_cast<size_t>(j) * out.step);
    }
    return out;
  }
  const int W = picture_.width, H = picture_.height;
  if (W <= 0 || H <= 0 || width < 1 || height < 1) return std::nullopt;
  out.step = RoundUp(width, 4);
  out.bytes.assign(2 * static_cast<size_t>(out.step) * height, 0);
  for (int i = 0; i < height; ++i) {
    // Samples and flips in one step: with H = 100 and height = 50, row 0 reads picture row 99 and
    // row 49 reads row 1. The 64-bit product cannot overflow for large sides.
    const int64_t sy = H - (int64_t{i} * H) / height - 1;
    const uint8_t* row = picture_.pixels.data() + static_cast<size_t>(sy) * picture_.stride();
    uint8_t* dst = out.map() + static_cast<size_t>(i) * out.step;
    for (int j = 0; j < width; ++j) {
      const uint8_t* px = row + static_cast<size_t>((int64_t{j} * W) / width) * 4;
      // The weights add up to 256, so white stays 255 after the shift.
      dst[j] = static_cast<uint8_t>((px[2] * 64 + px[1] * 128 + px[0] * 64) >> 8);
    }
  }
  return out;
}

void PreviewClock::Tick(bool double_speed) {
  if (double_speed && cycle_ != kDoubleCycle) {
    cycle_ = kDoubleCycle;
    // Each half of the cycle is scaled separately, so the wipe keeps its direction: phase 68
    // becomes 28, and 100 becomes 32 * 56 / 136 + 28 = 41.
    phase_ = phase_ <= 68 ? phase_ * 56 / 136 : (phase_ - 68) * 56 / 136 + 28;
  } else if (!double_speed && cycle_ != kNormalCycle) {
    cycle_ = kNormalCycle;
    phase_ = phase_ <= 26 ? phase_ * 140 / 56 : (phase_ - 26) * 136 / 56 + 70;
  }
  // The test is >= because the mapping above can land past the end: phase 55 at double speed
  // becomes 140 at normal speed.
  if (++phase_ >= cycle_) phase_ = 0;
}

int PreviewClock::Level() const {
  const int step = cycle_ == kDoubleCycle ? 10 : 4;
  const int peak = cycle_ == kDoubleCycle ? 51 : 131;
  const int half = cycle_ / 2;
  // At normal speed phase 63 gives 252, phases 64 to 67 hold 255, and phase 68 starts down at (131
  // - 68) * 4 = 252. At double speed the steps of 10 reach 230 before the hold.
  if (phase_ < half - 4) return phase_ * step;
  if (phase_ < half) return 255;
  if (phase_ < cycle_ - 4) return (peak - phase_) * step;
  return 0;
}

PreviewFrame PreviewClock::Frame(bool reverse) const {
  const int level = Level();
  if (reverse) return {false, level};
  const int half = cycle_ / 2;
  if (phase_ == half - 2 || phase_ == cycle_ - 2) return {true, 0};
  // At normal speed phase 67 follows the dissolve with 255 - 255 = 0, back at the start picture.
  // The falling level is then inverted, from 3 at phase 68 to 255 at phase 131; phase 135 shows
  // level 0 again.
  return {false, half - 2 < phase_ && phase_ < cycle_ - 2 ? 255 - level : level};
}

void RenderPreview(const uint8_t* m, const uint8_t* a, const uint8_t* b, uint8_t* out, size_t count,
                   PreviewFrame frame, bool soft_edges) {
  // Tested before the level, because Frame sends dissolve frames with level 0, which would
  // otherwise copy A.
  if (frame.dissolve) {
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>((a[i] >> 1) + (b[i] >> 1));
    return;
  }
  if (frame.level <= 0) {
    std::copy(a, a + count, out);
    return;
  }
  // Needed as a case of its own: hi stops at 255, so the loop below would still show A where the
  // map is 255.
  if (frame.level >= 255) {
    std::copy(b, b + count, out);
    return;
  }
  const int band = soft_edges ? 64 : 8;
  const int factor = soft_edges ? 320 : 272;
  const int front = frame.level * factor / 256;
  const int hi = std::min(front, 255);
  const int lo = std::max(front - band, 0);
  // Weight of A inside the band: 4 or 16 per map step.
  const int scale = soft_edges ? 4 : 16;
  for (size_t i = 0; i < count; ++i) {
    const int v = m[i];
    if (v >= hi) {
      out[i] = a[i];
    } else if (v <= lo) {
      out[i] = b[i];
    } else {
      // Soft edges at level 128 put the front at 160 and the band at 96 to 160. A map value of 128
      // gives w = 4 * 32 = 128, about half of each picture.
      const int w = (scale * (v - front + band)) & 255;
      out[i] = static_cast<uint8_t>((b[i] * (255 - w) + a[i] * w) >> 8);
    }
  }
}

}  // namespace veskerlib
