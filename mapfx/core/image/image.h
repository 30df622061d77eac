// CFxImage: the raster every map-driven effect works on. One gray channel
// (kind 1) or four interleaved channels, the fourth alpha (kind 2), with 8,
// 16 or 32 bits a sample (depth codes 8, 16, 32; bit 31 set for signed).
// Pixels either belong to the image (rows of samples x width x bytes rounded
// up to 8 bytes, allocated when a header is first built) or are attached
// from the caller with the caller's stride, which may span two frame rows
// (a single field of an interlaced frame). Owned pixels that Create, Attach,
// CopyFormat or ConvertDepth let go of are kept for the image's next
// allocation of the same size, so an image reformatted to the same frame
// every frame allocates once; Free and the destructor release them (and the
// buffers of KeptCopy and KeptScratch).
//
// An operation runs on a working image: it reads the bound source and writes
// the bound destination (the image itself where none is bound), over the
// working image's width and rows. It fails, keeping both bindings, when the
// working image is not ready or a header cannot be built; on success it
// drops the source binding and answers 1. The destination binding stays
// until SetDest, Free, Create, Attach or CopyFormat.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mapfx/core/kernels/header_ops.h"
#include "platform/imaging/ipl.h"

class CFxImage {
 public:
  enum Kind : int { Gray = FxKindGray, Color = FxKindColor };

  CFxImage();
  virtual ~CFxImage();
  CFxImage(const CFxImage&) = delete;
  CFxImage& operator=(const CFxImage&) = delete;

  int Create(int width, int height, int kind, int origin, int depth);
  int Attach(int width, int height, void* pixels, int stride, int kind, int origin, int depth);
  int CopyFormat(const CFxImage* other);
  int Allocate();
  void Free();

  int SetSource(CFxImage* image);
  int SetDest(CFxImage* image);
  void ClearSource() { source_ = nullptr; }
  bool HasSource() const { return source_ != nullptr; }
  bool HasDest() const { return dest_ != nullptr; }

  bool IsEmpty() const { return !formatted_; }
  // A formatless image with a bound source takes the source's format here.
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
  int GetFieldNumber() const { return field_; }
  int GetLevelMode() const { return levelMode_; }
  bool IsAttached() const { return attached_ != 0; }

  int SetDepth(int depth);
  int SetLevelMode(int mode);
  void SetScale(int factor, int field);

  // Back to the state of a new image; its owned pixels are kept for reuse.
  void Reset();

  // 1 when `header` describes this image's pixels (allocating them first when needed).
  int BuildIplHeader(IplImage* header);
  int GetSourceHeader(IplImage* header);
  int GetDestHeader(IplImage* header);
  // A new image with a copy of the header's pixels (a field view stays a
  // field view), or null; release it with iplDeallocate(clone, IPL_IMAGE_ALL).
  static IplImage* CloneIplHeader(const IplImage* header);
  // A copy of the header's pixels (its layout kept) in a buffer this image
  // keeps for the next copy of the same size: what an operation reads while
  // it writes in place. Null when the buffer cannot be had.
  IplImage* KeptCopy(const IplImage& header);
  // Scratch of `bytes` an operation works in, kept for the next of that size
  // (apart from KeptCopy's buffer); null when it cannot be had.
  uint8_t* KeptScratch(size_t bytes);

  // Sample arithmetic with one argument image, over the working image's
  // width x rows (the argument must cover them). Maps of 16-bit samples are
  // signed on a 12-bit scale (4096 full strength); 8-bit maps are 0..255
  // with 128 as zero. Floats are truncated toward zero. Channels 0..2 take
  // the formula; see image_arith.cpp for alpha and the per-depth tables.
  // 0 when the depths, channel counts or kinds do not fit; 1 otherwise,
  // also when no formula covers the depth combination (nothing written).
  int MultiplyMask(CFxImage* mask);
  int OffsetByMap(CFxImage* map);
  int LightenDarkenByMap(CFxImage* map, uint32_t colour);
  int ModulateByMap(CFxImage* map);
  int AddDifference(CFxImage* other, float amount);
  int AddDifferenceCored(CFxImage* other, float threshold);
  int AddDifferenceSoftCore(CFxImage* other, float threshold);
  int SubtractDifferenceFolded(CFxImage* other, float threshold);
  int DarkenToward(CFxImage* other, float amount);
  int LightenToward(CFxImage* other, float amount);
  int ScaleDifference(CFxImage* other, float gain, float offset);

