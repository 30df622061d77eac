// The folder commands through their dialogs, the default library of a new
// library, the waiting folder selection, the frame-size filter and help from
// an open menu.
#include <windows.h>
#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>
#include <functional>

#include "platform/regvalues/reg_values.h"
#include "platform/winui/window_picture.h"
#include "veskerlib/default_library.h"
#include "veskerlib/startup.h"
#include "veskerlib/tests/folder_host.h"
#include "veskerlib/tests/win/program_fixture.h"
#include "veskerlib/win/resource.h"
#include "veskerlib/win/win_file_system.h"

namespace veskerlib {
namespace {

std::vector<std::string> Names(Program& p) {
  std::vector<std::string> out;
  for (const CPageData& f : p.library().folders) out.push_back(f.name);
  return out;
}

CPageData Folder(const std::string& name, const std::string& path, int entries) {
  CPageData f;
  f.name = name;
  f.path = path;
  for (int i = 0; i < entries; ++i) f.entries.push_back({path + "\\v" + std::to_string(i) + ".bmp", 0x004000});
  return f;
}

bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (done()) return true;
    Pump(20);
  }
  return done();
}

TEST(ZadureCommands, FolderCommandsThroughTheirDialogs) {
  Program p;
  ASSERT_TRUE(p.Start());
  const std::string root = MakeTempFolder("commands");
  const std::vector<std::string> veskers = WriteSamples(root + "\\Wipes");
  TestChoices& c = p.choices;
  CFolderTreeCtrl& tree = p.tree();

  c.source_folders = {root + "\\Wipes"};
  p.frame().RunCommand(ID_ADD_SOURCE_FOLDER);
  EXPECT_EQ(Names(p), (std::vector<std::string>{" Favorites", "Wipes\\Soft", "Wipes"}));
  ASSERT_TRUE(tree.FindNode("Wipes\\Soft"));
  EXPECT_EQ(tree.NodeImage(tree.FindNode("Wipes")), 2);
  // the same folder again: asked first, and Cancel adds nothing
  fx::FixedPrompt cancel(fx::PromptAnswer::Cancel), ok(fx::PromptAnswer::Ok);
  p.app().SetPrompt(&cancel);
  c.source_folders = {root + "\\WIPES"};
  p.frame().RunCommand(ID_ADD_SOURCE_FOLDER);
  EXPECT_EQ(cancel.last_text, kAddAnywayQuestion);
  EXPECT_EQ(p.library().folders.size(), 3u);

  c.folder_names = {"Mine", "Sub", "Best"};
  p.frame().RunCommand(ID_ADD_VIRTUAL_FOLDER);
  EXPECT_EQ(c.captions.back(), "Add Virtual Folder");
  EXPECT_EQ(tree.NodeImage(tree.FindNode(" Mine")), 4);
  p.doc().clicked_folder_name = " Mine";
  p.frame().RunCommand(ID_ADD_SUBFOLDER);
  ASSERT_TRUE(p.library().FindFolder(" Mine\\Sub"));
  p.doc().clicked_folder_name = " Mine\\Sub";
  p.frame().RunCommand(ID_RENAME_FOLDER);
  EXPECT_EQ(c.shown_names.back(), "Sub");
  EXPECT_TRUE(p.library().FindFolder(" Mine\\Best"));
  EXPECT_TRUE(tree.FindNode(" Mine\\Best"));
  EXPECT_FALSE(tree.FindNode(" Mine\\Sub"));

  // "Add Zadure" on the folder's menu: the files that open, the node with veskers
  p.doc().clicked_folder_name = " Mine\\Best";
  c.vesker_files = {{veskers[0], veskers[7], root + "\\missing.png"}};
  p.frame().RunCommand(ID_ADD_VESKERS_TO_FOLDER);
  EXPECT_EQ(p.library().FindFolder(" Mine\\Best")->entries.size(), 2u);
  EXPECT_EQ(tree.NodeImage(tree.FindNode(" Mine\\Best")), 6);

  // "Add Zadure" of the Edit menu works on a selected virtual folder
  tree.Select(tree.FindNode("Wipes"));
  Pump();
  EXPECT_TRUE(MenuGrayed(p, ID_ADD_VESKERS));
  tree.Select(tree.FindNode(" Mine\\Best"));
  Pump();
  EXPECT_FALSE(MenuGrayed(p, ID_ADD_VESKERS));
  p.app().SetPrompt(&ok);
  c.vesker_files = {{root + "\\gone.bmp"}};
  p.frame().RunCommand(ID_ADD_VESKERS);
  EXPECT_EQ(ok.last_text, kFileNotFoundMessage);
  c.vesker_files = {{veskers[3]}};
  p.frame().RunCommand(ID_ADD_VESKERS);
  EXPECT_EQ(p.frame().vesker_view().icon_count(), 3u);  // the folder shown again
  tree.Expand(tree.FindNode(" Mine"), TVE_EXPAND);
  tree.Expand(tree.FindNode("Wipes"), TVE_EXPAND);
  Pump();
  EXPECT_TRUE(SavePaintedPicture(p.frame().hwnd(), "zadure_folder_operations.png"));

  // refresh drops what is gone from disk
  DeleteFileA(veskers[1].c_str());
  const size_t before = p.library().FindFolder("Wipes")->entries.size();
  p.doc().clicked_folder_name = "Wipes";
  p.frame().RunCommand(ID_REFRESH_FOLDER);
  EXPECT_EQ(p.library().FindFolder("Wipes")->entries.size(), before - 1);
  EXPECT_EQ(p.library().current_folder_name, " Mine\\Best");  // still shown

  // deleting the folder shown, then a folder with the folders below it
  EXPECT_FALSE(MenuGrayed(p, ID_DELETE_SELECTED_FOLDER));
  p.frame().RunCommand(ID_DELETE_SELECTED_FOLDER);
  EXPECT_EQ(ok.last_text, DeleteFolderQuestion(" Mine\\Best"));
  EXPECT_EQ(ok.last_caption, "Delete Selected Folder");
  EXPECT_FALSE(p.library().FindFolder(" Mine\\Best"));
  EXPECT_FALSE(tree.FindNode(" Mine\\Best"));
  EXPECT_EQ(p.library().current_folder_name, " Mine");  // where the tree's selection went
  EXPECT_EQ(p.frame().vesker_view().icon_count(), 0u);
  tree.Select(nullptr);
  Pump();
  EXPECT_TRUE(MenuGrayed(p, ID_DELETE_SELECTED_FOLDER));  // no folder shown
  p.doc().clicked_folder_name = "Wipes";
  p.frame().RunCommand(ID_DELETE_FOLDER);
  EXPECT_EQ(Names(p), (std::vector<std::string>{" Favorites", " Mine"}));
  EXPECT_FALSE(tree.FindNode("Wipes"));
  p.app().SetPrompt(&p.answers);
  RemoveFolder(root);
}

