// The four panel exports over a panel that only records what it is asked.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "mapwipe/editor/panel_rules.h"
#include "mapwipe/effect/wipe.h"
#include "mapwipe/plugin/app.h"
#include "mapwipe/plugin/exports.h"
#include "mapwipe/plugin/texture_mask.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {
namespace {

// Lives outside the panel because the counts are read after the panel has been deleted.
struct Log {
  bool createOk = true;
  HWND parent = nullptr;
  int shows = 0, destroys = 0, deletes = 0;
  const void* hostData = nullptr;
  std::vector<uint32_t> positions;
  // Asked of GetData from the panel's destructor, with the effect still alive.
  std::vector<uint8_t> closingBuffer;
  // -1 means GetData was never asked, which differs from both of its real answers, 0 and 1.
  int closingAnswer = -1;
};
Log g_log;

class FakePanel : public ExtPanel {
 public:
  bool Create(HWND parent) override {
    g_log.parent = parent;
    return g_log.createOk;
  }
  void Show() override { ++g_log.shows; }
  void DestroyPanel() override { ++g_log.destroys; }
  void SetHostData(const void* block) override { g_log.hostData = block; }
  void SetHostPosition(uint32_t position) override { g_log.positions.push_back(position); }
  ~FakePanel() override {
    // Set before GetData is called, since this flag is what makes the export refuse a panel that
    // still has its effect.
    closing_ = 1;
    ++g_log.deletes;
    if (!g_log.closingBuffer.empty()) g_log.closingAnswer = GetData(this, g_log.closingBuffer.data());
  }
};

std::unique_ptr<ExtPanel> MakeFake() { return std::make_unique<FakePanel>(); }

class PanelExports : public ::testing::Test {
 protected:
  void SetUp() override {
    fx::regvalues::Configure(kWipeRegistryKey, &registry);
    // Each test starts with zero counts and a panel that can be created.
    g_log = Log();
    SetExtPanelMaker(MakeFake);
  }
  void TearDown() override {
    SetExtPanelMaker(nullptr);
    fx::regvalues::Configure(nullptr, nullptr);
  }
  fx::regvalues::MemoryBackend registry;
  // Never dereferenced: the fake panel only records it for comparison.
  HWND host = reinterpret_cast<HWND>(uintptr_t{0x1234});
};

TEST_F(PanelExports, PreviewFramesByMode) {
  // Must come before StartUp. OpenExtDialog calls EnsureStarted itself, and if that were the first
  // call its own StartUp would replace the mask chosen here.
  EnsureStarted();
  StartUp(StartUpFacts{});  // no mask picture
  // Mode 0 gives a light grey source A; 1 and 6 show that other modes give dark red.
  for (int mode : {0, 1, 6}) {
    void* handle = OpenExtDialog(host, mode);
    ASSERT_NE(handle, nullptr);
    auto* panel = static_cast<ExtPanel*>(handle);
    EXPECT_EQ(g_log.parent, host);
    EXPECT_EQ(g_log.shows, 1);
    CFxYM* e = panel->effect();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetEditorMode(), mode);
    const uint32_t* px = panel->previewBlock();
    const uint32_t a = mode ? 0xFF963838u : 0xFFE0E0E0u;
    EXPECT_EQ(px[0], a);
    // A frame has 240 * 180 = 43200 pixels, so source A ends at index 43199 and source B runs from
    // 43200 to 86399.
    EXPECT_EQ(px[43199], a);
    EXPECT_EQ(px[43200], 0xFF963838u);
    EXPECT_EQ(px[86399], 0xFF963838u);
    for (int i = 0; i < 3; ++i) {
      const CFxFrame* f = e->GetFrame(i);
      EXPECT_EQ(f->GetPixels(), reinterpret_cast<const uint8_t*>(px + i * 43200)) << i;
      EXPECT_EQ(f->GetWidth(), 240);
      EXPECT_EQ(f->GetHeight(), 180);
      // The stride is in bytes: 240 pixels of 4 bytes.
      EXPECT_EQ(f->GetStride(), 960);
      EXPECT_EQ(f->GetFlags(), 0x10003);
    }
    EXPECT_EQ(e->GetFrame(3)->GetPixels(), nullptr);  // no mask picture: no mask frame
    EXPECT_EQ(e->GetFrameCount(), 100);
    EXPECT_EQ(e->GetCurrentFrame(), 49);
    // Progress runs over the steps between frames, so 100 frames divide by 99.
    EXPECT_DOUBLE_EQ(e->GetProgress(), 49.0 / 99.0);
    CloseExtDialog(handle);
    EXPECT_EQ(g_log.destroys, 1);
    EXPECT_EQ(g_log.deletes, 1);
    // The counts are expected to be 1 in each round, so they restart here.
    g_log = Log();
  }
}

TEST_F(PanelExports, TheBuiltInMaskBecomesTheMaskFrame) {
  EnsureStarted();
  // The star's mask with its first and last pixels lit, so that every pixel counts.
  std::vector<uint8_t> file(TextureMaskFile(), TextureMaskFile() + kMaskFileSize);
  // A copy loop that missed either end of the picture would now fail the comparison below.
  file[kMaskPixelsOffset] = file[kMaskFileSize - 1] = 255;
  StartUpFacts facts;
  facts.mask = file.data();
  StartUp(facts);
  void* handle = OpenExtDialog(host, 0);
  ASSERT_NE(handle, nullptr);
  auto* panel = static_cast<ExtPanel*>(handle);
  // The mask is the fourth frame of the block, after source A, source B and the destination.
  const uint32_t* mask = panel->previewBlock() + 3 * 43200;
  EXPECT_EQ(panel->effect()->GetFrame(3)->GetPixels(), reinterpret_cast<const uint8_t*>(mask));
  EXPECT_EQ(panel->effect()->GetFrame(3)->GetFlags(), 0x10003);
  int on = 0;
  for (int i = 0; i < 43200; ++i) {
    const uint8_t v = facts.mask[kMaskPixelsOffset + i];
    // A nonzero mask byte becomes opaque white and a zero byte becomes transparent black.
    ASSERT_EQ(mask[i], v ? 0xFFFFFFFFu : 0u) << i;
    on += v != 0;
  }
  // With both bounds the mask can be neither all clear nor all set, so the loop has compared both
  // cases.
  EXPECT_GT(on, 0);
  EXPECT_LT(on, 43200);
  CloseExtDialog(handle);
  // Drops the stored mask pointer before the vector it points into is destroyed.
  StartUp(StartUpFacts{});
}

