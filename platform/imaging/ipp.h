// IPP-named functions of the single-effect plug-ins, over the library
// primitives (lib.h), with IPP-like status results. Invalid sizes, null
// pointers and row steps shorter than a row are refused (an error status,
// nothing written). Decisions:
// - ippiFilterBox: the box mean of box.h ((sum + n/2) / n), reading the
//   source's own pixels around the region (callers give a bordered copy).
// - ippiResize, ippiRotate: pixel-centre convention and cubic kernel of lib.h.
//   ippiRotate maps each destination pixel back into the source rectangle;
//   the source rectangle spans [−0.5, w − 0.5] around its pixel centres.
//   Without IPPI_SMOOTH_EDGE a destination pixel is written when its source
//   point lies inside that span; with it, a pixel whose point lies within
//   half a pixel of the span's edge is blended with what the destination
//   holds by its coverage, the product over both axes of
//   clamp(distance inside the span + 0.5, 0, 1), rounded to nearest.
//   Positive angles turn counter-clockwise on the screen (rows run down):
//   x′ = x cos a + y sin a + xShift, y′ = −x sin a + y cos a + yShift.
//   At angle 0 with a whole-pixel xShift, rows are copied or filtered down
//   columns only; other linear and cubic calls sample with the channels in
//   SSE2 lanes: the plain loop's bytes either way.
// - ippiAddRandGauss_Direct: the generator of noise.h, all four channels,
//   values rounded to nearest, added with saturation, one value per sample
//   in row order; *pSeed is advanced to the generator's next value.
// - ippiMulC_8u_AC4IRSfs: (byte × value) / 2^scale rounded half to even,
//   saturated; alpha untouched.
#pragma once

#include <cstdint>

using Ipp8u = uint8_t;
using IppStatus = int;

constexpr IppStatus ippStsNoErr = 0;
constexpr IppStatus ippStsSizeErr = -6;
constexpr IppStatus ippStsNullPtrErr = -8;
constexpr IppStatus ippStsStepErr = -14;
constexpr IppStatus ippStsInterpolationErr = -22;
constexpr IppStatus ippStsResizeFactorErr = -23;
constexpr IppStatus ippStsMaskSizeErr = -33;
constexpr IppStatus ippStsAnchorErr = -34;
constexpr IppStatus ippStsLUTNofLevelsErr = -106;

struct IppiSize {
  int width;
  int height;
};
struct IppiRect {
  int x, y, width, height;
};
struct IppiPoint {
  int x, y;
};

constexpr int IPPI_INTER_NN = 1;
constexpr int IPPI_INTER_LINEAR = 2;
constexpr int IPPI_INTER_CUBIC = 4;
constexpr int IPPI_SMOOTH_EDGE = 1 << 31;

IppStatus ippStaticInit();

Ipp8u* ippiMalloc_8u_C4(int widthPixels, int heightPixels, int* pStepBytes);
Ipp8u* ippiMalloc_8u_C1(int widthPixels, int heightPixels, int* pStepBytes);
void ippiFree(void* ptr);

IppStatus ippiSet_8u_C4R(const Ipp8u value[4], Ipp8u* pDst, int dstStep, IppiSize roiSize);
IppStatus ippiCopy_8u_C4R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize roiSize);
IppStatus ippiCopy_8u_C1R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize roiSize);
// Four planes pDst[0..3] with a common step.
IppStatus ippiCopy_8u_C4P4R(const Ipp8u* pSrc, int srcStep, Ipp8u* const pDst[4], int dstStep, IppiSize roiSize);
IppStatus ippiCopy_8u_P4C4R(const Ipp8u* const pSrc[4], int srcStep, Ipp8u* pDst, int dstStep, IppiSize roiSize);
IppStatus ippiCopyReplicateBorder_8u_C4R(const Ipp8u* pSrc, int srcStep, IppiSize srcRoiSize, Ipp8u* pDst, int dstStep,
                                         IppiSize dstRoiSize, int topBorderHeight, int leftBorderWidth);
IppStatus ippiCopyReplicateBorder_8u_C1R(const Ipp8u* pSrc, int srcStep, IppiSize srcRoiSize, Ipp8u* pDst, int dstStep,
                                         IppiSize dstRoiSize, int topBorderHeight, int leftBorderWidth);
IppStatus ippiFilterBox_8u_C4R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize dstRoiSize,
                               IppiSize maskSize, IppiPoint anchor);
IppStatus ippiFilterBox_8u_C1R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize dstRoiSize,
                               IppiSize maskSize, IppiPoint anchor);
IppStatus ippiGetRotateShift(double xCenter, double yCenter, double angle, double* xShift, double* yShift);
IppStatus ippiRotate_8u_C4R(const Ipp8u* pSrc, IppiSize srcSize, int srcStep, IppiRect srcRoi, Ipp8u* pDst, int dstStep,
                            IppiRect dstRoi, double angle, double xShift, double yShift, int interpolation);
IppStatus ippiResize_8u_C4R(const Ipp8u* pSrc, IppiSize srcSize, int srcStep, IppiRect srcRoi, Ipp8u* pDst, int dstStep,
                            IppiSize dstRoiSize, double xFactor, double yFactor, int interpolation);
// pValues[k] for pLevels[k] <= v < pLevels[k + 1]; other values kept.
IppStatus ippiLUT_8u_C1R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize roiSize,
                         const int32_t* pValues, const int32_t* pLevels, int nLevels);
IppStatus ippiAddRandGauss_Direct_8u_C4IR(Ipp8u* pSrcDst, int srcDstStep, IppiSize roiSize, Ipp8u mean, Ipp8u stdDev,
                                          unsigned int* pSeed);
IppStatus ippiMulC_8u_AC4IRSfs(const Ipp8u value[3], Ipp8u* pSrcDst, int srcDstStep, IppiSize roiSize, int scaleFactor);

namespace fxi::reference {
// ippiRotate_8u_C4R through the plain per-pixel loop only.
IppStatus Rotate_8u_C4R(const Ipp8u* pSrc, IppiSize srcSize, int srcStep, IppiRect srcRoi, Ipp8u* pDst, int dstStep,
                        IppiRect dstRoi, double angle, double xShift, double yShift, int interpolation);
}  // namespace fxi::reference
