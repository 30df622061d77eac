// The pictures a render works on inside the common frame of the pattern:
// source A and the destination as colour images of the field being rendered
// (8- or 16-bit samples), the vesker map when there is one, and the
// bookkeeping of whether the destination holds a result yet. The
// parameters are tuned for a 240 x 180 frame: sx and sy scale distances.
#pragma once

#include <map>
#include <memory>

#include "mapfx/core/effect/effect.h"
#include "mapfx/core/image/image.h"

namespace fxeffects {

// Images an effect keeps from frame to frame: the edge copy of source A and
// the work images. Each keeps its pixels while the frames keep their size
// and depth, and replaces them when either changes.
class KeptImages {
 private:
  friend class RenderImages;
  CFxImage src_, dst_, map_;
  std::map<int, CFxImage> work_;
};

class RenderImages {
 private:
  std::unique_ptr<KeptImages> own_;  // without a store of the effect's: this frame's
  KeptImages& kept_;

 public:
  // Attaches source A's and the destination's field views for the field mode;
  // the work images last this frame only.
  RenderImages(CFxEffect& effect, int fieldMode, double progress);
  // The same, with the work images kept in `kept` between frames.
  RenderImages(CFxEffect& effect, int fieldMode, double progress, KeptImages& kept);
  RenderImages(const RenderImages&) = delete;
  RenderImages& operator=(const RenderImages&) = delete;

  bool Ready() const { return ready_; }

  const int mode;         // field mode 1, 2 or 3
  const double progress;  // where the parameters are read
  int width = 0, height = 0;  // of source A's whole frame
  double sx = 1, sy = 1;      // width / 240, height / 180
  int depth = 8;              // 16 when the destination has 16-bit samples
  bool oneField = false;      // the images hold one field of an interlaced frame
  bool lowerFirst = false;    // source A's lower field comes first in time
  CFxImage& src;  // source A's field, or its copy with rebuilt edges
  CFxImage& dst;  // the destination's field
  CFxImage& map;  // vesker effects: the map's field, gray, 12-bit values in 16-bit samples

  // Src becomes a copy of source A whose edges are refilled by mirroring:
  // `clip` columns (held to 0..4) and as many rows, or {0, 1, 1, 2, 2} rows
  // on a field. Clip 0 keeps Src on source A itself.
  void RefillEdges(int clip);
  // Dst, bound to read Src while it holds no result yet; it then holds one.
  CFxImage& Bind();
  bool Processed() const { return processed_; }
  // Source A's field as it came, before any edge refill.
  const CFxImage& Source() const { return sourceView_; }
  // Dst becomes a copy of Src unless it holds a result.
  void CopyIfUnprocessed();
  // The vertical factor and field number of a field render, on an image made for it.
  void ScaleForField(CFxImage& image) const;
  // Colours held to 16..240 when `ccir`; the left half of the destination
  // shows source A when `split` and the host flags are set.
  void Finish(bool ccir, bool split, int hostFlags);
  // Work image `slot`, as new but keeping the pixels it had at this slot in
  // the last frame. Effects use slots from 0; the shared helpers (map_mask)
  // negative ones.
  CFxImage& Work(int slot) const;
  // Wraps a map of 12-bit values (16-bit samples, rows of `stride` bytes) of
  // the whole frame and attaches its field as `map`.
  bool AttachMap(void* pixels, int stride);

 private:
  void Init(CFxEffect& effect);

  CFxImage sourceView_;  // source A's field
  bool ready_ = false;
  bool processed_ = false;
};

// Frame geometry in pixels of a mixing kernel: row steps of colour images.
inline int PixelStep(const CFxImage& image) {
  return image.GetRowStep() / (image.GetDepth() == 16 ? 8 : 4);
}

// D = X crossfaded with Y over the first `columns` columns: amount 0..255
// (0..65535 with 16-bit samples) weights X.
void CrossfadeImages(const CFxImage& x, const CFxImage& y, CFxImage& d, int columns, int amount, int depth);
// The common tail on a picture: colours held to 16..240 when `ccir`; the
// left half of `width` shows `shown` when `split` and the host flags are set.
void FinishPicture(CFxImage& dst, const CFxImage& shown, int depth, int width, bool ccir, bool split, int hostFlags);

}  // namespace fxeffects
