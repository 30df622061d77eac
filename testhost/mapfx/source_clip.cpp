/*
 * Answers requests for a source picture by frame number, either from a stored list or by drawing
 * two squares over a fixed card. Compose makes that choice; Write and Frame only copy what it
 * returns. FromPictures and Moving are the two ways to fill a clip, and both set base_, from which
 * size and emptiness are read.
 */
#include "testhost/mapfx/source_clip.h"

#include <algorithm>
#include <cstring>

namespace fxhost {
namespace {

// Index in 0..period - 1 for any index.
int Wrap(int index, int period) {
  // The % operator keeps the sign of the dividend: -1 % 40 is -1, which the next line turns into
  // 39.
  const int r = index % period;
  return r < 0 ? r + period : r;
}

void FillSquare(Picture& p, int x0, int y0, int side, uint8_t level) {
  for (int y = std::max(y0, 0); y < std::min(y0 + side, p.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x0 + side, p.width); ++x) {
      uint8_t* px = p.row(y) + x * 4;
      px[0] = px[1] = px[2] = level;
      px[3] = 255;
    }
}

}  // namespace

bool SourceClip::FromPictures(std::vector<Picture> frames, SourceClip& clip, std::string& error) {
  if (frames.empty()) {
    error = "a clip needs at least one picture";
    return false;
  }
  for (const Picture& p : frames)
    if (p.width <= 0 || p.height <= 0 || p.width != frames[0].width || p.height != frames[0].height ||
        p.bgra.size() != static_cast<size_t>(p.width) * p.height * 4) {
      error = "every frame of a clip must have one size";
      return false;
    }
  clip = SourceClip();
  clip.base_ = frames[0];
  clip.frames_ = std::move(frames);
  return true;
}

SourceClip SourceClip::Moving(int width, int height) {
  SourceClip clip;
  clip.base_ = MakeCardA(width, height);
  clip.moving_ = true;
  return clip;
}

SourceClip::Marks SourceClip::MarksAt(int width, int height, int index) {
  Marks m{};
  m.side = std::max(1, std::min(width, height) / 6);
  const int split = std::max(1, height * 2 / 3);  // card A: bars above, ramp below
  const int64_t travel = std::max(0, width - m.side);
  // Dividing by kPeriod - 1 makes the last frame touch the right edge. At 96 x 72 the side is 12
  // and the travel 84, so index 39 gives 84 * 39 / 39 = 84, and 84 + 12 = 96.
  m.markX = static_cast<int>(travel * Wrap(index, kPeriod) / (kPeriod - 1));
  m.markY = std::max(0, split / 2 - m.side / 2);
  m.patchX = width / 4;
  m.patchY = split + std::max(0, (height - split - m.side) / 2);
  // Frames 0 to 9 are dark and 10 to 19 light; kPeriod is a multiple of 20, so the clip repeats
  // without a break in this rhythm.
  m.patchLevel = Wrap(index, 2 * kPatchFrames) < kPatchFrames ? 24 : 232;
  return m;
}

const Picture& SourceClip::Compose(int index) const {
  if (!moving_) {
    if (index <= 0) return frames_.front();
    return frames_[std::min(static_cast<size_t>(index), frames_.size() - 1)];
  }
  const int i = Wrap(index, kPeriod);
  // Redraws only when the wrapped index changes. The returned reference is overwritten by a later
  // call for another frame, and this const method writes members, so threads must not share a
  // moving clip unguarded.
  if (i != scratchIndex_) {
    scratch_ = base_;
    const Marks m = MarksAt(base_.width, base_.height, i);
    FillSquare(scratch_, m.patchX, m.patchY, m.side, m.patchLevel);
    FillSquare(scratch_, m.markX, m.markY, m.side, 16);
    scratchIndex_ = i;
  }
  return scratch_;
}

void SourceClip::Write(int index, uint8_t* firstRow, ptrdiff_t step, int rows, size_t rowBytes) const {
  if (empty() || !firstRow) return;
  const Picture& p = Compose(index);
  const size_t bytes = std::min(rowBytes, static_cast<size_t>(p.stride()));
  for (int y = 0; y < std::min(rows, p.height); ++y) std::memcpy(firstRow + y * step, p.row(y), bytes);
}

Picture SourceClip::Frame(int index) const { return empty() ? Picture() : Compose(index); }

}  // namespace fxhost
