// PictovaHost's classes built into this test with the spy library as the
// loader's library, so the test can set the eyedropper flag they read; and
// PictovaHost.dll copied into a folder without any library.
#include <gtest/gtest.h>
#include <windows.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "effecthost/tests/spy_library.h"
#include "effecthost/win/pictovahost/classes.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace effecthost::pictova {
namespace {

using fx::com::ComPtr;
using fxhost::ModuleBesideTest;
using fxhost::Picture;
using fxhost::SurfaceOptions;
using fxhost::TransformHost;

Picture Solid(int w, int h, uint32_t bgra) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memcpy(p.row(y) + 4 * x, &bgra, 4);
  return p;
}

// A fixture with its own colour in every pixel, opaque.
Picture Ramp(int w, int h) {
  Picture p(w, h);
  for (size_t i = 0; i < p.bgra.size(); i += 4) {
    p.bgra[i] = static_cast<uint8_t>(i / 4);
    p.bgra[i + 1] = static_cast<uint8_t>(i / 7);
    p.bgra[i + 2] = 200;
    p.bgra[i + 3] = 255;
  }
  return p;
}

template <class T>
bool Make(TransformHost& host) {
  ComPtr<IUnknown> object;
  if (FAILED(T::CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)))) return false;
  std::string error;
  return host.Adopt(object.get(), error);
}

template <class Record>
std::vector<uint8_t> Bytes(const Record& r) {
  return fxhost::RecordBytes(r);
}

class PictovaSpy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    com_ = new fxhost::ComApartment;
    const std::string spy = ModuleBesideTest("SpyEffects.dll");
    ASSERT_TRUE(TheLoader().Load(spy.c_str())) << spy;
    HMODULE module = GetModuleHandleA(spy.c_str());
    ASSERT_NE(module, nullptr);
    log_ = reinterpret_cast<spy::SpyLog* (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "GetSpyLog")))();
  }
  static void TearDownTestSuite() {
    SetEyedropperBypass(false);
    TheLoader().Unload();
    delete com_;
  }
  void SetUp() override { ResetLog(); }
  static void ResetLog() {
    const int32_t created = log_->effects_created, alive = log_->effects_alive;
    std::memset(log_, 0, sizeof *log_);
    log_->effects_created = created;
    log_->effects_alive = alive;
  }
  static fxhost::ComApartment* com_;
  static spy::SpyLog* log_;
};
fxhost::ComApartment* PictovaSpy::com_ = nullptr;
spy::SpyLog* PictovaSpy::log_ = nullptr;

uint32_t WordOf(const ::effectlib::ParamValue& v) { return v.words[0]; }

// The library sees one source (B null) and the class's record view as its
// host: each parameter number the record maps is answered with its field,
// whatever kind is asked, and nothing else.
TEST_F(PictovaSpy, TemplateClassesAnswerFromTheirRecord) {
  const Picture in = Ramp(8, 6);
  {
    TransformHost host;
    ASSERT_TRUE(Make<AirBrush>(host));
    ASSERT_EQ(host.SetRecord(Bytes(tAIRBRUSHPROPS{0.6f, 0.2f})), S_OK);
    Picture out;
    ASSERT_EQ(host.Render({&in}, 8, 6, SurfaceOptions{}, out), S_OK);
    EXPECT_EQ(log_->process_calls, 1);
    EXPECT_EQ(log_->last_index, 0);
    EXPECT_EQ(log_->b.data, nullptr);
    EXPECT_EQ(log_->b.width, 0) << "source B is null";
    EXPECT_EQ(log_->a.width, 8);
    EXPECT_EQ(log_->allocator_answer, E_NOINTERFACE);
    EXPECT_EQ(log_->host_refs_changed, 0);
    const bool answered[spy::kParams] = {true, true, false, false, false, false};
    for (int i = 0; i < spy::kParams; ++i) EXPECT_EQ(log_->answered[i], answered[i]) << i;
    EXPECT_EQ(WordOf(log_->cells[0]), std::bit_cast<uint32_t>(0.6f));
    EXPECT_EQ(WordOf(log_->cells[1]), std::bit_cast<uint32_t>(0.2f));
    EXPECT_EQ(log_->cells[0].words[1], 0x5C5C5C5Cu) << "only the field's 4 bytes are written";
    EXPECT_FALSE(log_->past_end_answer);
    EXPECT_FALSE(log_->negative_answer);
    EXPECT_TRUE(log_->untouched_after_refusals);
    EXPECT_EQ(std::memcmp(out.row(0), &spy::kPaint, 4), 0);
  }
  {
    TransformHost host;
    ASSERT_TRUE(Make<DreamGlow>(host));
    tDREAMGLOWPROPS r{Rgb(1, 2, 3), 0.25f, 0.75f, 1, {}};
    ASSERT_EQ(host.SetRecord(Bytes(r)), S_OK);
    Picture out;
    ASSERT_EQ(host.Render({&in}, 8, 6, SurfaceOptions{}, out), S_OK);
    const bool answered[spy::kParams] = {true, true, true, false, false, false};
    for (int i = 0; i < spy::kParams; ++i) EXPECT_EQ(log_->answered[i], answered[i]) << i;
    EXPECT_EQ(WordOf(log_->cells[0]), Rgb(1, 2, 3));
    EXPECT_EQ(WordOf(log_->cells[2]), std::bit_cast<uint32_t>(0.75f));
  }
}

