// The exports over an effect made by the test: what ProcessFrame hands the
// effect from the host's record, and the type checks.
#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/effect/tests/test_effect.h"
#include "mapfx/vedazaz/exports.h"
#include "platform/base/le.h"

namespace {

// A host record of 8 x 6 pixels over buffers it owns: A is opaque black, B opaque white, and the
// destination holds a marker that shows whether anything was drawn. The record points into the
// vectors, so a copied Host would still point at the original's pixels. paramBlock starts null;
// tests that want a block set it themselves.
struct Host {
  static constexpr int W = 8, H = 6;
  std::vector<uint32_t> a, b, d;
  std::vector<uint8_t> block;
  FxHostFrame r{};
  Host() : a(W * H, 0xFF000000), b(W * H, 0xFFFFFFFF), d(W * H, 0x12345678), block(kFxParamBlockMax, 0xEE) {
    r.frameCount = 11;
    r.currentFrame = 6;
    r.fieldFlags = 3;
    r.width = W;
    r.height = H;
    r.strideA = r.strideB = r.strideDst = W;
    r.pixelAspect = 1;
    r.pixelsA = a.data();
    r.pixelsB = b.data();
    r.pixelsDst = d.data();
  }
};

TEST(ProcessFrame, NullBlockRendersDefaultsAndWritesNothing) {
  Host h;
  CFxTestEffect e;
  int before = e.defaultsLoaded;
  ProcessFrame(&e, &h.r);
  EXPECT_EQ(e.defaultsLoaded, before + 1);
  ASSERT_EQ(e.renderedModes.size(), 1u);
  EXPECT_EQ(e.renderedFrames[0], 6);
  // amount 50 -> k = 127: (0 * 128 + 255 * 128) >> 8 = 127 per channel, alpha 255.
  EXPECT_EQ(h.d[0], 0xFF7F7F7Fu);
  // A null effect or null record is ignored, so the count of renders stays at one.
  ProcessFrame(nullptr, &h.r);
  ProcessFrame(&e, nullptr);
  EXPECT_EQ(e.renderedModes.size(), 1u);
}

// The first render loads an unmodified block and must leave it byte for byte as sent. The second
// follows a touched value, so the block is saved again after the render.
TEST(ProcessFrame, BlockIsWrittenBackOnlyWhenModified) {
  Host h;
  CFxTestEffect writer;
  writer.FindParam(CFxTestEffect::kAmount)->SetKeyDouble(0, 0);
  // The save fills the start of the block, and the 0xEE bytes behind it reveal a later write that
  // runs too far.
  writer.SaveParamBlock(h.block.data(), nullptr, 0);
  h.r.paramBlock = h.block.data();
  std::vector<uint8_t> sent = h.block;

  CFxTestEffect e;
  ProcessFrame(&e, &h.r);
  EXPECT_EQ(h.d[0], 0xFFFEFEFEu);  // amount 0 came from the host's block: (0 + 255 * 255) >> 8
  EXPECT_EQ(h.block, sent);

  e.TouchValue(CFxTestEffect::kMode);  // as a control change
  fx::le::PutF64(sent.data() + 20 + 16, 30);  // the host's block says 30 now
  h.block = sent;
  ProcessFrame(&e, &h.r);
  EXPECT_EQ(fx::le::F64(h.block.data() + 20 + 16), 30);  // written back from the effect's values
  // 11 is the frameCount of the host record, which the effect received before the block was saved.
  EXPECT_EQ(fx::le::I32(h.block.data() + 8), 11);
  EXPECT_EQ(h.block[kFxParamBlockMax - 1], 0xEE);  // nothing past the block
}

// The mode given to Render is the low two bits of the view flags, so 0x10103 renders as mode 3.
// With field 1, options 3 move frame 6 on to 7, and options 6 switch to field 2 on the same frame.
TEST(ProcessFrame, FieldModesReachTheRender) {
  struct Case {
    int fieldFlags, lower, options;
    int mode, flags, frame;
  } cases[] = {
      {1, 0, 0, 1, 1, 6},
      {1, 0, 3, 1, 1, 7},
      {1, 0, 6, 2, 2, 6},
      {3, 1, 0, 3, 0x10003, 6},
      {0x103, 1, 0, 3, 0x10103, 6},
  };
  for (const Case& c : cases) {
    Host h;
    h.r.fieldFlags = c.fieldFlags;
    h.r.lowerFieldFirst = c.lower;
    // A 16-bit row of 8 pixels takes 64 bytes, which is a stride of 16 units; with 8 the record
    // would be refused and nothing rendered. The three planes can share one buffer because the
    // pixels are not compared.
    if (c.fieldFlags & 0x100) h.r.strideA = h.r.strideB = h.r.strideDst = 2 * Host::W;
    std::vector<uint32_t> wide(2 * Host::W * Host::H);
    if (c.fieldFlags & 0x100) h.r.pixelsA = h.r.pixelsB = h.r.pixelsDst = wide.data();
    CFxTestEffect e;
    e.fieldOptions = c.options;
    ProcessFrame(&e, &h.r);
    ASSERT_EQ(e.renderedModes.size(), 1u);
    EXPECT_EQ(e.renderedModes[0], c.mode) << c.fieldFlags << "/" << c.options;
    EXPECT_EQ(e.renderedFrames[0], c.frame);
  }
}

TEST(ProcessFrame, UnusableRecordsRenderNothing) {
  // Each case spoils one field of an otherwise good record. A stride of 7 gives 28 bytes where a
  // row needs 32, and the 16-bit flag raises the need to 64 while the stride still gives 32.
  struct Case {
    const char* what;
    void (*spoil)(FxHostFrame&);
  } cases[] = {
      {"zero width", [](FxHostFrame& r) { r.width = 0; }},
      {"negative height", [](FxHostFrame& r) { r.height = -6; }},
      {"stride shorter than a row", [](FxHostFrame& r) { r.strideB = 7; }},
      {"16-bit rows need twice the stride", [](FxHostFrame& r) { r.fieldFlags |= 0x100; }},
      {"huge width", [](FxHostFrame& r) { r.width = 0x40000000; }},
  };
  for (const Case& c : cases) {
    Host h;
    c.spoil(h.r);
    CFxTestEffect e;
    ProcessFrame(&e, &h.r);
    EXPECT_TRUE(e.renderedModes.empty()) << c.what;
    EXPECT_EQ(h.d[0], 0x12345678u) << c.what;
  }
  // A null pixel pointer gets past FxRecordUsable, which looks at sizes and strides alone, so this
  // case reaches the effect.
  Host h;
  h.r.pixelsB = nullptr;  // the effect's PrepareFrames refuses it
  CFxTestEffect e;
  ProcessFrame(&e, &h.r);
  EXPECT_EQ(h.d[0], 0x12345678u);
}

TEST(Exports, TypesAboveTwelveAreRefused) {
  EXPECT_EQ(OpenEffect(13), nullptr);
  // -1 converts to the largest unsigned value, which is refused like 13.
  EXPECT_EQ(OpenEffect(static_cast<unsigned>(-1)), nullptr);
  void* zezarov = OpenEffect(0);
  EXPECT_NE(zezarov, nullptr);
  CloseEffect(zezarov, 0);
  uint8_t buf[32] = {};
  EXPECT_EQ(GetDefaultData(buf, 13), 0);
  EXPECT_EQ(GetDefaultData(nullptr, 0), 0);
  CFxTestEffect* e = new CFxTestEffect;
  CloseEffect(e, 13);  // left alive
  // Uses the effect after the refused close, which needs it to be still alive; the test then
  // deletes it itself.
  e->SetFrameCount(3);
  delete e;
  EXPECT_EQ(OpenExtDialog(nullptr, 0, 0), nullptr);
  EXPECT_EQ(DoExtDialog(nullptr, nullptr, 0), 0);
}

// Whatever field the host asks for, the views get both field bits: field 1 becomes 3. Lower field
// first adds 0x10000 and the depth bit 0x100 is carried over, so 0x100 with lower first becomes
// 0x10103.
TEST(Exports, EditorBindingKeepsWholeFramesAndTheDepth) {
  struct Case { int fieldFlags, lowerFirst, flags; } cases[] = {
      {1, 0, 3}, {2, 1, 0x10003}, {3 | FxFrame16Bit, 0, 3 | FxFrame16Bit}, {0 | FxFrame16Bit, 1, 0x10103}};
  for (auto k : cases) {
    Host h;
    h.r.fieldFlags = k.fieldFlags;
    h.r.lowerFieldFirst = k.lowerFirst;
    if (k.fieldFlags & FxFrame16Bit) h.r.strideA = h.r.strideB = h.r.strideDst = 2 * Host::W;
    CFxTestEffect e;
    h.block.assign(kFxParamBlockMax, 0);
    e.SaveParamBlock(h.block.data(), nullptr, 0);
    h.r.paramBlock = h.block.data();
    h.r.frameRate = 30;
    CFxFrame views[3];
    ASSERT_TRUE(FxBindEditorEffect(e, h.r, views));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(e.GetFrame(i)->GetFlags(), k.flags) << k.fieldFlags << " " << i;
    EXPECT_EQ(e.GetFrameCount(), 11);
    EXPECT_EQ(e.GetCurrentFrame(), 6);
    EXPECT_EQ(e.GetFrameRate(), 30);
    EXPECT_EQ(e.GetHostFlags(), 1);
    // Edits go back to the host's block.
    h.block.assign(kFxParamBlockMax, 0);
    // The block was zeroed after the binding, so the nonzero word checked below must come from
    // this write. Assigning the same size keeps the vector's storage, so the pointer bound earlier
    // is still valid.
    EXPECT_EQ(e.WriteHostBlock(), 1);
    EXPECT_NE(fx::le::I32(h.block.data() + 12), 0);
  }
  Host bad;
  bad.r.width = 0;
  CFxTestEffect e;
  CFxFrame views[3];
  EXPECT_FALSE(FxBindEditorEffect(e, bad.r, views));
}

}  // namespace
