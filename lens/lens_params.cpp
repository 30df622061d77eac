/*
 * Builds, blends, repairs and converts the lens property record, with one table of its 34 double
 * fields driving each step, so a field's default and range stand in a single place. Presets are
 * zeroed blocks filled from the table that differ only in shape id. Blending does not check its
 * inputs and can pass on NaN or infinity, so a blended record has to go through SanitizeLensParams
 * before its values can be relied on to be in range.
 */
#include "lens/lens_params.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/base/le.h"

namespace fx::lens {
namespace {

// Clamp returns any finite value unchanged between -kFree and kFree, so free fields need no branch
// of their own.
constexpr double kFree = std::numeric_limits<double>::infinity();

// The 34 double fields with their defaults and the ranges the page keeps
// (kFree: any finite value). sizeX/sizeY also keep a 1/3..3 ratio, applied
// after this table.
struct DoubleField {
  double tLENSPARAMS::*field;
  double def;
  double lo, hi;
};
constexpr DoubleField kDoubleFields[] = {
    {&tLENSPARAMS::centerX, 0.5, -kFree, kFree},
    {&tLENSPARAMS::centerY, 0.5, -kFree, kFree},
    {&tLENSPARAMS::rotation, 0, -kFree, kFree},
    {&tLENSPARAMS::tiltX, 0, -kFree, kFree},
    {&tLENSPARAMS::tiltY, 0, -kFree, kFree},
    {&tLENSPARAMS::sizeX, 0.5, 0.01, 7},
    {&tLENSPARAMS::sizeY, 0.5, 0.01, 7},
    {&tLENSPARAMS::ringWidth, 0.5, 0, 1},
    {&tLENSPARAMS::dropletStretch, 1000, 0, 2000},
    {&tLENSPARAMS::solidHeight, 0.4, 0.01, 1},
    {&tLENSPARAMS::solidTwist, 0, -kFree, kFree},
    {&tLENSPARAMS::reservedA, 0.5, -kFree, kFree},
    {&tLENSPARAMS::solidBase, 0.3, 0.01, 1},
    {&tLENSPARAMS::reservedB, 0.3, -kFree, kFree},
    {&tLENSPARAMS::peak1, 0.05, -1, 1},
    {&tLENSPARAMS::peak2, 0.05, -1, 1},
    {&tLENSPARAMS::bevel, 0.1, 0.01, 1},
    {&tLENSPARAMS::dropletTip, 0, -1, 1},
    {&tLENSPARAMS::clamSkew, 0, -1, 1},
    {&tLENSPARAMS::clamOpening, 0.5, 0, 1},
    {&tLENSPARAMS::roseDepth, 0.5, 0, 1},
    {&tLENSPARAMS::reservedC, 0, -kFree, kFree},
    {&tLENSPARAMS::reservedD, 0, -kFree, kFree},
    {&tLENSPARAMS::refraction, -10, -100, 100},
    {&tLENSPARAMS::curvature, -1, -100, 100},
    {&tLENSPARAMS::aberration, 20, 0, 100},
    {&tLENSPARAMS::lightDirection, 35, -kFree, kFree},
    {&tLENSPARAMS::lightElevation, 75, 0, 90},
    {&tLENSPARAMS::starAngle, 45, -kFree, kFree},
    {&tLENSPARAMS::shine, 65, 0, 100},
    {&tLENSPARAMS::highlightSize, 65, 0, 100},
    {&tLENSPARAMS::reservedE, 45, -kFree, kFree},
    {&tLENSPARAMS::reservedF, 45, -kFree, kFree},
    {&tLENSPARAMS::reservedG, 0.5, -kFree, kFree},
};
// 34 doubles take 272 bytes; the other 48 of the 320 are the integers, colours, cutAlpha and
// padding that the byte converters handle by name.
static_assert(std::size(kDoubleFields) == 34);

constexpr uint32_t tLENSPARAMS::*kColourFields[] = {&tLENSPARAMS::glassColor, &tLENSPARAMS::lightColor,
                                                     &tLENSPARAMS::reservedColor};

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

tLENSPARAMS MakePreset(int32_t shapeId) {
  tLENSPARAMS p;
  // Clears the padding too, which is part of the stored bytes.
  std::memset(&p, 0, sizeof p);
  p.shapeId = shapeId;
  p.cutAlpha = 0;
  p.antialias = 1;
  for (const DoubleField& f : kDoubleFields) p.*f.field = f.def;
  p.vertexCount = 5;
  p.glassColor = 0x00808080;
  p.lightColor = 0x00FFFFFF;
  p.highlightMode = 1;
  p.reservedColor = 0x00FFFFFF;
  p.solidStyle = 2;
  return p;
}

// The constructor reads kLensPresets, which is defined further down; that table is constant data,
// in place before any code runs.
struct PresetTable {
  tLENSPARAMS blocks[kLensPresetCount];
  PresetTable() {
    for (int i = 0; i < kLensPresetCount; ++i) blocks[i] = MakePreset(kLensPresets[i].shapeId);
  }
};

}  // namespace

const LensPreset kLensPresets[kLensPresetCount] = {
    {105, "(Default)", kShapeEllipse}, {106, "Square", kShapeSquare},
    {107, "Torus", kShapeTorus},       {108, "Border", kShapeBorder},
    {109, "Droplet", kShapeDroplet},   {110, "Rose", kShapeRose},
    {111, "Clam", kShapeClam},         {112, "Cube", kShapeCube},
    {113, "Prism", kShapePrism},       {114, "Pyramid", kShapePyramid},
    {115, "Diamond", kShapeDiamond},   {116, "Star", kShapeStar},
    {117, "Hexoctahedron", kShapeHexoctahedron}, {118, "Resolit", kShapeResolit},
};

tLENSPARAMS DefaultLensParams() { return MakePreset(kShapeEllipse); }

const tLENSPARAMS* LensPresetBlocks() {
  static const PresetTable table;  // one-time initialisation, thread-safe
  return table.blocks;
}

void InterpolateProps(tLENSPARAMS& out, const tLENSPARAMS& a, const tLENSPARAMS& b, double t) {
  if (!(t >= 0)) t = 0;  // also NaN
  if (t > 1) t = 1;
  out.shapeId = a.shapeId;
  out.antialias = a.antialias;
  out.highlightMode = a.highlightMode;
  out.solidStyle = a.solidStyle;
  out.cutAlpha = a.cutAlpha;
  // Between a and b for t in [0, 1], so the conversion stays in range.
  out.vertexCount = static_cast<int32_t>(a.vertexCount + (static_cast<double>(b.vertexCount) - a.vertexCount) * t);
  // At t = 1 rounding can leave the result slightly off b. The same infinity in both blocks gives
  // inf - inf = NaN.
  for (const DoubleField& f : kDoubleFields) out.*f.field = a.*f.field + (b.*f.field - a.*f.field) * t;
  // Each 8-bit channel is blended on its own and the fraction cut off: 0x80 to 0xFF at t = 0.5 is
  // 191.5, stored as 191. The top byte of the result is 0 whatever the inputs hold.
  for (auto field : kColourFields) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const double ca = (a.*field >> shift) & 0xFF, cb = (b.*field >> shift) & 0xFF;
      result |= static_cast<uint32_t>(ca + (cb - ca) * t) << shift;
    }
    out.*field = result;
  }
}

