// Vedazaz.dll under Wine: loaded by path through the host side, its exports
// by their plain names, the test effect driven through the DLL's ProcessFrame.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapfx/core/effect/app.h"
#include "mapfx/core/effect/registry.h"
#include "mapfx/core/effect/tests/test_effect.h"
#include "mapfx/core/kernels/bands.h"
#include "mapfx/vedazaz/win/startup.h"
#include "mapfx/effects/tests/effect_fixture.h"
#include "mapfx/effects/tests/render_hashes.h"
#include "platform/base/le.h"
#include "testhost/mapfx/mapfx_module.h"

namespace fxhost {
namespace {

namespace fs = std::filesystem;

// A null module handle gives the path of the running program, so the DLL is found next to the test
// whatever the current directory is.
std::string BesideTest(const char* file) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return (fs::path(path).parent_path() / file).string();
}

// Changes only the ASCII letters, independent of the locale; other bytes pass through as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

TEST(VedazazDll, LoadsByPathWithUndecoratedExports) {
  MapFxModule m;
  std::string error;
  ASSERT_TRUE(m.Load(BesideTest("Vedazaz.dll"), error)) << error;
  // A C compiler for 32-bit Windows puts an underscore before cdecl names; finding nothing under
  // that name shows that it did not reach the export table.
  EXPECT_EQ(GetProcAddress(m.handle(), "_OpenEffect"), nullptr);
  // Type 13 names no effect, so each call that takes a type must answer null or 0 instead of
  // indexing past its table. The calls below with null handles must likewise return 0.
  EXPECT_EQ(m.Exports().OpenEffect(13), nullptr);
  uint8_t buf[64] = {};
  EXPECT_EQ(m.Exports().GetDefaultData(buf, 13), 0);
  EXPECT_EQ(m.Exports().OpenExtDialog(nullptr, 0, 0), nullptr);
  EXPECT_EQ(m.Exports().GetData(nullptr, buf), 0);
  EXPECT_EQ(m.Exports().DoExtDialog(nullptr, nullptr, 0), 0);
}

// The effect object is built in the test program, but the DLL's ProcessFrame calls into it. Both
// must therefore be built with the same class layout, or the calls land in the wrong place.
TEST(VedazazDll, ProcessFrameDrivesTheTestEffect) {
  MapFxModule m;
  std::string error;
  ASSERT_TRUE(m.Load(BesideTest("Vedazaz.dll"), error)) << error;
  MapFxHost host(m.Exports());
  std::vector<Picture> a, b;
  for (int f = 0; f < 4; ++f) {
    Picture pa(16, 8), pb(16, 8);
    // Each frame has its own level, 20, 60, 100 and 140, so one output byte tells which frame the
    // effect showed.
    std::fill(pa.bgra.begin(), pa.bgra.end(), static_cast<uint8_t>(40 * f + 20));
    a.push_back(pa);
    b.push_back(pb);
  }
  ASSERT_TRUE(host.SetClip(a, b, error)) << error;
  CFxTestEffect e;
  // With lookBack the effect asks for the frame before the current one, so rendering frame 3 must
  // request frame 2, whose level is 40 * 2 + 20 = 100.
  e.lookBack = true;
  std::vector<uint8_t> block(kFxParamBlockMax);
  // The buffer starts at the largest block size and is cut to the length SaveParamBlock returns,
  // so SetBlock gets only the bytes written.
  block.resize(static_cast<size_t>(e.SaveParamBlock(block.data(), nullptr, 0)));
  ASSERT_TRUE(host.SetBlock(block, error));
  host.Attach(&e, 0);
  Picture out;
  ASSERT_TRUE(host.Render(3, 4, out, error)) << error;
  EXPECT_EQ(host.Requests(), std::vector<int>{2});  // through the record's callback
  EXPECT_EQ(out.bgra[0], 100);                      // source A of frame 2
  EXPECT_EQ(e.GetFrameCount(), 4);
  ASSERT_EQ(e.renderedModes.size(), 1u);
  EXPECT_EQ(e.renderedModes[0], 3);

  // The record as the plug-in reads it, byte by byte.
  const uint8_t* r = reinterpret_cast<const uint8_t*>(&host.Record());
  // Fixed offsets are used instead of field names, so that a moved or resized field in the record
  // fails here even if host and test still agree with each other.
  EXPECT_EQ(fx::le::I32(r + 8), 4);
  EXPECT_EQ(fx::le::I32(r + 12), 3);
  EXPECT_EQ(fx::le::I32(r + 44), 16);
  EXPECT_EQ(fx::le::I32(r + 48), 8);
  EXPECT_EQ(fx::le::I32(r + 60), 16);
  EXPECT_EQ(fx::le::F64(r + 80), 1.0);
  // Pointers are compared as four-byte values, which suits a 32-bit process, where an address
  // fills exactly one such word.
  EXPECT_EQ(fx::le::U32(r + 104), reinterpret_cast<uintptr_t>(host.Block().data()));
  EXPECT_EQ(fx::le::U32(r + 112), reinterpret_cast<uintptr_t>(&host));

  // Field mode: an effect that renders the other field gets field 2.
  host.fieldFlags = 1;
  e.fieldOptions = 6;
  ASSERT_TRUE(host.Render(1, 4, out, error));
  EXPECT_EQ(e.renderedModes.back(), 2);
}

// Drives the modal editor from a thread timer: answers a "Warning!" box with
// OK and sends the editor its command once.
struct EditorScript {
  // The state is static because a timer callback receives no pointer to the test. The timer and
  // the windows run on the test's own thread, so plain variables are enough.
  static inline int command = 0;
  static inline bool sent = false;
  static inline int boxes = 0;
  static BOOL CALLBACK Visit(HWND w, LPARAM) {
      char title[64] = {};
      GetWindowTextA(w, title, sizeof title);
      if (std::string(title) == "Warning!") {
        ++boxes;
        // Posted rather than sent, so the callback returns to the message loop before the box
        // handles the click and closes.
        PostMessageA(w, WM_COMMAND, IDOK, 0);
      } else if (!sent && GetDlgItem(w, 1226) && IsWindowVisible(w)) {
        sent = true;
        PostMessageA(w, WM_COMMAND, command, 0);
      }
      // TRUE continues the enumeration, so one tick looks at all top-level windows of the thread.
      return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), Visit, 0); }
};

