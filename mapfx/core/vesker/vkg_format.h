// Gradient descriptions: the 4,408-byte `VkgDescription`, the 4,440-byte
// `.vkg` file (32-byte header text + description) and the decoded node tree.
//
// A description is a fixed tree of seven nodes: the root, groups A and B
// below it, and leaves A1, A2, B1, B2. Decoding reads every field the
// rasteriser uses, little-endian, and brings it into a safe range:
//   - doubles that are NaN or infinite read as 0; magnitudes are limited to
//     1e6; the grain amount, width, height, contrast and relief to 0..1;
//   - tile columns and rows below 0 read as 0 (the node draws nothing), and
//     at most kVkgMaxTiles;
//   - polygon sides are clamped to 2..32; a radial or angular size
//     reference outside 0..2 acts as 0.
// Other integers (arrangement, combine mode, shape type, wave kind, zoom
// mode) keep their value: the rasteriser ignores the ones it does not know.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kVkgHeaderSize = 32;
constexpr size_t kVkgDescriptionSize = 4408;
constexpr size_t kVkgFileSize = kVkgHeaderSize + kVkgDescriptionSize;
constexpr int kVkgMaxTiles = 1 << 16;

// Accepted header texts, compared as whole NUL-terminated strings.
inline constexpr char kVkgHeaderC1[] = "Gradient Generator C1.0";
inline constexpr char kVkgHeaderC2[] = "VKG Gradient Generator C2.0";

// The raw description; fields are read through VkgDecode, never by cast.
struct VkgDescription {
  uint8_t bytes[kVkgDescriptionSize];
};

struct VkgGrain {
  double amount, width, height, contrast, relief, reliefAngle;  // angle in degrees
  int zoomMode;                                                  // 1 blocky, 2 soft, else plain
};

struct VkgNodeHeader {
  double tileRange;  // T
  int columns, rows;
  int flip[4][2];  // per parity class: mirror horizontally, vertically
  int arrangement;
  int fit;
  int grainOff;
  double power;
  VkgGrain grain;
};

struct VkgBranch {
  int combine;  // 0 cross-fade, 1 |a - b|, 2 a * b, 3 max, 4 min
  double mix, foldScale, foldOffset;
  int normalise;
};

struct VkgShape {
  int type;  // 0 radial, 1 angular, 2 linear, 3 polygon
  double k, cx, cy;
  int sizeRef;
  double multiplier, offset;
  int wrap;
  double exponent;
  double field72;  // radial base, angular twist, linear angle in half turns
  double amp[2], freq[2], phase[2];
  int waveKind;
  int frameAspect;
  // Polygon only.
  int sides;
  double twist;     // quarter turns
  double rotation;  // whole turns
  int altTwist;
};

struct VkgNode {
  VkgNodeHeader header;
  VkgBranch branch;  // root and groups
  VkgShape shape;    // leaves
};

// Tree order: 0 root, 1 group A, 2 leaf A1, 3 leaf A2, 4 group B, 5 leaf B1, 6 leaf B2.
struct VkgTree {
  VkgNode node[7];
};
constexpr size_t kVkgNodeOffset[7] = {280, 760, 1240, 1912, 2584, 3064, 3736};

void VkgDecode(const VkgDescription& d, VkgTree* tree);

// True when the first 32 bytes hold an accepted header text with its NUL inside them.
bool VkgHeaderAccepted(const uint8_t* header, size_t size);

// Reads a `.vkg` file image: 0 with *out filled, or 3 (short or unknown
// header, fewer than 4,408 description bytes). Bytes after 4,440 are ignored.
int VkgReadFile(const uint8_t* data, size_t size, VkgDescription* out);

// The built-in description as its 4,440-byte file image (header
// "VKG Gradient Generator C2.0"): only leaf A1 is drawn, an elliptical
// gradient fitted to the frame with power 0.8.
const uint8_t* VkgBuiltInFile();
