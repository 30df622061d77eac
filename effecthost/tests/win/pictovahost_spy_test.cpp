// PictovaHost's classes built into this test with the spy library as the
// loader's library, so the test can set the eyedropper flag they read; and
// PictovaHost.dll copied into a folder without any library.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "effecthost/panel_math.h"
#include "effecthost/tests/spy_library.h"
#include "effecthost/win/pictovahost/classes.h"
#include "testhost/transform/page_frame.h"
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
    RegisterControls(GetModuleHandleA(nullptr));  // the kit's bitmaps are this test's resources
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

// A template page made in this test (its dialog is a resource of the test),
// shown in a frame over `host`'s object.
template <class Effect>
struct OpenPage {
  using PageT = Page<Effect>;
  fx::com::CComObject<PageT>* page = nullptr;
  fxhost::PageFrame frame;
  explicit OpenPage(TransformHost& host) {
    EXPECT_EQ(fx::com::CComObject<PageT>::CreateInstance(&page), S_OK);
    std::string error;
    EXPECT_TRUE(frame.Open(page, host.object(), "page", error)) << error;
    fxhost::PumpMessages(50);
  }
  ~OpenPage() {
    frame.Close();
    page->Release();
  }
  HWND Item(int id) const { return GetDlgItem(frame.page_window(), id); }
  std::string Text(int id) const {
    char t[64] = {};
    GetWindowTextA(Item(id), t, sizeof t);
    return t;
  }
  // The text typed into edit `id`, then the edit losing the focus.
  void Type(int id, const char* text) const {
    SetWindowTextA(Item(id), text);
    SendMessageA(frame.page_window(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(Item(id)));
  }
  // A press and release at (x, y) of control `id`.
  void Click(int id, int x = 5, int y = 5) const {
    SendMessageA(Item(id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(Item(id), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
};

using TemplatePages = PictovaSpy;

// Typed percents are stored as fractions, clamped, and turn the knob; a word reads 0.
TEST_F(TemplatePages, TypedPercentStoresAndTurnsTheKnob) {
  TransformHost host;
  ASSERT_TRUE(Make<AirBrush>(host));
  OpenPage<AirBrush> p(host);
  EXPECT_EQ(p.Text(202), "35.0");  // "Air Brushed": spray 0.35
  EXPECT_EQ(p.Text(206), "100.0");
  const struct {
    const char* typed;
    float stored;
    int frame;
    const char* shown;
  } cases[] = {{"45", 0.45f, 20, "45.0"}, {"150", 1.0f, 44, "100.0"}, {"spray", 0.0f, 0, "0.0"},
               {"12.5", 0.125f, 5, "12.5"}};
  SetWindowTextA(p.Item(202), "80");  // a change of the text alone stores nothing
  EXPECT_EQ(fxhost::CurrentRecord<tAIRBRUSHPROPS>(host).spray, 0.35f);
  for (const auto& c : cases) {
    p.Type(202, c.typed);
    const auto r = fxhost::CurrentRecord<tAIRBRUSHPROPS>(host);  // applied at once
    EXPECT_EQ(r.spray, c.stored) << c.typed;
    EXPECT_EQ(r.edge, 1.0f) << c.typed;
    EXPECT_EQ(p.page->knob(0).frame(), c.frame) << c.typed;
    EXPECT_EQ(p.Text(202), c.shown) << c.typed;
  }
  EXPECT_EQ(p.frame.status_changes(), 0);
}

// The window's rectangle in its parent's client coordinates.
RECT InParent(HWND w) {
  RECT r = {};
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The controls take their bitmaps' sizes: each knob 48 x 48 with its edit
// under it, each swatch 48 x 42 with its eyedropper (48 x 28) under it.
TEST_F(TemplatePages, ControlsTakeTheirBitmapsAndPlaceTheirCompanions) {
  TransformHost host;
  ASSERT_TRUE(Make<Colorize>(host));
  OpenPage<Colorize> p(host);
  auto size = [](const RECT& r) { return std::pair{r.right - r.left, r.bottom - r.top}; };
  for (const KnobBinding& k : TemplatePageLayout<tCOLORIZEPROPS>::kKnobs) {
    const RECT knob = InParent(p.Item(k.knob)), edit = InParent(p.Item(k.edit));
    EXPECT_EQ(size(knob), (std::pair{48L, 48L})) << k.knob;
    EXPECT_EQ((std::array{edit.left, edit.top}), (std::array{knob.left + 3, knob.bottom})) << k.edit;
    EXPECT_EQ(size(edit), (std::pair{42L, 17L})) << k.edit;
  }
  for (const SwatchBinding& w : TemplatePageLayout<tCOLORIZEPROPS>::kSwatches) {
    const RECT swatch = InParent(p.Item(w.swatch)), dropper = InParent(p.Item(w.dropper));
    EXPECT_EQ(size(swatch), (std::pair{48L, 42L})) << w.swatch;
    EXPECT_EQ((std::array{dropper.left, dropper.top}), (std::array{swatch.left, swatch.bottom - 2})) << w.dropper;
    EXPECT_EQ(size(dropper), (std::pair{48L, 28L})) << w.dropper;
  }
  RECT title;
  GetClientRect(p.Item(kTemplateTitleId), &title);
  EXPECT_GT(title.right, 0);
  RECT help;
  GetClientRect(p.Item(kTemplateHelpId), &help);
  EXPECT_EQ(size(help), (std::pair{28L, 28L}));
}

// Each step of a knob drag writes its edit with one decimal and applies.
TEST_F(TemplatePages, KnobDragWritesItsEditAndAppliesEachChange) {
  TransformHost host;
  ASSERT_TRUE(Make<Colorize>(host));
  OpenPage<Colorize> p(host);
  HWND knob = p.Item(201);  // strength A, 0.44
  SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 100));
  for (const auto& [y, shown] : {std::pair{90, "49.0"}, std::pair{80, "54.0"}, std::pair{0, "94.0"}}) {
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, y));
    EXPECT_EQ(p.Text(202), shown) << y;
    EXPECT_EQ(PercentText(fxhost::CurrentRecord<tCOLORIZEPROPS>(host).strength_a), shown) << y;
  }
  SendMessageA(knob, WM_LBUTTONUP, 0, MAKELPARAM(20, 0));
  const auto r = fxhost::CurrentRecord<tCOLORIZEPROPS>(host);
  EXPECT_EQ(r.strength_b, 0.41f);  // the other fields as they were
  EXPECT_EQ(r.colour_a, Rgb(255, 190, 76));
}

// The eyedropper of the ink: the first click sets the bypass and flips the
// record's dropper byte; the second stores the pixel under the pointer in
// the ink alone and clears both.
TEST_F(TemplatePages, EyedropperPicksOnlyTheInk) {
  TransformHost host;
  ASSERT_TRUE(Make<LineDrawing>(host));
  OpenPage<LineDrawing> p(host);
  const auto before = fxhost::CurrentRecord<tLINEDRAWINGPROPS>(host);
  HWND dropper = p.Item(217);
  p.Click(217);
  EXPECT_TRUE(EyedropperBypass());
  auto picking = fxhost::CurrentRecord<tLINEDRAWINGPROPS>(host);
  EXPECT_EQ(picking.dropper, 1);
  EXPECT_EQ(picking.ink, before.ink);
  const Picture in = Ramp(6, 4);
  Picture out;
  ASSERT_EQ(host.Render({&in}, 6, 4, SurfaceOptions{}, out), S_OK);
  EXPECT_EQ(out.bgra, in.bgra);  // the frame shows its input while the user picks
  SendMessageA(dropper, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
  SendMessageA(dropper, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
  POINT at;
  GetCursorPos(&at);
  HDC screen = GetDC(nullptr);
  const COLORREF pixel = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  EXPECT_FALSE(EyedropperBypass());
  const auto after = fxhost::CurrentRecord<tLINEDRAWINGPROPS>(host);
  EXPECT_EQ(after.ink, pixel);
  EXPECT_EQ(after.paper, before.paper);
  EXPECT_EQ(after.density, before.density);
  EXPECT_EQ(after.dropper, 0);
}

// A preset the host applies reaches every knob and swatch; nothing is applied back.
TEST_F(TemplatePages, PresetRefreshesEveryControlWithoutApplying) {
  TransformHost host;
  ASSERT_TRUE(Make<Metallic>(host));
  OpenPage<Metallic> p(host);
  ASSERT_EQ(host.ApplyPreset(4), S_OK);  // "Halloween"
  fxhost::PumpMessages(100);
  const tMETALLICPROPS& preset = TemplatePresets<tMETALLICPROPS>::kRows[4];
  EXPECT_EQ(Bytes(fxhost::CurrentRecord<tMETALLICPROPS>(host)), Bytes(preset));
  EXPECT_EQ(Bytes(p.page->record()), Bytes(preset));
  const std::pair<int, float> edits[] = {{206, preset.shine}, {209, preset.complexity}, {211, preset.offset},
                                         {217, preset.metal}, {213, preset.picture}};
  for (const auto& [id, v] : edits) EXPECT_EQ(p.Text(id), PercentText(v)) << id;
  EXPECT_EQ(p.frame.status_changes(), 0);
}

// The help button asks the library for the class's context (LineDrawing: 105).
TEST_F(TemplatePages, HelpButtonAsksForTheClassContext) {
  TransformHost host;
  ASSERT_TRUE(Make<LineDrawing>(host));
  OpenPage<LineDrawing> p(host);
  p.Click(kTemplateHelpId);
  fxhost::PumpMessages(50);
  EXPECT_EQ(log_->help_calls, 1);
  EXPECT_EQ(log_->help_context, 105);
}

// Under the Chinese system locale the captions keep their texts, whether a
// CJK font is installed or the font mapper's substitute draws them; the
// title still fits its control.
TEST_F(TemplatePages, ChineseCaptionsAndTitle) {
  if (GetACP() != 936) GTEST_SKIP() << "needs the Chinese system locale";
  TransformHost host;
  ASSERT_TRUE(Make<LineDrawing>(host));
  OpenPage<LineDrawing> p(host);
  wchar_t title[32] = {};
  GetWindowTextW(p.Item(kTemplateTitleId), title, 32);
  EXPECT_STREQ(title, L"线条素描");
  std::vector<std::wstring> captions;
  for (HWND c = GetWindow(p.frame.page_window(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t cls[32] = {}, text[32] = {};
    GetClassNameW(c, cls, 32);
    GetWindowTextW(c, text, 32);
    if (_wcsicmp(cls, L"Static") == 0) captions.push_back(text);
  }
  std::sort(captions.begin(), captions.end());
  std::vector<std::wstring> expected = {L"密度", L"对比度", L"纸张", L"墨水"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(captions, expected);
  InvalidateRect(p.Item(kTemplateTitleId), nullptr, FALSE);
  UpdateWindow(p.Item(kTemplateTitleId));
  EXPECT_GE(p.page->title().drawn_height(), 12);
  EXPECT_LE(p.page->title().drawn_height(), 20);
  EXPECT_GT(TitleControl::Measure("\xCF\xDF\xCC\xF5").cx, 0);  // the name in GBK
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