// Animated keys: the library sees the record interpolated field by field.
TEST_F(PictovaSpy, KeysAreInterpolatedFieldByField) {
  TransformHost host;
  ASSERT_TRUE(Make<Colorize>(host));
  tCOLORIZEPROPS a = TemplatePresets<tCOLORIZEPROPS>::kRows[0], b = a;
  a.colour_a = Rgb(0, 0, 0);
  b.colour_a = Rgb(255, 255, 255);
  a.saturation = 0.2f;
  b.saturation = 0.6f;
  ASSERT_EQ(host.SetKeys(Bytes(a), Bytes(b), 0.5), S_OK);
  const Picture in = Ramp(4, 4);
  Picture out;
  ASSERT_EQ(host.Render({&in}, 4, 4, SurfaceOptions{}, out), S_OK);
  ASSERT_EQ(log_->process_calls, 1);
  EXPECT_EQ(WordOf(log_->cells[0]), Rgb(127, 127, 127));
  EXPECT_EQ(WordOf(log_->cells[2]), a.colour_b);
}

// NaN, infinities and numbers outside 0..1 reach the library sanitised; the
// stored record keeps its bytes.
TEST_F(PictovaSpy, StoredNumbersReachTheLibrarySanitised) {
  TransformHost host;
  ASSERT_TRUE(Make<Metallic>(host));
  tMETALLICPROPS r{0xFF123456u, std::nanf(""), INFINITY, -0.5f, 7.0f, 0.5f, 3, {9, 9, 9}};
  ASSERT_EQ(host.SetRecord(Bytes(r)), S_OK);
  const Picture in = Ramp(4, 4);
  Picture out;
  ASSERT_EQ(host.Render({&in}, 4, 4, SurfaceOptions{}, out), S_OK);
  EXPECT_EQ(WordOf(log_->cells[0]), 0xFF123456u);  // a colour as stored
  EXPECT_EQ(WordOf(log_->cells[1]), std::bit_cast<uint32_t>(0.0f));
  EXPECT_EQ(WordOf(log_->cells[2]), std::bit_cast<uint32_t>(0.0f));
  EXPECT_EQ(WordOf(log_->cells[3]), std::bit_cast<uint32_t>(0.0f));
  EXPECT_EQ(WordOf(log_->cells[4]), std::bit_cast<uint32_t>(1.0f));
  EXPECT_EQ(WordOf(log_->cells[5]), std::bit_cast<uint32_t>(0.5f));
  std::vector<uint8_t> stored;
  ASSERT_EQ(host.GetRecord(stored), S_OK);
  EXPECT_EQ(stored, Bytes(r));
}

// A panel class over the spy: its cells by the kinds the library described, B null.
TEST_F(PictovaSpy, PanelClassesUseTheParameterBlock) {
  TransformHost host;
  ASSERT_TRUE(Make<Ghost>(host));
  std::vector<uint8_t> record;
  ASSERT_EQ(host.GetRecord(record), S_OK);
  ASSERT_EQ(record.size(), 72u);
  int32_t count = 0;
  std::memcpy(&count, record.data(), 4);
  EXPECT_EQ(count, spy::kParams);  // six of eight cells described
  const Picture in = Ramp(8, 6);
  Picture out;
  ASSERT_EQ(host.Render({&in}, 8, 6, SurfaceOptions{}, out), S_OK);
  EXPECT_EQ(log_->process_calls, 1);
  EXPECT_EQ(log_->last_index, rows::Ghost);
  EXPECT_EQ(log_->b.data, nullptr);
  EXPECT_TRUE(log_->answered[2]);
  EXPECT_FALSE(log_->wrong_kind_answer);
}