TEST(ZadureCommands, RunByItselfANewLibraryGetsFavoritesThenTheAddSourceFolderDialog) {
  Program p;
  const std::string root = MakeTempFolder("own");
  WriteSamples(root);
  p.choices.source_folders = {root};
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.choices.source_folder_dialogs, 1);
  const std::string name = root.substr(root.rfind('\\') + 1);
  EXPECT_EQ(Names(p), (std::vector<std::string>{" Favorites", name + "\\Soft", name}));
  EXPECT_EQ(p.library().current_folder_name, " Favorites");  // the first root node
  RemoveFolder(root);
}

// A program folder with "Veskers" holding sample folders.
void MakeVeskers(const std::string& program, const std::vector<std::string>& folders) {
  CreateDirectoryA((program + "Veskers").c_str(), nullptr);
  for (const std::string& f : folders) {
    const std::string path = program + "Veskers\\" + f;
    CreateDirectoryA(path.c_str(), nullptr);
    WriteSamples(path);
    RemoveFolder(path + "\\Soft");
  }
}

TEST(ZadureCommands, PluginStartFillsTheNewLibraryFromTheVeskersFolder) {
  Program p({"/exitp"});
  MakeVeskers(p.folder, {"Brenzo Veskers", "Irises1"});
  CreateDirectoryA((p.folder + "Veskers\\Your Custom Files").c_str(), nullptr);
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.choices.source_folder_dialogs, 0);
  EXPECT_EQ(Names(p), (std::vector<std::string>{" Favorites", "Brenzo Veskers", "Irises1", "Your Custom Files"}));
  EXPECT_EQ(p.doc().path(), p.folder + "Library.khf");
  // "Brenzo Veskers" once the tree exists: the timer applies the waiting selection
  ASSERT_TRUE(PumpUntil([&] { return p.library().current_folder_name == "Brenzo Veskers"; }));
  EXPECT_EQ(p.tree().Selected(), p.tree().FindNode("Brenzo Veskers"));
  EXPECT_FALSE(p.library().pending_selection);
  EXPECT_EQ(p.frame().vesker_view().icon_count(), p.library().current_folder->entries.size());
  EXPECT_TRUE(SavePaintedPicture(p.frame().hwnd(), "zadure_default_library.png"));
}

