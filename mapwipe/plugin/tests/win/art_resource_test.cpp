// Vovivazo.dll carries every picture of its art table at its size, and its
// cursors and icon.
#include <windows.h>

#include <gtest/gtest.h>

#include "mapwipe/tools/vovivazo_art_table.h"

namespace {

TEST(VovivazoArtResources, EveryBitmapCursorAndIcon) {
  HMODULE dll = LoadLibraryExA("Vovivazo.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(dll, nullptr);
  for (const auto& row : vovivazo_art::kArt) {
    HRSRC info = FindResourceA(dll, MAKEINTRESOURCEA(row.id), MAKEINTRESOURCEA(2));  // RT_BITMAP
    ASSERT_NE(info, nullptr) << row.id;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(dll, info)));
    ASSERT_NE(header, nullptr) << row.id;
    EXPECT_EQ(header->biWidth, row.width) << row.id;
    EXPECT_EQ(header->biHeight, row.height) << row.id;
  }
  FreeLibrary(dll);
  // Loaded as a module, the cursors and icons come back at their sizes.
  dll = LoadLibraryA("Vovivazo.dll");
  ASSERT_NE(dll, nullptr);
  for (const auto& mark : vovivazo_art::kMarks) {
    const UINT type = mark.cursor ? IMAGE_CURSOR : IMAGE_ICON;
    HANDLE image = LoadImageA(dll, MAKEINTRESOURCEA(mark.id), type, 0, 0, 0);
    ASSERT_NE(image, nullptr) << mark.id;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(static_cast<HICON>(image), &info)) << mark.id;
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, mark.size) << mark.id;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    if (mark.cursor)
      DestroyCursor(static_cast<HCURSOR>(image));
    else
      DestroyIcon(static_cast<HICON>(image));
  }
  FreeLibrary(dll);
}

}  // namespace
