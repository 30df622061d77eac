// KelvoranHost.dll beside the real Kelvoran.dll: registration, the classes'
// records and presets, and frames rendered through COM.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "effecthost/adapter_props.h"
#include "effecthost/kelvoran_classes.h"
#include "effecthost/param_block.h"
#include "effecthost/tests/win/adapter_fixture.h"
#include "effecthost/tests/win/page_children.h"
#include "testhost/picture.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace effecthost {
namespace {

using fxhost::ClassesHas;
using fxhost::ClassesText;
using fxhost::ClsidText;
using fxhost::ModuleBesideTest;
using fxhost::Picture;
using fxhost::SurfaceOptions;
using fxhost::TransformHost;
using ::effectlib::ParamValue;

// Checks the registered DLL from outside: its registry keys, its resources, the records and
// presets of its classes, the frames they render and their property pages. The fixture registers
// the DLL once for the suite, and Create makes an effect by its row in kKelvoranClasses, the table
// that also supplies the expected parameter and preset counts. Most tests then set a record,
// preset or progress on a TransformHost, render two small cards and compare pictures or bytes.
// Since the registration is shared, a test that removes it has to put it back.
constexpr char kDll[] = "KelvoranHost.dll";
// Starts with a backslash because it is appended to a class's CLSID key. The effects have this
// subkey and their pages don't.
constexpr char kCategory[] = "\\Implemented Categories\\{C501EDBE-9E70-11D1-9053-00C04FD9189D}";

// "Ostrany 3D " and the effect's name in Chinese, as the registry holds it (UTF-8 here).
const char* const kDisplayNames[13] = {
    "Ostrany 3D 盒子折叠", "Ostrany 3D 平面棋盘格", "Ostrany 3D 梳子", "Ostrany 3D 翻转",   "Ostrany 3D 飞离",
    "Ostrany 3D 百叶格",   "Ostrany 3D 百叶窗",     "Ostrany 3D 魔毯", "Ostrany 3D 翻页",   "Ostrany 3D 比萨盒",
    "Ostrany 3D 旋转框",   "Ostrany 3D 螺旋弹跳",   "Ostrany 3D 扭曲"};

// Binds the shared fixture to this DLL and its class table, so Create(host, 0) makes the first
// row's effect.
class KelvoranHost : public RegisteredAdapter<kDll, kKelvoranClasses> {};

TEST_F(KelvoranHost, RegistersTwentySixClassesAndRemovesThem) {
  // The class map's last pair holds the shared ProgIDs: every key of BoxFold and its page.
  fxhost::ExpectRegistered({kDll, kDisplayNames[0], ClsidText(kelvoran_ids::BoxFold), kDisplayNames[0],
                            ClsidText(kelvoran_ids::BoxFoldPP), "Main.Plugin", ClsidText(kelvoran_ids::Library),
                            "Main 1.0 Type Library"});
  // Thirteen rows with an effect and a page each give the 26 classes. Both classes of a row carry
  // the same display name.
  for (size_t k = 0; k < kKelvoranClasses.size(); ++k) {
    const AdapterClassRow& row = kKelvoranClasses[k];
    const std::string effect = "CLSID\\" + ClsidText(*row.effect_clsid), page = "CLSID\\" + ClsidText(*row.page_clsid);
    EXPECT_EQ(ClassesText(effect), kDisplayNames[k]) << row.effect_class;
    EXPECT_EQ(ClassesText(page), kDisplayNames[k]) << row.page_class;
    EXPECT_EQ(ClassesText(effect + "\\InprocServer32", "ThreadingModel"), "Both");
    EXPECT_EQ(ClassesText(page + "\\InprocServer32", "ThreadingModel"), "Both");
    EXPECT_EQ(ClassesText(effect + "\\TypeLib"), ClsidText(kelvoran_ids::Library));
    EXPECT_TRUE(ClassesHas(effect + kCategory)) << row.effect_class;
    EXPECT_FALSE(ClassesHas(page + kCategory)) << row.page_class;
    EXPECT_FALSE(ClassesHas(page + "\\ProgID"));
  }
  std::string error;
  // The flag true unregisters. The keys of every row are then looked up again, so one left behind
  // is reported with its class name.
  ASSERT_TRUE(fxhost::RunRegsvr32(ModuleBesideTest(kDll), true, error)) << error;
  for (const AdapterClassRow& row : kKelvoranClasses) {
    EXPECT_FALSE(ClassesHas("CLSID\\" + ClsidText(*row.effect_clsid))) << row.effect_class;
    EXPECT_FALSE(ClassesHas("CLSID\\" + ClsidText(*row.page_clsid))) << row.page_class;
  }
  EXPECT_FALSE(ClassesHas("Main.Plugin"));
  EXPECT_FALSE(ClassesHas("Main.PluginPP"));
  EXPECT_FALSE(ClassesHas("TypeLib\\" + ClsidText(kelvoran_ids::Library)));
  // Registers the DLL again, because the later tests create their objects through the registry.
  ASSERT_TRUE(fxhost::RunRegsvr32(ModuleBesideTest(kDll), false, error)) << error;
}

TEST_F(KelvoranHost, ResourcesOfTheModule) {
  std::initializer_list<std::pair<UINT, const wchar_t*>> strings = {
      {100, L"Main"}, {102, L"Ostrany Kelvoran"}, {103, L"CHANGE_THIS_HELPFILE"}, {104, L"CHANGE_THIS_DOCSTRING"},
      {105, L"Ostrany 3D Box Fold"}, {106, L"CHANGE_THIS_HELPFILE"}, {107, L"CHANGE_THIS_DOCSTRING"},
      {135, L"Ostrany 3D Rotating Frames"}, {141, L"Ostrany 3D Twist"}, {143, L"CHANGE_THIS_DOCSTRING"},
      {10000, L"Preset 1"}, {10006, L"Preset 7"}};
  fxhost::ExpectStrings(kDll, strings, {107, 106});
  const struct {
    int id;
    LONG cx, cy;
  } dialogs[] = {{106, 208, 196}, {107, 235, 167}, {108, 278, 206}, {109, 257, 200}, {110, 185, 213},
                 {111, 178, 163}, {112, 184, 199}, {113, 183, 132}, {114, 232, 174}, {115, 234, 159},
                 {116, 229, 201}, {117, 210, 186}, {118, 233, 180}};
  for (const auto& d : dialogs) fxhost::ExpectDialogUnits(kDll, d.id, d.cx, d.cy);
  // Loaded as a data file, the module is mapped for its resources without running its DllMain.
  HMODULE module = LoadLibraryExA(ModuleBesideTest(kDll).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  for (const AdapterClassRow& row : kKelvoranClasses) {
    // The table names a registration script for each class; a missing one would leave that class
    // without its keys.
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(row.effect_script), "REGISTRY"), nullptr) << row.effect_class;
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(row.page_script), "REGISTRY"), nullptr) << row.page_class;
  }
  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(24)), nullptr);
  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)), nullptr);
  FreeLibrary(module);
}

