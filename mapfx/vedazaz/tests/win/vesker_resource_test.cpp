#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "mapfx/core/vesker/vesker.h"
#include "mapfx/core/vesker/vkg_raster.h"
#include "mapfx/core/vesker/win/vesker_resource.h"

namespace {

TEST(VeskerResource, VedazazCarriesTheBuiltInDescription) {
  HMODULE dll = LoadLibraryExA("Vedazaz.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(dll, nullptr);
  // As a data file the module handle is tagged; resources are still found through it.
  HRSRC info = FindResourceA(dll, MAKEINTRESOURCEA(497), "VKG");
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(SizeofResource(dll, info), kVkgFileSize);
  const void* bytes = LockResource(LoadResource(dll, info));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::memcmp(bytes, VkgBuiltInFile(), kVkgFileSize), 0);

  // The default map drawn from the resource equals the rasterised built-in.
  FxInstallVeskerResource(dll, 497);
  CFxVesker v;
  auto* m = static_cast<uint8_t*>(v.GetMap("", 320, 240, 0, 0, 0, 0, 1.0, 0, 0, 0, nullptr));
  ASSERT_NE(m, nullptr);
  VkgDescription d;
  ASSERT_EQ(VkgReadFile(VkgBuiltInFile(), kVkgFileSize, &d), 0);
  std::vector<uint8_t> expect(320 * 240);
  VkgRasterize8(320, 240, 320, &d, expect.data(), 1.0);
  EXPECT_EQ(std::memcmp(m, expect.data(), expect.size()), 0);
  EXPECT_EQ(m[0], 253);

  // A module without the resource: the procedural diamond.
  FxInstallVeskerResource(GetModuleHandleA(nullptr), 497);
  CFxVesker f;
  auto* diamond = static_cast<uint8_t*>(f.GetMap("", 64, 32, 0, 0, 0, 0, 1.0, 0, 0, 0, nullptr));
  ASSERT_NE(diamond, nullptr);
  EXPECT_EQ(diamond[16 * 64 + 32], 0);
  EXPECT_EQ(diamond[0], 255);
  FreeLibrary(dll);
}

}  // namespace
