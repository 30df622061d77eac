/*
 * Runs FrameProcessor on small frames held in vectors and checks its reference counting, copying,
 * resizing and conversion between 4-byte and 2-byte pixels. Frame supplies the memory and the
 * VideoFrame that describes it; a test may then bend that description, for example to a negative
 * stride. The scratch image belongs to the processor and persists between calls, so the order of
 * the conversions matters in the test that watches it grow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effectlib/framework/frame_processor.h"

namespace effectlib {
namespace {

// frame.data points into this object's own vector. Don't resize `memory` or copy a Frame: the
// copy's data pointer would still lead to the original's bytes.
struct Frame {
  std::vector<uint8_t> memory;
  VideoFrame frame{};
  Frame(int w, int h, int bpp, uint8_t fill = 0) : memory(static_cast<size_t>(w) * h * bpp, fill) {
    frame.data = memory.data();
    frame.width = w;
    frame.height = h;
    frame.stride = w * bpp;
    frame.bytes_per_pixel = bpp;
  }
};

TEST(FrameProcessor, CountsReferencesAndAnswersOnlyItsInterface) {
  auto* fp = new FrameProcessor;
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(fp->QueryInterface(kIidVideoEffect, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(fp->QueryInterface(kIidFrameProcessor, nullptr), E_FAIL);
  // The object starts with one reference and this query makes two, hence 3 after AddRef.
  ASSERT_EQ(fp->QueryInterface(kIidUnknown, &out), S_OK);
  EXPECT_EQ(out, static_cast<IUnknown*>(fp));
  EXPECT_EQ(fp->AddRef(), 3u);
  EXPECT_EQ(fp->Release(), 2u);
  EXPECT_EQ(fp->Release(), 1u);
  EXPECT_EQ(fp->Release(), 0u);
}

TEST(FrameProcessor, CopyHandlesBottomUpFramesAndNulls) {
  FrameProcessor fp;
  Frame src(3, 2, 4), dst(3, 2, 4);
  src.memory[0] = 11;  // first byte in memory
  // Describes a bottom-up frame: data points at the second 12-byte row and the stride steps
  // backwards, so byte 0 of memory belongs to the bottom row.
  src.frame.data = src.memory.data() + 12;
  src.frame.stride = -12;
  EXPECT_TRUE(fp.Copy(&src.frame, &dst.frame));
  EXPECT_EQ(dst.memory[0], 11);  // memory order kept
  EXPECT_FALSE(fp.Copy(nullptr, &dst.frame));
  EXPECT_FALSE(fp.Resize(&src.frame, nullptr, 0));
}

TEST(FrameProcessor, ResizeTreatsUnknownModesAsLinear) {
  FrameProcessor fp;
  Frame src(4, 1, 4), linear(2, 1, 4), seven(2, 1, 4);
  for (int x = 0; x < 4; ++x) src.memory[static_cast<size_t>(x) * 4] = static_cast<uint8_t>(x * 10);
  ASSERT_TRUE(fp.Resize(&src.frame, &linear.frame, 1));
  ASSERT_TRUE(fp.Resize(&src.frame, &seven.frame, 7));
  EXPECT_EQ(linear.memory, seven.memory);
  // The first output pixel samples source coordinate 0.5, halfway between 0 and 10.
  EXPECT_EQ(linear.memory[0], 5);
}

TEST(FrameProcessor, ScratchGrowsOnceAndIsReused) {
  FrameProcessor fp;
  Frame small_in(320, 240, 2, 128), small_out(320, 240, 4);
  Frame big_in(640, 480, 2, 128), big_out(640, 480, 4);
  ASSERT_TRUE(fp.Convert24To32(&small_in.frame, &small_out.frame, 255));
  const uint8_t* first = fp.scratch().pixels;
  ASSERT_TRUE(fp.Convert24To32(&big_in.frame, &big_out.frame, 255));
  const uint8_t* grown = fp.scratch().pixels;
  EXPECT_EQ(fp.scratch().width, 640);
  EXPECT_NE(first, nullptr);
  // The smaller frame fits the 640-wide scratch, so neither the pointer nor the width may change.
  ASSERT_TRUE(fp.Convert24To32(&small_in.frame, &small_out.frame, 255));
  EXPECT_EQ(fp.scratch().pixels, grown);
  EXPECT_EQ(fp.scratch().width, 640);
  EXPECT_EQ(small_out.memory[3], 255);  // alpha
}

TEST(FrameProcessor, ConvertsToPackedAndBack) {
  FrameProcessor fp;
  Frame bgra(6, 3, 4), packed(6, 3, 2), back(6, 3, 4);
  // All four bytes of a pixel are equal, giving greys from 90 to 108. The alpha written back is
  // the 200 passed in, not the source's.
  for (size_t i = 0; i < bgra.memory.size(); ++i) bgra.memory[i] = static_cast<uint8_t>(90 + (i / 4) % 7 * 3);
  ASSERT_TRUE(fp.Convert32To24(&bgra.frame, &packed.frame));
  ASSERT_TRUE(fp.Convert24To32(&packed.frame, &back.frame, 200));
  for (size_t i = 0; i < bgra.memory.size(); ++i) {
    if (i % 4 == 3) {
      EXPECT_EQ(back.memory[i], 200);
    } else {
      EXPECT_NEAR(back.memory[i], bgra.memory[i], 6) << i;  // 4:2:2 shares the chroma of a pair
    }
  }
}

}  // namespace
}  // namespace effectlib