// While a colour is picked every class copies its input, except AirBrush,
// which still calls the library.
TEST_F(PictovaSpy, EyedropperCopiesTheInputExceptForAirBrush) {
  const Picture in = Ramp(10, 7);
  SetEyedropperBypass(true);
  for (const bool bottom_up : {false, true}) {
    SurfaceOptions o;
    o.bottom_up = bottom_up;
    o.row_padding = 8;  // whole pixels: each surface its own stride
    TransformHost ghost, colorize, air;
    ASSERT_TRUE(Make<Ghost>(ghost));
    ASSERT_TRUE(Make<Colorize>(colorize));
    ASSERT_TRUE(Make<AirBrush>(air));
    Picture out;
    ASSERT_EQ(ghost.Render({&in}, 10, 7, o, out), S_OK);
    EXPECT_EQ(out.bgra, in.bgra);
    ASSERT_EQ(colorize.Render({&in}, 10, 7, o, out), S_OK);
    EXPECT_EQ(out.bgra, in.bgra);
    EXPECT_EQ(log_->process_calls, 0);
    ASSERT_EQ(air.Render({&in}, 10, 7, o, out), S_OK);
    EXPECT_EQ(log_->process_calls, 1);
    EXPECT_EQ(out.bgra, Solid(10, 7, spy::kPaint).bgra);
    ResetLog();
  }
  SetEyedropperBypass(false);
  TransformHost ghost;
  ASSERT_TRUE(Make<Ghost>(ghost));
  Picture out;
  ASSERT_EQ(ghost.Render({&in}, 10, 7, SurfaceOptions{}, out), S_OK);
  EXPECT_EQ(log_->process_calls, 1);
}

// PictovaHost.dll alone in a folder: the template classes still offer their
// presets (names from the module's strings) and leave the output unchanged;
// the panel classes offer nothing.
TEST(PictovaHostAlone, WithoutTheLibraryTemplatesKeepTheirPresets) {
  fxhost::ComApartment com;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string dir = std::string(temp) + "ph-none-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(dir.c_str(), nullptr);
  const std::string path = dir + "\\PictovaHost.dll";
  ASSERT_TRUE(CopyFileA(ModuleBesideTest("PictovaHost.dll").c_str(), path.c_str(), FALSE));
  HMODULE module = LoadLibraryA(path.c_str());
  ASSERT_NE(module, nullptr);
  auto get = reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  ASSERT_NE(get, nullptr);
  auto create = [&](const GUID& clsid, TransformHost& host) {
    ComPtr<IClassFactory> factory;
    ComPtr<IUnknown> object;
    ASSERT_EQ(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    std::string error;
    ASSERT_TRUE(host.Adopt(object.get(), error)) << error;
  };
  const Picture in = Ramp(6, 4), start = Solid(6, 4, 0xFF445566u);
  {
    TransformHost air;
    create(pictova_ids::AirBrush, air);
    const std::vector<std::wstring> names = air.PresetNames();
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], L"Air Brushed");
    EXPECT_EQ(names[5], L"Touch Up");
    EXPECT_EQ(air.ApplyPreset(2), S_OK);
    Picture out;
    ASSERT_EQ(air.Render({&in}, 6, 4, SurfaceOptions{}, out, &start), S_OK);
    EXPECT_EQ(out.bgra, start.bgra);
    TransformHost ghost;
    create(pictova_ids::Ghost, ghost);
    EXPECT_TRUE(ghost.PresetNames().empty());
    std::vector<uint8_t> record;
    ASSERT_EQ(ghost.GetRecord(record), S_OK);
    EXPECT_EQ(record, std::vector<uint8_t>(72, 0));
    ASSERT_EQ(ghost.Render({&in}, 6, 4, SurfaceOptions{}, out, &start), S_OK);
    EXPECT_EQ(out.bgra, start.bgra);
  }
  auto can_unload = reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  EXPECT_EQ(can_unload(), S_OK);
  FreeLibrary(module);
}

}  // namespace
}  // namespace effecthost::pictova
