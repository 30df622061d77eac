/*
 * Checks how one frame gets from the host to an effect: its timing record is built, its pixels are
 * wrapped with a signed stride, and it is then either copied straight through or given to a newly
 * created effect. The copy tests write and read pixels through Frame, so inputs and output can
 * differ in row order and padding. The effect test runs the spy library against CellHost and
 * compares what the spy noted in its process-wide log, which is why it resets the log first and
 * takes the creation count as a baseline.
 */
#include "effecthost/frame_handoff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "effecthost/param_block.h"
#include "effecthost/tests/spy_library.h"

namespace effecthost {
namespace {

// Units are 100 ns ticks of elapsed time, and the duration is worked back from the progress:
// 25000000 ticks are 2.5 s, and at progress 0.5 the whole lasts 5.0 s. Progress 0 cannot be
// divided by, so the duration is then 1.0. The frame number is time x rate cut down, 2.5 x 29.97 =
// 74.9 giving 74. A rate that is NaN, infinite or negative becomes 0, and a product too large for
// int32_t stops at its maximum.
TEST(BuildFrameInfo, FieldsFromTimeProgressAndRate) {
  const struct {
    double progress;
    int64_t units;
    double rate;
    double time, duration, want_rate;
    int32_t frame;
  } cases[] = {
      {0.5, 25000000, 29.97, 2.5, 5.0, 29.97, 74},
      {0.0, 25000000, 25.0, 2.5, 1.0, 25.0, 62},
      {0.5, 25000000, 0.0, 2.5, 5.0, 0.0, 0},
      {0.25, 0, 0.0, 0.0, 0.0, 0.0, 0},  // no surface record: zero time and rate
      {0.0, 0, 0.0, 0.0, 1.0, 0.0, 0},
      {1.0, 10, std::nan(""), 1e-6, 1e-6, 0.0, 0},
      {1.0, 10000000, std::numeric_limits<double>::infinity(), 1.0, 1.0, 0.0, 0},
      {1.0, 10000000, -30.0, 1.0, 1.0, 0.0, 0},
      {1.0, std::numeric_limits<int64_t>::max(), 1e300, 9.223372036854775807e11, 9.223372036854775807e11, 1e300,
       std::numeric_limits<int32_t>::max()},
  };
  for (const auto& c : cases) {
    const FrameInfo info = BuildFrameInfo(c.progress, c.units, c.rate);
    EXPECT_EQ(info.size, 48);
    EXPECT_EQ(info.valid_mask, 31);
    EXPECT_EQ(info.progress, c.progress);
    EXPECT_DOUBLE_EQ(info.time, c.time) << c.units;
    EXPECT_DOUBLE_EQ(info.duration, c.duration) << c.units;
    EXPECT_EQ(info.frame_rate, c.want_rate) << c.rate;
    EXPECT_EQ(info.frame_number, c.frame) << c.rate;
    uint8_t tail[4];
    // The last four of the 48 bytes are read raw, because the record crosses to the effect as
    // memory: byte 44 must be 3 and the three after it 0, with nothing left over from the stack.
    std::memcpy(tail, reinterpret_cast<const uint8_t*>(&info) + 44, 4);
    EXPECT_EQ(tail[0], 3);
    EXPECT_EQ(tail[1] | tail[2] | tail[3], 0);
  }
}

// The stride is the pitch cut toward zero to a multiple of four bytes, one pixel. For the
// bottom-up pitch -2562 that means -2560; masking off the low bits would give -2564 and step too
// far on each row. A pitch of 3 holds no whole pixel and gives 0.
TEST(MakeVideoFrame, PitchCutToWholePixels) {
  uint8_t px[4] = {};
  for (const auto& [pitch, stride] : {std::pair{2562, 2560}, {-2562, -2560}, {2560, 2560}, {3, 0}}) {
    const VideoFrame f = MakeVideoFrame(px, 640, 2, pitch);
    EXPECT_EQ(f.stride, stride);
    EXPECT_EQ(f.data, px);
    EXPECT_EQ(f.width, 640);
    EXPECT_EQ(f.height, 2);
    EXPECT_EQ(f.bytes_per_pixel, 4);
    EXPECT_EQ(f.reserved[0] | f.reserved[1] | f.tag, 0);
  }
}

// A w x h frame whose pixel (x, y) is seed + y x 16 + x, in rows top-down or
// bottom-up with `pad` bytes after each row.
struct Frame {
  Frame(int w, int h, bool bottom_up, int pad, uint32_t seed) : memory(static_cast<size_t>((w * 4 + pad) * h), 0xEE) {
    const int pitch = w * 4 + pad;
    // Bottom-up, row 0 is the last row in memory and the stride is negative. With w 3, h 2 and pad
    // 4 the pitch is 16, so data starts at byte 16 and row 1 is found at byte 0. Keep pad a
    // multiple of four, or MakeVideoFrame cuts the pitch and rows no longer lie where the padding
    // says.
    uint8_t* first = memory.data() + (bottom_up ? static_cast<size_t>(pitch) * (h - 1) : 0);
    frame = MakeVideoFrame(first, w, h, bottom_up ? -pitch : pitch);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Pixel(x, y) = seed + static_cast<uint32_t>(y * 16 + x);
  }
  uint32_t& Pixel(int x, int y) {
    return reinterpret_cast<uint32_t*>(frame.data + static_cast<intptr_t>(y) * frame.stride)[x];
  }
  std::vector<uint8_t> memory;
  // Points into memory, so a copied Frame would still draw into the buffer of the one it was
  // copied from.
  VideoFrame frame;
};

// Exactly 0.5 still shows A; only a progress above it shows B. The progress values alternate
// between the two inputs, so each hand-off has to overwrite the picture left by the one before.
// All three frames have different pitches, which catches a copy that uses one stride for both
// sides.
TEST(Bypass, BPastHalfwayEachFrameWithItsOwnStride) {
  for (bool out_bottom_up : {false, true}) {
    Frame a(3, 2, false, 4, 0x100), b(3, 2, true, 8, 0x200), out(3, 2, out_bottom_up, 0, 0);
    for (const auto& [progress, seed] : {std::pair{0.5, 0x100u}, {0.5001, 0x200u}, {0.0, 0x100u}, {1.0, 0x200u}}) {
      HandOffFrame(FrameJob{nullptr, 0, nullptr, true, progress, 0, 0.0}, a.frame, &b.frame, out.frame);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(out.Pixel(x, y), seed + y * 16 + x) << progress;
    }
  }
}

// The parameter side of an adapter object over a record's cells.
class CellHost final : public IVideoHost {
 public:
  CellHost(std::span<const ::effectlib::ParamValue> cells, ParamKinds kinds) : cells_(cells), kinds_(kinds) {}
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return ::effectlib::QueryOwnInterface(this, ::effectlib::kIidVideoHost, iid, out);
  }
  // The count is only recorded and never deletes, since the host lives on the test's stack. It
  // starts at 1, so a balanced user leaves it at 1.
  ULONG FXLIB_COM AddRef() override { return ++refs; }
  ULONG FXLIB_COM Release() override { return --refs; }
  bool FXLIB_MEMBER GetParam(int index, void* value, int kind) override {
    return GetParamCell(cells_, kinds_, index, value, kind);
  }
  bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
  int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}
  ULONG refs = 1;

