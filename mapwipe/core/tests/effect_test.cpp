/*
 * Exercises CFxEffect through a subclass with six parameters: reading values between keys, ramps,
 * inserting and reversing keys, frame snapping, key copying and the binary parameter block. Every
 * test builds its own TestEffect, whose parameters start with one key holding the default; Key
 * adds further keys and Value reads a double back. The block tests write raw bytes with Block,
 * load them, and tell an accepted entry from a skipped one by which values changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "mapwipe/core/effect.h"
#include "platform/base/le.h"

namespace mapwipe {
namespace {

using namespace fx::le;

// Parameters: 1 keyframed double (group 1), 2 and 3 a keyframed pair
// (group 2), 4 a held double, 5 an integer, 6 a 4-byte special value.
class TestEffect : public CFxEffect {
 public:
  TestEffect() {
    Define(1, 1, FxTypeDouble, 7, 0.0);
    Define(2, 2, FxTypeDouble, 7, 10.0);
    Define(3, 2, FxTypeDouble, 7, 20.0);
    Define(4, 4, FxTypeDouble, FxKeyTimes, 1.0);
    Define(5, 5, FxTypeInt, 0, 0);
    Define(6, 6, FxTypeSpecial, 4, 0);
  }
  int GetBlockVersion() override { return 1; }
  // Ignores both key values and writes the fraction in thousandths, which makes the fraction
  // handed over visible in the output.
  int InterpolateSpecial(int, double fraction, const void*, uint32_t, const void*, uint32_t, void* out) override {
    PutU32(static_cast<uint8_t*>(out), static_cast<uint32_t>(fraction * 1000));
    return 1;
  }

 private:
  void Define(int id, int group, int type, int flags, double v) {
    CFxParam p;
    // The default goes in by address, so an integer parameter needs a real 32-bit integer rather
    // than the bytes of v.
    const int32_t i = static_cast<int32_t>(v);
    FxParamDef d{id, group, id, type, "n", "l", 0, 0, flags, 0, type == FxTypeDouble ? static_cast<const void*>(&v) : &i, 4};
    ASSERT_TRUE(p.Define(d));
    p.SetClampRange(-1000, 1000, 0, 0);
    ASSERT_TRUE(AddParam(p.GetKeyBlock(), &p.GetInfo()));
  }
};

double Value(CFxEffect& e, int id, double p) {
  uint8_t v[8] = {};
  e.GetParamValue(id, p, v);
  return F64(v);
}

// A failed ASSERT in a helper ends the helper, not the calling test, which then goes on without
// the key.
void Key(CFxEffect& e, int id, int k, double t, double v) {
  double value = v;
  ASSERT_TRUE(e.FindParam(id)->InsertKey(k, t, &value, kFxInterpStraight));
}

TEST(WipeEffect, HeldValuesStepAndStraightWordsAreLinear) {
  TestEffect e;
  Key(e, 4, 1, 0.5, 9.0);
  EXPECT_EQ(Value(e, 4, 0.25), 1.0);  // held until the next key
  EXPECT_EQ(Value(e, 4, 0.75), 9.0);
  // Key 0 still holds the default 0, so the line runs from 0 to 100: 0.3 must give 30, and 2.0
  // stays at the last key.
  Key(e, 1, 1, 1.0, 100.0);
  for (double p : {0.1, 0.3, 0.77}) EXPECT_NEAR(Value(e, 1, p), 100 * p, 1e-6) << p;
  EXPECT_EQ(Value(e, 1, 0.0), 0.0);
  EXPECT_EQ(Value(e, 1, 2.0), 100.0);
  uint8_t v[4];
  EXPECT_EQ(e.GetParamValue(6, 0.5, v), 1);  // one key: copied
}

TEST(WipeEffect, RampedValues) {
  TestEffect e;
  double out = 0;
  e.FindParam(2)->SetKeyDouble(0, 2.0);
  ASSERT_EQ(e.GetRampedValue(2, 0.25, &out), 1);
  EXPECT_EQ(out, 0.5);  // one key of 2 at 0.25
  // A steady value of 2 accumulates: 1.0 up to the key at 0.5, then 0.25 x 2 more, 1.5 in all.
  Key(e, 2, 1, 0.5, 2.0);
  e.GetRampedValue(2, 0.75, &out);
  EXPECT_NEAR(out, 1.5, 1e-6);  // past the last key each unit adds its value
  EXPECT_EQ(e.GetRampedValue(5, 0.5, &out), 0);  // not a double
}

TEST(WipeEffect, InsertingAndReversingKeys) {
  TestEffect e;
  // With 101 frames, 0.6 is exactly frame 60 of 100, so snapping cannot shift it.
  e.SetFrameCount(101);
  EXPECT_EQ(e.InsertKeyAtProgress(1, 0), 0);
  EXPECT_EQ(e.GetKeyCount(1), 1);
  ASSERT_EQ(e.InsertKeyAtProgress(1, 0.6), 1);  // after the last key: appended
  EXPECT_EQ(e.FindParam(1)->GetKeyInterp(1), kFxInterpStraight);
  // Keys at 0 and 0.6: reversing first adds a key at 1.0.
  ASSERT_EQ(e.ReverseKeys(1), 1);
  // Keys at 0, 0.6 and 1 mirror to 0, 0.4 and 1.
  EXPECT_EQ(e.GetKeyCount(1), 3);
  EXPECT_DOUBLE_EQ(e.FindParam(1)->GetKeyTime(1), 1 - 0.6);
  // The pair moves its keys together: 0, 0.25, 1 become 0, 0.75, 1 with the values reversed.
  Key(e, 2, 1, 0.25, 11);
  Key(e, 2, 2, 1.0, 12);
  Key(e, 3, 1, 0.25, 21);
  Key(e, 3, 2, 1.0, 22);
  // Only parameter 2 is named, yet 3 must follow because they share group 2.
  ASSERT_EQ(e.ReverseKeys(2), 1);
  for (int id : {2, 3}) {
    const CFxParam* p = e.FindParam(id);
    const double base = id == 2 ? 10 : 20;
    EXPECT_DOUBLE_EQ(p->GetKeyTime(1), 0.75);
    EXPECT_EQ(p->GetKeyDouble(0), base + 2);
    EXPECT_EQ(p->GetKeyDouble(2), base);
  }
}

TEST(WipeEffect, TypeTwelveReportsSuccess) {
  TestEffect e;
  uint8_t one[4] = {}, out[4] = {};
  PutU32(one, 5);
  ASSERT_TRUE(e.FindParam(6)->SetKeyMode(3));
  ASSERT_TRUE(e.FindParam(6)->InsertKey(1, 1.0, one, kFxInterpStraight));
  EXPECT_EQ(e.GetParamValue(6, 0.25, out), 1);
  EXPECT_EQ(U32(out), 250u);
}

TEST(WipeEffect, ProgressAndFrames) {
  TestEffect e;
  // One frame leaves 0 as the only snapped position; with snapping off, 0.7 passes unchanged.
  e.SetFrameCount(1);
  EXPECT_EQ(e.SetProgress(0.7), 0);
  EXPECT_EQ(e.GetProgress(), 0);
  EXPECT_EQ(e.SnapProgress(0.7), 0);
  e.SetFrameSnapping(0);
  EXPECT_EQ(e.SnapProgress(0.7), 0.7);
  e.SetFrameSnapping(1);
  e.SetFrameCount(100);
  // 100 frames span 99 steps: 0.5 x 99 = 49.5 goes to frame 50.
  EXPECT_EQ(e.SnapProgress(0.5), 50 / 99.0);
  EXPECT_EQ(e.SetProgress(0.5), 50);
  EXPECT_EQ(e.SetCurrentFrame(100), 0);
  EXPECT_EQ(e.GetCurrentFrame(), 0);
  EXPECT_EQ(e.GetProgress(), 0);
  // Aspects are held within 0.1..10, and NaN counts as the lower end.
  for (auto [in, out] : {std::pair{0.0, 0.1}, std::pair{-3.0, 0.1}, std::pair{std::nan(""), 0.1}, std::pair{50.0, 10.0}}) {
    e.SetHostAspect(in);
    EXPECT_EQ(e.GetHostAspect(), out) << in;
  }
  EXPECT_EQ(e.CreateControl(1, 1, nullptr, nullptr), 0);
  EXPECT_EQ(e.CreateControl(13, 1, nullptr, nullptr), 0);
}

TEST(WipeEffect, PastingAKeyBetweenDoublesKeepsTheTime) {
  TestEffect e;
  Key(e, 1, 1, 0.5, 70);
  e.FindParam(1)->SetKeyInterp(1, 0x11223344);
  e.SelectParam(1);
  e.FindParam(1)->SetCurrentKey(1);
  ASSERT_EQ(e.CopyKey(), 1);
  Key(e, 2, 1, 0.3, 5);
  e.SelectParam(2);
  e.FindParam(2)->SetCurrentKey(1);
  // The paste replaces value and interpolation word, 5 becoming 70, while the target's own time
  // 0.3 stays.
  ASSERT_EQ(e.PasteKey(), 1);
  EXPECT_DOUBLE_EQ(e.FindParam(2)->GetKeyTime(1), 0.3);
  EXPECT_EQ(e.FindParam(2)->GetKeyDouble(1), 70);
  EXPECT_EQ(e.FindParam(2)->GetKeyInterp(1), 0x11223344u);
}

// ---------------------------------------------------------------- parameter blocks

struct Block {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kFxParamBlockHeader, 0);
  int count = 0;
  // One key block: keys of values v0, v1, ... (doubles, or 4-byte integers when valueSize is 4).
  Block& Keys(int id, uint32_t flags, int valueSize, std::vector<double> values, int keyCount = -1) {
    const int rec = valueSize + (flags & FxKeyTimes ? 8 : 0) + (flags & FxKeyInterp ? 4 : 0);
    // An explicit keyCount changes only the stored word; the records for the values are still
    // written.
    const int n = keyCount < 0 ? static_cast<int>(values.size()) : keyCount;
    std::vector<uint8_t> k(16 + static_cast<size_t>(std::max<int>(0, static_cast<int>(values.size()))) * rec, 0);
    PutI32(k.data(), id);
    PutU32(k.data() + 4, flags);
    PutI32(k.data() + 8, valueSize);
    PutI32(k.data() + 12, n);
    for (size_t i = 0; i < values.size(); ++i) {
      uint8_t* r = k.data() + 16 + i * rec;
      if (valueSize == 8) PutF64(r, values[i]);
      else if (valueSize >= 4) PutI32(r, static_cast<int32_t>(values[i]));
      // Times are spread evenly over 0..1 (three keys: 0, 0.5, 1); an interpolation word after
      // them stays zero.
      if (flags & FxKeyTimes) PutF64(r + valueSize, values.size() > 1 ? static_cast<double>(i) / (values.size() - 1) : 0);
    }
    bytes.insert(bytes.end(), k.begin(), k.end());
    ++count;
    return *this;
  }
  std::vector<uint8_t> Done(int version = 1) {
    PutI32(bytes.data(), version);
    // The body size is taken before the padding; padding a copy leaves `bytes` at its true size,
    // which the bounds test checks.
    PutI32(bytes.data() + 12, static_cast<int32_t>(bytes.size() - kFxParamBlockHeader));
    PutI32(bytes.data() + 16, count);
    std::vector<uint8_t> b = bytes;
    b.resize(kFxParamBlockMax, 0);
    return b;
  }
};

TEST(WipeEffectBlocks, TheWalkAndItsAcceptanceRule) {
  TestEffect e;
  e.LoadParamBlock(Block().Keys(4, 4, 8, {7}).Done(2).data(), nullptr, 0);
  EXPECT_EQ(Value(e, 4, 0), 1.0);  // version 2: ignored
  e.LoadParamBlock(Block().Keys(99, 4, 8, {1}).Keys(4, 4, 4, {5}).Keys(2, 4, 8, {33}).Done().data(), nullptr, 0);
  EXPECT_EQ(Value(e, 2, 0), 33.0);  // an unknown id is skipped, a valueSize mismatch skips only its parameter
  EXPECT_EQ(Value(e, 4, 0), 1.0);
  e.LoadParamBlock(Block().Keys(2, 4, 8, {44}).Keys(3, 4, 8, {1}, 0).Keys(4, 4, 8, {55}).Done().data(), nullptr, 0);
  EXPECT_EQ(Value(e, 2, 0), 44.0);  // keyCount 0 stops the walk
  EXPECT_EQ(Value(e, 4, 0), 1.0);
}

TEST(WipeEffectBlocks, CurrentKeyMovesBackToTheNewKeys) {
  TestEffect e;
  for (int k = 1; k <= 6; ++k) Key(e, 1, k, k / 6.0, k);
  // Key 5 of seven is current; two keys remain after loading, so it must fall to index 1.
  ASSERT_TRUE(e.FindParam(1)->SetCurrentKey(5));
  e.LoadParamBlock(Block().Keys(1, 7, 8, {0, 100}).Done().data(), nullptr, 0);
  EXPECT_EQ(e.GetCurrentKey(1), 1);
  EXPECT_EQ(e.GetKeyCount(1), 2);
}

TEST(WipeEffectBlocks, BodyBoundsAndTheLastByte) {
  TestEffect e;
  // A key block ending exactly at 32,768 loads: unknown ids fill the block
  // (four of 128 keys of 63 bytes, one of 91 of 4) up to two last 24-byte blocks.
  Block b;
  // 20 header bytes + 4 x 8,080 + 380 + 2 x 24 = 32,768, where 8,080 is 16 + 128 x 63.
  for (int i = 0; i < 4; ++i) b.Keys(98, 0, 63, std::vector<double>(128, 0));
  b.Keys(97, 0, 4, std::vector<double>(91, 0));
  b.Keys(2, 4, 8, {66}).Keys(4, 4, 8, {77});
  ASSERT_EQ(b.bytes.size(), static_cast<size_t>(kFxParamBlockMax));
  e.LoadParamBlock(b.Done().data(), nullptr, 0);
  EXPECT_EQ(Value(e, 4, 0), 77.0);
  // A bodySize word beyond the block refuses it; blocks past bodySize are not read.
  auto big = Block().Keys(2, 4, 8, {1}).Done();
  // One byte more than fits after the header, so the 66 stays.
  PutI32(big.data() + 12, kFxParamBlockMax - kFxParamBlockHeader + 1);
  e.LoadParamBlock(big.data(), nullptr, 0);
  EXPECT_EQ(Value(e, 2, 0), 66.0);
  auto cut = Block().Keys(2, 4, 8, {2}).Keys(3, 4, 8, {3}).Done();
  // 24 bytes cover the first key block alone (16 + 8), so parameter 3 keeps its default 20.
  PutI32(cut.data() + 12, 24);
  e.LoadParamBlock(cut.data(), nullptr, 0);
  EXPECT_EQ(Value(e, 2, 0), 2.0);
  EXPECT_EQ(Value(e, 3, 0), 20.0);
}

TEST(WipeEffectBlocks, WritingGivesTheHeaderAndOnlyTheListedIds) {
  TestEffect e;
  e.SetFrameCount(17);
  std::vector<uint8_t> buf(kFxParamBlockMax);
  const int n = e.SaveParamBlock(buf.data(), nullptr, 0);
  // Each size is a 16-byte key header plus the record: 8 + 8 + 4 for a keyed double, 8 + 8 for the
  // held one, 4 for the others.
  ASSERT_EQ(n, kFxParamBlockHeader + 3 * 36 + 32 + 2 * 20);  // keyed doubles, a held one, two 4-byte values
  EXPECT_EQ(I32(buf.data()), 1);
  EXPECT_EQ(I32(buf.data() + 8), 17);
  EXPECT_EQ(I32(buf.data() + 12), n - kFxParamBlockHeader);
  EXPECT_EQ(I32(buf.data() + 16), 6);
  // Asked for as 5, 3 but written with 3 first: the order is the effect's, not that of this array.
  const int ids[2] = {5, 3};
  EXPECT_EQ(e.SaveParamBlock(buf.data(), ids, 2), kFxParamBlockHeader + 20 + 36);
  EXPECT_EQ(I32(buf.data() + kFxParamBlockHeader), 3);  // in list order
  EXPECT_EQ(e.SaveParamBlock(nullptr, nullptr, 0), 0);
}

}  // namespace
}  // namespace mapwipe
