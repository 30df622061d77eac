/*
 * Checks how CFxImage gets, keeps and gives up its pixels, and how headers and operations build on
 * them. Create records a format only; the pixels come with Allocate or with the first
 * BuildIplHeader, so row step and first row mean nothing before that. Pixels given by Attach stay
 * the caller's. Operations run between BeginOperation and EndOperation on images bound with
 * SetSource and SetDest, and an image without a binding works on its own pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/image/image.h"

namespace {

// An operation written to the calling convention: copies the source into the destination.
class CopyImage : public CFxImage {
 public:
  // The two headers may be used only after BeginOperation has succeeded; on a refusal Copy returns
  // 0 without reaching EndOperation.
  int Copy() {
    if (!BeginOperation()) return 0;
    iplCopy(&srcHeader_, &dstHeader_);
    return EndOperation();
  }
};

// A row's bytes are width x channels x bytes per sample, rounded up to 8: 3 colour pixels of 8
// bits take 12 bytes and get a step of 16, one 32-bit gray sample takes 4 and gets 8.
TEST(Image, OwnedRowsRoundUpToEightBytes) {
  struct Case {
    int width, kind, depth, stride;
  } cases[] = {{3, CFxImage::Gray, 8, 8}, {3, CFxImage::Color, 16, 24}, {3, CFxImage::Color, 8, 16},
               {1, CFxImage::Gray, IPL_DEPTH_32S, 8}};
  for (const Case& c : cases) {
    CFxImage img;
    img.Create(c.width, 2, c.kind, 0, c.depth);
    EXPECT_EQ(img.GetRowStep(), 0);
    IplImage h;
    ASSERT_EQ(img.BuildIplHeader(&h), 1);
    EXPECT_EQ(img.GetRowStep(), c.stride);
    EXPECT_EQ(h.widthStep, c.stride);
    EXPECT_EQ(h.align, c.stride % 8 == 0 ? IPL_ALIGN_QWORD : IPL_ALIGN_DWORD);
    EXPECT_EQ(h.nChannels, c.kind == CFxImage::Gray ? 1 : 4);
    EXPECT_EQ(h.imageData, img.GetFirstRow());
  }
}

TEST(Image, PixelsOfOneSizeAreKeptForTheNextFormat) {
  CFxImage img, other;
  img.Create(9, 5, CFxImage::Gray, 0, 16);
  ASSERT_EQ(img.Allocate(), 1);
  const uint8_t* p16 = img.GetFirstRow();
  ASSERT_EQ(img.ConvertDepth(8), 1);  // new pixels; the 16-bit ones kept
  const uint8_t* p8 = img.GetFirstRow();
  EXPECT_NE(p8, p16);
  // Create takes the current pixels out of use but does not release the kept ones, so Allocate
  // finds the 16-bit buffer at its old address.
  img.Create(9, 5, CFxImage::Gray, 0, 16);
  EXPECT_EQ(img.GetFirstRow(), nullptr);
  ASSERT_EQ(img.Allocate(), 1);
  EXPECT_EQ(img.GetFirstRow(), p16);
  ASSERT_EQ(img.ConvertDepth(8), 1);
  EXPECT_EQ(img.GetFirstRow(), p8);
  // A formatless image takes its source's format into the kept pixels.
  other.Create(9, 5, CFxImage::Gray, 0, 8);
  IplImage h;
  ASSERT_EQ(other.BuildIplHeader(&h), 1);
  iplSet(&h, 77);
  // Reset clears the format, yet the kept 8-bit pixels survive it and serve the copy below.
  img.Reset();
  EXPECT_TRUE(img.IsEmpty());
  img.SetSource(&other);
  ASSERT_EQ(img.CopyPixels(), 1);
  EXPECT_EQ(img.GetFirstRow(), p8);
  // The last pixel, row 4 and column 8, shows that the whole image was copied.
  EXPECT_EQ(img.GetFirstRow()[4 * img.GetRowStep() + 8], 77);
  // Another size replaces them.
  img.Create(10, 5, CFxImage::Gray, 0, 8);
  ASSERT_EQ(img.Allocate(), 1);
  EXPECT_EQ(img.GetRowStep(), 16);
  img.Free();
  EXPECT_EQ(img.GetFirstRow(), nullptr);
}

TEST(Image, KeptCopyHoldsTheRowsOfAFieldView) {
  // Rows of 3 gray samples in a step of 8 (the other field between), the last row ending the buffer.
  std::vector<uint8_t> frame(8 * 2 + 3);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i + 1);
  CFxImage view, img;
  view.Attach(3, 3, frame.data(), 8, CFxImage::Gray, 0, 8);
  IplImage h;
  ASSERT_EQ(view.BuildIplHeader(&h), 1);
  // The frame has 19 bytes, so the copy may take only 3 from the last row; three full steps would
  // read 24.
  IplImage* c = img.KeptCopy(h);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->widthStep, 8);
  EXPECT_NE(c->imageData, frame.data());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(c->imageData[y * 8 + x], frame[y * 8 + x]);
  frame[0] = 99;
  // The second call copies the pixels afresh into the same buffer, which is why c sees the 99
  // written to the frame.
  EXPECT_EQ(img.KeptCopy(h)->imageData, c->imageData);  // the same buffer again
  EXPECT_EQ(c->imageData[0], 99);
  h.widthStep = 0;
  EXPECT_EQ(img.KeptCopy(h), nullptr);
}

TEST(Image, FormatsAndPixelsThroughTheirLife) {
  CFxImage img;
  EXPECT_TRUE(img.IsEmpty());
  img.Create(4, 4, CFxImage::Gray, 0, 8);
  ASSERT_EQ(img.Allocate(), 1);
  EXPECT_EQ(img.Allocate(), 0);  // already owns pixels
  // Free gives up the pixels but keeps the format, so the header below can allocate them again.
  img.Free();
  EXPECT_FALSE(img.IsEmpty());
  EXPECT_EQ(img.GetFirstRow(), nullptr);
  IplImage h;
  EXPECT_EQ(img.BuildIplHeader(&h), 1);  // allocates again
  EXPECT_NE(img.GetFirstRow(), nullptr);

  std::vector<uint8_t> frame(64 * 10);
  img.Attach(16, 10, frame.data(), 64, CFxImage::Color, 0, 8);  // frees the created pixels
  // Attached memory is not the image's to free, so the view stays as it was.
  img.Free();
  EXPECT_EQ(img.GetFirstRow(), frame.data());
  EXPECT_TRUE(img.IsAttached());

  // The field number reads as 0 at scale 0x10000, whatever field was set, and as the field given
  // at 0x20000.
  img.SetScale(0x10000, 2);
  EXPECT_EQ(img.GetFieldNumber(), 0);
  img.SetScale(0x20000, 2);
  EXPECT_EQ(img.GetFieldNumber(), 2);
  // The setters return the previous value. Mode 5 is not taken: the call returns 1 and the mode
  // stays 1.
  EXPECT_EQ(img.SetLevelMode(1), 0);
  EXPECT_EQ(img.SetLevelMode(5), 1);
  EXPECT_EQ(img.GetLevelMode(), 1);
  EXPECT_EQ(img.SetDepth(16), 8);
}

TEST(Image, HeadersRefuseWhatCannotBeDescribed) {
  std::vector<uint8_t> px(64 * 4);
  IplImage h;
  CFxImage odd;
  odd.Attach(3, 4, px.data(), 9, CFxImage::Gray, 0, 8);  // stride not a multiple of 4
  EXPECT_EQ(odd.BuildIplHeader(&h), 0);
  CFxImage kind;
  kind.Attach(3, 4, px.data(), 16, 3, 0, 8);
  EXPECT_EQ(kind.BuildIplHeader(&h), 0);
  CFxImage depth;
  // Create takes any depth; the refusal comes when pixels or a header are asked for.
  depth.Create(3, 4, CFxImage::Gray, 0, 12);
  EXPECT_EQ(depth.Allocate(), 0);
  EXPECT_EQ(depth.BuildIplHeader(&h), 0);
  CFxImage huge;
  // 2^20 pixels x 16 bytes x 2^12 rows are 2^36 bytes, more than a 32-bit size can hold.
  huge.Create(1 << 20, 1 << 12, CFxImage::Color, 0, 32);
  EXPECT_EQ(huge.Allocate(), 0);
  CFxImage empty;
  EXPECT_FALSE(empty.IsReady());
  EXPECT_EQ(CFxImage::CloneIplHeader(nullptr), nullptr);
}

TEST(Image, OperationBindingsAndTheFormatOfAnEmptyImage) {
  std::vector<uint8_t> src(8 * 3);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i);
  CFxImage a;
  a.Attach(5, 3, src.data(), 8, CFxImage::Gray, 0, 8);
  a.SetScale(0x20000, 1);
  CopyImage work;  // no format: takes the source's when the operation starts
  CFxImage out;
  work.SetSource(&a);
  ASSERT_EQ(work.Copy(), 1);
  EXPECT_EQ(work.GetWidth(), 5);
  EXPECT_EQ(work.GetRows(), 3);
  EXPECT_EQ(work.GetScale(), 0x20000);
  // The scale comes over with the format, but the field number set on the source does not.
  EXPECT_EQ(work.GetFieldNumber(), 0);
  EXPECT_EQ(work.GetFirstRow()[8 * 2 + 4], src[8 * 2 + 4]);
  EXPECT_EQ(work.GetSourcePixels(), work.GetFirstRow());  // the source binding is dropped

  out.CopyFormat(&work);
  work.SetSource(&a);
  work.SetDest(&out);
  ASSERT_EQ(work.Copy(), 1);
  // Byte 9 is column 1 of row 1 at a step of 8, so a wrong step would show here.
  EXPECT_EQ(out.GetFirstRow()[9], src[9]);
  EXPECT_EQ(work.GetDestPixels(), out.GetFirstRow());  // the destination binding stays

  CopyImage notReady;
  CFxImage none;
  notReady.SetSource(&none);
  EXPECT_EQ(notReady.Copy(), 0);
  EXPECT_EQ(notReady.GetSourcePixels(), none.GetFirstRow());
}

TEST(Image, FieldViewClonesKeepTheFieldLayout) {
  const int w = 4, rows = 6, stride = w * 4;
  std::vector<uint8_t> frame(static_cast<size_t>(stride) * rows);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i / stride);  // row number
  CFxImage field2;  // rows 1, 3, 5 of the frame
  // Starting one row down with a doubled step makes the view skip every other row of the frame.
  field2.Attach(w, rows / 2, frame.data() + stride, stride * 2, CFxImage::Color, 0, 8);
  IplImage h;
  ASSERT_EQ(field2.BuildIplHeader(&h), 1);
  IplImage* clone = CFxImage::CloneIplHeader(&h);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->height, 3);
  EXPECT_EQ(clone->widthStep, stride * 2);
  // Each byte holds its frame row, so the clone's rows have to start with 1, 3 and 5.
  for (int y = 0; y < 3; ++y) EXPECT_EQ(clone->imageData[y * clone->widthStep], 1 + 2 * y);
  // The clone has pixels of its own, and the caller frees them together with the header.
  iplDeallocate(clone, IPL_IMAGE_ALL);
}

}  // namespace