// DoExtDialog returns only when the editor closes, so the commands must come from inside its
// message loop. One run ends with command 1226 and result 1, the other with IDCANCEL and result 0.
TEST(VedazazDll, ModalEditorEndsWithItsResult) {
  MapFxModule m;
  std::string error;
  ASSERT_TRUE(m.Load(BesideTest("Vedazaz.dll"), error)) << error;
  std::vector<uint8_t> defaults(kFxParamBlockMax);
  ASSERT_EQ(m.Exports().GetDefaultData(defaults.data(), 0), 1);
  std::vector<uint32_t> a(32 * 16, 0xFF102030u), b(a), d(a.size());
  struct Case { int command, result; } cases[] = {{1226, 1}, {IDCANCEL, 0}};
  for (auto k : cases) {
    std::vector<uint8_t> block(kFxParamBlockMax, 0);
    FxHostFrame r = {};
    r.frameRate = 25;
    r.frameCount = 10;
    r.currentFrame = 4;
    r.width = 32;
    r.height = 16;
    r.strideA = r.strideB = r.strideDst = 32;
    r.pixelAspect = 1.0;
    r.pixelsA = a.data();
    r.pixelsB = b.data();
    r.pixelsDst = d.data();
    r.paramBlock = block.data();
    EditorScript::command = k.command;
    // Reset for each run; with sent still true from the first run, the second editor would never
    // get its command and the test would hang.
    EditorScript::sent = false;
    EditorScript::boxes = 0;
    // Must be started before the blocking call below. A timer without a window posts to the
    // thread's queue, and the editor's modal loop dispatches it every 50 ms or so.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, EditorScript::Tick);
    EXPECT_EQ(m.Exports().DoExtDialog(nullptr, &r, 0), k.result) << k.command;
    KillTimer(nullptr, timer);
    EXPECT_TRUE(EditorScript::sent);
    // The closing editor writes the effect's block, with the record's frame count, into the
    // host's (the header of a default block; the values carry the editor's UI state).
    fx::le::PutI32(defaults.data() + 8, 10);
    EXPECT_TRUE(std::equal(defaults.begin(), defaults.begin() + 20, block.begin())) << k.command;
  }
  // The counter is cleared at the start of each run, so this covers the cancelled run alone.
  EXPECT_EQ(EditorScript::boxes, 1);  // "Exit Without Changes?"
  FxHostFrame r = {};
  EXPECT_EQ(m.Exports().DoExtDialog(nullptr, &r, 13), 0);
  // As an unsigned number, -1 becomes 4294967295, which tests the far end of the range, while 13
  // tests its near end.
  EXPECT_EQ(m.Exports().DoExtDialog(nullptr, &r, static_cast<unsigned>(-1)), 0);
  EXPECT_EQ(m.Exports().DoExtDialog(nullptr, &r, 0), 0);  // no usable geometry
  EXPECT_EQ(m.Exports().OpenExtDialog(nullptr, 0, 13), nullptr);
  EXPECT_EQ(m.Exports().OpenExtDialog(nullptr, 0, static_cast<unsigned>(-1)), nullptr);
}