TEST_F(PanelExports, AWindowThatCannotBeMadeGivesNoHandle) {
  g_log.createOk = false;
  EXPECT_EQ(OpenExtDialog(host, 0), nullptr);
  // The failed panel is deleted by OpenExtDialog itself, as the caller gets no handle to close.
  EXPECT_EQ(g_log.deletes, 1);
  SetExtPanelMaker(nullptr);
  EXPECT_EQ(OpenExtDialog(host, 0), nullptr);
}

TEST_F(PanelExports, DataMovesOnlyWhileThePanelIsOpen) {
  void* handle = OpenExtDialog(host, 0);
  ASSERT_NE(handle, nullptr);
  auto* panel = static_cast<ExtPanel*>(handle);
  std::vector<uint8_t> block(kFxParamBlockMax, 0xEE), own(kFxParamBlockMax);
  EXPECT_EQ(GetData(handle, block.data()), 1);
  // SaveParamBlock returns the length it wrote, so the comparison covers just those bytes and not
  // the filler behind them.
  own.resize(static_cast<size_t>(panel->effect()->SaveParamBlock(own.data(), nullptr, 0)));
  EXPECT_TRUE(std::equal(own.begin(), own.end(), block.begin()));
  // Far smaller than the 0x8000 bytes GetData may write, so it only suits calls that must return
  // before saving.
  uint8_t untouched[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_EQ(GetData(handle, nullptr), 0);
  EXPECT_EQ(GetData(nullptr, untouched), 0);

  SetData(handle, block.data(), 0);
  // The host's block reaches the panel by address; SetData makes no copy.
  EXPECT_EQ(g_log.hostData, block.data());
  // Positions: 10000 and above, and negative ones, arrive as 9999.
  for (uint32_t sent : {0u, 2500u, 9999u, 10000u, 123456u, static_cast<uint32_t>(-5)}) SetData(handle, &sent, 1);
  // -5 sent as unsigned is 4294967291, so the upper limit catches negative values too.
  EXPECT_EQ(g_log.positions, (std::vector<uint32_t>{0, 2500, 9999, 9999, 9999, 9999}));
  // Other kinds and null arguments do nothing.
  g_log.hostData = nullptr;
  SetData(handle, block.data(), 2);
  SetData(handle, block.data(), -1);
  SetData(handle, nullptr, 0);
  SetData(nullptr, block.data(), 0);
  EXPECT_EQ(g_log.hostData, nullptr);
  EXPECT_EQ(g_log.positions.size(), 6u);

  // Without its effect the panel answers nothing.
  CFxYM* e = panel->effect();
  panel->SetEffect(nullptr);
  EXPECT_EQ(GetData(handle, untouched), 0);
  SetData(handle, block.data(), 0);
  EXPECT_EQ(g_log.hostData, nullptr);
  // CloseExtDialog deletes the effect it finds on the panel, so without this step the effect would
  // leak.
  panel->SetEffect(e);
  CloseExtDialog(handle);
  CloseExtDialog(nullptr);
}

TEST_F(PanelExports, GetDataWhileThePanelIsDestroyedLeavesTheBufferAlone) {
  void* handle = OpenExtDialog(host, 0);
  ASSERT_NE(handle, nullptr);
  auto* panel = static_cast<ExtPanel*>(handle);
  // A buffer that is not empty makes the fake's destructor call GetData.
  g_log.closingBuffer.assign(64, 0xEE);
  // Deleted while it still has its effect: only the closing flag stops the write.
  std::unique_ptr<CFxYM> effect(panel->effect());
  // Taken over here because CloseExtDialog, which normally frees the block, is bypassed; it and
  // the effect outlive the panel.
  std::unique_ptr<uint32_t[]> block = panel->TakePreviewBlock();
  delete panel;
  EXPECT_EQ(g_log.closingAnswer, 0);
  EXPECT_EQ(g_log.closingBuffer, std::vector<uint8_t>(64, 0xEE));
}

TEST_F(PanelExports, ClosingFreesTheBlockItMadeWhereverTheViewsPoint) {
  void* handle = OpenExtDialog(host, 0);
  ASSERT_NE(handle, nullptr);
  auto* panel = static_cast<ExtPanel*>(handle);
  // The effect's source A rebound elsewhere: closing still frees the block it allocated (the
  // sanitizer build sees any foreign free or leak).
  std::vector<uint32_t> other(16 * 16);
  CFxFrame a, b, d;
  a.Init(16, 16, 64, other.data(), 3);
  // All three views share one 16 by 16 buffer with a stride of 16 * 4 = 64 bytes.
  b = d = a;
  panel->effect()->BindFrames(&a, &b, &d, 0);
  // The block is freed through TakePreviewBlock, not through the frames' pixel pointers, so the
  // test's vector is left to its owner.
  CloseExtDialog(handle);
  EXPECT_EQ(g_log.deletes, 1);
}

}  // namespace
}  // namespace mapwipe
