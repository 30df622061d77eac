// The wipe's image class: one gray channel (kind 1) or four interleaved
// channels, the fourth alpha (kind 2), with 8, 16 or 32 bits a sample
// (depth codes 8, 16, 32; bit 31 set for signed). Pixels belong to the image
// (rows of channels x width x bytes padded up to 8 bytes, allocated when a
// header is first built) or are attached from the caller, who keeps them.
//
// An operation reads the bound source and writes the bound destination (the
// image itself where none is bound) over this image's width and rows. It
// starts with IsReady (an image without a format takes its source's) and
// the two IPL headers; a format that does not fit answers 0 and keeps the
// source binding; success drops the source binding and answers 1. Argument
// images (masks, maps) are read by their first row and row step and must
// cover width x rows. Free keeps both bindings. Where an operation samples
// other positions than the one it writes and source and destination share
// their pixels, it reads a clone of the source. Floats become integers by
// truncation toward zero.
#pragma once

#include <cstdint>

#include "mapfx/core/kernels/header_ops.h"
#include "platform/imaging/ipl.h"

namespace mapwipe {

class CFxImage {
 public:
  enum Kind : int { Gray = FxKindGray, Color = FxKindColor };

  CFxImage();
  virtual ~CFxImage();
  CFxImage(const CFxImage&) = delete;
  CFxImage& operator=(const CFxImage&) = delete;

  // Both answer 0; scale words 0x10000 and 0.
  int Create(int width, int height, int kind, int origin, int depth);
  int Attach(int width, int height, void* pixels, int stride, int kind, int origin, int depth);
  // Width, height, kind, first scale word, origin and depth of `other`; no pixels.
  int CopyFormat(const CFxImage* other);
  int Allocate();
  void Free();

  void SetSource(CFxImage* image) { source_ = image; }
  void SetDest(CFxImage* image) { dest_ = image; }
  void ClearSource() { source_ = nullptr; }

  bool IsEmpty() const { return !formatted_; }
  bool IsReady();
  int GetWidth() const { return width_; }
  int GetKind() const { return kind_; }
  int GetDepth() const { return depth_; }
  int GetRows() const { return height_; }
  uint8_t* GetFirstRow() const { return pixels_; }
  int GetRowStep() const { return stride_; }
  uint8_t* GetSourcePixels() const { return source_ ? source_->pixels_ : pixels_; }
  uint8_t* GetDestPixels() const { return dest_ ? dest_->pixels_ : pixels_; }
  int GetSourceRowStep() const { return source_ ? source_->stride_ : stride_; }
  int GetDestRowStep() const { return dest_ ? dest_->stride_ : stride_; }
  int GetScale() const { return scale_; }
  int GetScale2() const { return scale2_; }
  // 16.16 factor and field step; the step is 0 when the factor is 0x10000.
  void SetScale(int factor, int step);
  // Mode 1 holds the colour channels of OffsetByMap within low..high; mode 0 within 0..255.
  void SetLevelRange(int mode, int low, int high);

  int BuildIplHeader(IplImage* header);
  int GetSourceHeader(IplImage* header);
  int GetDestHeader(IplImage* header);
  static IplImage* CloneIplHeader(const IplImage* header);

  // ---- operations shared with the core's image class (image_ops.cpp)
  int Invert();
  int DirectionalGradientGrid(float gain, float direction, int distance);
  int CopyPixels();
  int ShiftLeft(int bits);
  // Type 0 uniform (first..second), 1 Gaussian (mean, deviation); others 0.
  int AddNoise(int type, int seed, int first, int second);
  int Fill(int value);
  // Colour b where (rowMask & row) == (columnMask & column), else colour a.
  int FillPattern(uint32_t columnMask, uint32_t rowMask, uint32_t a, uint32_t b);

  // ---- the wipe's own (image_ops.cpp, image_displace.cpp, image_zoom.cpp)
  // 8-bit gray: destination = (mask x source) >> 8.
  int MultiplyMask(CFxImage* mask);
  // The image's own owned pixels to another of the six depths, values saturated.
  int ConvertDepth(int depth);
  // Colour channels offset by a gray map within the level range: a 16-bit
  // map adds v >> 4 (values 0..15 copy the pixel), an 8-bit map 2m - 256
  // (alpha then not written).
  int OffsetByMap(CFxImage* map);
  // Colour resampled at positions displaced by two gray maps, the
  // displacement tapered toward the edges over `taper` of the frame and
  // tears softened; `weight` (8-bit, may be null) scales it.
  int DisplaceTapered(CFxImage* xMap, CFxImage* yMap, float xAmount, float xCentre, float yAmount, float yCentre,
                      float taper, CFxImage* weight);
  // Gray: gain x 255 x (sample behind - sample ahead) along `turns`, one
  // pixel each way (the vertical half of it on a field).
  int DirectionalGradient(float gain, float turns);
  // Box blur of radius amount (0..1) x 30, two boxes crossfaded by the fraction; alpha kept.
  int BoxBlur(float amount);
  // Two-way exponential smoothing; rates 0..1 (blue, green, red, alpha; gray
  // uses the first). 1 when not ready, else 0.
  int SmoothRows(const float* rates);
  int SmoothColumns(const float* rates);
  // Selector 4: gray from a colour source (a gray one copied); any other:
  // the alpha plane. With check 4 a destination of more than two channels refuses.
  int ExtractChannel(int selector, int check);
  int InvertAlpha();
  // Alpha x trunc(amount x 255), (a x alpha x 258) >> 16.
  int ScaleAlpha(double amount);
  // Resampled about the centre, a step of the factor a pixel.
  int ZoomCentered(float xScale, float yScale);
  // Colour destination = table[map byte] (a 16-bit map writes nothing).
  int ColorizeByTable(CFxImage* map, const uint32_t* table);
  // The source at `size` times its size (0..10), centred at (0.5 + dx, 0.5 + dy)
  // of the frame, edges soft; everything else 0.
  int ZoomInto(double dx, double dy, double size);
  // The same by area decimation for sizes up to 1; larger sizes are ZoomInto.
  int ZoomIntoDecimate(double dx, double dy, double size);

 private:
  bool Begin();
  int End();
  void TakeFormat(const CFxImage& other);
  // Destination set to 0, alpha included.
  void Clear(IplImage& dst);
  // The source's pixels when they are not the destination's, else a clone
  // (null when it cannot be made; `clone` then receives null too).
  const IplImage* Readable(IplImage*& clone);
  // Windows of a zoom in pixels (source l, r, t, b, then destination).
  struct ZoomPlan {
    int sl, sr, st, sb, dl, dr, dt, db;
  };
  // The zoom's windows, with the pixel sizes less `trim`, and the readable
  // source over a cleared destination; -1 to go on, else the result to
  // answer (an empty window clears the destination and answers 1).
  int PlanZoom(double& dx, double& dy, double s, int trim, ZoomPlan& plan, IplImage*& clone, const IplImage*& from);

  IplImage src_, dst_;
  CFxImage* source_ = nullptr;
  CFxImage* dest_ = nullptr;
  int formatted_ = 0;
  uint8_t* pixels_ = nullptr;
  int attached_ = 0;
  int width_ = 0, height_ = 0, stride_ = 0;
  int kind_ = 0;
  int scale_ = 0x10000, scale2_ = 0;
  int origin_ = 0;
  int depth_ = 0;
  int levelLow_ = 0, levelHigh_ = 255, levelMode_ = 0;
};

}  // namespace mapwipe
