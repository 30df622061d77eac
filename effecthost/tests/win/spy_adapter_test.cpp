// KelvoranHost copied into folders of its own, with the spy library (or no
// library, or one without the export) beside it as "Kelvoran.dll", and the
// current directory elsewhere: what the adapter loads, describes, hands to
// the library per frame and leaves alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "effecthost/adapter_props.h"
#include "effecthost/kelvoran_classes.h"
#include "effecthost/tests/spy_library.h"
#include "effecthost/tests/win/page_children.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace effecthost {
namespace {

using fx::com::ComPtr;
using fxhost::ModuleBesideTest;
using fxhost::Picture;
using fxhost::SurfaceOptions;
using fxhost::TransformHost;
using ::effectlib::ParamValue;
using BoxFoldProps = tADAPTERPROPS<5>;

// A folder under the temporary folder holding `adapter` (a copy of
// KelvoranHost.dll) and, when given, `library` copied as Kelvoran.dll.
struct Installed {
  Installed(const char* folder, const char* adapter, const char* library) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    dir = std::string(temp) + folder + "-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);
    path = dir + "\\" + adapter;
    EXPECT_TRUE(CopyFileA(ModuleBesideTest("KelvoranHost.dll").c_str(), path.c_str(), FALSE)) << path;
    if (library) {
      lib = dir + "\\Kelvoran.dll";
      EXPECT_TRUE(CopyFileA(ModuleBesideTest(library).c_str(), lib.c_str(), FALSE)) << lib;
    }
    module = LoadLibraryA(path.c_str());
    EXPECT_NE(module, nullptr) << path;
  }
  // A new object of `clsid` straight from the module's class factory.
  ComPtr<IUnknown>& Create(const GUID& clsid, ComPtr<IUnknown>& out) const {
    auto get = reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    ComPtr<IClassFactory> factory;
    if (get && SUCCEEDED(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
      factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&out));
    return out;
  }
  HRESULT CanUnloadNow() const {
    auto f = reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    return f ? f() : E_NOTIMPL;
  }
  std::string dir, path, lib;
  HMODULE module = nullptr;
};

const GUID& Clsid(int row) { return *kKelvoranClasses[row].effect_clsid; }

class SpyAdapter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    com_ = new fxhost::ComApartment;
    // The test's own folder holds the real Kelvoran.dll: the adapters must not take it.
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string bin = exe;
    SetCurrentDirectoryA(bin.substr(0, bin.find_last_of('\\')).c_str());
    spy_ = new Installed("kh-spy", "SpyHost.dll", "SpyEffects.dll");
    none_ = new Installed("kh-none", "NoLibraryHost.dll", nullptr);
    no_export_ = new Installed("kh-noexport", "NoExportHost.dll", "SpyNoExport.dll");
    HMODULE spy_lib = GetModuleHandleA(spy_->lib.c_str());
    ASSERT_NE(spy_lib, nullptr) << "the spy was not loaded from the adapter's folder";
    log_ = reinterpret_cast<spy::SpyLog* (*)()>(reinterpret_cast<void*>(GetProcAddress(spy_lib, "GetSpyLog")))();
  }
  static void TearDownTestSuite() {
    delete spy_;
    delete none_;
    delete no_export_;
    delete com_;
  }

  static fxhost::ComApartment* com_;
  static Installed *spy_, *none_, *no_export_;
  static spy::SpyLog* log_;
};
fxhost::ComApartment* SpyAdapter::com_ = nullptr;
Installed *SpyAdapter::spy_ = nullptr, *SpyAdapter::none_ = nullptr, *SpyAdapter::no_export_ = nullptr;
spy::SpyLog* SpyAdapter::log_ = nullptr;

// The static record as the SDK part saves it, without InitNew.
std::vector<uint8_t> StaticRecord(IUnknown* object) {
  ComPtr<IDXTSfAutomation> automation;
  IStream* s = nullptr;
  std::vector<uint8_t> bytes;
  if (SUCCEEDED(object->QueryInterface(__uuidof(IDXTSfAutomation), reinterpret_cast<void**>(&automation))) &&
      SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &s)) && SUCCEEDED(automation->SavePropsToStream(s)))
    bytes = fxhost::BytesOf(s);
  if (s) s->Release();
  return bytes;
}

