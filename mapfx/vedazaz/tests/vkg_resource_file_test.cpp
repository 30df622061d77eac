// The committed "VKG" 497 resource file is what tools/vkg_builtin_gen writes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "mapfx/core/vesker/vkg_format.h"
#include "platform/picture/picture.h"

namespace {

TEST(VkgResourceFile, CommittedFileMatchesTheBuiltIn) {
  std::vector<uint8_t> bytes;
  ASSERT_EQ(fx::picture::ReadFileBytes(FX_VKG497_BIN, bytes), fx::picture::Result::Ok);
  ASSERT_EQ(bytes.size(), kVkgFileSize);
  EXPECT_EQ(std::memcmp(bytes.data(), VkgBuiltInFile(), kVkgFileSize), 0);
}

}  // namespace