  // Whole-image operations (image_ops.cpp). Invert and DilateErode need
  // source and destination of one depth. ConvertDepth changes the depth of
  // the image's own owned pixels, keeping each value (saturated); it fails
  // with a binding, without pixels or with attached pixels. AddNoise type 0
  // is Gaussian (mean first, deviation second), type 1 uniform (first to
  // second); other types drop the source and answer 0. FillPattern writes
  // c1 where (rowMask & row) == (columnMask & column), else c0 (8-bit colour).
  int Invert();
  int DilateErode(int dilate, int iterations);
  int ConvertDepth(int depth);
  int Fill(int value);
  int AddNoise(int type, int seed, int first, int second);
  int FillPattern(uint32_t columnMask, uint32_t rowMask, uint32_t c0, uint32_t c1);

  // Blurs (blur_ops.cpp). BoxBlur: radius amount (0..4) x 30 pixels, two
  // box blurs crossfaded by the fraction; on a field the box is twice as
  // wide as high. BoxBlurSmall: whole radius amount (0..1) x 10. Both keep
  // the source's alpha and answer 0 when not ready or no clone is made.
  // The smoothing and Gaussian members answer 0 when they ran and 1 when
  // the image was not ready: rates and sizes are read from four floats
  // (only the first for gray images), rates x 255, sizes x 30 pixels.
  // Convolve keeps the source binding.
  int BoxBlur(float amount);
  int BoxBlurSmall(float amount);
  int SmoothRows(const float* rates);
  int SmoothColumns(const float* rates);
  int GaussianBlurRows(const float* sizes, float extent);
  int GaussianBlurColumns(const float* sizes, float extent);
  int SelectiveBlurRows(const float* sizes, float threshold);
  int SelectiveBlurColumns(const float* sizes, float threshold);
  int Convolve(int columns, int rows, int anchorX, int anchorY, const int* coefficients, int shift);

  // Map combination, channel warp, Laplacian blend (map_combine.cpp).
  // CombineWithMap modes 0..5: subtract, add around the middle, darken,
  // scale around the middle, burn, scale the distance to white, strength
  // map x trunc(amount x 255); the two reserved floats are not read.
  // WarpChannels: gain and offset per channel (offset 1.0 one full period of
  // the triangle fold), optionally interpolated by a 12-bit map (flags 1:
  // gains, 2: offsets). LaplacianBlend: 8-bit colour; a positive bias writes
  // the per-channel weights instead of the blend.
  int CombineWithMap(CFxImage* map, unsigned mode, float amount, float reserved1, float reserved2, int flag0,
                     int flag1, int flag2, int flagAlpha);
  int WarpChannels(double gain0, double offset0, double gain1, double offset1, double gain2, double offset2,
                   double gainAlpha, double offsetAlpha, CFxImage* map, int flags);
  int LaplacianBlend(float amount, float bias);
  // The same blend as whole-image passes through temporary images, the
  // plain form LaplacianBlend's strips give the bytes of.
  int LaplacianBlendByPasses(float amount, float bias);

  // Border filling (borders.cpp): the outer left, top, right and bottom
  // pixels (each up to 63, and below half the frame) become mirrored copies
  // mixed with the edge pixel, optionally smoothed along the border, ramped
  // in quadratically, tinted toward `tintColour` (channel 0 in bits 0-7) and
  // faded in alpha. Amounts 0..1. Copies the source into the destination
  // first; 0 for a one-channel image or differing depths (after the copy).
  int FillBorders(int left, int top, int right, int bottom, float smoothing, float mirrorMix, float tint,
                  float alphaFade, uint32_t tintColour);

  // Colour-space conversion of a colour image, alpha kept (colour_space.cpp).
  // Modes: 0 RGB to HSV, 1 to HLS, 2 to YUV, 3 to XYZ, 4 HSV to RGB, 5 HLS,
  // 6 YUV, 7 XYZ back to RGB, 8 RGB to YCrCb, 9 back; the first component
  // lands in channel 2. Always answers 0.
  int ConvertColorSpace(unsigned mode);