Picture Solid(int w, int h, uint32_t bgra) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memcpy(p.row(y) + 4 * x, &bgra, 4);
  return p;
}

// The first object of a class starts from zeros; the construction fills the
// class's presets from the library, which InitNew then loads.
TEST_F(SpyAdapter, PresetsFromTheLibraryBeside) {
  ComPtr<IUnknown> first;
  ASSERT_TRUE(spy_->Create(Clsid(0), first));
  {
    ComPtr<IPersistStreamInit> persist;
    ASSERT_EQ(first.As(persist), S_OK);
    ULARGE_INTEGER size{};
    persist->GetSizeMax(&size);
    EXPECT_EQ(size.QuadPart, 48u);
  }
  EXPECT_EQ(StaticRecord(first.get()), std::vector<uint8_t>(48, 0)) << "the first object starts from zeros";
  TransformHost raw;  // Adopt runs InitNew: preset 0
  std::string error;
  ASSERT_TRUE(raw.Adopt(first.get(), error)) << error;
  BoxFoldProps r = fxhost::CurrentRecord<BoxFoldProps>(raw);
  EXPECT_EQ(r.count, 5);  // five cells of six described parameters
  EXPECT_EQ(r.toggle, 0);
  for (int i = 0; i < 5; ++i) {
    const ParamValue want = spy::PresetCell(0, i);
    EXPECT_EQ(std::memcmp(&r.cells[i], &want, 8), 0) << i;
  }
  ASSERT_EQ(raw.ApplyPreset(1), S_OK);
  r = fxhost::CurrentRecord<BoxFoldProps>(raw);
  EXPECT_EQ(r.cells[2].words[0], 0u) << "a refused preset value leaves the cell as it was";
  const ParamValue colour = spy::PresetCell(1, 3);
  EXPECT_EQ(std::memcmp(&r.cells[3], &colour, 8), 0);
  EXPECT_EQ(raw.ApplyPreset(3), E_INVALIDARG);

  // Names: bounded and terminated, refused outside the copied presets.
  wchar_t name[8];
  for (LONG bad : {-1L, 3L}) EXPECT_EQ(raw.presets()->GetPresetName(bad, name, 8), E_INVALIDARG) << bad;
  wmemset(name, L'#', 8);
  ASSERT_EQ(raw.presets()->GetPresetName(2, name, 8), S_OK);
  EXPECT_STREQ(name, L"A spy p");
  EXPECT_EQ(raw.PresetNames(), (std::vector<std::wstring>{L"Spy One", L"Spy Two", L"A spy preset with a long name"}));

  // A second object of the class starts from the filled row 0.
  ComPtr<IUnknown> second;
  ASSERT_TRUE(spy_->Create(Clsid(0), second));
  ASSERT_EQ(raw.ApplyPreset(0), S_OK);
  std::vector<uint8_t> row0;
  ASSERT_EQ(raw.GetRecord(row0), S_OK);
  EXPECT_EQ(StaticRecord(second.get()), row0);
}