TEST_F(KelvoranHost, RecordsPresetsAndSettings) {
  // A record is 8 bytes and 8 more for each parameter: 48 bytes hold 5 parameters, 40 hold 4 and
  // 96 hold 11.
  const struct {
    int row;
    ULONGLONG size;
  } sizes[] = {{0, 48}, {7, 40}, {2, 96}, {9, 96}, {12, 96}};
  for (const auto& s : sizes) {
    TransformHost host;
    Create(host, s.row);
    std::vector<uint8_t> record;
    ASSERT_EQ(host.GetRecord(record), S_OK);
    EXPECT_EQ(record.size(), s.size) << kKelvoranClasses[s.row].effect_class;
  }
  for (const AdapterClassRow& row : kKelvoranClasses) {
    TransformHost host;
    // The row's own index is used to create it, so the table's order and its index fields have to
    // agree.
    Create(host, row.index);
    EXPECT_EQ(host.PresetNames().size(), static_cast<size_t>(row.presets)) << row.effect_class;
    fxhost::ExpectSettings(host, {2, 5, 0x481, 0.5f});
    CLSID page{};
    ASSERT_TRUE(host.PageClass(page));
    EXPECT_TRUE(IsEqualCLSID(page, *row.page_clsid)) << row.effect_class;
    // InitNew loaded preset 0: the parameter count in front, the toggle 0.
    std::vector<uint8_t> record;
    ASSERT_EQ(host.GetRecord(record), S_OK);
    int32_t count = 0;
    // The count is the first 32-bit integer of the record and the toggle is the byte at offset 4,
    // both inside the 8 byte header. The copy avoids reading an int through a byte pointer.
    std::memcpy(&count, record.data(), 4);
    EXPECT_EQ(count, row.params) << row.effect_class;
    EXPECT_EQ(record[4], 0);
  }
  TransformHost box;
  Create(box, 0);
  wchar_t name[64];
  ASSERT_EQ(box.presets()->GetPresetName(0, name, 64), S_OK);
  EXPECT_STREQ(name, L"Cube Change");
  // Presets are numbered from 0, so with eight of them 7 is the last and 8 is refused like -1.
  EXPECT_EQ(box.presets()->GetPresetName(8, name, 64), E_INVALIDARG);
  EXPECT_EQ(box.presets()->GetPresetName(-1, name, 64), E_INVALIDARG);
  // The filler makes a missing terminator visible: without one, the comparison below would run on
  // into # characters.
  wmemset(name, L'#', 64);
  // The length counts the terminator. Five places hold "Cube" and the zero, and a cut name still
  // returns S_OK.
  ASSERT_EQ(box.presets()->GetPresetName(0, name, 5), S_OK);
  EXPECT_STREQ(name, L"Cube");
  LONG count = 0;
  box.presets()->GetPresetCount(&count);
  EXPECT_EQ(count, 8);
}

