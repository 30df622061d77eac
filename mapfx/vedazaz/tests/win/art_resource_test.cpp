// Vedazaz.dll carries every picture of the art table at its size, and the
// controls' dialog templates.
#include <windows.h>

#include <cstdint>

#include <gtest/gtest.h>

#include "mapfx/editor/controls/resource_ids.h"
#include "mapfx/vedazaz/tools/vedazaz_art_table.h"

namespace {

TEST(VedazazArtResources, EveryBitmapAtItsSizeAndEveryTemplate) {
  HMODULE dll = LoadLibraryExA("Vedazaz.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(dll, nullptr);
  for (const auto& row : vedazaz_art::kArt) {
    if (vedazaz_art::IsCursor(row)) {
      EXPECT_NE(FindResourceA(dll, MAKEINTRESOURCEA(row.id), MAKEINTRESOURCEA(12)), nullptr) << row.id;  // RT_GROUP_CURSOR
      continue;
    }
    // Sample pictures are whole BMP files of type "TEXTURE", the rest RT_BITMAP.
    const bool texture = row.art == vedazaz_art::Art::Scene;
    HRSRC info = FindResourceA(dll, MAKEINTRESOURCEA(row.id), texture ? "TEXTURE" : MAKEINTRESOURCEA(2));
    ASSERT_NE(info, nullptr) << row.id;
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(dll, info)));
    ASSERT_NE(bytes, nullptr) << row.id;
    if (texture) {
      EXPECT_EQ(bytes[0], 'B') << row.id;
      EXPECT_EQ(bytes[10], 54) << row.id;  // pixel data at offset 54
    }
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes + (texture ? 14 : 0));
    EXPECT_EQ(header->biWidth, row.width) << row.id;
    EXPECT_EQ(header->biHeight, row.height) << row.id;
    EXPECT_EQ(header->biBitCount, 24) << row.id;
  }
  for (int id : {IDD_FX_COLOR_POPUP, IDD_FX_SLIDER, IDD_FX_COMBO, IDD_FX_TEXTURE_PICKER, IDD_FX_COLOR_PICKER,
                 IDD_FX_SHADOW, IDD_FX_BITMAP, IDD_FX_OPTION, IDD_FX_SMALL_SLIDER, IDD_FX_BUTTON,
                 // the editor dialogs
                 289, 290, 305, 169, 335, 226, 217, 393})
    EXPECT_NE(FindResourceA(dll, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5)), nullptr) << id;  // RT_DIALOG
  FreeLibrary(dll);
}

}  // namespace
