/*
 * Opens the built Zadure.exe as plain data and checks that the resources the program asks for by
 * number are present with the expected layout and text. The fixture loads the module before the
 * test and frees it afterwards, and the test releases the handles it makes itself. One number,
 * IDR_MAINFRAME, names a menu, an icon, a bitmap, toolbar data, an accelerator table and a string,
 * so a lookup is settled by number and type together.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "veskerlib/win/resource.h"

namespace veskerlib {
namespace {

// Zadure.exe as built, beside this test.
class ZadureResources : public testing::Test {
 protected:
  void SetUp() override {
    // As a data file the program is mapped without running its start code or loading the DLLs it
    // imports, which is enough for the resource functions.
    module_ = LoadLibraryExA("Zadure.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Stops here because a null module would make the lookups search the test program's own
    // resources.
    ASSERT_TRUE(module_);
  }
  void TearDown() override { FreeLibrary(module_); }
  bool Has(int id, LPCSTR type) const { return FindResourceA(module_, MAKEINTRESOURCEA(id), type) != nullptr; }
  // Width and height of an icon or cursor image loaded at its own size.
  SIZE ImageSize(int id, UINT type, int want) const {
    HANDLE h = LoadImageA(module_, MAKEINTRESOURCEA(id), type, want, want, 0);
    // Stays 0 x 0 when the image can't be loaded, so the caller's comparison fails without a
    // separate check.
    SIZE s{0, 0};
    ICONINFO ii{};
    // Icons and cursors share one handle type, so this call serves both. It hands out copies of
    // the bitmaps, which have to be deleted here.
    if (h && GetIconInfo(static_cast<HICON>(h), &ii)) {
      BITMAP bm{};
      GetObjectA(ii.hbmMask, sizeof bm, &bm);
      // An image without a colour bitmap keeps two masks stacked in one, so a 32 x 32 cursor has a
      // 32 x 64 mask and the height is halved.
      s = {bm.bmWidth, ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
      DeleteObject(ii.hbmMask);
    }
    if (h) type == IMAGE_ICON ? DestroyIcon(static_cast<HICON>(h)) : DestroyCursor(static_cast<HCURSOR>(h));
    return s;
  }
  HMODULE module_ = nullptr;
};

TEST_F(ZadureResources, EveryListedIdIsThereWithItsKindAndSize) {
  for (int id : {IDD_ABOUTBOX, IDD_ICON_VIEW, IDD_ICON, IDD_NAME_VIEW, IDD_FOLDER_NAME, IDD_ADD_SOURCE_FOLDER,
                 IDD_HIDE_FOLDERS}) {
    // The type is written as a number because RT_DIALOG is a wide string in a UNICODE build, while
    // Has takes an LPCSTR.
    EXPECT_TRUE(Has(id, MAKEINTRESOURCEA(5))) << "dialog " << id;  // RT_DIALOG
  }
  for (int id : {IDR_MAINFRAME, IDR_SOURCE_FOLDER_MENU, IDR_ICON_MENU, IDR_VIRTUAL_FOLDER_MENU}) {
    EXPECT_TRUE(Has(id, MAKEINTRESOURCEA(4))) << "menu " << id;  // RT_MENU
  }
  for (int id : {IDI_SOURCE_EMPTY, IDI_SOURCE_EMPTY_SEL, IDI_SOURCE_FULL, IDI_SOURCE_FULL_SEL, IDI_VIRTUAL_EMPTY,
                 IDI_VIRTUAL_EMPTY_SEL, IDI_VIRTUAL_FULL, IDI_VIRTUAL_FULL_SEL, IDI_DEMO_EMPTY, IDI_DEMO_EMPTY_SEL,
                 IDI_DEMO_FULL, IDI_DEMO_FULL_SEL}) {
    const SIZE s = ImageSize(id, IMAGE_ICON, 16);
    EXPECT_EQ(s.cx, 16) << "icon " << id;
    EXPECT_EQ(s.cy, 16) << "icon " << id;
  }
  EXPECT_EQ(ImageSize(IDR_MAINFRAME, IMAGE_ICON, 32).cx, 32);
  EXPECT_EQ(ImageSize(IDR_MAINFRAME, IMAGE_ICON, 16).cx, 16);
  EXPECT_EQ(ImageSize(IDC_DROP, IMAGE_CURSOR, 32).cx, 32);
  EXPECT_EQ(ImageSize(IDC_NO_DROP, IMAGE_CURSOR, 32).cx, 32);

  // Zero for width and height, without LR_DEFAULTSIZE, loads the bitmap at its real size, so the
  // checks below measure the resource itself.
  HBITMAP strip = static_cast<HBITMAP>(LoadImageA(module_, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_BITMAP, 0, 0, 0));
  BITMAP bm{};
  ASSERT_TRUE(strip && GetObjectA(strip, sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, 11 * 16);  // eleven 16 x 15 button images
  EXPECT_EQ(bm.bmHeight, 15);
  DeleteObject(strip);

  HRSRC tb = FindResourceA(module_, MAKEINTRESOURCEA(IDR_MAINFRAME), MAKEINTRESOURCEA(RT_TOOLBAR_DATA));
  ASSERT_TRUE(tb);
  // The pointer leads into the mapped module, so it lasts until TearDown and needs no release.
  const auto* w = static_cast<const WORD*>(LockResource(LoadResource(module_, tb)));
  // Four header words and one word for each of the 14 items, 36 bytes in all. It is an ASSERT
  // because the reads below go up to w[17], the last word.
  ASSERT_EQ(SizeofResource(module_, tb), (4u + 14u) * 2u);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[1], 16);
  EXPECT_EQ(w[2], 15);
  EXPECT_EQ(w[3], 14);
  // Items begin after the header, so the first is word 4 and the last is word 4 + 13 = 17.
  EXPECT_EQ(w[4], ID_ADD_SOURCE_FOLDER);
  EXPECT_EQ(w[17], ID_NO_HANDLER);

  HACCEL accel = LoadAcceleratorsA(module_, MAKEINTRESOURCEA(IDR_MAINFRAME));
  ASSERT_TRUE(accel);
  // With no buffer the call copies nothing and returns the number of entries.
  EXPECT_EQ(CopyAcceleratorTableA(accel, nullptr, 0), 16);
  DestroyAcceleratorTable(accel);

  char text[512] = {};
  ASSERT_GT(LoadStringA(module_, IDR_MAINFRAME, text, sizeof text), 0);
  // Seven fields parted by newlines, in the order MFC expects of a document template string. They
  // are told apart by position, so the empty second field must keep its newline.
  EXPECT_EQ(std::string(text),
            "Vedazaz\n\nVeskers\nVuriroz Zadure Library (*.vjc)\n.vjc\nVeskers.Document\nVuriroz Zadure Library");
  ASSERT_GT(LoadStringA(module_, IDS_APP_TITLE, text, sizeof text), 0);
  EXPECT_EQ(std::string(text), "Zadure");
  ASSERT_GT(LoadStringA(module_, ID_APPLY_SELECTED, text, sizeof text), 0);
  // MFC shows the part before the newline in the status bar and the part after it as the tooltip.
  EXPECT_EQ(std::string(text), "Apply the selected effect\nApply Selected Zadure");

  HMENU menu = LoadMenuA(module_, MAKEINTRESOURCEA(IDR_MAINFRAME));
  ASSERT_TRUE(menu);
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  char item[64] = {};
  // Searching by command also looks inside submenus, so the test doesn't depend on which one holds
  // the item. If it isn't found, item stays empty and the comparison fails.
  GetMenuStringA(menu, ID_OPEN_LIBRARY, item, sizeof item, MF_BYCOMMAND);
  EXPECT_STREQ(item, "&Open...\tCtrl+O");
  DestroyMenu(menu);
}

}  // namespace
}  // namespace veskerlib