// Kelvoran draws the first source at progress 0 and the second at 1.
TEST_F(KelvoranHost, CheckerBoardEndsAreTheSources) {
  TransformHost host;
  Create(host, 1);
  const Picture a = fxhost::MakeCardA(64, 48), b = fxhost::MakeCardB(64, 48);
  // The row order of the output surface must not show in the picture: both orders have to give the
  // same bytes as the source cards.
  for (bool bottom_up : {false, true}) {
    SurfaceOptions o;
    o.bottom_up = bottom_up;
    Picture out;
    ASSERT_EQ(host.SetProgress(0.0f), S_OK);
    ASSERT_EQ(host.Render({&a, &b}, 64, 48, o, out), S_OK);
    EXPECT_EQ(out.bgra, a.bgra);
    ASSERT_EQ(host.SetProgress(1.0f), S_OK);
    ASSERT_EQ(host.Render({&a, &b}, 64, 48, o, out), S_OK);
    EXPECT_EQ(out.bgra, b.bgra);
    ASSERT_EQ(host.SetProgress(0.5f), S_OK);
    ASSERT_EQ(host.Render({&a, &b}, 64, 48, o, out), S_OK);
    // Halfway, the frame must equal neither source, which rules out an effect that just switches
    // from one card to the other.
    EXPECT_NE(out.bgra, a.bgra);
    EXPECT_NE(out.bgra, b.bgra);
  }
}

