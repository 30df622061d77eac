/*
 * Tests how memory and images are obtained and given back, with and without an allocator offered
 * by the host. MemoryAllocator wraps the host's allocator or uses a fallback, and ImageBuffer
 * allocates through it or without one. The fake host's counters show which requests reached it,
 * and the image's owned flag decides whether Free gives the pixels back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/tests/fake_host.h"

namespace effectlib {
namespace {

TEST(MemoryAllocator, WithoutHostAllocatorUsesTheFallbacks) {
  testing::FakeHost refusing(false);
  // A host that refuses an allocator and no host at all must behave alike.
  for (IVideoHost* host : {static_cast<IVideoHost*>(&refusing), static_cast<IVideoHost*>(nullptr)}) {
    MemoryAllocator a(host);
    EXPECT_EQ(a.host_allocator(), nullptr);
    void* p = nullptr;
    ASSERT_TRUE(a.Allocate(&p, 100));
    ASSERT_NE(p, nullptr);
    FreeWith(p, &a);
  }
  EXPECT_EQ(refusing.allocator.allocations, 0);
}

TEST(MemoryAllocator, RefusesBadArguments) {
  MemoryAllocator a(nullptr);
  void* p = reinterpret_cast<void*>(1);
  EXPECT_FALSE(a.Allocate(nullptr, 10));
  EXPECT_FALSE(a.Allocate(&p, 0));
  ImageBuffer image;
  int stride = 0;
  EXPECT_FALSE(a.AllocateImage(nullptr, 4, 4, 4, &stride));
  EXPECT_FALSE(a.AllocateImage(&image, 4, 4, 4, nullptr));
  EXPECT_FALSE(a.AllocateImage(&image, 0, 4, 4, &stride));
  EXPECT_FALSE(a.AllocateImage(&image, 4, 4, 5, &stride));
  EXPECT_EQ(image.pixels, nullptr);
  // A 32-bit product of these sizes would wrap to 0, so the size must be judged before it is
  // narrowed.
  EXPECT_FALSE(a.AllocateImage(&image, 1 << 16, 1 << 16, 4, &stride));  // 2^34 bytes
  EXPECT_EQ(image.pixels, nullptr);
}

TEST(MemoryAllocator, HostAllocatorReceivesEveryAllocationAndFree) {
  testing::FakeHost host(true);
  {
    // The inner scope ends the wrapper before the final counters are read; the image and the block
    // must be freed while it still lives.
    MemoryAllocator a(&host);
    EXPECT_EQ(a.host_allocator(), &host.allocator);
    EXPECT_EQ(host.allocator.refs, 1u);
    void* p = nullptr;
    ASSERT_TRUE(AllocateWith(&p, 64, &a));
    ImageBuffer image;
    ASSERT_TRUE(image.Allocate(7, 5, 3, &a, 0));
    // 7 * 3 = 21 bytes of pixels plus 12 of padding give 33, or 11 whole pixels per row.
    EXPECT_EQ(image.stride, 7 * 3 + 12);  // the stride the host reports
    EXPECT_EQ(image.stride_pixels, (7 * 3 + 12) / 3);
    image.Free();
    FreeWith(p, &a);
  }
  EXPECT_EQ(host.allocator.refs, 0u);  // the wrapper released its reference
  EXPECT_EQ(host.allocator.allocations, 2);
  EXPECT_EQ(host.allocator.frees, 2);
  EXPECT_TRUE(host.allocator.live.empty());
}

TEST(ImageBuffer, AllocateWithoutAllocatorGivesAnAlignedOwnedImage) {
  ImageBuffer image;
  ASSERT_TRUE(image.Allocate(33, 9, 3, nullptr, 0));
  EXPECT_TRUE(image.owned);
  EXPECT_GE(image.stride, 33 * 3);
  // 99 bytes of pixels need a stride of at least 128; the division by 3 below drops the remainder,
  // so 128 gives 42.
  EXPECT_EQ(image.stride % 32, 0);
  EXPECT_EQ(image.stride_pixels, image.stride / 3);
  image.PixelAt(32, 8, 2)[0] = 7;  // the last byte is inside the allocation
  image.Free();
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_FALSE(image.owned);
  EXPECT_EQ(image.width, 33);  // geometry kept
}

TEST(ImageBuffer, AllocateWithFiveBytesPerPixelFails) {
  ImageBuffer image;
  EXPECT_FALSE(image.Allocate(4, 4, 5, nullptr, 0));
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_TRUE(image.owned);  // marked owned, frees nothing
}

TEST(ImageBuffer, AttachesBottomUpFramesAtTheLastRowInMemory) {
  const int w = 6, h = 4;
  std::vector<uint8_t> memory(static_cast<size_t>(w) * h * 4);
  VideoFrame frame{};
  // Rows are 24 bytes, so data points at offset 72; attaching steps back three rows to offset 0
  // and turns the stride to +24.
  frame.data = memory.data() + static_cast<size_t>(w) * 4 * (h - 1);  // top picture row is the last in memory
  frame.width = w;
  frame.height = h;
  frame.stride = -4 * w;
  frame.bytes_per_pixel = 4;
  frame.tag = 2;
  ImageBuffer image;
  ASSERT_TRUE(image.AttachFrame(frame));
  EXPECT_EQ(image.pixels, memory.data());
  EXPECT_EQ(image.stride, 4 * w);
  EXPECT_EQ(image.stride_pixels, w);
  EXPECT_EQ(image.tag, 2);
  EXPECT_FALSE(image.owned);

  frame.data = memory.data();
  frame.stride = 4 * w;
  ASSERT_TRUE(image.AttachFrame(frame));
  EXPECT_EQ(image.pixels, memory.data());
}

TEST(ImageBuffer, FreeOnAWrappedFrameFreesNothing) {
  std::vector<uint8_t> memory(64, 5);
  testing::FakeHost host(true);
  MemoryAllocator a(&host);
  ImageBuffer image;
  // Even with an allocator set, an attached image is not owned, so Free must not pass the pixels
  // to it.
  image.allocator = &a;
  image.Attach(memory.data(), 4, 4, 16, 4, 0);
  image.Free();
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(host.allocator.frees, 0);
  EXPECT_EQ(memory[0], 5);
}

TEST(ImageBuffer, AttachAndAllocateFreeWhatWasOwned) {
  testing::FakeHost host(true);
  MemoryAllocator a(&host);
  ImageBuffer image;
  ASSERT_TRUE(image.Allocate(4, 4, 4, &a, 0));
  ASSERT_TRUE(image.Allocate(8, 8, 4, &a, 0));
  uint8_t pixel[4];
  // The second Allocate freed the 4 x 4 image and Attach frees the 8 x 8 one, hence two frees.
  image.Attach(pixel, 1, 1, 4, 4, 0);
  EXPECT_EQ(host.allocator.frees, 2);
  EXPECT_TRUE(host.allocator.live.empty());
}

}  // namespace
}  // namespace effectlib
