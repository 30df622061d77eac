// The wipe's render, in the order of its steps: parameters and direction,
// the vesker map and the wipe mask (render.cpp), then the layers and the
// composite (render_layers.cpp). Internal to the effect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mapfx/core/vesker/gradient.h"
#include "mapwipe/core/image.h"
#include "mapwipe/effect/wipe.h"

namespace mapwipe {

// A plane of a frame view for one field mode.
struct FieldView {
  int width = 0, height = 0, stride = 0;
  uint8_t* first = nullptr;
  bool ok() const { return first && width > 0 && height > 0; }
};
FieldView FieldOf(const CFxFrame& frame, int fieldMode);

class WipeRender {
 public:
  explicit WipeRender(CFxYM& effect) : e_(effect) {}
  CFxFrame* Run(int fieldMode);

 private:
  // ---- render.cpp
  void ReadParameters(double p);
  void Direction();
  void Reverse();
  // False when no map came back.
  bool FetchMap();
  void Report(int code);
  bool PrepareImages();
  void MixAroundMiddle(const CFxImage& picture, double weight);
  void RawPicture();
  void Noise();
  void AlphaPicture();
  // The work map through the transition table of (completion, ramp, band)
  // into `out`, which `image` then views.
  void Transition(double ramp, uint8_t* table, uint8_t* out, CFxImage& image);
  void WipeMask();
  void Smooth(CFxImage& image, double softness);

  // ---- render_layers.cpp
  void FirstPicture();
  void Zoom(CFxImage& image, double dx, double dy, double size);
  void MoveWithMask(CFxImage& image) { Zoom(image, maskX, -maskY, maskScale); }
  void MoveMasks();
  void EdgeLayer();
  void Composite();
  // False when the ripple table could not be made: the render ends there.
  bool Bevel();
  void Opacity();
  void Background();

  CFxYM& e_;
  int fieldMode_ = 3;
  int width_ = 0, height_ = 0;  // of the frame
  bool topDown_ = false;

  // Parameters as prepared (Part names).
  double completion = 0, softness = 0, maskSoftness = 0;
  char path[262] = {}, fullPath[262] = {};
  double veskerX = 0, veskerY = 0, rotation = 0;
  int flipH = 0, flipV = 0, invert = 0, size1 = 0, size2 = 0;
  double raw = 0;
  int rawInvert = 0;
  double edgeWidth = 0, edgeSoftness = 0;
  CFxColorGradient edgeColors;
  int mode = 0, mode0 = 0;
  double maskX = 0, maskY = 0, maskScale = 1;
  int swap = 0, userSwap = 0;
  double opacity = 1;
  double imageX = 0, imageY = 0, imageScale = 1;
  double lite = 0, angle = 0, bevelSoftness = 0, shift = 0, ripple = 0;
  int bevelType = 0, edgeLight = 0, glowType = 3;
  double glowT = 1;
  int glowAlpha = 0;
  double glowSoftness = 0, glowX = 0, glowY = 0;
  uint32_t glowColor = 0;
  double noiseAmount = 0, noiseWidth = 0, noiseHeight = 0, noiseContrast = 0, noiseSpeed = 0;
  int ccir = 0, subpixel = 0, alphaOn = 0, alphaInvert = 0, contract = 0, alphaMode = 0;
  int alphaKind = 0, maskAlpha = 0, reversedColours = 0, modeNot0 = 0;
  double band = 0;

  // Frames and images.
  void* map_ = nullptr;
  int mapStep_ = 0, depth_ = 1;
  FieldView a_, b_, dst_, mask_, mapView_;
  bool hasMask_ = false;
  int scale_ = 0x10000, step_ = 0;
  int W_ = 0, H_ = 0;  // field view width rounded up to 8, height
  double sx = 1, sy = 1;
  std::unique_ptr<uint8_t[]> scratch_;
  uint8_t* maskBuf_ = nullptr;
  uint8_t* edgeBuf_ = nullptr;
  uint8_t* glowBuf_ = nullptr;
  uint8_t* table1_ = nullptr;
  uint8_t* table2_ = nullptr;
  uint32_t* colourTable_ = nullptr;
  bool edgesOn = false, glowOn = false, maskMoves = false, imageMoves = false;

  CFxImage first_, second_, dest_;  // the clips and the destination over their field views
  CFxImage work_;                   // the work map
  CFxImage alpha_;                  // the alpha picture
  CFxImage wipe_;                   // the wipe mask, in its buffer
  CFxImage maskCopy_;               // the wipe mask before the alpha picture (alpha modes)
  CFxImage edge_;                   // the edge map, in its buffer
  CFxImage edgeLayer_;
  CFxImage picture_;                // the first picture when it is not the first clip
  CFxImage* firstPicture_ = nullptr;
};

}  // namespace mapwipe
