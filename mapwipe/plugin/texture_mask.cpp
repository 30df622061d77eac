#include "mapwipe/plugin/texture_mask.h"

#include "platform/base/le.h"

namespace mapwipe {
namespace {

// The star's outline in picture coordinates (y down), points and notches in turn.
constexpr int kStar[10][2] = {{120, 6},   {140, 62},  {200, 64}, {152, 101}, {169, 158},
                              {120, 124}, {71, 158},  {88, 101}, {40, 64},   {100, 62}};

// Even-odd test at the pixel's centre, in doubled coordinates to stay integral.
bool InStar(int x, int y) {
  const int px = 2 * x + 1, py = 2 * y + 1;
  bool in = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    const int xi = 2 * kStar[i][0], yi = 2 * kStar[i][1], xj = 2 * kStar[j][0], yj = 2 * kStar[j][1];
    if ((yi > py) == (yj > py)) continue;
    // x of the edge at py, compared without division: sign by the edge's direction.
    const int64_t lhs = int64_t{px - xi} * (yj - yi), rhs = int64_t{xj - xi} * (py - yi);
    if ((yj > yi) ? lhs < rhs : lhs > rhs) in = !in;
  }
  return in;
}

struct Picture {
  uint8_t bytes[kMaskFileSize] = {};
  Picture() {
    using namespace fx::le;
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(bytes + 2, static_cast<uint32_t>(kMaskFileSize));
    PutU32(bytes + 10, static_cast<uint32_t>(kMaskPixelsOffset));
    PutU32(bytes + 14, 40);
    PutI32(bytes + 18, kMaskWidth);
    PutI32(bytes + 22, kMaskHeight);
    PutU16(bytes + 26, 1);
    PutU16(bytes + 28, 8);
    PutU32(bytes + 34, static_cast<uint32_t>(kMaskWidth * kMaskHeight));
    PutU32(bytes + 46, 256);
    for (int i = 0; i < 256; ++i) PutU32(bytes + 54 + 4 * i, static_cast<uint32_t>(i * 0x010101));
    for (int row = 0; row < kMaskHeight; ++row) {
      const int y = kMaskHeight - 1 - row;  // stored bottom-up
      for (int x = 0; x < kMaskWidth; ++x)
        bytes[kMaskPixelsOffset + static_cast<size_t>(row) * kMaskWidth + x] = InStar(x, y) ? 255 : 0;
    }
  }
};

}  // namespace

const uint8_t* TextureMaskFile() {
  static const Picture picture;
  return picture.bytes;
}

}  // namespace mapwipe