// A key pair renders what its interpolated record renders as a static record.
TEST_F(KelvoranHost, AnimatedKeysRenderTheInterpolatedRecord) {
  for (int row : {0, 7, 12}) {
    TransformHost host;
    Create(host, row);
    std::vector<uint8_t> ka, kb;
    ASSERT_EQ(host.ApplyPreset(0), S_OK);
    ASSERT_EQ(host.GetRecord(ka), S_OK);
    ASSERT_EQ(host.ApplyPreset(3), S_OK);
    ASSERT_EQ(host.GetRecord(kb), S_OK);
    const Picture a = fxhost::MakeCardA(48, 36), b = fxhost::MakeCardB(48, 36);
    // A progress between the ends is needed, because at 0 and 1 a transition may show a plain
    // source, whatever its parameters are.
    ASSERT_EQ(host.SetProgress(0.4f), S_OK);
    Picture animated, interpolated, key_a;
    // Position 0.5 between the keys has to match the 0.5 given to InterpolateStreams below, or the
    // two pictures would come from different records.
    ASSERT_EQ(host.SetKeys(ka, kb, 0.5), S_OK);
    ASSERT_EQ(host.Render({&a, &b}, 48, 36, SurfaceOptions{}, animated), S_OK);
    // The interpolated record through the SDK's own stream interpolation.
    IStream* sa = fxhost::StreamOf(ka);
    IStream* sb = fxhost::StreamOf(kb);
    IStream* so = fxhost::StreamOf({});
    ASSERT_EQ(host.automation()->InterpolateStreams(sa, sb, 0.5, so), S_OK);
    const std::vector<uint8_t> mid = fxhost::BytesOf(so);
    // The test holds a reference to each of the three streams and gives it up once the bytes are
    // copied out.
    for (IStream* s : {sa, sb, so}) s->Release();
    // Ends the key animation first, so that the next frame is drawn from the record set below and
    // not from the two keys.
    host.automation()->SetAnimated(FALSE);
    ASSERT_EQ(host.SetRecord(mid), S_OK);
    ASSERT_EQ(host.Render({&a, &b}, 48, 36, SurfaceOptions{}, interpolated), S_OK);
    ASSERT_EQ(host.SetRecord(ka), S_OK);
    ASSERT_EQ(host.Render({&a, &b}, 48, 36, SurfaceOptions{}, key_a), S_OK);
    EXPECT_EQ(animated.bgra, interpolated.bgra) << kKelvoranClasses[row].effect_class;
    // Guards the comparison above: if interpolating simply returned the first key, the pictures
    // could agree without proving anything.
    EXPECT_NE(mid, ka);
  }
}

// Short, long and NaN-filled stored records render without a crash.
TEST_F(KelvoranHost, CorruptRecordsRender) {
  const Picture a = fxhost::MakeCardA(40, 30), b = fxhost::MakeCardB(40, 30);
  for (const AdapterClassRow& row : kKelvoranClasses) {
    TransformHost host;
    Create(host, row.index);
    // The full record size by the same rule as above, so 5 parameters give 48 bytes.
    const size_t size = 8 + 8 * static_cast<size_t>(row.params);
    std::vector<uint8_t> nan_record(size);
    const float values[] = {std::nanf(""), INFINITY, -INFINITY, 1e30f, -1e30f};
    // Starts behind the header, which stays zero, and puts a different value in each float: offset
    // 8 gets values[2], minus infinity, offset 12 gets 1e30, and offset 20 wraps round to NaN.
    for (size_t i = 8; i + 4 <= size; i += 4) std::memcpy(&nan_record[i], &values[(i / 4) % 5], 4);
    // With 0xFF in every byte the count reads -1 and the floats are NaN. With 0x7F the count is a
    // huge positive number, and the record is 64 bytes too long.
    std::vector<uint8_t> ones(size, 0xFF), huge(size + 64, 0x7F);
    for (const std::vector<uint8_t>* record : {&nan_record, &ones, &huge}) {
      // The result is not checked, because a record may be taken or refused; what matters is that
      // the frames afterwards render.
      host.SetRecord(*record);
      for (float p : {0.0f, 0.5f, 1.0f}) {
        Picture out;
        ASSERT_EQ(host.SetProgress(p), S_OK);
        EXPECT_EQ(host.Render({&a, &b}, 40, 30, SurfaceOptions{}, out), S_OK) << row.effect_class;
      }
    }
    // One byte short of a full record has to be refused, and the effect must still render after
    // the refusal.
    EXPECT_TRUE(FAILED(host.SetRecord(std::vector<uint8_t>(size - 1, 0))));
    Picture out;
    EXPECT_EQ(host.Render({&a, &b}, 40, 30, SurfaceOptions{}, out), S_OK);
  }
  // Placed after the loop, where each host is already gone, so an object still alive in the DLL
  // would be a leaked reference.
  fxhost::ExpectCanUnload(kDll);
}


