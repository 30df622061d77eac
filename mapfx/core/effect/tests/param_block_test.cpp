/*
 * Builds parameter blocks byte by byte, loads them into effects and checks which parts take hold;
 * saved blocks are also loaded and saved again. A block has a 20-byte header with the version at
 * offset 0, the body size at 12 and the block count at 16. Key blocks follow, each with a 16-byte
 * header of id, flags, value size and key count, then its keys. Amount starts at 50 and both
 * offsets at 0, so those values reveal a block that was not loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "mapfx/core/effect/tests/test_effect.h"
#include "mapfx/core/params/param.h"
#include "platform/base/le.h"

namespace {

using fx::le::F64;
using fx::le::I32;
using fx::le::PutF64;
using fx::le::PutI32;
using fx::le::PutU32;

// Appends a key block of doubles (with times when `times` is non-empty).
void AppendDoubles(std::vector<uint8_t>& out, int id, uint32_t flags, const std::vector<double>& values,
                   const std::vector<double>& times = {}) {
  // A key is 8 bytes of value, plus 8 for a time and 4 for an interpolation word; FxKeyLerp adds
  // no bytes. Two keys with times take 16 + 2 * 16 = 48 bytes. With FxKeyTimes set, times needs an
  // entry for each value.
  size_t rec = 8 + ((flags & FxKeyTimes) ? 8 : 0) + ((flags & FxKeyInterp) ? 4 : 0);
  size_t at = out.size();
  out.resize(at + 16 + rec * values.size());
  // Taken after the resize, which may move the storage.
  uint8_t* p = out.data() + at;
  PutI32(p, id);
  PutU32(p + 4, flags);
  PutI32(p + 8, 8);
  PutI32(p + 12, static_cast<int>(values.size()));
  for (size_t k = 0; k < values.size(); ++k) {
    uint8_t* key = p + 16 + k * rec;
    PutF64(key, values[k]);
    if (flags & FxKeyTimes) PutF64(key + 8, times[k]);
    if (flags & FxKeyInterp) PutU32(key + 16, kFxInterpStraight);
  }
}

// The count is written as given and not derived from the body, so tests can pass one that
// disagrees with it. Bytes 4 to 11 stay zero.
std::vector<uint8_t> Block(int version, const std::vector<uint8_t>& body, int count) {
  std::vector<uint8_t> b(20 + body.size());
  PutI32(b.data(), version);
  PutI32(b.data() + 12, static_cast<int>(body.size()));
  PutI32(b.data() + 16, count);
  std::copy(body.begin(), body.end(), b.begin() + 20);
  return b;
}

double Value(CFxTestEffect& e, int id) { return F64(e.GetValueBuffer(id)); }

TEST(ParamBlock, SaveThenLoadIsByteIdentical) {
  CFxTestEffect e;
  e.SetKeyMode(CFxTestEffect::kAmount, 3);
  double v = 80;
  ASSERT_TRUE(e.FindParam(CFxTestEffect::kAmount)->InsertKey(1, 0.5, &v, 0x10203040));
  std::vector<uint8_t> first(kFxParamBlockMax, 0xAA), second(kFxParamBlockMax, 0xAA);
  int size = e.SaveParamBlock(first.data(), nullptr, 0);
  ASSERT_GT(size, 20);
  EXPECT_EQ(I32(first.data()), 1);
  // The stored size leaves out the 20-byte header.
  EXPECT_EQ(I32(first.data() + 12), size - 20);
  EXPECT_EQ(I32(first.data() + 16), 6);

  CFxTestEffect f;
  f.LoadParamBlock(first.data(), nullptr, 0);
  EXPECT_EQ(f.SaveParamBlock(second.data(), nullptr, 0), size);
  EXPECT_EQ(0, std::memcmp(first.data(), second.data(), static_cast<size_t>(size)));
  EXPECT_EQ(f.GetKeyCount(CFxTestEffect::kAmount), 2);
}

TEST(ParamBlock, OtherVersionChangesNothing) {
  std::vector<uint8_t> body;
  AppendDoubles(body, CFxTestEffect::kAmount, FxKeyLerp, {7});
  CFxTestEffect e;
  e.LoadParamBlock(Block(2, body, 1).data(), nullptr, 0);
  EXPECT_EQ(Value(e, CFxTestEffect::kAmount), 50);
  // The same body under version 1 does load, so the version alone stopped the first attempt.
  e.LoadParamBlock(Block(1, body, 1).data(), nullptr, 0);
  EXPECT_EQ(Value(e, CFxTestEffect::kAmount), 7);
}

TEST(ParamBlock, WalkStopsAtBadBlockAndSkipsUnknownIds) {
  std::vector<uint8_t> body;
  AppendDoubles(body, 99, FxKeyLerp, {1});                       // names no parameter: skipped
  AppendDoubles(body, CFxTestEffect::kAmount, FxKeyLerp, {11});  // loaded
  AppendDoubles(body, CFxTestEffect::kOffsetX, FxKeyLerp, {12});
  // A block with one double and no time is 16 + 8 = 24 bytes, so size - 24 is the start of the
  // last block and + 12 its key count.
  PutI32(body.data() + body.size() - 24 + 12, 0);  // third block: keyCount 0 stops the walk
  AppendDoubles(body, CFxTestEffect::kOffsetY, FxKeyLerp, {0.5});
  CFxTestEffect e;
  e.LoadParamBlock(Block(1, body, 4).data(), nullptr, 0);
  EXPECT_EQ(Value(e, CFxTestEffect::kAmount), 11);
  EXPECT_EQ(Value(e, CFxTestEffect::kOffsetX), 0);
  EXPECT_EQ(Value(e, CFxTestEffect::kOffsetY), 0);
}

TEST(ParamBlock, ParameterRefusesOtherValueSizeAndBadTimes) {
  std::vector<uint8_t> body;
  std::vector<uint8_t> mode(20);
  PutI32(mode.data(), CFxTestEffect::kAmount);  // a 4-byte block for a double: refused, walk goes on
  PutI32(mode.data() + 8, 4);
  PutI32(mode.data() + 12, 1);
  body.insert(body.end(), mode.begin(), mode.end());
  AppendDoubles(body, CFxTestEffect::kOffsetX, FxKeyLerp | FxKeyTimes, {1, 2}, {0, 1.5});  // time above 1
  AppendDoubles(body, CFxTestEffect::kOffsetY, FxKeyLerp, {std::nan("")});              // NaN value
  AppendDoubles(body, CFxTestEffect::kToggle, FxKeyTimes, {0, 1}, {0, 0.5});
  CFxTestEffect e;
  e.LoadParamBlock(Block(1, body, 4).data(), nullptr, 0);
  EXPECT_EQ(Value(e, CFxTestEffect::kAmount), 50);
  EXPECT_EQ(e.GetKeyCount(CFxTestEffect::kOffsetX), 1);
  EXPECT_EQ(Value(e, CFxTestEffect::kOffsetY), 0);
  // Two keys here prove that the walk went on past the three refused blocks.
  EXPECT_EQ(e.GetKeyCount(CFxTestEffect::kToggle), 2);
}

TEST(ParamBlock, BoundsOfTheBytesGivenAreKept) {
  std::vector<uint8_t> body;
  AppendDoubles(body, CFxTestEffect::kAmount, FxKeyLerp, {11});
  AppendDoubles(body, CFxTestEffect::kOffsetX, FxKeyLerp, {12});
  std::vector<uint8_t> block = Block(1, body, 2);
  // The whole block is 20 + 24 + 24 = 68 bytes. `available` limits the bytes handed over and
  // `bodySize` replaces the size in the header; whichever ends first must stop the walk. At 52
  // bytes the data ends 8 bytes into the second key block's header. For the huge size, 20 +
  // 0xFFFFFFF0 would wrap to 4 in 32 bits and load nothing, yet both values are expected.
  struct Case {
    const char* what;
    size_t available;
    uint32_t bodySize;
    double amount, offset;
  } cases[] = {
      {"all bytes", block.size(), static_cast<uint32_t>(body.size()), 11, 12},
      {"second block cut by the bytes given", block.size() - 1, static_cast<uint32_t>(body.size()), 11, 0},
      {"second header outside the bytes", 20 + 24 + 8, static_cast<uint32_t>(body.size()), 11, 0},
      {"body size shorter than the blocks", block.size(), 24, 11, 0},
      {"huge body size", block.size(), 0xFFFFFFF0u, 11, 12},
      {"header only", 20, static_cast<uint32_t>(body.size()), 50, 0},
      {"less than a header", 19, static_cast<uint32_t>(body.size()), 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An exact-size heap copy: AddressSanitizer catches any read past it.
    std::vector<uint8_t> bytes(block.begin(), block.begin() + static_cast<ptrdiff_t>(c.available));
    // The size field ends at byte 16, so even the 19-byte case gets it patched.
    if (bytes.size() >= 16) PutU32(bytes.data() + 12, c.bodySize);
    CFxTestEffect e;
    e.LoadParamBlock(bytes.data(), bytes.size(), nullptr, 0);
    EXPECT_EQ(Value(e, CFxTestEffect::kAmount), c.amount);
    EXPECT_EQ(Value(e, CFxTestEffect::kOffsetX), c.offset);
  }
}

TEST(ParamBlock, CountsOutOfRangeLoadNothing) {
  std::vector<uint8_t> body;
  AppendDoubles(body, CFxTestEffect::kAmount, FxKeyLerp, {11});
  // The body holds one good block each time, so the count must be refused before the walk starts.
  for (int count : {0, -1, 129}) {
    CFxTestEffect e;
    e.LoadParamBlock(Block(1, body, count).data(), nullptr, 0);
    EXPECT_EQ(Value(e, CFxTestEffect::kAmount), 50) << count;
  }
}

TEST(ParamBlock, TextValuesComeBackTerminated) {
  // All 262 value bytes are 'x', with no terminator among them. Loading must give up the last one,
  // index 261, leaving 261 characters.
  std::vector<uint8_t> body(16 + 262, 'x');
  PutI32(body.data(), CFxTestEffect::kPath);
  PutI32(body.data() + 4, 0);
  PutI32(body.data() + 8, 262);
  PutI32(body.data() + 12, 1);
  CFxTestEffect e;
  e.LoadParamBlock(Block(1, body, 1).data(), nullptr, 0);
  const char* text = reinterpret_cast<const char*>(e.GetValueBuffer(CFxTestEffect::kPath));
  EXPECT_EQ(std::string(text), std::string(261, 'x'));
  EXPECT_EQ(e.FindParam(CFxTestEffect::kPath)->GetKeyValuePtr(0)[261], 0);
  EXPECT_EQ(e.FindParam(CFxTestEffect::kPath)->GetKeyBlockSize(), 278);
}

// An effect whose parameters fill a block of exactly 0x8000 bytes.
class CFxBigEffect : public CFxEffect {
 public:
  // One scratch parameter is redefined on each pass and handed to AddParam, giving ids 1 to 32.
  // Only the last text's size varies, which lets a caller set the total to the byte.
  explicit CFxBigEffect(int textSize) {
    CFxParam scratch;
    char text[kFxValueMax] = "";
    int id = 1;
    // 31 text parameters of 1024 bytes (blocks of 1040), one of `textSize`.
    for (int i = 0; i < 32; ++i) {
      FxParamDef d{id, id, id, FxTypeText, "T", "T > T", 0, 0, 0, 0, text, i < 31 ? kFxValueMax : textSize};
      ++id;
      if (scratch.Define(d)) AddParam(scratch.GetKeyBlock(), &scratch.GetInfo());
    }
  }
  int GetBlockVersion() override { return 1; }
};

TEST(ParamBlock, BlockOfExactlyMaxBytesReadsBackWhole) {
  // 20 + 31 * 1040 + (16 + s) = 0x8000 gives s = 492.
  CFxBigEffect e(492);
  std::vector<uint8_t> buf(kFxParamBlockMax, 0), again(kFxParamBlockMax, 0);
  // Writes text straight into the first key, so a match after loading cannot come from the empty
  // defaults. Ten characters leave the rest of each value zero.
  for (int id = 1; id <= 32; ++id) std::memset(e.FindParam(id)->GetKeyValuePtr(0), 'a' + id % 26, 10);
  ASSERT_EQ(e.SaveParamBlock(buf.data(), nullptr, 0), kFxParamBlockMax);
  CFxBigEffect f(492);
  f.LoadParamBlock(buf.data(), buf.size(), nullptr, 0);
  ASSERT_EQ(f.SaveParamBlock(again.data(), nullptr, 0), kFxParamBlockMax);
  EXPECT_EQ(buf, again);

  // One more byte makes the total 0x8001. Saving must then answer 0 without writing anything; the
  // fill pattern would show a partial write.
  CFxBigEffect tooBig(493);
  std::vector<uint8_t> untouched(kFxParamBlockMax, 0x5C);
  EXPECT_EQ(tooBig.SaveParamBlock(untouched.data(), nullptr, 0), 0);
  EXPECT_EQ(untouched, std::vector<uint8_t>(kFxParamBlockMax, 0x5C));
}

TEST(ParamBlock, IdListsSelectOnlyBelow128) {
  CFxTestEffect e;
  std::vector<uint8_t> buf(kFxParamBlockMax);
  int two[] = {CFxTestEffect::kMode, CFxTestEffect::kAmount};
  // The header takes 20 bytes, amount's double block 24 and mode's 4-byte value block 20.
  EXPECT_EQ(e.SaveParamBlock(buf.data(), two, 2), 20 + 24 + 20);
  std::vector<int> many(128, CFxTestEffect::kMode);
  // At 128 entries the list no longer selects: although it names only mode, the size equals that
  // of a save without a list.
  EXPECT_EQ(e.SaveParamBlock(buf.data(), many.data(), 128), e.Params().GetParamBlockSize(nullptr, 0));

  std::vector<uint8_t> body;
  AppendDoubles(body, CFxTestEffect::kAmount, FxKeyLerp, {11});
  AppendDoubles(body, CFxTestEffect::kOffsetX, FxKeyLerp, {12});
  int only[] = {CFxTestEffect::kOffsetX};
  // The list filters loading too: amount's block is in the body but stays unused.
  e.LoadParamBlock(Block(1, body, 2).data(), only, 1);
  EXPECT_EQ(Value(e, CFxTestEffect::kAmount), 50);
  EXPECT_EQ(Value(e, CFxTestEffect::kOffsetX), 12);
}

}  // namespace