// One frame: the records, the parameters through IVideoHost, one fresh
// effect created and released.
TEST_F(SpyAdapter, FrameHandedToAFreshEffect) {
  ComPtr<IUnknown> object;
  ASSERT_TRUE(spy_->Create(Clsid(7), object));  // Magiccarpet: 4 cells
  TransformHost host;
  std::string error;
  ASSERT_TRUE(host.Adopt(object.get(), error)) << error;
  object.Reset();
  const Picture a = Solid(8, 6, 0xFF0000FFu), b = Solid(8, 6, 0xFF00FF00u);
  const struct {
    float progress;
    bool host_info, bottom_up;
    int64_t time;
    double rate, duration;
    int frame;
  } cases[] = {
      {0.5f, true, false, 25000000, 29.97, 5.0, 74},
      {0.0f, true, true, 25000000, 29.97, 1.0, 74},
      {0.25f, false, false, 25000000, 29.97, 0.0, 0},  // no surface record: time and rate 0
  };
  const ULONG refs_before = host.object()->AddRef() - 1;
  host.object()->Release();
  for (const auto& c : cases) {
    SurfaceOptions o;
    o.host_info = c.host_info;
    o.bottom_up = c.bottom_up;
    o.info.time = c.time;
    o.info.frameRate = c.rate;
    const int created = log_->effects_created, alive = log_->effects_alive, calls = log_->process_calls;
    ASSERT_EQ(host.SetProgress(c.progress), S_OK);
    Picture out;
    ASSERT_EQ(host.Render({&a, &b}, 8, 6, o, out), S_OK);
    EXPECT_EQ(log_->effects_created, created + 1);
    EXPECT_EQ(log_->effects_alive, alive);
    EXPECT_EQ(log_->process_calls, calls + 1);
    EXPECT_EQ(log_->last_index, 7);
    const spy::FrameInfo& info = log_->info;
    EXPECT_EQ(info.size, 48);
    EXPECT_EQ(info.valid_mask, 31);
    EXPECT_EQ(info.progress, static_cast<double>(c.progress));
    EXPECT_DOUBLE_EQ(info.time, c.host_info ? 2.5 : 0.0);
    EXPECT_DOUBLE_EQ(info.duration, c.duration);
    EXPECT_EQ(info.frame_rate, c.host_info ? c.rate : 0.0);
    EXPECT_EQ(info.frame_number, c.frame);
    EXPECT_EQ(info.closing, 3);
    for (const spy::VideoFrame* f : {&log_->a, &log_->b, &log_->destination}) {
      EXPECT_EQ(f->width, 8);
      EXPECT_EQ(f->height, 6);
      EXPECT_EQ(f->stride, c.bottom_up ? -32 : 32);
      EXPECT_EQ(f->bytes_per_pixel, 4);
      EXPECT_EQ(f->reserved[0] | f->reserved[1] | f->tag, 0);
    }
    EXPECT_EQ(log_->allocator_answer, E_NOINTERFACE);
    EXPECT_EQ(log_->host_refs_changed, 0);
    uint32_t px;
    std::memcpy(&px, out.row(5) + 28, 4);
    EXPECT_EQ(px, spy::kPaint);
  }
  const ULONG refs_after = host.object()->AddRef() - 1;
  host.object()->Release();
  EXPECT_EQ(refs_after, refs_before);
  // The four described cells answered with their kinds, the rest refused untouched.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(log_->answered[i]) << i;
  EXPECT_FALSE(log_->answered[4] || log_->answered[5]);
  EXPECT_FALSE(log_->past_end_answer || log_->negative_answer || log_->wrong_kind_answer);
  EXPECT_TRUE(log_->untouched_after_refusals);
  const int alive = log_->effects_alive;
  host.Release();
  EXPECT_EQ(log_->effects_alive, alive - 1) << "the kept effect goes with the object";
}

// A lock pitch of 2562 bytes is handed on as a stride of 2560, -2562 as -2560.
TEST_F(SpyAdapter, PitchCutToWholePixels) {
  ComPtr<IUnknown> object;
  ASSERT_TRUE(spy_->Create(Clsid(2), object));
  TransformHost host;
  std::string error;
  ASSERT_TRUE(host.Adopt(object.get(), error));
  const Picture a = Solid(640, 2, 0xFF0000FFu);
  for (bool bottom_up : {false, true}) {
    SurfaceOptions o;
    o.bottom_up = bottom_up;
    o.row_padding = 2;
    Picture out;
    ASSERT_EQ(host.Render({&a, &a}, 640, 2, o, out), S_OK);
    for (const spy::VideoFrame* f : {&log_->a, &log_->b, &log_->destination})
      EXPECT_EQ(f->stride, bottom_up ? -2560 : 2560);
  }
}