tLENSPARAMS SanitizeLensParams(const tLENSPARAMS& block) {
  tLENSPARAMS s = block;
  for (const DoubleField& f : kDoubleFields) {
    double& v = s.*f.field;
    // The finite test has to come first: NaN fails both comparisons in Clamp and would pass
    // through. An infinity takes the default, not the nearer limit.
    v = std::isfinite(v) ? Clamp(v, f.lo, f.hi) : f.def;
  }
  // Needs sizeX already clamped by the loop; within 0.01..7 the lower bound cannot pass the upper
  // one. sizeX = 0.9 allows 0.3..2.7, sizeX = 7 about 2.33..7.
  s.sizeY = Clamp(s.sizeY, std::fmax(0.01, s.sizeX / 3), std::fmin(7.0, s.sizeX * 3));
  s.cutAlpha = s.cutAlpha ? 1 : 0;
  if (s.vertexCount < 3) s.vertexCount = 3;
  if (s.vertexCount > 25) s.vertexCount = 25;
  return s;
}

// Values are read at their stored offsets, not by copying the struct, so the host's byte order
// does not matter. Padding is copied as well and survives a round trip through LensParamsToBytes.
tLENSPARAMS LensParamsFromBytes(const uint8_t (&bytes)[kLensParamsSize]) {
  tLENSPARAMS p;
  const uint8_t* b = bytes;
  p.shapeId = le::I32(b + 0);
  p.cutAlpha = b[4];
  std::memcpy(p.pad5, b + 5, 3);
  p.antialias = le::I32(b + 8);
  std::memcpy(p.pad12, b + 12, 4);
  p.vertexCount = le::I32(b + 72);
  std::memcpy(p.pad76, b + 76, 4);
  p.glassColor = le::U32(b + 232);
  std::memcpy(p.pad236, b + 236, 4);
  p.lightColor = le::U32(b + 280);
  p.highlightMode = le::I32(b + 284);
  p.reservedColor = le::U32(b + 312);
  p.solidStyle = le::I32(b + 316);
  for (const DoubleField& f : kDoubleFields) {
    // The field's offset in memory serves as its stored offset, which holds as long as the layout
    // asserted in the header does.
    const size_t off = reinterpret_cast<const uint8_t*>(&(p.*f.field)) - reinterpret_cast<const uint8_t*>(&p);
    p.*f.field = le::F64(b + off);
  }
  return p;
}

// Writes all 320 bytes, so the caller need not clear the array.
void LensParamsToBytes(const tLENSPARAMS& p, uint8_t (&bytes)[kLensParamsSize]) {
  uint8_t* b = bytes;
  le::PutI32(b + 0, p.shapeId);
  b[4] = p.cutAlpha;
  std::memcpy(b + 5, p.pad5, 3);
  le::PutI32(b + 8, p.antialias);
  std::memcpy(b + 12, p.pad12, 4);
  le::PutI32(b + 72, p.vertexCount);
  std::memcpy(b + 76, p.pad76, 4);
  le::PutU32(b + 232, p.glassColor);
  std::memcpy(b + 236, p.pad236, 4);
  le::PutU32(b + 280, p.lightColor);
  le::PutI32(b + 284, p.highlightMode);
  le::PutU32(b + 312, p.reservedColor);
  le::PutI32(b + 316, p.solidStyle);
  for (const DoubleField& f : kDoubleFields) {
    const size_t off = reinterpret_cast<const uint8_t*>(&(p.*f.field)) - reinterpret_cast<const uint8_t*>(&p);
    le::PutF64(b + off, p.*f.field);
  }
}

}  // namespace fx::lens
