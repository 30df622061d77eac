// IPL-named image descriptor and operations of the map-driven family.
//
// Descriptor: interleaved samples (data order 0), origin top-left, 1 to 4
// channels of one depth; depth codes 8, 16, 32 (unsigned) and with bit 31 set
// (signed). Rows start at imageData + y × widthStep. A region of interest
// (roi) narrows an image to a window and, with coi 1..channels, to one
// channel; coi 0 means all channels.
//
// Calls never report: a call whose images it cannot serve (null images or
// pixels, depth or channel mismatch, an unsupported depth, a bad window)
// returns having written nothing. iplSetErrMode only records the mode.
// Two images are combined over the common size of their windows.
//
// Border: the filters (iplBlur, iplConvolve2D, iplFixedFilter, iplDilate,
// iplErode) read outside the image by repeating its edge pixels, whatever
// iplSetBorderMode recorded (replicate is the only mode callers set).
// Samples outside a region of interest but inside the image are read as
// they are.
//
// Decisions where the published behaviour leaves a detail open:
// - iplBlur: mean rounded to nearest, ties away from zero: (sum + n/2) / n,
//   for negative sums −((−sum + n/2) / n); n = box area. The same box
//   filter serves ippiFilterBox. O(1) per pixel (running sums).
// - iplConvolve2D / iplFixedFilter: Σ coefficient × sample (the kernel is
//   laid over the window unturned, its anchor on the pixel), arithmetic right
//   shift by the kernel's shift, saturated to the depth's range.
// - iplFixedFilter kernels (rows top to bottom; shift 0 unless given):
//     0 Prewitt V  -1 0 1 / -1 0 1 / -1 0 1      1 Prewitt H  1 1 1 / 0 0 0 / -1 -1 -1
//     2 Sobel V    -1 0 1 / -2 0 2 / -1 0 1      3 Sobel H    1 2 1 / 0 0 0 / -1 -2 -1
//     4 Laplacian 3×3  1 1 1 / 1 -8 1 / 1 1 1
//     5 Laplacian 5×5  all 1, centre -24
//     6 Gaussian 3×3   1 2 1 / 2 4 2 / 1 2 1, shift 4
//     7 Gaussian 5×5   binomial (1 4 6 4 1)ᵀ(1 4 6 4 1), shift 8
//     8 high-pass 3×3  -1 -1 -1 / -1 8 -1 / -1 -1 -1
//     9 high-pass 5×5  all -1, centre 24
//    10 sharpen 3×3    -1 -1 -1 / -1 16 -1 / -1 -1 -1, shift 3
//   ("vertical" finds vertical edges: a derivative along x); results are
//   saturated to the depth, so unsigned images keep only positive responses.
// - iplDilate / iplErode: per-channel maximum / minimum of the 3 × 3
//   neighbourhood, edges replicated, repeated n times.
// - iplConvert: each value kept, saturated to the destination's range.
// - iplColorToGray: Y = 0.212671 R + 0.715160 G + 0.072169 B in 16.16
//   fixed point, (13938 R + 46869 G + 4729 B + 32768) >> 16, so white stays
//   white; R, G, B found by the source's channelSeq ("RGB" puts R first,
//   anything else is read as "BGR"); 8 and 16 unsigned bits.
// - iplMultiplySScale: v × k / max rounded to nearest (max 255 or 65535);
//   iplMultiplyS: v × k saturated.
// - iplNoiseImage: the generator of noise.h seeded by the record's seed,
//   one value per sample in row order; uniform noise is an integer in
//   [first, second]; Gaussian noise mean first, deviation second, rounded
//   to nearest; added with saturation; the alpha channel named by
//   alphaChannel is left as it is.
// - iplSet: the value saturated to the sample range.
// - iplDecimate: area-weighted mean rounded to nearest.
// - Colour spaces (8u and 16u, three or four channels, the first three
//   read as R, G, B in memory order, a fourth left as it is), M = 255 or
//   65535, r, g, b in 0..1, results scaled to 0..M, rounded, clamped:
//     HSV  v = max, s = (max − min)/max, h = hexcone hue / 360 (red 0)
//     HLS  l = (max + min)/2, s = (max − min)/(max + min) when l ≤ ½,
//          (max − min)/(2 − max − min) above; h as HSV
//     YUV  y = 0.299r + 0.587g + 0.114b, u = 0.492(b − y), v = 0.877(r − y),
//          u and v offset by half of the range
//     XYZ  the Rec. 709 / D65 matrix (x .412453 .357580 .180423,
//          y .212671 .715160 .072169, z .019334 .119193 .950227)
//     YCrCb y = 0.299r + 0.587g + 0.114b, cr = 0.713(r − y) + ½, cb = 0.564(b − y) + ½
//          stored in the order Y, Cr, Cb
//   inverses are the algebraic inverses (HLS by the hexcone sectors); an
//   8-bit round trip lands within 2 of every channel wherever the forward
//   values were not clamped (HLS: where s is not tiny).
#pragma once

