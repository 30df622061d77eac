// The lens plug-in's 320-byte property record: layout, shape ids, presets,
// keyframe interpolation and the sanitised copy every render works from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fx::lens {

// Stored raw by the host for every keyframe: little-endian, no header, no
// version word. Every offset, padding included, is part of the stored format.
// Colours are 0x00BBGGRR. "x100" fields are shown by the page times 100.
struct tLENSPARAMS {
  int32_t shapeId;         // LensShape id; ids without a shape leave the frame unchanged
  uint8_t cutAlpha;        // 1: everything outside the lens becomes transparent black
  uint8_t pad5[3];
  int32_t antialias;       // render quality handed to RenderLens (0 plain, 1 filtered)
  uint8_t pad12[4];
  double centerX;          // lens centre, fraction of the frame width
  double centerY;          // lens centre, fraction of the frame height
  double rotation;         // degrees, in the frame plane
  double tiltX;            // solids: turn about the lens's horizontal axis
  double tiltY;            // solids: turn about the lens's vertical axis
  double sizeX;            // lens width, fraction of the frame width
  double sizeY;            // lens height, also a fraction of the frame WIDTH
  int32_t vertexCount;
  uint8_t pad76[4];
  double ringWidth;        // Torus and Border, fraction of the lens size
  double dropletStretch;
  double solidHeight;      // x100
  double solidTwist;
  double reservedA;
  double solidBase;        // x100
  double reservedB;
  double peak1;            // x100
  double peak2;            // x100
  double bevel;            // x100
  double dropletTip;
  double clamSkew;
  double clamOpening;
  double roseDepth;
  double reservedC;
  double reservedD;
  double refraction;
  double curvature;
  double aberration;
  uint32_t glassColor;
  uint8_t pad236[4];
  double lightDirection;   // degrees around the frame; whole turns are kept
  double lightElevation;   // degrees
  double starAngle;        // degrees
  double shine;
  double highlightSize;
  uint32_t lightColor;
  int32_t highlightMode;   // 0 hot spot, 1 star, 4 window (others: see HighlightFigureKind)
  double reservedE;
  double reservedF;
  double reservedG;
  uint32_t reservedColor;
  int32_t solidStyle;
};

constexpr size_t kLensParamsSize = 320;

static_assert(sizeof(tLENSPARAMS) == kLensParamsSize);
static_assert(offsetof(tLENSPARAMS, cutAlpha) == 4);
static_assert(offsetof(tLENSPARAMS, antialias) == 8);
static_assert(offsetof(tLENSPARAMS, centerX) == 16);
static_assert(offsetof(tLENSPARAMS, sizeX) == 56);
static_assert(offsetof(tLENSPARAMS, sizeY) == 64);
static_assert(offsetof(tLENSPARAMS, vertexCount) == 72);
static_assert(offsetof(tLENSPARAMS, ringWidth) == 80);
static_assert(offsetof(tLENSPARAMS, reservedD) == 200);
static_assert(offsetof(tLENSPARAMS, refraction) == 208);
static_assert(offsetof(tLENSPARAMS, aberration) == 224);
static_assert(offsetof(tLENSPARAMS, glassColor) == 232);
static_assert(offsetof(tLENSPARAMS, lightDirection) == 240);
static_assert(offsetof(tLENSPARAMS, highlightSize) == 272);
static_assert(offsetof(tLENSPARAMS, lightColor) == 280);
static_assert(offsetof(tLENSPARAMS, highlightMode) == 284);
static_assert(offsetof(tLENSPARAMS, reservedE) == 288);
static_assert(offsetof(tLENSPARAMS, reservedColor) == 312);
static_assert(offsetof(tLENSPARAMS, solidStyle) == 316);

// Shape ids; every id not listed names no shape.
enum LensShape : int32_t {
  kShapeEllipse = 0,
  kShapeSquare = 1,
  kShapeTorus = 2,
  kShapeBorder = 3,
  kShapeDroplet = 4,
  kShapeRose = 5,
  kShapeClam = 6,
  kShapeCube = 8,
  kShapePrism = 11,
  kShapePyramid = 15,
  kShapeDiamond = 17,
  kShapeStar = 18,
  kShapeHexoctahedron = 20,
  kShapeResolit = 21,
};

// The default block (preset 0, an ellipse), padding zero.
tLENSPARAMS DefaultLensParams();

constexpr int kLensPresetCount = 14;
constexpr int kLensFirstPresetString = 105;  // preset i is named by string 105 + i

struct LensPreset {
  int stringId;
  const char* name;
  int32_t shapeId;
};
extern const LensPreset kLensPresets[kLensPresetCount];

// The 14 preset blocks, in preset order; the host SDK is handed this table.
const tLENSPARAMS* LensPresetBlocks();

// Blends two keyframe blocks; t is clamped to [0, 1] (NaN acts as 0).
// Integer fields and cutAlpha come from a; padding of out is left as it was.
void InterpolateProps(tLENSPARAMS& out, const tLENSPARAMS& a, const tLENSPARAMS& b, double t);

// The copy a render works from: every field brought into the page's range,
// NaN and infinities replaced by the default. Free fields only lose NaN and
// infinities. Mode and id fields (shapeId, antialias, highlightMode,
// solidStyle) pass unchanged: every value of them has a defined meaning.
tLENSPARAMS SanitizeLensParams(const tLENSPARAMS& block);

// Field-by-field little-endian conversion of the stored bytes.
tLENSPARAMS LensParamsFromBytes(const uint8_t (&bytes)[kLensParamsSize]);
void LensParamsToBytes(const tLENSPARAMS& block, uint8_t (&bytes)[kLensParamsSize]);

}  // namespace fx::lens