 private:
  // A view, not a copy: the record must outlive the host.
  std::span<const ::effectlib::ParamValue> cells_;
  ParamKinds kinds_;
};

// The flag is shared by the whole process, so the first check holds only while each test that sets
// it also clears it again. A source without pixels leaves the destination as it was, here 7 + 16 +
// 1 = 24 at (1, 1).
TEST(Bypass, FlagStartsClearAndMissingPixelsCopyNothing) {
  EXPECT_FALSE(EyedropperBypass());
  SetEyedropperBypass(true);
  EXPECT_TRUE(EyedropperBypass());
  SetEyedropperBypass(false);
  EXPECT_FALSE(EyedropperBypass());
  Frame out(2, 2, false, 0, 7);
  const VideoFrame none = MakeVideoFrame(nullptr, 2, 2, 8);
  CopyFrame(none, out.frame);
  EXPECT_EQ(out.Pixel(1, 1), 7u + 16 + 1);
}

// With no B the input is copied even at progress 0.9, where a transition would already show B.
TEST(Bypass, AOneInputFilterCopiesItsInput) {
  Frame a(2, 3, true, 4, 0x300), out(2, 3, false, 0, 0);
  HandOffFrame(FrameJob{nullptr, 0, nullptr, true, 0.9, 0, 0.0}, a.frame, nullptr, out.frame);
  EXPECT_EQ(out.Pixel(1, 2), 0x300u + 2 * 16 + 1);
  EXPECT_EQ(out.Pixel(0, 0), 0x300u);
}

