// Icon previews: a vesker's map as a small 8-bit gray image, and the
// animation that turns every map into a wipe from a start picture to an end
// picture, steered by the map as the plug-ins steer a transition.
//
// Maps and pictures are rows of `step` bytes, bottom row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mapfx/core/vesker/vkg_format.h"
#include "platform/picture/picture.h"
#include "veskerlib/file_system.h"

namespace veskerlib {

// Pictures larger than this are not read (a failed load, like an undecodable one).
inline constexpr size_t kMaxPictureFileBytes = size_t{1} << 28;
// Gray levels of the icon view's start and end pictures.
inline constexpr uint8_t kStartGray = 84;
inline constexpr uint8_t kEndGray = 228;

// ".vkg" in any letter case.
bool IsDescriptionPath(const std::string& path);

// One icon's images: the map, then room for the animation output.
struct PreviewBuffer {
  int width = 0, height = 0, step = 0;
  std::vector<uint8_t> bytes;  // 2 x step x height
  uint8_t* map() { return bytes.data(); }
  uint8_t* output() { return bytes.data() + static_cast<size_t>(step) * height; }
  const uint8_t* map() const { return bytes.data(); }
  const uint8_t* output() const { return bytes.data() + static_cast<size_t>(step) * height; }
};

// A decoded picture or a gradient description.
class CPreviewImage {
 public:
  // A path ending in ".vkg" is a description: its 32-byte header must hold
  // one of the two header texts (compared within those 32 bytes) and 4,408
  // description bytes must follow. Any other path is a picture for the
  // decoders. False for a missing, short, undecodable or oversized file.
  bool Load(const std::string& path, FileSystem& fs);
  bool is_description() const { return is_description_; }

  // The map at width x height, bottom row first; none for a description
  // outside 1..1,024 on either side or for nothing loaded. A description is
  // rasterised (row step: width to a multiple of 8); a picture is sampled at
  // the nearest pixel (row step: width to a multiple of 4), each pixel
  // becoming (R*64 + G*128 + B*64) >> 8.
  std::optional<PreviewBuffer> MakeGrayMap(int width, int height) const;

 private:
  bool is_description_ = false;
  VkgDescription description_{};
  fx::picture::Image picture_;
};

// What one animation tick shows: a wipe at a level 0..255, or the
// cross-dissolve frame (A >> 1) + (B >> 1).
struct PreviewFrame {
  bool dissolve = false;
  int level = 0;
  bool operator==(const PreviewFrame&) const = default;
};

// The icon view's animation state: 136 ticks a cycle at normal speed, 56 at
// double speed (6.8 and 2.8 seconds at 50 ms a tick).
class PreviewClock {
 public:
  static constexpr int kNormalCycle = 136;
  static constexpr int kDoubleCycle = 56;

  int cycle_length() const { return cycle_; }
  int phase() const { return phase_; }
  void SetPhase(int phase) { phase_ = phase; }

  // Switches the speed when it changed (mapping the phase into the new
  // cycle), then advances the phase by one, back to 0 at the cycle's end.
  void Tick(bool double_speed);
  // The wipe level of the current phase: up over the first half, 255 for
  // 4 ticks, down again, 0 for the last 4 ticks.
  int Level() const;
  // Reverse loop: the level. Forward only: the wipe runs from the start to
  // the end picture twice a cycle, with a dissolve frame two ticks before
  // each half ends.
  PreviewFrame Frame(bool reverse) const;

 private:
  int cycle_ = kNormalCycle;
  int phase_ = 0;
};

// The animation output for `count` pixels of map `m`, start picture `a` and
// end picture `b`. Level 0 gives A and 255 gives B everywhere; between,
// pixels whose map value is at or above the wipe front show A, those a band
// below it (64 wide with soft edges, else 8) show B, and the band mixes.
void RenderPreview(const uint8_t* m, const uint8_t* a, const uint8_t* b, uint8_t* out, size_t count,
                   PreviewFrame frame, bool soft_edges);

}  // namespace veskerlib