#include <cstdint>

constexpr int IPL_DEPTH_SIGN = static_cast<int>(0x80000000u);
constexpr int IPL_DEPTH_8U = 8;
constexpr int IPL_DEPTH_16U = 16;
constexpr int IPL_DEPTH_32U = 32;
constexpr int IPL_DEPTH_8S = IPL_DEPTH_SIGN | 8;
constexpr int IPL_DEPTH_16S = IPL_DEPTH_SIGN | 16;
constexpr int IPL_DEPTH_32S = IPL_DEPTH_SIGN | 32;

constexpr int IPL_DATA_ORDER_PIXEL = 0;
constexpr int IPL_ORIGIN_TL = 0;
constexpr int IPL_ALIGN_DWORD = 4;
constexpr int IPL_ALIGN_QWORD = 8;

constexpr int IPL_BORDER_CONSTANT = 0;
constexpr int IPL_BORDER_REPLICATE = 1;
constexpr int IPL_SIDE_TOP = 1, IPL_SIDE_BOTTOM = 2, IPL_SIDE_LEFT = 4, IPL_SIDE_RIGHT = 8;
constexpr int IPL_SIDE_ALL = 15;

constexpr int IPL_ERRMODE_LEAF = 0, IPL_ERRMODE_PARENT = 1, IPL_ERRMODE_SILENT = 2;

// iplDeallocate flags.
constexpr int IPL_IMAGE_HEADER = 1, IPL_IMAGE_DATA = 2, IPL_IMAGE_ROI = 4, IPL_IMAGE_ALL = 7;

constexpr int IPL_SUM = 0;

constexpr int IPL_NOISE_UNIFORM = 0;
constexpr int IPL_NOISE_GAUSSIAN = 1;

constexpr int IPL_INTER_SUPER = 3;

enum IplFilter {
  IPL_PREWITT_3x3_V = 0, IPL_PREWITT_3x3_H, IPL_SOBEL_3x3_V, IPL_SOBEL_3x3_H,
  IPL_LAPLACIAN_3x3, IPL_LAPLACIAN_5x5, IPL_GAUSSIAN_3x3, IPL_GAUSSIAN_5x5,
  IPL_HIPASS_3x3, IPL_HIPASS_5x5, IPL_SHARPEN_3x3,
};

struct IplROI {
  int coi = 0;  // 1-based channel of interest, 0 = all
  int xOffset = 0;
  int yOffset = 0;
  int width = 0;
  int height = 0;
};

struct IplImage {
  int nSize = sizeof(IplImage);
  int ID = 0;
  int nChannels = 0;
  int alphaChannel = 0;  // 1-based, 0 = none
  int depth = 0;
  char colorModel[4] = {};
  char channelSeq[4] = {};
  int dataOrder = IPL_DATA_ORDER_PIXEL;
  int origin = IPL_ORIGIN_TL;
  int align = IPL_ALIGN_QWORD;
  int width = 0;
  int height = 0;
  IplROI* roi = nullptr;
  int imageSize = 0;
  uint8_t* imageData = nullptr;
  int widthStep = 0;
  int borderMode[4] = {};
  int borderConst[4] = {};
  uint8_t* imageDataOrigin = nullptr;
};

struct IplConvKernel {
  int nCols = 0;
  int nRows = 0;
  int anchorX = 0;
  int anchorY = 0;
  int* values = nullptr;  // nRows × nCols, row by row
  int nShiftR = 0;
};

