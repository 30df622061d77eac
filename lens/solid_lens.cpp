/*
 * Turns a block of lens parameters into a triangle mesh and draws it over or cut out of the source
 * frame. MakeSolidArgs converts the block's units once, and BuildLensMesh then takes the result
 * through buffer set-up, mesh building, one or two raster passes and a final composite. In the
 * two-pass case the output doubles as scratch: it holds the source plus the back faces while the
 * front faces refract it, and is reset before the last blend. The mesh and the state's source copy
 * are freed on each path that gets past the shape id test.
 */
#include "lens/solid_lens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "lens/mesh_raster.h"
#include "platform/bands/bands.h"

namespace fx::lens {
namespace {

constexpr double kPi = std::numbers::pi;

// The swap hands the storage to a temporary that dies with the statement, so a frame-sized buffer
// does not linger in the render state.
void Release(LensBytes& v) { LensBytes().swap(v); }

// Runs f(first byte, byte count) over the frame's rows in bands.
template <typename F>
void InRowBands(const SolidArgs& a, const F& f) {
  // Rows are tightly packed, so a band is one contiguous run: rows 10 to 20 at stride 7680 give
  // first byte 76800 and count 76800.
  fxbands::RunRowBands(a.height, [&](int first, int end) {
    f(static_cast<size_t>(first) * a.stride, static_cast<size_t>(end - first) * a.stride);
  });
}

void CopyInBands(const SolidArgs& a, uint8_t* dst, const uint8_t* src) { CopyRowsInBands(dst, src, a.height, a.stride); }

void ZeroInBands(const SolidArgs& a, uint8_t* dst) { ZeroRowsInBands(dst, a.height, a.stride); }

// A frame-sized buffer left unset (null when it cannot be made).
std::unique_ptr<uint8_t[]> FrameBuffer(size_t bytes) { return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]); }

void CompositeInBands(const SolidArgs& a, uint8_t* dst, const uint8_t* src) {
  InRowBands(a, [&](size_t at, size_t n) { CompositeOver(dst + at, src + at, n / 4); });
}

// A render that cannot make its buffers draws no lens: the source, or
// transparent black with cutAlpha.
void StopEmpty(const SolidArgs& a, size_t bytes) {
  if (a.cutAlpha)
    std::memset(a.output, 0, bytes);
  else
    std::memcpy(a.output, a.source, bytes);
}

}  // namespace

SolidArgs MakeSolidArgs(const tLENSPARAMS& b, bool supersample, int meshFlag, int width, int height,
                        uint8_t* output, uint8_t* source) {
  SolidArgs a;
  a.vertexCount = b.vertexCount;
  a.baseA = a.baseB = b.solidBase * 0.85;
  a.peak1 = b.peak1;
  a.twist = b.solidTwist;
  a.peak2 = b.peak2;
  a.heightA = a.heightB = b.solidHeight;
  a.bevel = b.bevel;
  a.scale = (10000.0 / 13) * std::max(b.sizeX, b.sizeY) * (supersample ? 4 : 1);
  a.refraction = -b.refraction;
  // Only the low byte selects the shape, so 263 draws the same solid as 7.
  a.shapeId = static_cast<uint8_t>(b.shapeId & 0xFF);
  a.glassColor = b.glassColor;
  a.lightColor = b.lightColor;
  a.meshFlag = meshFlag != 0;
  a.aberration = b.aberration * 1.5 / 255;
  a.curvature = b.curvature;
  a.source = source;
  a.width = width;
  a.height = height;
  a.stride = width * 4;
  a.output = output;
  a.centerX = width * b.centerX;
  a.centerY = height * b.centerY;
  a.turn = -b.rotation * kPi / 180;
  a.tiltX = -b.tiltX;
  a.tiltY = -b.tiltY;
  a.solidStyle = b.solidStyle;
  // A highlight size and shine of 100 each give 100 * 100 * 1.5 / 7500 = 2.
  a.faceLight = b.highlightSize * b.shine * 1.5 / 7500;
  a.lightAzimuth = kPi / 2 + b.lightDirection * kPi / 180;
  a.lightElevation = b.lightElevation * kPi / 180;
  a.cutAlpha = b.cutAlpha != 0;
  return a;
}

