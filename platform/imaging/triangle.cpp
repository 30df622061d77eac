/*
 * Filters bytes with a triangle kernel by summing twice over plain boxes, then dividing by the
 * kernel's weight with rounding. The row filter takes both box sums from prefix sums of one row;
 * the column filter slides a row of box sums down the picture and keeps recent ones in a ring.
 * Source pixels around the roi, from anchor - length + 1 to anchor, must be readable.
 */
#include "platform/imaging/triangle.h"

#include <algorithm>
#include <vector>

#include "platform/imaging/divide.h"
#include "platform/imaging/lib_view.h"

namespace fxi {

namespace {

// Keeps window sums within int32_t: at 4096 the boxes are 2048 and 2049, the weight 4196352, and
// 255 times that is 1070069760.
constexpr int kLongest = 4096;

// The two boxes: a + b − 1 = length.
struct Boxes {
  int a, b;
  // Length 5 gives 3 and 3, length 4 gives 2 and 3.
  explicit Boxes(int length) : a((length + 1) / 2), b(length + 1 - (length + 1) / 2) {}
};

// (sum + divisor / 2) / divisor: window sums of bytes lie in 0..255 · divisor,
// so the quotients are bytes.
void ToBytes(const int32_t* sums, uint8_t* out, int n, const Divider& div) {
  const uint32_t half = div.divisor() / 2;
  for (int x = 0; x < n; ++x) out[x] = static_cast<uint8_t>(div(static_cast<uint32_t>(sums[x]) + half));
}

bool Checked(const uint8_t* src, int srcStep, const uint8_t* dst, int dstStep, Size roi, int length) {
  return length >= 1 && length <= kLongest && ViewOk(src, srcStep, roi, 1) && ViewOk(dst, dstStep, roi, 1);
}

}  // namespace

int TriangleWeight(int length) {
  const Boxes box(length);
  return box.a * box.b;
}

bool FilterTriangleRow_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int length,
                              int anchor) {
  if (!Checked(src, srcStep, dst, dstStep, roi, length)) return false;
  const Boxes box(length);
  const int n = roi.width, lo = anchor - length + 1;
  const Divider div(static_cast<uint32_t>(TriangleWeight(length)));
  // Running sums in 64 bits (any width); the window sums fit 32.
  std::vector<int64_t> prefix(static_cast<size_t>(n + length) + 1), boxes(static_cast<size_t>(n + box.b) + 1);
  std::vector<int32_t> sums(static_cast<size_t>(n));
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t* in = RowOf(src, srcStep, y) + lo;
    prefix[0] = 0;
    for (int k = 0; k < n + length - 1; ++k) prefix[k + 1] = prefix[k] + in[k];
    boxes[0] = 0;  // running sum of the first box's sums
    // With a = b = 2 the boxes over p, q, r are p + q and q + r, and their sum is p + 2q + r.
    for (int k = 0; k < n + box.b - 1; ++k) boxes[k + 1] = boxes[k] + prefix[k + box.a] - prefix[k];
    for (int x = 0; x < n; ++x) sums[x] = static_cast<int32_t>(boxes[x + box.b] - boxes[x]);
    ToBytes(sums.data(), RowOf(dst, dstStep, y), n, div);
  }
  return true;
}

bool FilterTriangleColumn_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int length,
                                 int anchor) {
  if (!Checked(src, srcStep, dst, dstStep, roi, length)) return false;
  const Boxes box(length);
  // Row y stores box y + b - 1 before it subtracts box y - 1. These lie b apart, so a ring of b
  // rows would overwrite the old one too soon.
  const int n = roi.width, lo = anchor - length + 1, ring = box.b + 1;
  const Divider div(static_cast<uint32_t>(TriangleWeight(length)));
  // Box sums of a rows from row lo + k, the last b + 1 of them kept.
  std::vector<int32_t> boxes(static_cast<size_t>(ring) * n), current(static_cast<size_t>(n), 0), sums(static_cast<size_t>(n), 0);
  auto row = [&](int r) { return RowOf(src, srcStep, r); };
  auto keep = [&](int k) {
    std::copy(current.begin(), current.end(), boxes.begin() + static_cast<ptrdiff_t>(k % ring) * n);
    for (int x = 0; x < n; ++x) sums[static_cast<size_t>(x)] += current[static_cast<size_t>(x)];
  };
  for (int r = lo; r < lo + box.a; ++r) {
    const uint8_t* in = row(r);
    for (int x = 0; x < n; ++x) current[static_cast<size_t>(x)] += in[x];
  }
  keep(0);
  // A source row is read on entering the box and again on leaving it, so the output must not
  // overwrite it in between.
  auto advance = [&](int k) {  // the box of row lo + k from that of lo + k − 1
    const uint8_t* add = row(lo + k + box.a - 1);
    const uint8_t* drop = row(lo + k - 1);
    for (int x = 0; x < n; ++x) current[static_cast<size_t>(x)] += add[x] - drop[x];
    keep(k);
  };
  for (int k = 1; k < box.b; ++k) advance(k);
  for (int y = 0; y < roi.height; ++y) {
    // For y = 0 the sums already hold boxes 0 to b - 1.
    if (y > 0) {
      advance(y + box.b - 1);
      const int32_t* old = &boxes[static_cast<size_t>((y - 1) % ring) * n];
      for (int x = 0; x < n; ++x) sums[static_cast<size_t>(x)] -= old[x];
    }
    ToBytes(sums.data(), RowOf(dst, dstStep, y), n, div);
  }
  return true;
}

}  // namespace fxi