// Keys interpolated by kind; corrupt numbers reach the library in 0..1 while
// the stored record keeps its bytes.
TEST_F(SpyAdapter, LibrarySeesTheCurrentSaneRecord) {
  ComPtr<IUnknown> object;
  ASSERT_TRUE(spy_->Create(Clsid(0), object));
  TransformHost host;
  std::string error;
  ASSERT_TRUE(host.Adopt(object.get(), error));
  BoxFoldProps ka{}, kb{};
  ka.count = kb.count = 5;
  ka.cells[0] = ParamValue::Point(0.0f, 1.0f);
  kb.cells[0] = ParamValue::Point(1.0f, 0.0f);
  ka.cells[1] = ParamValue::Menu(2);
  kb.cells[1] = ParamValue::Menu(9);
  ka.cells[2] = ParamValue::Slider(0.2f);
  kb.cells[2] = ParamValue::Slider(0.6f);
  ka.cells[3] = ParamValue::Colour(0xAAFF0000u);
  kb.cells[3] = ParamValue::Colour(0x000000FFu);
  ka.cells[4] = ParamValue{{0x0101, 5}};
  const Picture a = Solid(4, 4, 0xFF000000u);
  Picture out;
  ASSERT_EQ(host.SetKeys(fxhost::RecordBytes(ka), fxhost::RecordBytes(kb), 0.25), S_OK);
  ASSERT_EQ(host.Render({&a, &a}, 4, 4, SurfaceOptions{}, out), S_OK);
  EXPECT_EQ(log_->cells[0].x(), 0.25f);
  EXPECT_EQ(log_->cells[0].y(), 0.75f);
  EXPECT_EQ(log_->cells[1].words[0], 2u);
  EXPECT_EQ(log_->cells[1].words[1], 0u);
  EXPECT_FLOAT_EQ(log_->cells[2].slider(), 0.3f);
  EXPECT_EQ(log_->cells[3].words[0], 0x00BF003Fu);
  EXPECT_EQ(log_->cells[4].words[0], 1u);
  EXPECT_EQ(log_->cells[4].words[1], 0u);

  host.automation()->SetAnimated(FALSE);
  BoxFoldProps bad = ka;
  bad.cells[0] = ParamValue::Point(std::nanf(""), -INFINITY);
  bad.cells[2] = ParamValue::Slider(7.5f);
  ASSERT_EQ(host.SetRecord(fxhost::RecordBytes(bad)), S_OK);
  ASSERT_EQ(host.Render({&a, &a}, 4, 4, SurfaceOptions{}, out), S_OK);
  EXPECT_EQ(log_->cells[0].x(), 0.0f);
  EXPECT_EQ(log_->cells[0].y(), 0.0f);
  EXPECT_EQ(log_->cells[2].slider(), 1.0f);
  EXPECT_EQ(log_->cells[3].words[0], 0xAAFF0000u) << "a static record goes as stored";
  std::vector<uint8_t> stored;
  ASSERT_EQ(host.GetRecord(stored), S_OK);
  EXPECT_EQ(stored, fxhost::RecordBytes(bad));
}

// An input that holds less than the output is refused: the output unchanged, the library not called.
TEST_F(SpyAdapter, SmallerInputRefused) {
  ComPtr<IUnknown> object;
  ASSERT_TRUE(spy_->Create(Clsid(1), object));
  TransformHost host;
  std::string error;
  ASSERT_TRUE(host.Adopt(object.get(), error));
  fxhost::MemorySurface* a = fxhost::MemorySurface::Create(8, 8);
  fxhost::MemorySurface* b = fxhost::MemorySurface::Create(8, 4);
  fxhost::MemorySurface* out = fxhost::MemorySurface::Create(8, 8);
  const Picture start = Solid(8, 8, 0xFF112233u);
  out->Write(start);
  IUnknown* ins[] = {static_cast<IDXSurface*>(a), static_cast<IDXSurface*>(b)};
  IUnknown* outs[] = {static_cast<IDXSurface*>(out)};
  const int calls = log_->process_calls;
  ASSERT_EQ(host.transform()->Setup(ins, 2, outs, 1, 0), S_OK);
  EXPECT_TRUE(FAILED(host.transform()->Execute(nullptr, nullptr, nullptr)));
  host.transform()->Setup(nullptr, 0, nullptr, 0, 0);
  EXPECT_EQ(out->Read().bgra, start.bgra);
  EXPECT_EQ(log_->process_calls, calls);
  for (IUnknown* s : {ins[0], ins[1], outs[0]}) s->Release();
}

