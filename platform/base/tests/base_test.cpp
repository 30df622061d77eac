/*
 * Checks the small base helpers against fixed values: little-endian fields, GUID comparison,
 * reference counts, the random sequence, the fixed prompt and image views. The tests share no
 * state and can run in any order. Where a layout matters, expectations are raw byte positions or
 * addresses, so a reader and writer that were wrong in the same way would still be caught.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/base/crt_rand.h"
#include "platform/base/guid.h"
#include "platform/base/image_view.h"
#include "platform/base/le.h"
#include "platform/base/prompt.h"
#include "platform/base/refcount.h"

namespace fx {
namespace {

TEST(LittleEndian, RoundTripsEveryWidth) {
  uint8_t b[8] = {};
  le::PutU32(b, 0x12345678u);
  EXPECT_EQ(b[0], 0x78);
  EXPECT_EQ(b[3], 0x12);
  EXPECT_EQ(le::U32(b), 0x12345678u);
  le::PutF64(b, -2.5);
  EXPECT_EQ(le::F64(b), -2.5);
  le::PutI64(b, -3);
  EXPECT_EQ(le::I64(b), -3);
  // An odd offset, since the field functions work byte by byte and need no alignment.
  le::PutU16(b + 1, 0xBEEF);
  EXPECT_EQ(le::U16(b + 1), 0xBEEF);
}

TEST(LittleEndian, ReaderStopsAtTheEnd) {
  const uint8_t data[5] = {1, 0, 0, 0, 9};
  le::Reader r(data, sizeof data);
  EXPECT_EQ(r.U32(), 1u);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.U32(), 0u);  // only one byte left
  EXPECT_FALSE(r.ok());
  // The byte 9 is still unread, yet the result is 0 because an earlier failure blocks every later
  // read.
  EXPECT_EQ(r.U8(), 0);  // stays failed
}

TEST(Guid, ComparesBytes) {
  constexpr GUID a = MakeGuid(0x9B8D0B5F, 0x065A, 0x46B1, 0x88, 0x9C, 0xF0, 0x57, 0x93, 0x4C, 0xE8, 0xA4);
  GUID b = a;
  EXPECT_TRUE(SameGuid(a, b));
  // Changes the last byte, so a comparison that stopped short of it would fail here.
  b.Data4[7] ^= 1;
  EXPECT_FALSE(SameGuid(a, b));
}

TEST(RefCount, ReturnsNewCounts) {
  RefCount rc;
  EXPECT_EQ(rc.Increment(), 2);
  EXPECT_EQ(rc.Decrement(), 1);
  EXPECT_EQ(rc.Decrement(), 0);
}

TEST(CrtRand, MatchesTheRuntimeSequence) {
  CrtRand r(1);  // the run-time's default seed: 41, 18467, 6334, 26500
  // 1 * 214013 + 2531011 = 2745024, and shifted right by 16 that is 41.
  EXPECT_EQ(r.Next(), 41);
  EXPECT_EQ(r.Next(), 18467);
  EXPECT_EQ(r.Next(), 6334);
  EXPECT_EQ(r.Next(), 26500);
}

TEST(Prompt, FixedPromptNeverBlocks) {
  FixedPrompt p(PromptAnswer::No);
  EXPECT_EQ(p.Ask("Look for it?", "Vedazaz", PromptButtons::YesNo), PromptAnswer::No);
  EXPECT_EQ(p.asked, 1);
  EXPECT_EQ(p.last_text, "Look for it?");
}

TEST(ImageView, RowsRunEitherWayAndPixelsTakeWholePixelRows) {
  // Three rows of 3 pixels plus 2 spare bytes, addressed bottom-up.
  uint8_t memory[3 * 14] = {};
  // data points at the last row in memory, offset 28, and each further row lies 14 bytes lower.
  const ByteView up{memory + 2 * 14, -14, 3, 3};
  EXPECT_EQ(up.Row(0), memory + 28);
  EXPECT_EQ(up.Row(2), memory);
  const ConstByteView reading = up;  // a writable view reads as a const one
  EXPECT_EQ(reading.Row(1), memory + 14);
  // As pixels the pitch rounds toward zero to whole pixels: -14 reaches -12.
  const PixelView pixels = AsPixels(up);
  EXPECT_EQ(pixels.pitch, -12);
  // 28 - 12 = 16, not the 14 of the byte view: the rounded pitch moves every row but the first.
  EXPECT_EQ(AsBytes(pixels).Row(1), memory + 16);
  EXPECT_TRUE(ByteView{}.empty());
  EXPECT_TRUE((ByteView{memory, 14, 0, 3}.empty()));
}

TEST(ImageView, CopyPixelsWritesExactlyTheDestinationWindow) {
  uint32_t src[2 * 3] = {1, 2, 3, 4, 5, 6};
  uint32_t dst[3 * 3];
  std::fill(std::begin(dst), std::end(dst), 0xEEEEEEEEu);
  // Pitches are in bytes, so 12 is three pixels. Row 0 (1, 2) lands at elements 6 and 7, row 1 (4,
  // 5) at 3 and 4; the third column and the lowest three elements keep their fill.
  CopyPixels(ConstPixelView{src, 12, 3, 2}, PixelView{dst + 6, -12, 2, 2});  // two columns, bottom-up
  const uint32_t e = 0xEEEEEEEEu, want[9] = {e, e, e, 4, 5, e, 1, 2, e};
  EXPECT_TRUE(std::equal(std::begin(dst), std::end(dst), want));
  CopyPixels(ConstPixelView{src, 12, 3, 2}, PixelView{dst, 12, -1, 2});  // a negative width copies nothing
}

}  // namespace
}  // namespace fx