// Table of num keys and num − 1 values: key[i] <= v < key[i + 1] gives value[i];
// samples outside [key[0], key[num − 1]) are left as they are.
struct IplLUT {
  int num = 0;
  int* key = nullptr;
  int* value = nullptr;
  int* factor = nullptr;     // unused (no interpolation)
  int interpolateType = 0;   // 0: none
};

// Kind IPL_NOISE_UNIFORM: integers in [first, second];
// IPL_NOISE_GAUSSIAN: mean first, standard deviation second.
struct IplNoiseParam {
  int noise = IPL_NOISE_UNIFORM;
  unsigned seed = 0;
  int first = 0;
  int second = 0;
};

int iplSetErrMode(int mode);  // returns the previous mode
int iplGetErrMode();
void iplSetBorderMode(IplImage* image, int mode, int border, int constVal);

// Bytes per sample of a depth code, 0 for an invalid code.
int iplBytesPerSample(int depth);

// Header with the given format and no pixels, or null for a bad format.
IplImage* iplCreateImageHeader(int nChannels, int alphaChannel, int depth, const char* colorModel,
                               const char* channelSeq, int dataOrder, int origin, int align,
                               int width, int height);
// Pixels for a header: rows of nChannels × width samples rounded up to align bytes.
void iplAllocateImage(IplImage* image, int doFill, int fillValue);
// Header and pixels copied; widthStep kept, so a field view (a step of two
// rows) stays a field view of a new whole buffer. Null when impossible.
IplImage* iplCloneImage(const IplImage* image);
void iplDeallocate(IplImage* image, int flag);
IplROI* iplCreateROI(int coi, int xOffset, int yOffset, int width, int height);
void iplDeleteROI(IplROI* roi);

void iplCopy(IplImage* src, IplImage* dst);
void iplSet(IplImage* image, int fillValue);
void iplConvert(IplImage* src, IplImage* dst);

void iplXorS(IplImage* src, IplImage* dst, unsigned int value);
void iplRShiftS(IplImage* src, IplImage* dst, unsigned int nShift);
void iplLShiftS(IplImage* src, IplImage* dst, unsigned int nShift);
void iplAbs(IplImage* src, IplImage* dst);
void iplAdd(IplImage* srcA, IplImage* srcB, IplImage* dst);
void iplMultiplyS(IplImage* src, IplImage* dst, int value);
void iplMultiplySScale(IplImage* src, IplImage* dst, int value);

void iplBlur(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX, int anchorY);
IplConvKernel* iplCreateConvKernel(int nCols, int nRows, int anchorX, int anchorY, const int* values,
                                   int nShiftR);
void iplDeleteConvKernel(IplConvKernel* kernel);
// One kernel with combineMethod IPL_SUM; other counts or methods are refused.
void iplConvolve2D(IplImage* src, IplImage* dst, IplConvKernel** kernel, int nKernels, int combineMethod);
void iplFixedFilter(IplImage* src, IplImage* dst, int filter);
void iplDilate(IplImage* src, IplImage* dst, int nIterations);
void iplErode(IplImage* src, IplImage* dst, int nIterations);

// luts[c] for channel c of every channel but the alpha channel named by
// alphaChannel (left as it is); 8 and 16 unsigned bits; values saturated.
void iplContrastStretch(IplImage* src, IplImage* dst, IplLUT** luts);
void iplColorToGray(IplImage* src, IplImage* dst);
void iplNoiseImage(IplImage* image, const IplNoiseParam* param);
// Area average of the source window into the destination window, scaled by
// xDst/xSrc and yDst/ySrc (each ≤ 1); interpolate must be IPL_INTER_SUPER.
void iplDecimate(IplImage* src, IplImage* dst, int xDst, int xSrc, int yDst, int ySrc, int interpolate);

void iplRGB2HSV(IplImage* src, IplImage* dst);
void iplRGB2HLS(IplImage* src, IplImage* dst);
void iplHLS2RGB(IplImage* src, IplImage* dst);
void iplRGB2YUV(IplImage* src, IplImage* dst);
void iplYUV2RGB(IplImage* src, IplImage* dst);
void iplRGB2XYZ(IplImage* src, IplImage* dst);
void iplXYZ2RGB(IplImage* src, IplImage* dst);
void iplRGB2YCrCb(IplImage* src, IplImage* dst);
void iplYCrCb2RGB(IplImage* src, IplImage* dst);
