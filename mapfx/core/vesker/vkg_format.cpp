/*
 * Turns raw gradient descriptions into a tree of range-limited values, accepts or rejects file
 * images, and builds the default one. VkgReadFile tests header and size and copies the description
 * bytes as they are; values are brought into range later, when VkgDecode reads them. Field offsets
 * count from the start of a node. The node's place in the tree, not its data, decides whether the
 * bytes from 408 on are read as a branch or a shape.
 */
#include "mapfx/core/vesker/vkg_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/le.h"

namespace {

// The finite test must come before the clamp: NaN passes through std::clamp unchanged, and
// infinity would become the limit instead of 0.
double Real(const uint8_t* p, double limit = 1e6) {
  double v = fx::le::F64(p);
  if (!std::isfinite(v)) return 0;
  return std::clamp(v, -limit, limit);
}

double Unit(const uint8_t* p) { return std::clamp(Real(p), 0.0, 1.0); }

// The upper bound also keeps the fixed-point tile steps in RenderNode at 1 or more, so they can
// serve as divisors.
int Count(const uint8_t* p) { return std::clamp(fx::le::I32(p), 0, kVkgMaxTiles); }

void DecodeHeader(const uint8_t* n, VkgNodeHeader* h) {
  using fx::le::I32;
  h->tileRange = Real(n + 24);
  h->columns = Count(n + 64);
  h->rows = Count(n + 68);
  // RenderNode computes class k as 2 * (row & 1) + (column & 1); class 3, for instance, has its
  // two flags at 96 and 100.
  for (int k = 0; k < 4; ++k) {
    h->flip[k][0] = I32(n + 72 + 8 * k) != 0;
    h->flip[k][1] = I32(n + 76 + 8 * k) != 0;
  }
  h->arrangement = I32(n + 104);
  h->fit = I32(n + 108) != 0;
  h->grainOff = I32(n + 128) != 0;
  h->power = Real(n + 136);
  VkgGrain& g = h->grain;
  g.amount = Unit(n + 152);
  g.width = Unit(n + 160);
  g.height = Unit(n + 168);
  g.contrast = Unit(n + 176);
  g.relief = Unit(n + 192);
  g.reliefAngle = Real(n + 200);
  g.zoomMode = I32(n + 212);
}

void DecodeBranch(const uint8_t* n, VkgBranch* b) {
  b->combine = fx::le::I32(n + 408);
  b->mix = Real(n + 416);
  b->foldScale = Real(n + 424);
  b->foldOffset = Real(n + 432);
  b->normalise = fx::le::I32(n + 440) != 0;
}

void DecodeShape(const uint8_t* n, VkgShape* s) {
  using fx::le::I32;
  *s = VkgShape{};
  s->type = I32(n + 408);
  const uint8_t* p = n + 416;
  s->k = Real(p + 0);
  s->cx = Real(p + 8);
  s->cy = Real(p + 16);
  s->sizeRef = I32(p + 32);
  s->multiplier = Real(p + 40);
  s->offset = Real(p + 48);
  s->wrap = I32(p + 56) != 0;
  // Polygons store other fields from p + 64 on than the remaining shapes do, hence the early
  // return; exponent and waves stay 0 for them.
  if (s->type == 3) {
    s->sides = std::clamp(I32(p + 36), 2, 32);
    s->twist = Real(p + 64);
    s->rotation = Real(p + 72);
    s->altTwist = I32(p + 80) != 0;
    s->frameAspect = I32(p + 84) != 0;
    return;
  }
  // A linear shape keeps an unknown reference, because VkgRenderShape then measures by the longer
  // side.
  if ((s->type == 0 || s->type == 1) && (s->sizeRef < 0 || s->sizeRef > 2)) s->sizeRef = 0;
  s->exponent = Real(p + 64);
  s->field72 = Real(p + 72);
  for (int i = 0; i < 2; ++i) {
    s->amp[i] = Real(p + 80 + 24 * i);
    s->freq[i] = Real(p + 88 + 24 * i);
    s->phase[i] = Real(p + 96 + 24 * i);
  }
  s->waveKind = I32(p + 128);
  s->frameAspect = I32(p + 132) != 0;
}

}  // namespace

void VkgDecode(const VkgDescription& d, VkgTree* tree) {
  for (int i = 0; i < 7; ++i) {
    const uint8_t* n = d.bytes + kVkgNodeOffset[i];
    VkgNode& node = tree->node[i];
    node = VkgNode{};
    DecodeHeader(n, &node.header);
    const bool leaf = i == 2 || i == 3 || i == 5 || i == 6;
    if (leaf) {
      DecodeShape(n, &node.shape);
    } else {
      DecodeBranch(n, &node.branch);
    }
  }
}

bool VkgHeaderAccepted(const uint8_t* header, size_t size) {
  if (!header || size < kVkgHeaderSize) return false;
  const void* nul = std::memchr(header, 0, kVkgHeaderSize);
  if (!nul) return false;
  const size_t len = static_cast<const uint8_t*>(nul) - header;
  // The lengths must match too, so a text that merely starts like an accepted one is refused;
  // bytes after the NUL are not compared.
  auto is = [&](const char* text) { return std::strlen(text) == len && std::memcmp(header, text, len) == 0; };
  return is(kVkgHeaderC1) || is(kVkgHeaderC2);
}

int VkgReadFile(const uint8_t* data, size_t size, VkgDescription* out) {
  if (!data || !out || !VkgHeaderAccepted(data, size)) return 3;
  if (size < kVkgFileSize) return 3;
  std::memcpy(out->bytes, data + kVkgHeaderSize, kVkgDescriptionSize);
  return 0;
}

namespace {

// Writes the built-in file image field by field.
struct BuiltIn {
  uint8_t bytes[kVkgFileSize] = {};
  BuiltIn() {
    using namespace fx::le;
    std::memcpy(bytes, kVkgHeaderC2, sizeof kVkgHeaderC2);
    uint8_t* d = bytes + kVkgHeaderSize;
    PutF64(d + 8, 1.0);  // preamble
    for (int i = 0; i < 7; ++i) {
      uint8_t* n = d + kVkgNodeOffset[i];
      PutI32(n + 64, 1);   // C
      PutI32(n + 68, 1);   // R
      PutI32(n + 108, 1);  // F
      const bool leaf = i == 2 || i == 3 || i == 5 || i == 6;
      PutF64(n + 136, i == 2 ? 0.8 : 1.0);  // P
      if (!leaf) {
        // A mix of 0 makes MixChildren draw just the first child, which leads from the root
        // through group A to leaf A1.
        PutF64(n + 424, 1.0);  // fold scale; combine 0, mix 0, offset 0, normalise 0
        continue;
      }
      uint8_t* p = n + 416;  // radial shape
      PutF64(p + 0, 1.0);    // k
      PutF64(p + 40, 1.0);   // multiplier
      PutI32(p + 56, 1);     // wrap
      PutF64(p + 64, 1.0);   // exponent
      PutF64(p + 72, 1.0);   // modulation base
      PutF64(p + 88, 3.0);   // wave 1 frequency
      PutF64(p + 112, 6.0);  // wave 2 frequency
      PutI32(p + 132, i == 2 ? 1 : 0);  // frame aspect
    }
  }
};

}  // namespace

const uint8_t* VkgBuiltInFile() {
  static const BuiltIn file;
  return file.bytes;
}