TEST(ProcessWithFreshEffect, OneEffectPerFrameReleasedAfterwards) {
  spy::ResetLog();
  ::effectlib::IEffectLibrary* root = spy::NewLibrary();
  // Five described cells of a six-cell record: the group parameter is not read.
  const int32_t kinds[5] = {0, 1, 2, 3, 4};
  tADAPTERPROPS<6> record{};
  // Preset 2 gives the cells distinct contents, so a parameter answered from the wrong cell shows
  // up in the comparison below.
  for (int i = 0; i < 6; ++i) record.cells[i] = spy::PresetCell(2, i);
  CellHost host(record.cells, ParamKinds{kinds, 5});
  Frame a(2, 2, false, 0, 1), b(2, 2, false, 0, 2), out(2, 2, true, 4, 3);
  const FrameInfo info = BuildFrameInfo(0.5, 25000000, 29.97);
  // ResetLog keeps the object counts, so creations are measured from here and not from zero.
  const int created = spy::Log().effects_created;
  for (int frame = 1; frame <= 2; ++frame) {
    ProcessWithFreshEffect(root, 7, &host, &a.frame, &b.frame, &out.frame, info);
    EXPECT_EQ(spy::Log().effects_created, created + frame);
    EXPECT_EQ(spy::Log().effects_alive, 0);
  }
  const spy::SpyLog& log = spy::Log();
  EXPECT_EQ(log.process_calls, 2);
  EXPECT_EQ(log.last_index, 7);
  EXPECT_EQ(std::memcmp(&log.info, &info, sizeof info), 0);
  EXPECT_EQ(log.destination.data, out.frame.data);
  EXPECT_EQ(log.destination.stride, -12);
  EXPECT_EQ(log.a.data, a.frame.data);
  EXPECT_EQ(log.b.data, b.frame.data);
  EXPECT_EQ(log.allocator_answer, E_NOINTERFACE);
  // The whole 8-byte cell must arrive, not just the word that its kind uses. The sixth parameter
  // is refused although the record has a cell for it, because ParamKinds describes only five.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(log.answered[i]) << i;
    EXPECT_EQ(std::memcmp(&log.cells[i], &record.cells[i], 8), 0) << i;
  }
  EXPECT_FALSE(log.answered[5]);
  EXPECT_FALSE(log.past_end_answer || log.negative_answer || log.wrong_kind_answer);
  EXPECT_TRUE(log.untouched_after_refusals);
  EXPECT_EQ(host.refs, 1u);
  EXPECT_EQ(out.Pixel(1, 1), spy::kPaint);
  // No root, or an index the library refuses: nothing is called.
  ProcessWithFreshEffect(nullptr, 0, &host, &a.frame, &b.frame, &out.frame, info);
  // The spy has effects 0 to 12, so 13 is the first index for which it returns null.
  ProcessWithFreshEffect(root, 13, &host, &a.frame, &b.frame, &out.frame, info);
  EXPECT_EQ(spy::Log().process_calls, 2);
  root->Release();
  EXPECT_EQ(spy::LibraryObjectsAlive(), 0);
}

}  // namespace
}  // namespace effecthost