TEST(ZadureCommands, WithTheInstallLocationFoundTryTheseVeskersIsNotAdded) {
  Program p({"/exitp"});
  MakeVeskers(p.folder, {"- Try These Veskers", "Brenzo Veskers"});
  const std::string location = p.folder.substr(0, p.folder.size() - 1);
  p.registry.Set(kInstallKey, "Location", fx::regvalues::kRegSz, location.c_str(),
                 static_cast<uint32_t>(location.size() + 1));
  ASSERT_TRUE(p.Start());
  EXPECT_TRUE(p.app().install_location_found);
  EXPECT_EQ(Names(p), (std::vector<std::string>{" Favorites", "Brenzo Veskers"}));
}

TEST(ZadureCommands, AnOpenedLibraryReselectsItsFolderOnceTheTreeExists) {
  Program p;
  LibraryBody body;
  body.folders = {Folder(" A", "", 0), Folder("B", "C:\\B", 2)};
  body.folder_name = "B";
  WriteText(p.folder + "Library.khf", [&] {
    const std::vector<uint8_t> b = WriteLibrary(body, LibraryFormat::Current);
    return std::string(b.begin(), b.end());
  }());
  ASSERT_TRUE(p.Start());
  ASSERT_TRUE(PumpUntil([&] { return p.library().current_folder_name == "B"; }));
  EXPECT_EQ(p.tree().Selected(), p.tree().FindNode("B"));
  EXPECT_EQ(p.frame().vesker_view().icon_count(), 2u);  // icons of missing files: "Not Accessible"
  EXPECT_FALSE(p.frame().vesker_view().buffer(0));
}

