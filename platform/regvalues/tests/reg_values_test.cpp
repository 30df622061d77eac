/*
 * Drives the public registry functions against an in-memory backend that counts its queries. The
 * fixture configures a fixed key and that backend before each test and clears both afterwards. The
 * tests cover size limits, type matching, termination of strings, and refusal of null arguments or
 * a missing configuration. The query and write counters show which calls were turned away before
 * reaching storage.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/regvalues/reg_values.h"

namespace fx::regvalues {
namespace {

constexpr const char* kKey = "SOFTWARE\\Vuriroz Software\\ZeravivE\\1.0\\KH";

// Counts what reaches the backend.
class CountingBackend : public MemoryBackend {
 public:
  bool Query(const std::string& key, const char* name, uint32_t& type, void* data, uint32_t& size) override {
    ++queries;
    return MemoryBackend::Query(key, name, type, data, size);
  }
  int queries = 0;
};

class RegValues : public testing::Test {
 protected:
  void SetUp() override { Configure(kKey, &backend); }
  // Clears the global pointer before the fixture's backend is destroyed.
  void TearDown() override { Configure(nullptr, nullptr); }
  CountingBackend backend;
};

TEST_F(RegValues, StringLimitIsTheTerminatedThousandTwentyFour) {
  // With the terminator these take 1024 and 1025 bytes, one on each side of the limit.
  const std::string longest(1023, 'x'), too_long(1024, 'y');
  EXPECT_EQ(RegWriteString("Path", longest.c_str()), 1);
  EXPECT_EQ(RegWriteString("Path", too_long.c_str()), 0);
  EXPECT_EQ(backend.writes(), 1u);  // the refused text never reached the registry
  char buf[kMaxValueBytes];
  // The lower-case name must find the value written as "Path".
  ASSERT_EQ(RegReadString("path", buf, sizeof buf), 1);
  EXPECT_EQ(std::string(buf), longest);
  EXPECT_EQ(RegReadString("Path", buf, 1023), 0);  // 1024 bytes stored
}

TEST_F(RegValues, TypesMustMatch) {
  ASSERT_EQ(RegWriteString("Tiled", "1"), 1);
  uint32_t v = 77;
  EXPECT_EQ(RegReadDword("Tiled", &v), 0);
  // A failed read leaves the earlier value in place.
  EXPECT_EQ(v, 77u);
  // The bit pattern of -2000 as a signed 32-bit number, as a window position left of the screen
  // would give.
  ASSERT_EQ(RegWriteDword("Left", 0xFFFFF830u), 1);
  ASSERT_EQ(RegReadDword("LEFT", &v), 1);
  EXPECT_EQ(v, 0xFFFFF830u);
  char text[8];
  EXPECT_EQ(RegReadString("Left", text, sizeof text), 0);
  EXPECT_EQ(RegReadDword("Missing", &v), 0);
}

TEST_F(RegValues, BlocksAndSizeChecksBeforeTheBackend) {
  const uint8_t block[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(RegWriteBlock("Pos", block, sizeof block), 1);
  uint8_t back[kMaxValueBytes + 1] = {};
  EXPECT_EQ(RegReadBlock("Pos", back, kMaxValueBytes + 1), 0);
  // Checked before the first valid read, which would raise the count.
  EXPECT_EQ(backend.queries, 0);  // refused before the key was opened
  ASSERT_EQ(RegReadBlock("Pos", back, 5), 1);
  EXPECT_EQ(std::memcmp(back, block, 5), 0);
  EXPECT_EQ(RegReadBlock("Pos", back, 4), 0);  // larger than the buffer
  EXPECT_EQ(RegWriteBlock("Pos", back, kMaxValueBytes + 1), 0);
  EXPECT_EQ(RegWriteBlock("Pos", nullptr, 4), 0);
}

TEST_F(RegValues, StringsComeBackTerminated) {
  // stored by another writer without a terminator
  ASSERT_TRUE(backend.Set(kKey, "File", kRegSz, "C:\\a.khf", 8));
  char buf[16];
  // The filler makes sure the terminator comes from the read and not from memory that was already
  // zero.
  std::memset(buf, '#', sizeof buf);
  ASSERT_EQ(RegReadString("File", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "C:\\a.khf");
  EXPECT_EQ(RegReadString("File", buf, 8), 0);  // no room for the terminator
}

TEST_F(RegValues, NullArgumentsAndNoConfigurationFail) {
  uint32_t v = 0;
  char buf[4];
  EXPECT_EQ(RegWriteString(nullptr, "x"), 0);
  EXPECT_EQ(RegWriteString("a", nullptr), 0);
  EXPECT_EQ(RegWriteDword(nullptr, 1), 0);
  EXPECT_EQ(RegReadDword("a", nullptr), 0);
  EXPECT_EQ(RegReadString("a", nullptr, 4), 0);
  EXPECT_EQ(RegReadString("a", buf, 0), 0);
  Configure(nullptr, nullptr);
  EXPECT_EQ(RegWriteDword("a", 1), 0);
  EXPECT_EQ(RegReadDword("a", &v), 0);
  // Key and backend are both set again, so this last failure comes from the backend refusing the
  // write.
  backend.read_only = true;
  Configure(kKey, &backend);
  EXPECT_EQ(RegWriteDword("a", 1), 0);
}

}  // namespace
}  // namespace fx::regvalues