// Every entry gets a new host, so parameters of one case cannot leak into the next. The default
// block is made before SetParam changes single values in it, and the hash covers all bytes of the
// picture, alpha included.
TEST(VedazazDll, EffectsRenderTheCommittedHashes) {
  MapFxModule m;
  std::string error;
  ASSERT_TRUE(m.Load(BesideTest("Vedazaz.dll"), error)) << error;
  const fxeffects::test::Pixels card = fxeffects::test::Card(96, 64, false, 5);
  Picture a(96, 64);
  a.bgra = card.bytes;
  for (const auto& r : fxeffects::test::RenderHashes()) {
    MapFxHost host(m.Exports());
    ASSERT_TRUE(host.SetClip({a}, {a}, error)) << error;
    ASSERT_TRUE(host.Open(r.type, error)) << error;
    ASSERT_TRUE(host.DefaultBlock(error)) << error;
    for (const auto& [id, value] : r.params) ASSERT_TRUE(host.SetParam(id, value, error)) << error;
    Picture out;
    ASSERT_TRUE(host.Render(0, 1, out, error)) << error;
    EXPECT_EQ(fxeffects::test::Hash(out.bgra.data(), out.bgra.size()), r.hash) << r.type;
  }
}

// Expects the program folder to be the DLL's path with the file name and one folder cut off, in
// lower case: Prog\Plugins\Vedazaz.dll gives prog, with its parent folders before it.
TEST(VedazazDll, ProgramFolderAndWorkerCount) {
  fs::path root = fs::temp_directory_path() / "vedazaz_startup";
  // Leftovers of an earlier run must go first, because copy_file without an overwrite option fails
  // when the target exists.
  fs::remove_all(root);
  fs::create_directories(root / "Prog" / "Plugins");
  fs::path copy = root / "Prog" / "Plugins" / "Vedazaz.dll";
  fs::copy_file(BesideTest("Vedazaz.dll"), copy);
  {
    // The inner block ends the module's life before the folders are removed, since Windows refuses
    // to delete the file of a loaded DLL.
    MapFxModule m;
    std::string error;
    ASSERT_TRUE(m.Load(copy.string(), error)) << error;
    FxStartUp(m.handle());
    EXPECT_EQ(FxProgramFolder, Lower((root / "Prog").string()));
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(FxWorkerCount.load(), FxClampWorkerCount(static_cast<long>(info.dwNumberOfProcessors)));
  }
  // Too short a path for the second cut: the "Location" value decides, as stored.
  fs::create_directories("C:\\vz");
  fs::copy_file(BesideTest("Vedazaz.dll"), "C:\\vz\\Vedazaz.dll", fs::copy_options::overwrite_existing);
  std::string location = (root / "Prog").string();
  ASSERT_TRUE(RegWriteString(kFxAppKey, "Location", location.c_str()));
  {
    MapFxModule m;
    std::string error;
    ASSERT_TRUE(m.Load("C:\\vz\\Vedazaz.dll", error)) << error;
    FxStartUp(m.handle());
    // No Lower here: the registry value is expected with its letter case kept, unlike the folder
    // taken from the path.
    EXPECT_EQ(FxProgramFolder, location);
  }
  // Removes only the value, not the key, so that later runs and other programs on this machine do
  // not pick up the temporary folder.
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kFxAppKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, "Location");
    RegCloseKey(key);
  }
  fs::remove_all("C:\\vz");
  fs::remove_all(root);
}

TEST(VedazazDll, RegistryHelpersOnTheRealRegistry) {
  MapFxModule m;
  std::string error;
  ASSERT_TRUE(m.Load(BesideTest("Vedazaz.dll"), error)) << error;
  FxStartUp(m.handle());
  const char* key = "SOFTWARE\\Vuriroz Software\\ZeravivE\\RegistryTest\\1.0";
  ASSERT_TRUE(RegWriteDword(key, "Tooltips", 0));
  ASSERT_TRUE(RegWriteString(key, "LoadSettingsPath", "C:\\settings"));
  // Starts at 9 so that the 0 read back can only come from the registry.
  uint32_t v = 9;
  EXPECT_TRUE(RegReadDword(key, "Tooltips", &v));
  EXPECT_EQ(v, 0u);
  EXPECT_FALSE(RegReadDword(key, "LoadSettingsPath", &v));  // a REG_SZ is not a DWORD
  char text[16];
  EXPECT_TRUE(RegReadString(key, "LoadSettingsPath", text, sizeof text));
  EXPECT_STREQ(text, "C:\\settings");
  // The text has 11 characters and its terminator, 12 bytes in all: it fits the 16-byte buffer but
  // not a size of 8.
  EXPECT_FALSE(RegReadString(key, "LoadSettingsPath", text, 8));  // larger than the buffer
  EXPECT_FALSE(RegReadDword(key, "Missing", &v));
  uint8_t bin[4] = {1, 2, 3, 4}, back[4] = {};
  EXPECT_TRUE(RegWriteBinary(key, "Colors", bin, 4));
  EXPECT_TRUE(RegReadBinary(key, "Colors", back, 4));
  EXPECT_EQ(back[3], 4);
  // Deletes the parent of the "1.0" key, so the whole subtree made by this test goes.
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vuriroz Software\\ZeravivE\\RegistryTest");
}

}  // namespace
}  // namespace fxhost