// A knob's edit has the id following the knob's own, so the text is found from the knob alone.
std::string EditBelow(HWND knob) {
  char text[64] = {};
  GetWindowTextA(GetDlgItem(GetParent(knob), GetDlgCtrlID(knob) + 1), text, sizeof text);
  return text;
}

TEST_F(KelvoranHost, TurningAKnobAppliesAtOnceAndAPresetRefreshesWithoutApplying) {
  TransformHost host;
  Create(host, 0);
  CLSID page;
  ASSERT_TRUE(host.PageClass(page));
  // Declared after the host, so the page closes while the effect it edits still exists.
  fxhost::PageFrame frame;
  std::string error;
  ASSERT_TRUE(frame.Open(page, host.object(), "BoxFold", error)) << error;
  fxhost::PumpMessages(100);
  HWND knob = ChildOfClass(frame.page_window(), "Ostrany Knob");
  ASSERT_NE(knob, nullptr);
  EXPECT_NE(ChildOfClass(frame.page_window(), "Ostrany XYControl"), nullptr);
  EXPECT_NE(GetDlgItem(frame.page_window(), 1994), nullptr);  // the title
  EXPECT_NE(GetDlgItem(frame.page_window(), 1990), nullptr);  // the help button
  std::vector<uint8_t> before, after;
  ASSERT_EQ(host.GetRecord(before), S_OK);
  // A drag 200 pixels up, sent straight to the knob, so the real pointer isn't needed.
  SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 300));
  SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 100));
  SendMessageA(knob, WM_LBUTTONUP, 0, MAKELPARAM(20, 100));
  ASSERT_EQ(host.GetRecord(after), S_OK);
  EXPECT_NE(before, after);  // without the host's Apply
  const std::string turned = EditBelow(knob);

  // The preset is set on the effect and not through the page. The page catches up while messages
  // are pumped, hence the record is read both before and after the pumping.
  ASSERT_EQ(host.ApplyPreset(1), S_OK);
  std::vector<uint8_t> preset, refreshed;
  ASSERT_EQ(host.GetRecord(preset), S_OK);
  fxhost::PumpMessages(200);
  ASSERT_EQ(host.GetRecord(refreshed), S_OK);
  EXPECT_EQ(refreshed, preset);          // the refresh applied nothing
  EXPECT_NE(EditBelow(knob), turned);    // and the knob shows the preset
  EXPECT_EQ(frame.status_changes(), 0);  // the page never reports itself dirty
}

TEST_F(KelvoranHost, EveryPageOpensAndClosesWithoutLeaks) {
  auto gdi = [] { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); };
  auto users = [] { return GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS); };
  for (size_t row = 0; row < kKelvoranClasses.size(); ++row) {
    TransformHost host;
    Create(host, static_cast<int>(row));
    CLSID page;
    ASSERT_TRUE(host.PageClass(page));
    if (row == 0) {  // the bitmaps, fonts and classes a first page loads stay
      fxhost::PageFrame warm;
      std::string error;
      ASSERT_TRUE(warm.Open(page, host.object(), "warm", error)) << error;
      fxhost::PumpMessages(50);
    }
    // The baseline is taken with the host already created, so the difference belongs to the page
    // alone. It is taken anew for each row, and a failure names its class.
    const DWORD g = gdi(), u = users();
    {
      fxhost::PageFrame frame;
      std::string error;
      ASSERT_TRUE(frame.Open(page, host.object(), kKelvoranClasses[row].effect_class, error)) << error;
      fxhost::PumpMessages(50);
      EXPECT_NE(ChildOfClass(frame.page_window(), "Ostrany Knob"), nullptr) << kKelvoranClasses[row].effect_class;
    }
    // Lets messages left over from closing the page run before the objects are counted.
    fxhost::PumpMessages(50);
    EXPECT_LE(gdi(), g) << kKelvoranClasses[row].effect_class;
    EXPECT_LE(users(), u) << kKelvoranClasses[row].effect_class;
  }
}

}  // namespace
}  // namespace effecthost