  // Displacement by two gray maps, x and y (displace.cpp): 16-bit maps
  // signed, 8-bit maps with offsets; an optional 8-bit mask weights the
  // displacement. Displace samples once (colour) or smears both ways (8-bit
  // gray); DisplaceSmearTwoSided and DisplaceSmear average samples along the
  // displacement and blend with the pixel; DisplaceTapered fades the
  // displacement toward the frame edges (margin) and softens tears
  // (strength), 8-bit colour, handing 16-bit images to DisplaceTapered16
  // (16-bit mask). The seventh float of the first three is not read.
  int Displace(CFxImage* mapX, CFxImage* mapY, float amountX, float offsetX, float amountY, float offsetY,
               float unused, CFxImage* mask);
  int DisplaceSmearTwoSided(CFxImage* mapX, CFxImage* mapY, float amountX, float offsetX, float amountY,
                            float offsetY, float unused, CFxImage* mask);
  int DisplaceSmear(CFxImage* mapX, CFxImage* mapY, float amountX, float offsetX, float amountY, float offsetY,
                    float unused, CFxImage* mask);
  int DisplaceTapered(CFxImage* mapX, CFxImage* mapY, float amountX, float offsetX, float amountY, float offsetY,
                      float margin, float strength, CFxImage* mask);
  int DisplaceTapered16(CFxImage* mapX, CFxImage* mapY, float amountX, float offsetX, float amountY,
                        float offsetY, float margin, float strength, CFxImage* mask);

  // Vector fields and relief (shading.cpp). Vector fields are two gray
  // images of signed 16-bit samples, x in the source, y in the argument;
  // angles in turns. RotateVectors turns them in place; ShadeByLight writes
  // a lit surface, -2048..4096, into the destination; the gradients subtract
  // the sample ahead from the sample behind along a direction (grid: one of
  // 8; free: bilinear, with an emboss offset on colour images).
  int RotateVectors(CFxImage* yImage, float turns);
  int ShadeByLight(CFxImage* yImage, float turns, float strength, float radius, float exponent, float lift,
                   float shadow);
  int DirectionalGradientGrid(float gain, float direction, int distance);
  int DirectionalGradient(float gain, float turns, float offset, float distance);

  // Centred zoom by bilinear sampling (zoom.cpp); factors below 1 magnify.
  // ZoomCentered moves each row's start by a sample of the source;
  // ZoomCenteredNoEdge does not.
  int ZoomCentered(float factorX, float factorY);
  int ZoomCenteredNoEdge(float factorX, float factorY);

  // Curves, copies, channels, fixed filters, shifts, colouring (curves.cpp).
  // ApplyCurve: curves of 256 entries in sample units; gray images use the
  // first, colour images drive channels 2, 1, 0 and alpha with curves 0..3;
  // 16-bit samples read entry v >> 8, or with the level mode a 16-step
  // interpolation of it. ColorizeByTable: 8-bit images take 32-bit entries
  // (one int each), 16-bit images 64-bit entries (two ints, low half
  // first); `entries` is the table's length and map values beyond it read
  // the last entry.
  int ApplyCurve(const int* curve0, const int* curve1, const int* curve2, const int* curve3);
  int CopyPixels();
  int ExtractChannel(int channel, int target);
  int FixedFilter(int filter);
  int FixedFilterSigned(int filter, int absolute);
  int ShiftRight(int bits);
  int ShiftLeft(int bits);
  int ColorizeByTable(CFxImage* map, const int32_t* table, int entries);

  // Temporal lag (lag.cpp): this image is the lag state, the source the
  // incoming colour frame, the destination the output frame. Without
  // `output` only the state advances and the destination keeps its pixels.
  int UpdateLag(float rise1, float fall1, float rise2, float fall2, int flag0, int flag1, int flag2, int flag3,
                bool output = true);

 protected:
  // The calling convention's first steps: readiness, then both headers.
  bool BeginOperation();
  // The last step: drops the source binding and answers 1.
  int EndOperation();
  IplImage srcHeader_;
  IplImage dstHeader_;

 private:
  void TakeFormat(const CFxImage& other);
  // Owned pixels go aside as a spare (the older of two spares is freed).
  void PutAside();
  // Owned pixels of `bytes`: a spare of that size, else new ones (the spares freed).
  uint8_t* TakeSpare(size_t bytes);
  void FreeSpares();

  struct Spare {
    uint8_t* pixels = nullptr;
    size_t bytes = 0;
  };
  Spare spares_[2];
  Spare copy_, scratch_;
  static uint8_t* Keep(Spare& buffer, size_t bytes);
  IplImage copyHeader_;

  CFxImage* source_ = nullptr;
  CFxImage* dest_ = nullptr;
  int formatted_ = 0;
  uint8_t* pixels_ = nullptr;
  int attached_ = 0;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  int kind_ = 0;
  int scale_ = 0x10000;  // vertical factor, 16.16
  int field_ = 0;
  int origin_ = 0;
  int depth_ = 0;
  int levelMode_ = 0;
};