void BuildShapeMesh(LensMesh& m, const SolidArgs& a) {
  const double size = a.scale * a.width * 0.001;
  const int n = a.vertexCount;
  switch (a.shapeId) {
    case kShapeCube: BuildCubeMesh(m, size, a.bevel); break;
    case kShapePrism:
      BuildPrismMesh(m, n, size, a.heightA, a.baseA, a.peak1, a.baseA, a.peak2, a.bevel);
      break;
    case kShapePyramid: BuildPyramidMesh(m, n, size, a.heightA, a.baseA, a.peak1); break;
    case kShapeDiamond:
      BuildDiamondMesh(m, size, a.baseA, a.twist, a.peak1, n, a.heightA, a.bevel, a.peak2, a.baseB, a.heightB);
      break;
    case kShapeStar: BuildStarMesh(m, size, a.baseA, a.bevel, a.peak1, n, a.heightA); break;
    case kShapeHexoctahedron: BuildHexoctahedronMesh(m, size, a.peak1, a.peak2); break;
    case kShapeResolit: BuildResolitMesh(m, size, a.peak1, a.peak2, a.baseA, a.twist); break;
    // An id without a builder leaves no triangles, so BuildLensMesh skips its raster passes.
    default: FreeLensMesh(m); break;
  }
}