TEST(ZadureCommands, FrameSizeFilterHidesFoldersFromTheTree) {
  Program p;
  ASSERT_TRUE(p.Start());
  p.SetFolders({Folder("Wipes 720x480", "C:\\W1", 1), Folder("Wipes 720x486", "C:\\W2", 1), Folder("Wipes", "C:\\W", 0),
                Folder(" Mine", "", 0)});
  CFolderTreeCtrl& tree = p.tree();
  tree.Select(tree.FindNode("Wipes 720x480"));
  Pump();
  EXPECT_FALSE(MenuGrayed(p, ID_SHOW_720X486));
  EXPECT_TRUE(MenuGrayed(p, ID_SHOW_768X576));  // no folder of that size
  EXPECT_FALSE(MenuGrayed(p, ID_HIDE_FOLDERS));

  p.frame().RunCommand(ID_SHOW_720X486);
  EXPECT_EQ(p.library().options.hidden_size_mask, 29u);
  EXPECT_EQ(p.app().hidden_size_mask, 29u);
  EXPECT_FALSE(tree.FindNode("Wipes 720x480"));
  EXPECT_TRUE(tree.FindNode("Wipes 720x486"));
  EXPECT_TRUE(tree.FindNode("Wipes"));
  EXPECT_EQ(p.library().current_folder_name, "");  // the folder shown was hidden
  EXPECT_EQ(p.frame().vesker_view().icon_count(), 0u);

  // Hide Folders starts from the mask; OK with no box ticked shows every folder
  p.choices.hidden_masks = {0};
  p.frame().RunCommand(ID_HIDE_FOLDERS);
  EXPECT_EQ(p.choices.shown_masks.back(), 29u);
  EXPECT_EQ(p.library().options.hidden_size_mask, 0u);
  ASSERT_TRUE(tree.FindNode("Wipes 720x480"));
  EXPECT_EQ(tree.NodeImage(tree.FindNode("Wipes 720x480")), 2);
  p.frame().RunCommand(ID_HIDE_FOLDERS);  // cancelled: nothing changes
  EXPECT_EQ(p.library().options.hidden_size_mask, 0u);

  // each command sets its mask, and new libraries start with it
  const struct {
    UINT id;
    uint32_t mask;
  } commands[] = {{ID_SHOW_720X480, 30}, {ID_SHOW_720X486, 29}, {ID_SHOW_720X576, 27}, {ID_SHOW_640X480, 23},
                  {ID_SHOW_768X576, 15}};
  for (const auto& command : commands) {
    p.frame().RunCommand(command.id);
    EXPECT_EQ(p.library().options.hidden_size_mask, command.mask) << command.id;
  }
  p.frame().RunCommand(ID_FILE_NEW);
  EXPECT_EQ(p.library().options.hidden_size_mask, 15u);
}

// A picture of the main window with its menu open, then the menu closed.
std::string g_menu_picture;
HWND g_frame = nullptr;
void CALLBACK TakeMenuPicture(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND menu = FindWindowA("#32768", nullptr);
  RECT r{};
  if (menu) GetWindowRect(menu, &r);
  RECT frame{};
  GetWindowRect(g_frame, &frame);
  UnionRect(&r, &r, &frame);
  if (menu) winui::SaveScreenPicture(r, g_menu_picture);
  EndMenu();
}

TEST(ZadureCommands, TheOptionsMenuOffersTheFilterCommands) {
  Program p;
  ASSERT_TRUE(p.Start());
  p.frame().Move(40, 40, 640, 420);
  SetForegroundWindow(p.frame().hwnd());
  Pump(100);
  HMENU bar = GetMenu(p.frame().hwnd());
  char text[64] = {};
  GetMenuStringA(bar, ID_HIDE_FOLDERS, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "Hide Folders...");
  GetMenuStringA(bar, ID_SHOW_768X576, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "Show 768x576 Folders Only");
  EXPECT_EQ(p.frame().CommandString(ID_SHOW_720X480, true), "Show 720x480 Folders Only");
  g_menu_picture = "zadure_options_menu.png";
  g_frame = p.frame().hwnd();
  SetTimer(nullptr, 0, 400, TakeMenuPicture);
  p.frame().Send(WM_SYSCOMMAND, SC_KEYMENU, 'o');
  Pump();
  EXPECT_NE(ReadText(g_menu_picture), "<none>");
}

// F1 pressed while the menu is open: the key down reaches the menu's loop
// with F1 held in this thread's keyboard state (no input from the screen,
// which another window could take). A second timer ends a menu left open.
void CALLBACK PressF1(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_F1] = 0x80;
  SetKeyboardState(keys);
  PostMessageA(g_frame, WM_KEYDOWN, VK_F1, 0x003B0001);
}
void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  EndMenu();
}

