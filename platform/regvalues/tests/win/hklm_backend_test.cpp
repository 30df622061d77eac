/*
 * Runs the registry functions against the real HKEY_LOCAL_MACHINE, so the process needs write
 * access there. A read on a missing key must fail without creating it, and the first write must
 * create it.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include "platform/regvalues/win/hklm_backend.h"

namespace fx::regvalues {
namespace {

constexpr const char* kKey = "SOFTWARE\\Vuriroz Software\\RegValuesTest\\1.0";

TEST(HklmBackend, WritesCreateTheKeyReadsNever) {
  // Removes any leftover key; the result is ignored because the key may not exist.
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
  HklmBackend backend;
  Configure(kKey, &backend);
  uint32_t v = 5;
  EXPECT_EQ(RegReadDword("Width", &v), 0);
  HKEY k = nullptr;
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, &k), ERROR_SUCCESS);

  ASSERT_EQ(RegWriteDword("Width", 768), 1);
  ASSERT_EQ(RegWriteString("File", "C:\\Lib\\x.khf"), 1);
  ASSERT_EQ(RegReadDword("Width", &v), 1);
  EXPECT_EQ(v, 768u);
  char buf[64];
  ASSERT_EQ(RegReadString("File", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "C:\\Lib\\x.khf");
  // The stored text takes 13 bytes with its terminator, too many for 4.
  EXPECT_EQ(RegReadString("File", buf, 4), 0);
  EXPECT_EQ(RegReadDword("File", &v), 0);

  Configure(nullptr, nullptr);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
}

}  // namespace
}  // namespace fx::regvalues