void BuildLensMesh(LensRenderState& state, const SolidArgs& a, LensMesh& mesh) {
  if (a.shapeId < 7) return;
  const double size = a.scale * a.width * 0.001;
  const bool cut = a.cutAlpha;
  const bool silhouette = state.renderMode == LensModeSilhouette;
  const size_t bytes = static_cast<size_t>(a.stride) * a.height;
  // One pass with cutAlpha can draw straight into the output. Two passes cannot, because the front
  // pass reads the output while it writes the work buffer.
  const bool workIsOutput = cut && (!a.meshFlag || silhouette);
  // Nothing here writes the source: apart from the output it stands for its
  // own copy.
  const uintptr_t out = reinterpret_cast<uintptr_t>(a.output), in = reinterpret_cast<uintptr_t>(a.source);
  const bool keepCopy = !silhouette && !(out + bytes <= in || in + bytes <= out);
  std::unique_ptr<uint8_t[]> work, back;
  // Failure arrives in two ways, a null from FrameBuffer or a bad_alloc from the resize or the
  // mesh builder; both end in the same early exit below.
  bool made = true;
  try {
    if (!workIsOutput) made = (work = FrameBuffer(bytes)) != nullptr;
    if (made && !workIsOutput) {
      ZeroInBands(a, work.get());
      CopyInBands(a, a.output, a.source);
    }
    if (made && a.meshFlag) {
      made = (back = FrameBuffer(bytes)) != nullptr;
      if (made) ZeroInBands(a, back.get());
    }
    if (made && keepCopy) {
      state.sourceCopy.resize(bytes);
      CopyInBands(a, state.sourceCopy.data(), a.source);
    }
    if (made) BuildShapeMesh(mesh, a);
  } catch (const std::bad_alloc&) {
    made = false;
  }
  if (!made) {
    StopEmpty(a, bytes);
    Release(state.sourceCopy);
    FreeLensMesh(mesh);
    return;
  }
  const uint8_t* untouched = keepCopy ? state.sourceCopy.data() : a.source;
  uint8_t* workBuffer = workIsOutput ? a.output : work.get();
  // Both branches meet at 1 for zero refraction. A block value of -50 arrives as 50 and gives 100
  // * 0.02 = 2; a block value of 50 arrives as -50 and gives 60 / 110, about 0.55.
  const double k = a.refraction >= 0 ? (a.refraction + 50) * 0.02 : (a.refraction + 110) * 0.00909090909090909;
  const bool twoPass = a.meshFlag && !silhouette;

  MeshPass pass;
  pass.aberration = a.aberration;
  pass.refraction = k;
  pass.curvature = a.curvature;
  // Glass channels become signed offsets from -127 to 128, with 127 adding nothing; the light
  // channels below stay 0 to 255.
  pass.addR = static_cast<int>(a.glassColor & 0xFF) - 127;
  pass.addG = static_cast<int>((a.glassColor >> 8) & 0xFF) - 127;
  pass.addB = static_cast<int>((a.glassColor >> 16) & 0xFF) - 127;
  pass.lightR = static_cast<int>(a.lightColor & 0xFF);
  pass.lightG = static_cast<int>((a.lightColor >> 8) & 0xFF);
  pass.lightB = static_cast<int>((a.lightColor >> 16) & 0xFF);
  pass.width = a.width;
  pass.height = a.height;
  pass.stride = a.stride;
  pass.centerX = a.centerX;
  pass.centerY = a.centerY;
  pass.tiltX = a.tiltX;
  pass.tiltY = a.tiltY;
  pass.turn = a.turn;
  pass.solidStyle = a.solidStyle;
  pass.lightAzimuth = a.lightAzimuth;
  pass.lightElevation = a.lightElevation;
  pass.faceLight = a.faceLight;

  bool drawn = true;
  // Treats the solid as reaching at most `size` from its centre: with size 300, a centerX of -301
  // skips the drawing.
  const bool visible = !(a.centerX + size < 0 || a.centerY + size < 0 || a.centerX - size > a.width ||
                         a.centerY - size > a.height);
  if (mesh.vertexCount > 0 && mesh.triangleCount > 0 && visible) {
    if (!a.meshFlag) ZeroInBands(a, workBuffer);
    std::vector<float> saved;
    if (twoPass) saved = mesh.vertices;  // small: a few hundred floats
    // Runs p = 1 (back faces) then p = 0 (front faces), or p = 0 alone, and stops at the first
    // pass that fails.
    for (int p = twoPass ? 1 : 0; p >= 0 && drawn; --p) {
      pass.destination = a.meshFlag && p == 1 ? back.get() : workBuffer;
      pass.source = a.meshFlag && p == 0 ? a.output : a.source;
      pass.passByte = silhouette ? a.meshFlag : p != 0;
      pass.cut = cut && p == 0;
      drawn = RasterizeLensMesh(state, mesh, pass);
      if (drawn && p == 1) {
        // Puts the unturned vertices back so that the front pass starts from the same mesh as the
        // back pass.
        mesh.vertices = saved;
        // The front pass samples the output, so blending the back faces in here makes them visible
        // through the front ones. The work buffer also starts from them, which lets the front
        // faces land on top.
        CompositeInBands(a, a.output, back.get());
        CopyInBands(a, workBuffer, back.get());
      }
      // The work buffer now holds both passes, so the output goes back to the plain source;
      // otherwise the composite below would blend the back faces twice. With cutAlpha the work
      // buffer is itself the result.
      if (drawn && p == 0 && a.meshFlag && !silhouette)
        CopyInBands(a, a.output, cut ? workBuffer : untouched);
    }
  }
  if (keepCopy) CopyInBands(a, a.source, state.sourceCopy.data());
  // A failed front pass can leave back faces already blended into the output, so the whole frame
  // is rewritten.
  if (!drawn)
    StopEmpty(a, bytes);  // no supersample grid
  else if (!cut) {
    CompositeInBands(a, a.output, workBuffer);
  }
  Release(state.sourceCopy);
  FreeLensMesh(mesh);
}

}  // namespace fx::lens
