// Source frames by index, as the map-driven host hands them to an effect:
// numbered pictures, or the built-in moving clip. Any index is answered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testhost/picture.h"

namespace fxhost {

class SourceClip {
 public:
  // Frames of the moving clip before it repeats.
  static constexpr int kPeriod = 40;
  // Frames a patch holds one brightness.
  static constexpr int kPatchFrames = 10;

  SourceClip() = default;
  // Pictures of one size, frame 0 first; an index before the first frame
  // gives the first, one after the last gives the last. False with a one-line
  // error for no pictures or pictures of different sizes.
  static bool FromPictures(std::vector<Picture> frames, SourceClip& clip, std::string& error);
  // Card A with a dark square that crosses the colour bars from left to right
  // every kPeriod frames and a patch on the gray ramp that turns from dark to
  // light and back every kPatchFrames frames.
  static SourceClip Moving(int width, int height);

  int width() const { return base_.width; }
  int height() const { return base_.height; }
  bool empty() const { return base_.width <= 0; }
  // Frames the clip holds (kPeriod for the moving clip).
  int frames() const { return moving_ ? kPeriod : static_cast<int>(frames_.size()); }

  // Writes frame `index`: `rows` rows of `rowBytes` bytes, `step` bytes apart
  // from `firstRow` (negative for rows upwards); nothing beyond them. Rows and
  // row bytes beyond the clip's are left as they are.
  void Write(int index, uint8_t* firstRow, ptrdiff_t step, int rows, size_t rowBytes) const;
  // Frame `index` as a picture.
  Picture Frame(int index) const;

  // Where the moving clip's square and patch lie: x, y, side in pixels; the patch's gray level.
  struct Marks {
    int markX, markY, patchX, patchY, side;
    uint8_t patchLevel;
  };
  static Marks MarksAt(int width, int height, int index);

 private:
  const Picture& Compose(int index) const;

  Picture base_;                 // the first picture, or card A
  std::vector<Picture> frames_;  // numbered pictures
  bool moving_ = false;
  mutable Picture scratch_;  // the moving clip's last frame
  mutable int scratchIndex_ = -1;
};

}  // namespace fxhost