TEST(ZadureCommands, FOneInAnOpenMenuClosesItAndOpensHelp) {
  Program p;
  ASSERT_TRUE(p.Start());
  g_frame = p.frame().hwnd();
  SetTimer(nullptr, 0, 300, PressF1);
  const UINT_PTR give_up = SetTimer(nullptr, 0, 5000, GiveUp);
  p.frame().Send(WM_SYSCOMMAND, SC_KEYMENU, 'f');  // the File menu, until it closes
  ASSERT_TRUE(PumpUntil([&] { return !p.app().opened.empty(); }, 1000));
  KillTimer(nullptr, give_up);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_F1] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(p.app().help_context, 0x10000u + ID_FILE_NEW);  // the item highlighted in the menu
  EXPECT_EQ(p.app().opened, p.folder + "Help\\ws01.htm");
}

}  // namespace
}  // namespace veskerlib

namespace veskerlib {
namespace {

// A junction at `link` (a new empty folder) to the folder `target`.
bool MakeJunction(const std::string& link, const std::string& target) {
  if (!CreateDirectoryA(link.c_str(), nullptr)) return false;
  HANDLE h = CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const std::wstring substitute = L"\\??\\" + std::wstring(target.begin(), target.end());
  const std::wstring print(target.begin(), target.end());
  std::vector<uint8_t> buf(8 + 8 + (substitute.size() + print.size() + 2) * 2);
  auto put16 = [&](size_t at, size_t v) { buf[at] = v & 0xFF; buf[at + 1] = (v >> 8) & 0xFF; };
  const uint32_t tag = 0xA0000003;  // IO_REPARSE_TAG_MOUNT_POINT
  std::memcpy(buf.data(), &tag, 4);
  put16(4, buf.size() - 8);
  put16(8, 0);
  put16(10, substitute.size() * 2);
  put16(12, (substitute.size() + 1) * 2);
  put16(14, print.size() * 2);
  std::memcpy(buf.data() + 16, substitute.c_str(), (substitute.size() + 1) * 2);
  std::memcpy(buf.data() + 16 + (substitute.size() + 1) * 2, print.c_str(), (print.size() + 1) * 2);
  DWORD got = 0;
  const BOOL ok = DeviceIoControl(h, 0x000900A4 /* FSCTL_SET_REPARSE_POINT */, buf.data(),
                                  static_cast<DWORD>(buf.size()), nullptr, 0, &got, nullptr);
  CloseHandle(h);
  return ok && (GetFileAttributesA(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The scan on the Windows file system: a junction back up the tree is a
// reparse point, which the scan does not enter.
TEST(ZadureFiles, ScanSkipsFolderLinks) {
  const std::string root = MakeTempFolder("links");
  CreateDirectoryA((root + "\\Wipes").c_str(), nullptr);
  CreateDirectoryA((root + "\\Wipes\\Soft").c_str(), nullptr);
  WriteText(root + "\\Wipes\\Soft\\a.bmp", "x");
  const std::string link = root + "\\Wipes\\Soft\\Back";
  if (!MakeJunction(link, root + "\\Wipes")) {
    RemoveFolder(root);
    GTEST_SKIP() << "no junctions here";  // Wine 8 has no reparse points
  }
  WinFileSystem fs;
  std::vector<FolderItem> items;
  ASSERT_TRUE(fs.ListFolder(root + "\\Wipes\\Soft", items));
  bool seen = false;
  for (const FolderItem& i : items) {
    if (i.name == "Back") {
      seen = true;
      EXPECT_TRUE(i.reparse_point);
    }
  }
  EXPECT_TRUE(seen);
  VeskerLibrary lib;
  fx::FixedPrompt prompt(fx::PromptAnswer::Ok);
  RecordingHost host(lib);
  LibraryFolders ops(lib, fs, prompt, host);
  EXPECT_TRUE(ops.AddSourceFolder(root + "\\Wipes", root + "\\Wipes", true, false));
  EXPECT_EQ(lib.folders.size(), 2u);
  RemoveDirectoryA(link.c_str());
  RemoveFolder(root);
}

}  // namespace
}  // namespace veskerlib