// The page of `row`'s class from the spy's adapter, in a frame over a new
// object of the class.
struct SpyPage {
  ComPtr<IUnknown> object, made;
  TransformHost host;
  fxhost::PageFrame frame;
  SpyPage(const Installed& adapter, int row) {
    std::string error;
    EXPECT_TRUE(adapter.Create(Clsid(row), object));
    EXPECT_TRUE(host.Adopt(object.get(), error)) << error;
    ComPtr<IPropertyPage> page;
    EXPECT_TRUE(adapter.Create(*kKelvoranClasses[row].page_clsid, made));
    if (made) made->QueryInterface(IID_IPropertyPage, reinterpret_cast<void**>(&page));
    EXPECT_TRUE(page && frame.Open(page.get(), object.get(), kKelvoranClasses[row].effect_class, error)) << error;
    fxhost::PumpMessages(50);
  }
  uint8_t Toggle() const {
    std::vector<uint8_t> record;
    return SUCCEEDED(host.GetRecord(record)) && record.size() > 4 ? record[4] : 0xFF;
  }
};

int RowOf(const char* name) {
  for (const AdapterClassRow& row : kKelvoranClasses)
    if (std::strcmp(row.effect_class, name) == 0) return row.index;
  return -1;
}

// The help button of the Flyaway page asks the library for context 105.
TEST_F(SpyAdapter, FlyawayHelpButtonAsksForContext105) {
  SpyPage p(*spy_, RowOf("Flyaway"));
  HWND help = GetDlgItem(p.frame.page_window(), 1990);
  ASSERT_NE(help, nullptr);
  const int calls = log_->help_calls;
  SendMessageA(help, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(help, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  fxhost::PumpMessages(50);
  EXPECT_EQ(log_->help_calls, calls + 1);
  EXPECT_EQ(log_->help_context, 105);
}

// The page's eyedropper: its first click sets the bypass, so that every
// effect of the module copies a source (B past progress 0.5), and flips the
// record's toggle to 1 in the object; the second click clears the bypass and
// flips the toggle back.
TEST_F(SpyAdapter, PageEyedropperBypassesEveryEffectAndFlipsTheToggle) {
  SpyPage p(*spy_, RowOf("BoxFold"));
  HWND dropper = ChildOfClass(p.frame.page_window(), "Ostrany Dropper");
  ASSERT_NE(dropper, nullptr);
  ComPtr<IUnknown> other_object;
  ASSERT_TRUE(spy_->Create(Clsid(RowOf("Twist")), other_object));
  TransformHost other;
  std::string error;
  ASSERT_TRUE(other.Adopt(other_object.get(), error));
  const Picture a = Solid(6, 4, 0xFF0000FFu), b = Solid(6, 4, 0xFF00FF00u);
  ASSERT_EQ(other.SetProgress(0.75f), S_OK);
  EXPECT_EQ(p.Toggle(), 0);
  SendMessageA(dropper, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(dropper, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(p.Toggle(), 1);
  const int calls = log_->process_calls;
  Picture out;
  ASSERT_EQ(other.Render({&a, &b}, 6, 4, SurfaceOptions{}, out), S_OK);
  EXPECT_EQ(out.bgra, b.bgra);
  EXPECT_EQ(log_->process_calls, calls);
  SendMessageA(dropper, WM_MOUSEMOVE, 0, MAKELPARAM(200, 100));
  SendMessageA(dropper, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 100));
  EXPECT_EQ(p.Toggle(), 0);
  ASSERT_EQ(other.Render({&a, &b}, 6, 4, SurfaceOptions{}, out), S_OK);
  EXPECT_EQ(log_->process_calls, calls + 1);
  EXPECT_EQ(out.bgra, Solid(6, 4, spy::kPaint).bgra);
}

// No library, or one without the export: no parameters, no presets, the output unchanged.
TEST_F(SpyAdapter, WithoutALibraryTheOutputStays) {
  for (const Installed* adapter : {none_, no_export_}) {
    for (int row : {0, 12}) {
      ComPtr<IUnknown> object;
      ASSERT_TRUE(adapter->Create(Clsid(row), object)) << adapter->path;
      TransformHost host;
      std::string error;
      ASSERT_TRUE(host.Adopt(object.get(), error));
      object.Reset();
      EXPECT_TRUE(host.PresetNames().empty());
      wchar_t name[8];
      EXPECT_EQ(host.presets()->GetPresetName(0, name, 8), E_INVALIDARG);
      EXPECT_EQ(host.ApplyPreset(0), E_INVALIDARG);
      std::vector<uint8_t> record;
      ASSERT_EQ(host.GetRecord(record), S_OK);
      EXPECT_EQ(record, std::vector<uint8_t>(8 + 8 * kKelvoranClasses[row].params, 0));
      const Picture a = Solid(6, 4, 0xFF0000FFu), b = Solid(6, 4, 0xFF00FF00u), start = Solid(6, 4, 0xFF445566u);
      Picture out;
      ASSERT_EQ(host.SetProgress(0.75f), S_OK);
      ASSERT_EQ(host.Render({&a, &b}, 6, 4, SurfaceOptions{}, out, &start), S_OK);
      EXPECT_EQ(out.bgra, start.bgra);
    }
    EXPECT_EQ(adapter->CanUnloadNow(), S_OK);
  }
}

// Objects of a class constructed at once on several threads: the one that
// fills the class's presets starts from zeros, every other one from the
// filled row 0, never from a half-written row.
TEST_F(SpyAdapter, PresetTableFilledOnceUnderConstructionsAtOnce) {
  constexpr int kThreads = 4, kEach = 16;
  const int row = spy::kSlowEffect;  // a class no other test constructs first
  std::vector<std::vector<uint8_t>> records(kThreads * kEach);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      for (int i = 0; i < kEach; ++i) {
        ComPtr<IUnknown> object;
        if (spy_->Create(Clsid(row), object)) records[t * kEach + i] = StaticRecord(object.get());
      }
      CoUninitialize();
    });
  for (std::thread& t : threads) t.join();
  const size_t size = 8 + 8 * static_cast<size_t>(kKelvoranClasses[row].params);
  std::vector<uint8_t> row0(size, 0);
  const int32_t count = kKelvoranClasses[row].params < spy::kParams ? kKelvoranClasses[row].params : spy::kParams;
  std::memcpy(row0.data(), &count, 4);
  for (int i = 0; i < count; ++i) {
    const ParamValue v = spy::PresetCell(0, i);
    std::memcpy(row0.data() + 8 + 8 * i, &v, 8);
  }
  int zeros = 0;
  for (const std::vector<uint8_t>& r : records) {
    if (r == std::vector<uint8_t>(size, 0)) ++zeros;
    else EXPECT_EQ(r, row0);
  }
  EXPECT_EQ(zeros, 1);
}

// A dynamic unload of the adapter frees the library it loaded.
TEST_F(SpyAdapter, UnloadingTheAdapterFreesTheLibrary) {
  Installed extra("kh-unload", "UnloadHost.dll", "SpyEffects.dll");
  ASSERT_NE(GetModuleHandleA(extra.lib.c_str()), nullptr);
  ASSERT_TRUE(FreeLibrary(extra.module));
  EXPECT_EQ(GetModuleHandleA(extra.path.c_str()), nullptr);
  EXPECT_EQ(GetModuleHandleA(extra.lib.c_str()), nullptr);
}

// The object answers IMarshal through its free-threaded marshaler and can
// live inside an outer object.
TEST_F(SpyAdapter, MarshalerAndAggregation) {
  ComPtr<IUnknown> object;
  ASSERT_TRUE(spy_->Create(Clsid(4), object));
  ComPtr<IMarshal> marshal;
  EXPECT_EQ(object.As(marshal), S_OK);
  ComPtr<IUnknown> outer_object;
  ASSERT_TRUE(spy_->Create(Clsid(5), outer_object));
  auto get = reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(
      reinterpret_cast<void*>(GetProcAddress(spy_->module, "DllGetClassObject")));
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(get(Clsid(4), IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  ComPtr<IUnknown> inner;
  EXPECT_EQ(factory->CreateInstance(outer_object.get(), __uuidof(IDXTransform), reinterpret_cast<void**>(&inner)),
            CLASS_E_NOAGGREGATION);
  ASSERT_EQ(factory->CreateInstance(outer_object.get(), IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
  ComPtr<IDXTransform> transform;
  EXPECT_EQ(inner.As(transform), S_OK);
}

}  // namespace
}  // namespace effecthost
