// The wipe's render, part 2: the first picture, the edge and glow layers,
// the composite, bevel and ripple, opacity and the preview background.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "mapfx/core/kernels/mix.h"
#include "mapwipe/core/kernels.h"
#include "mapwipe/core/sampling.h"
#include "mapwipe/effect/render.h"

namespace mapwipe {
namespace {

// The pointer counts in whole 32-bit pixels, so it fits only images with four bytes a pixel, such
// as the pictures, the edge layer and the background. Masks are read as bytes through GetFirstRow
// instead.
uint32_t* Pixels(CFxImage& i) { return reinterpret_cast<uint32_t*>(i.GetFirstRow()); }
// Row step in pixels, to go with Pixels. Mask and 16-bit planes pass GetRowStep undivided, so the
// two kinds of step must not be mixed in a kernel call.
int Step(const CFxImage& i) { return i.GetRowStep() / 4; }

// An owned copy of an image.
void CopyInto(CFxImage& to, CFxImage& from) {
  to.CopyFormat(&from);
  to.SetSource(&from);
  to.CopyPixels();
}

}  // namespace

void WipeRender::Zoom(CFxImage& image, double dx, double dy, double size) {
  if (subpixel)
    image.ZoomInto(dx, dy, size);
  else
    image.ZoomIntoDecimate(dx, dy, size);
}

// Leaves firstPicture_ pointing at first_ when nothing changes its pixels, and otherwise at
// picture_, a copy that may be written. Each step below that moves, fills, inverts or tints works
// on picture_, so the source clip stays as it was.
void WipeRender::FirstPicture() {
  const int editor = e_.GetEditorMode();
  const bool tinted = alphaKind == 1 || alphaKind == 2;
  if (!(imageMoves && mode != 0) && !tinted && !(alphaMode && editor != 0)) {
    firstPicture_ = &first_;
  } else {
    CopyInto(picture_, first_);
    if (alphaMode) {
      // With the inverted mask the whole picture becomes flat: opaque black for kind 1, white with
      // zero alpha for kind 2. The tint below is then skipped unless contract is set.
      if (alphaInvert && tinted && editor == 0) {
        const uint32_t c = alphaKind == 1 ? 0xFF000000u : 0x00FFFFFFu;
        picture_.FillPattern(0, 0, c, c);
      } else if (editor != 0 && alphaInvert && !maskAlpha && !hasMask_) {
        picture_.InvertAlpha();
      }
    }
    if (imageMoves && mode != 0) Zoom(picture_, imageX, -imageY, imageScale);
    firstPicture_ = &picture_;
  }
  // A tinted kind has taken the copying branch above, so picture_ is filled here and first_ is not
  // touched.
  if (alphaMode && tinted && ((editor == 0 && !alphaInvert) || contract))
    TintByMask(dst_.width, dst_.height, alphaKind == 1 ? 0xFF000000u : 0xFFFFFFFFu, Pixels(picture_), Step(picture_),
               maskBuf_, W_);
  // The copy must come before the multiplication: Composite needs the wipe without alpha_ in it,
  // and it can't be recovered afterwards.
  if (alphaMode) {
    CopyInto(maskCopy_, wipe_);
    wipe_.MultiplyMask(&alpha_);
  }
  // The clip travels with its mask.
  if (maskMoves && mode != 0) {
    // Still pointing at the source means no copy was needed so far; one is made now, because the
    // move works in place.
    if (firstPicture_ == &first_) {
      CopyInto(picture_, first_);
      firstPicture_ = &picture_;
    }
    MoveWithMask(picture_);
  }
}

// maskCopy_ is filled by FirstPicture and only in alpha mode. It has to move along with wipe_, or
// the alpha steps in Composite would use a shape in another place.
void WipeRender::MoveMasks() {
  MoveWithMask(wipe_);
  if (alphaMode) MoveWithMask(maskCopy_);
}

// Builds the edge band as a mask, cuts it to one side if asked, and colours it through
// colourTable_ into edgeLayer_. With a glow on, the band is then turned into alpha values for
// Composite to build the glow from.
void WipeRender::EdgeLayer() {
  const int w = dst_.width, h = dst_.height;
  Transition(edgeWidth, table2_, edgeBuf_, edge_);
  if (alphaMode) edge_.MultiplyMask(&alpha_);
  // A soft edge is moved before its blur, a hard one after colouring at the end. Both tests use
  // 0.001, so the edge is not moved twice.
  if (edgeSoftness > 0.001) {
    if (maskMoves) MoveWithMask(edge_);
    // The blur grows with the mask's scale. Softness 10 at maskScale 1 and sx 2 gives 16, or 20 in
    // field mode 3, where the factor 0.8 is left out.
    edge_.BoxBlur(static_cast<float>(edgeSoftness * maskScale * sx * (fieldMode_ != 3 ? 0.8 : 1.0)));
  }
  if (edgeLight == 1) {
    MultiplyMasks8(w, h, maskBuf_, W_, edgeBuf_, W_, edgeBuf_, W_, 255, 255, 3);
    edge_.Invert();
  } else if (edgeLight == 2) {
    MultiplyMasks8(w, h, maskBuf_, W_, edgeBuf_, W_, edgeBuf_, W_, 255, 255, 0);
  }
  // Reverses the table in place, so entry 0 trades with entry 255; a second run on the same table
  // would turn it back. It comes before both uses of the table, so colours and glow alphas agree.
  if (LiteDirection.load() != 0 && reversedColours) std::reverse(colourTable_, colourTable_ + 256);
  edgeLayer_.Create(w, h, CFxImage::Color, 0, 8);
  edgeLayer_.ColorizeByTable(&edge_, colourTable_);
  // Replaces each level by the alpha of its colour, so transparent edge colours add no glow: a
  // level whose colour is 0x80FF0000 becomes 128. The colouring needs the raw levels and so comes
  // first.
  if (glowOn) {
    uint8_t alphas[256];
    for (int i = 0; i < 256; ++i) alphas[i] = static_cast<uint8_t>(colourTable_[i] >> 24);
    Lookup8(w, h, W_, edgeBuf_, W_, edgeBuf_, alphas);
  }
  if (edgeSoftness <= 0.001 && maskMoves) {
    MoveWithMask(edgeLayer_);
    if (glowOn) MoveWithMask(edge_);
  }
}

void WipeRender::Composite() {
  const int w = dst_.width, h = dst_.height, editor = e_.GetEditorMode();
  CFxImage& first = *firstPicture_;
  // In the editor without contract the result is the first picture with its alpha scaled, and
  // second_ is not read. This test goes before alphaKind in both branches.
  const bool alphaOutput = editor != 0 && !contract;
  // Glow type 2 is made from the edge alone, so without edges it takes the plain path.
  if (!glowOn || (glowType == 2 && !edgesOn)) {
    if (alphaOutput)
      ScaleAlphaByMask(w, h, Pixels(first), Step(first), Pixels(dest_), Step(dest_), maskBuf_, W_);
    else if (alphaKind == 1)
      MaskAddARGB(w, h, Pixels(first), Step(first), Pixels(second_), Step(second_), Pixels(dest_), Step(dest_),
                  maskBuf_, W_);
    else if (alphaKind == 2)
      MaskSubtractARGB(w, h, Pixels(first), Step(first), Pixels(second_), Step(second_), Pixels(dest_), Step(dest_),
                       maskBuf_, W_);
    else
      MaskBlendARGB(w, h, Pixels(first), Step(first), Pixels(second_), Step(second_), Pixels(dest_), Step(dest_),
                    maskBuf_, W_);
  } else {
    const uint32_t g = static_cast<uint32_t>(glowAlpha);
    for (int y = 0; y < h; ++y) {
      const uint8_t* m = maskBuf_ + static_cast<size_t>(y) * W_;
      const uint8_t* e = edgeBuf_ + static_cast<size_t>(y) * W_;
      uint8_t* o = glowBuf_ + static_cast<size_t>(y) * W_;
      for (int x = 0; x < w; ++x) {
        uint32_t v;
        // Type 0 follows the mask, type 1 its inverse, and the edge can only raise them. For type
        // 1 with m = 200 and e = 90 the result is max(90, 55) = 90.
        if (glowType == 0)
          v = edgesOn ? std::max(m[x], e[x]) : m[x];
        else if (glowType == 1)
          v = edgesOn ? std::max<uint32_t>(e[x], 255u - m[x]) : 255u - m[x];
        else
          v = e[x];
        // A strength of 256 would keep v, and 128 turns 255 into 127. Above 256 the byte could
        // wrap.
        o[x] = static_cast<uint8_t>((v * g) >> 8);
      }
    }
    // The image wraps glowBuf_ and the kernels below read that buffer directly, so the move and
    // the blur must land in it.
    CFxImage glow;
    glow.Attach(w, h, glowBuf_, W_, CFxImage::Gray, 0, 8);
    Zoom(glow, glowX / 16, -glowY / 16, 1);
    if (glowSoftness > 0.01) Smooth(glow, glowSoftness);
    const uint8_t* m = maskBuf_;
    // In alpha mode the glow is composed through alpha_ alone and the wipe follows below from
    // maskCopy_. Moving alpha_ in place is right only after FirstPicture and EdgeLayer have
    // multiplied by it unmoved.
    if (alphaOn && alphaMode) {
      if (maskMoves) MoveWithMask(alpha_);
      m = alpha_.GetFirstRow();
    }
    const int ms = alphaOn && alphaMode ? alpha_.GetRowStep() : W_;
    if (alphaOutput)
      ComposeEdgeColor(w, h, Pixels(first), Step(first), Pixels(dest_), Step(dest_), m, ms, glowBuf_, W_, glowColor,
                       glowType);
    else if (alphaKind == 1)
      MaskAddEdgeARGB(w, h, Pixels(first), Step(first), Pixels(second_), Step(second_), Pixels(dest_), Step(dest_),
                      m, ms, glowBuf_, W_, glowColor, glowType);
    else if (alphaKind == 2)
      MaskSubtractEdgeARGB(w, h, Pixels(first), Step(first), Pixels(second_), Step(second_), Pixels(dest_),
                           Step(dest_), m, ms, glowBuf_, W_, glowColor, glowType);
    else
      MaskBlendEdgeARGB(w, h, Pixels(first), Step(first), Pixels(second_), Step(second_), Pixels(dest_),
                        Step(dest_), m, ms, glowBuf_, W_, glowColor, glowType);
    if (alphaOn && alphaMode) {
      const uint8_t* c = maskCopy_.GetFirstRow();
      if (editor != 0)
        ScaleAlphaByMask(w, h, Pixels(dest_), Step(dest_), Pixels(dest_), Step(dest_), c, maskCopy_.GetRowStep());
      else
        MaskBlendARGB(w, h, Pixels(dest_), Step(dest_), Pixels(second_), Step(second_), Pixels(dest_), Step(dest_), c,
                      maskCopy_.GetRowStep());
    }
  }
  // Comes before the edge layer goes on, so the edge's own alpha is laid over the raised one.
  if (alphaMode)
    RaiseAlphaByMask(w, h, Pixels(first), Step(first), Pixels(dest_), Step(dest_), maskCopy_.GetFirstRow(),
                     maskCopy_.GetRowStep());
  if (edgesOn) {
    if (alphaOutput)
      CompositeARGBOver(w, h, Pixels(dest_), Step(dest_), Pixels(edgeLayer_), Step(edgeLayer_), Pixels(dest_),
                        Step(dest_));
    else
      CompositeARGBMaxAlpha(w, h, Pixels(dest_), Step(dest_), Pixels(edgeLayer_), Step(edgeLayer_), Pixels(dest_),
                            Step(dest_));
  }
}

// Treats the wipe mask as a height map, shapes it with a cosine table, and uses its slopes to
// displace dest_ and to light it. False means the table could not be allocated, and dest_ is then
// unchanged; nothing to do counts as true.
bool WipeRender::Bevel() {
  if (!(shift > 0.01 || shift < -0.01 || lite > 0.001)) return true;
  const int w = dst_.width, h = dst_.height;
  CFxImage height, light;
  CopyInto(height, wipe_);
  height.ConvertDepth(IPL_DEPTH_16S);
  // The shift multiplies by 16, so level 255 becomes 4080 and fits the 4096-entry table.
  height.ShiftLeft(4);
  // Taken before the blur and the table, so light keeps the plain mask levels that weight both
  // effects.
  CopyInto(light, height);
  // Whole turns drop out and the sign stays: 450 degrees gives 0.25, -90 gives -0.25.
  const double a = std::fmod(angle / 360, 1.0);
  if (bevelSoftness != 0) Smooth(height, bevelSoftness);
  std::unique_ptr<uint16_t[]> table(new (std::nothrow) uint16_t[4096]);
  if (!table) return false;
  // At ripple 0 this is half a cosine falling from 4095 through 2048 at the middle to 1; each
  // further unit of ripple adds a full wave.
  for (int i = 0; i < 4096; ++i)
    table[i] = static_cast<uint16_t>(std::cos((ripple + 0.5) * i * 2 * 3.141592653589793 / 4096) * 2047 + 2048);
  // Both ends are made flat, so unblurred mask levels 0 to 2 share one height, as do 254 and 255,
  // and nearly empty or full areas get no slope.
  std::fill(table.get(), table.get() + 32, table[32]);
  std::fill(table.get() + 4065, table.get() + 4096, table[4064]);
  auto* hp = reinterpret_cast<uint16_t*>(height.GetFirstRow());
  WrapLookup16(w, h, height.GetRowStep(), hp, height.GetRowStep(), hp, table.get(), 0, 4095);
  if (shift > 0.01 || shift < -0.01) {
    CFxImage gx, gy;
    gx.CopyFormat(&height);
    gx.SetSource(&height);
    gx.DirectionalGradientGrid(1, 0, static_cast<int>(sx / 3));
    gy.CopyFormat(&height);
    gy.SetSource(&height);
    gy.DirectionalGradientGrid(1, 0.25f, static_cast<int>(sy / 3));
    ModulateVectorPair(w, h, reinterpret_cast<int16_t*>(gx.GetFirstRow()), gx.GetRowStep(),
                       reinterpret_cast<int16_t*>(gy.GetFirstRow()), gy.GetRowStep(),
                       reinterpret_cast<const uint16_t*>(light.GetFirstRow()), light.GetRowStep(), bevelType);
    const float s = static_cast<float>(shift);
    // The displacement comes before the light, so the highlights themselves are not displaced.
    dest_.DisplaceTapered(&gx, &gy, s, 0.5f, s, 0.5f, 0.1f, nullptr);
  }
  if (lite > 0.001) {
    if (step_ != 0) height.SetScale(0x40000, 0);
    CFxImage gradient;
    gradient.CopyFormat(&height);
    gradient.SetSource(&height);
    gradient.DirectionalGradient(static_cast<float>(sx / 3), static_cast<float>(a));
    // Overwrites light with the offsets that OffsetByMap adds, so the displacement above must
    // already have read its levels.
    ModulateSigned12(w, h, reinterpret_cast<const int16_t*>(gradient.GetFirstRow()), gradient.GetRowStep(),
                     reinterpret_cast<int16_t*>(light.GetFirstRow()), light.GetRowStep(), lite, bevelType);
    if (ccir) dest_.SetLevelRange(1, 16, 238);
    dest_.OffsetByMap(&light);
  }
  return true;
}

void WipeRender::Opacity() {
  const int w = dst_.width, h = dst_.height;
  if (e_.GetEditorMode() == 0 || contract) {
    // Clamped and cut to 0..255: opacity 0.5 gives 127. The fade goes to first_ only when mode0
    // and userSwap are both 0.
    const int k = static_cast<int>(std::clamp(opacity, 0.0, 1.0) * 255);
    CFxImage& other = mode0 != 0 ? second_ : (userSwap == 0 ? first_ : second_);
    CrossfadeARGB(w, h, Pixels(dest_), Step(dest_), Pixels(other), Step(other), Pixels(dest_), Step(dest_), k);
  } else {
    dest_.ScaleAlpha(opacity);
  }
}

void WipeRender::Background() {
  const int w = dst_.width, h = dst_.height;
  CFxImage background;
  background.Create(w, h, CFxImage::Color, 0, 8);
  const uint32_t c = e_.GetBackgroundColour();
  if (e_.GetBackgroundMode() == 0)
    background.FillPattern(8, 8, 0xFF408080u, 0xFFC0C080u);
  else
    background.FillPattern(0, 0, c, c);
  // The picture lies over the background and the result replaces dest_.
  CompositeARGB(w, h, Pixels(background), Step(background), Pixels(dest_), Step(dest_), Pixels(dest_), Step(dest_));
}

}  // namespace mapwipe
