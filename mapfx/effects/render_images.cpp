/*
 * Sets up the images of one render and finishes the result. Init attaches the source and
 * destination fields directly to the frames' memory, without copying. Effects may then rebuild the
 * source's edges, attach a map and borrow work images, and they write through Bind, which records
 * that the destination is taken. Finish must come last, since it limits the colours and lays the
 * untouched source over the left half.
 */
#include "mapfx/effects/render_images.h"

#include <algorithm>

#include "mapfx/core/kernels/mix.h"

namespace fxeffects {

// own_ is declared before kept_, so the store exists when kept_ binds to it and src, dst and map
// bind into it. Reordering those members would break this.
RenderImages::RenderImages(CFxEffect& effect, int fieldMode, double p)
    : own_(std::make_unique<KeptImages>()),
      kept_(*own_),
      mode(fieldMode),
      progress(p),
      src(kept_.src_),
      dst(kept_.dst_),
      map(kept_.map_) {
  Init(effect);
}

RenderImages::RenderImages(CFxEffect& effect, int fieldMode, double p, KeptImages& kept)
    : kept_(kept), mode(fieldMode), progress(p), src(kept_.src_), dst(kept_.dst_), map(kept_.map_) {
  Init(effect);
}

CFxImage& RenderImages::Work(int slot) const {
  // The slot is created on first use, and std::map keeps earlier references valid as slots are
  // added. Asking for the same slot twice gives the same image, reset.
  CFxImage& image = kept_.work_[slot];
  image.Reset();
  return image;
}

void RenderImages::Init(CFxEffect& effect) {
  for (CFxImage* image : {&src, &dst, &map}) image->Reset();
  const CFxFrame* a = effect.GetFrame(0);
  const CFxFrame* d = effect.GetFrame(2);
  if (!a || !d || !a->IsValid(mode) || !d->IsValid(mode)) return;
  width = a->GetWidth();
  height = a->GetHeight();
  sx = width / 240.0;
  sy = height / 180.0;
  // The destination's depth is used for the source too, so both frames must have samples of the
  // same size.
  depth = (d->GetFlags() & FxFrame16Bit) ? 16 : 8;
  oneField = mode != FxFieldWhole;
  lowerFirst = a->IsLowerFieldFirst();
  int w = 0, h = 0, stride = 0;
  uint8_t* row = nullptr;
  a->GetFieldView(mode, w, h, stride, row);
  // The source is attached twice: RefillEdges may turn src into a copy, while sourceView_ stays on
  // the original for the split preview.
  sourceView_.Attach(w, h, row, stride, CFxImage::Color, 0, depth);
  src.Attach(w, h, row, stride, CFxImage::Color, 0, depth);
  d->GetFieldView(mode, w, h, stride, row);
  dst.Attach(w, h, row, stride, CFxImage::Color, 0, depth);
  if (w <= 0 || h <= 0) return;
  if (oneField) {
    const int factor = (d->GetFlags() & 3) == 3 ? 0x20000 : 0x40000;
    for (CFxImage* image : {&sourceView_, &src, &dst}) image->SetScale(factor, mode);
  }
  ready_ = true;
}

void RenderImages::ScaleForField(CFxImage& image) const {
  image.SetScale(sourceView_.GetScale(), sourceView_.GetFieldNumber());
}

void RenderImages::RefillEdges(int clip) {
  // A field has half the frame's rows, so the row count is half the clip, rounded up: clip 3
  // refills 3 columns but 2 rows.
  static constexpr int kFieldRows[5] = {0, 1, 1, 2, 2};
  const int c = std::clamp(clip, 0, 4);
  if (c == 0) return;
  const int r = oneField ? kFieldRows[c] : c;
  // Starts from sourceView_ each time, so repeated calls do not add up.
  src.CopyFormat(&sourceView_);
  src.SetSource(&sourceView_);
  src.CopyPixels();
  ScaleForField(src);
  src.FillBorders(c, r, c, r, 0, 0, 0, 0, 0);
}

CFxImage& RenderImages::Bind() {
  if (!processed_) dst.SetSource(&src);
  // Set before anything is written, so a caller of Bind must fill dst; CopyIfUnprocessed will no
  // longer do it.
  processed_ = true;
  return dst;
}

void RenderImages::CopyIfUnprocessed() {
  if (processed_) return;
  dst.SetSource(&src);
  dst.CopyPixels();
  processed_ = true;
}

void RenderImages::Finish(bool ccir, bool split, int hostFlags) {
  FinishPicture(dst, sourceView_, depth, width, ccir, split, hostFlags);
}

// The 16-bit kernel gets row steps as the image gives them, the 8-bit one in pixels.
void CrossfadeImages(const CFxImage& x, const CFxImage& y, CFxImage& d, int columns, int amount, int depth) {
  const int rows = d.GetRows();
  if (depth == 16) {
    CrossfadeARGB64(columns, rows, reinterpret_cast<const uint16_t*>(x.GetFirstRow()), x.GetRowStep(),
                    reinterpret_cast<const uint16_t*>(y.GetFirstRow()), y.GetRowStep(),
                    reinterpret_cast<uint16_t*>(d.GetFirstRow()), d.GetRowStep(), amount);
  } else {
    CrossfadeARGB(columns, rows, reinterpret_cast<const uint32_t*>(x.GetFirstRow()), PixelStep(x),
                  reinterpret_cast<const uint32_t*>(y.GetFirstRow()), PixelStep(y),
                  reinterpret_cast<uint32_t*>(d.GetFirstRow()), PixelStep(d), amount);
  }
}

void FinishPicture(CFxImage& dst, const CFxImage& shown, int depth, int width, bool ccir, bool split,
                   int hostFlags) {
  // Unbinds dst so that the steps below take its own pixels.
  dst.ClearSource();
  if (ccir) {
    // Colour channels held to 16..240, alpha as it is; 16-bit samples read entry v >> 8.
    const int shift = depth == 16 ? 8 : 0;
    int colour[256], alpha[256];
    for (int v = 0; v < 256; ++v) {
      // With 16-bit samples 0xFA80 reads entry 250 and becomes 240 << 8 = 61440.
      colour[v] = std::clamp(v, 16, 240) << shift;
      alpha[v] = v << shift;
    }
    dst.ApplyCurve(colour, colour, colour, alpha);
  }
  // Amount 0 gives dst no weight, so the left half is purely the shown picture. It runs after the
  // limit, which therefore does not touch that half.
  if (split && hostFlags != 0) CrossfadeImages(dst, shown, dst, width / 2, 0, depth);
}

// The map refers to the caller's pixels, which must stay alive while it is used and cover the
// whole width x height frame even when one field is rendered.
bool RenderImages::AttachMap(void* pixels, int stride) {
  CFxFrame view;
  view.Init(width, height, stride, pixels, 3 | FxFrame16Bit);  // whole frame, 16-bit samples
  if (!view.IsValid(mode)) return false;
  int w = 0, h = 0, s = 0;
  uint8_t* row = nullptr;
  view.GetFieldView(mode, w, h, s, row);
  map.Attach(w, h, row, s, CFxImage::Gray, 0, 16);
  ScaleForField(map);
  return w > 0 && h > 0;
}

}  // namespace fxeffects
