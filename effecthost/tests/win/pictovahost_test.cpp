// PictovaHost.dll beside the real Pictova.dll: registration, the classes'
// records and presets, and frames rendered through COM.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "effecthost/pictova_classes.h"
#include "effecthost/template_presets.h"
#include "effecthost/tests/win/adapter_fixture.h"
#include "effecthost/tests/win/page_children.h"
#include "testhost/effectlib/effect_host.h"
#include "testhost/effectlib/win/effect_library_module.h"
#include "testhost/picture.h"
#include "testhost/transform/memory_surface.h"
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

constexpr char kDll[] = "PictovaHost.dll";
// Appended to a class's CLSID key; the registration test wants this subkey under each effect class
// and wants it absent under each page class.
constexpr char kCategory[] = "\\Implemented Categories\\{C501EDBE-9E70-11D1-9053-00C04FD9189D}";

// "Ostrany " and the filter's name in Chinese, by library index (UTF-8 here).
const char* const kDisplayNames[10] = {"Ostrany 喷枪",     "Ostrany 着色",     "Ostrany 梦幻",     "Ostrany 双色",
                                       "Ostrany 线条素描", "Ostrany 金属化",   "Ostrany 彩色素描", "Ostrany 色彩溶解",
                                       "Ostrany 幽灵",     "Ostrany 手绘"};

// kDll and kPictovaClasses are passed as template arguments, which works because both name objects
// with static storage; a string literal could not stand in for kDll.
class PictovaHost : public RegisteredAdapter<kDll, kPictovaClasses> {};

// Finds the classes already registered, checks the keys, unregisters, checks that they are gone,
// then registers again. That last step belongs to the test: without it the DLL would stay
// unregistered for whatever runs next.
TEST_F(PictovaHost, RegistersTwentyClassesAndRemovesThem) {
  // Registration walks the class map with DuoChrome last: its pair holds the shared ProgIDs.
  const int duo = pictova_rows::DuoChrome;
  fxhost::ExpectRegistered({kDll, kDisplayNames[duo], ClsidText(pictova_ids::DuoChrome), kDisplayNames[duo],
                            ClsidText(pictova_ids::DuoChromePP), "Main.Plugin", ClsidText(pictova_ids::Library),
                            "Main 1.0 Type Library"});
  // Expected names are looked up by row.index, not by the position in the loop, so the order of
  // kPictovaClasses may change without touching kDisplayNames.
  for (const AdapterClassRow& row : kPictovaClasses) {
    const std::string effect = "CLSID\\" + ClsidText(*row.effect_clsid), page = "CLSID\\" + ClsidText(*row.page_clsid);
    EXPECT_EQ(ClassesText(effect), kDisplayNames[row.index]) << row.effect_class;
    EXPECT_EQ(ClassesText(page), kDisplayNames[row.index]) << row.page_class;
    // "Both" lets COM create the object directly in a single-threaded or a multithreaded
    // apartment, with no proxy between it and its caller.
    EXPECT_EQ(ClassesText(effect + "\\InprocServer32", "ThreadingModel"), "Both");
    EXPECT_EQ(ClassesText(page + "\\InprocServer32", "ThreadingModel"), "Both");
    EXPECT_EQ(ClassesText(effect + "\\TypeLib"), ClsidText(pictova_ids::Library));
    EXPECT_TRUE(ClassesHas(effect + kCategory)) << row.effect_class;
    EXPECT_FALSE(ClassesHas(page + kCategory)) << row.page_class;
  }
  std::string error;
  // The flag true unregisters and false registers, as the checks after this call and the closing
  // call show.
  ASSERT_TRUE(fxhost::RunRegsvr32(ModuleBesideTest(kDll), true, error)) << error;
  for (const AdapterClassRow& row : kPictovaClasses) {
    EXPECT_FALSE(ClassesHas("CLSID\\" + ClsidText(*row.effect_clsid))) << row.effect_class;
    EXPECT_FALSE(ClassesHas("CLSID\\" + ClsidText(*row.page_clsid))) << row.page_class;
  }
  // These keys belong to no single row: the ProgIDs are shared by the classes and the type library
  // serves the whole module, so the loop above would not notice them left behind.
  EXPECT_FALSE(ClassesHas("Main.Plugin"));
  EXPECT_FALSE(ClassesHas("Main.PluginPP"));
  EXPECT_FALSE(ClassesHas("TypeLib\\" + ClsidText(pictova_ids::Library)));
  ASSERT_TRUE(fxhost::RunRegsvr32(ModuleBesideTest(kDll), false, error)) << error;
}

TEST_F(PictovaHost, ResourcesOfTheModule) {
  fxhost::ExpectStrings(kDll,
                        {{105, L"Ostrany Air Brush"}, {106, L"CHANGE_THIS_HELPFILE"}, {107, L"CHANGE_THIS_DOCSTRING"},
                         {114, L"Ostrany Duo Chrome"}, {123, L"Ostrany Metallic"},
                         {124, L"OstranyPictova.chm::/Metallic.htm"}, {132, L"Ostrany Hand Drawn"},
                         {134, L"CHANGE_THIS_DOCSTRING"}},
                        {109, 108});
  for (const auto& d : {std::tuple{256, 180, 171}, std::tuple{257, 135, 170}, std::tuple{106, 139, 167}})
    fxhost::ExpectDialogUnits(kDll, std::get<0>(d), std::get<1>(d), std::get<2>(d));
  // Mapped as a data file, the DLL runs no code and loads none of its imports; finding resources
  // needs no more than that.
  HMODULE module = LoadLibraryExA(ModuleBesideTest(kDll).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  for (const AdapterClassRow& row : kPictovaClasses) {
    // Each class names its own registration script by number, so a number in the table without its
    // resource in the module shows up here under the class's name.
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(row.effect_script), "REGISTRY"), nullptr) << row.effect_class;
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(row.page_script), "REGISTRY"), nullptr) << row.page_class;
  }
  // Type 16 is RT_VERSION, and 1 is the id under which Windows looks for a module's version block.
  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)), nullptr);
  FreeLibrary(module);
}

// Template classes: their own presets, named from the string table with their
// blanks; a new object starts as preset 0.
TEST_F(PictovaHost, TemplateClassesStartAsTheirFirstPreset) {
  TransformHost air;
  Create(air, pictova_rows::AirBrush);
  // Read before any preset or record is set, so these are the values the object gave itself. They
  // are copied floats, not computed ones, which is why exact equality holds.
  const auto a = fxhost::CurrentRecord<tAIRBRUSHPROPS>(air);
  EXPECT_EQ(a.spray, 0.35f);
  EXPECT_EQ(a.edge, 1.0f);
  TransformHost colorize;
  Create(colorize, pictova_rows::Colorize);
  // Comparing the records as bytes covers all the fields at once, without a list here that must
  // grow with the struct.
  EXPECT_EQ(fxhost::RecordBytes(fxhost::CurrentRecord<tCOLORIZEPROPS>(colorize)),
            fxhost::RecordBytes(TemplatePresets<tCOLORIZEPROPS>::kRows[0]));
  const std::vector<std::wstring> names = colorize.PresetNames();
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names[0], L"Blue & Red");
  EXPECT_EQ(names[11], L"Sodium Lights");
  TransformHost glow;
  Create(glow, pictova_rows::DreamGlow);
  const std::vector<std::wstring> glow_names = glow.PresetNames();
  ASSERT_EQ(glow_names.size(), 11u);
  EXPECT_EQ(glow_names[2], L"Black Light ");
  EXPECT_EQ(glow_names[5], L"Lemon Jello ");
  wchar_t name[32];
  // Eleven presets have the indexes 0 to 10, so 11 is the first one past the end and -1 the
  // nearest one below. The buffer has room for a name, which leaves the index as the reason for
  // the refusal.
  EXPECT_EQ(glow.presets()->GetPresetName(11, name, 32), E_INVALIDARG);
  EXPECT_EQ(glow.presets()->GetPresetName(-1, name, 32), E_INVALIDARG);
  fxhost::ExpectPresets(glow, TemplatePresets<tDREAMGLOWPROPS>::kRows, 11);
  // Row index, record size in bytes, number of presets. Row 0 holds two floats, 2 x 4 = 8 bytes.
  // Row 5 holds a colour and five floats, 24 bytes, then one byte and three of padding, 28 in all.
  // A field added to a record changes its size and fails here.
  const struct {
    int row;
    size_t size, presets;
  } classes[] = {{0, 8, 6}, {1, 36, 12}, {2, 16, 11}, {3, 16, 10}, {4, 20, 11}, {5, 28, 10}, {6, 20, 9}};
  for (const auto& c : classes) {
    TransformHost host;
    Create(host, c.row);
    std::vector<uint8_t> record;
    ASSERT_EQ(host.GetRecord(record), S_OK);
    EXPECT_EQ(record.size(), c.size) << kPictovaClasses[c.row].effect_class;
    EXPECT_EQ(host.PresetNames().size(), c.presets) << kPictovaClasses[c.row].effect_class;
    // The table's own preset count is checked against the live object too, so the literal above,
    // the table and the class must all agree.
    EXPECT_EQ(host.PresetNames().size(), static_cast<size_t>(kPictovaClasses[c.row].presets));
  }
}

// Every class is a one-input filter with its row's flags and page.
TEST_F(PictovaHost, SettingsAndPagesOfEveryClass) {
  for (const AdapterClassRow& row : kPictovaClasses) {
    TransformHost host;
    Create(host, row.index);
    SCOPED_TRACE(row.effect_class);
    fxhost::ExpectSettings(host, {1, 2, row.host_flags, 0.5f});
    CLSID page{};
    // The page class is asked of the effect object itself, as a host would do; a mismatch would
    // open one effect's page over another effect's record.
    ASSERT_TRUE(host.PageClass(page));
    EXPECT_TRUE(IsEqualCLSID(page, *row.page_clsid));
  }
}

// Panel classes: the library's parameter count, kinds and presets, in records of 8 + 8 x N bytes.
TEST_F(PictovaHost, PanelClassesTakeTheLibrarysParameters) {
  // The library is loaded here a second way, without the adapter, so its own description serves as
  // the reference for what the COM classes report.
  fxhost::effectlib::EffectLibraryModule library;
  std::string error;
  ASSERT_TRUE(library.Load(ModuleBesideTest("Pictova.dll"), error)) << error;
  for (int r : {pictova_rows::Colormelt, pictova_rows::Ghost, pictova_rows::Handdrawn}) {
    const AdapterClassRow& row = kPictovaClasses[r];
    SCOPED_TRACE(row.effect_class);
    ::effectlib::IVideoEffect* effect = library.root()->CreateEffect(row.index);
    ASSERT_NE(effect, nullptr);
    // The description is used long after the effect is released on the next line, so it must hold
    // copies and no pointers into the effect.
    const fxhost::effectlib::EffectDescription d = fxhost::effectlib::Describe(effect);
    effect->Release();
    ASSERT_EQ(static_cast<int>(d.params.size()), row.params);
    TransformHost host;
    Create(host, r);
    std::vector<uint8_t> record;
    ASSERT_EQ(host.GetRecord(record), S_OK);
    // The count sits in the first 4 bytes and the cells start at byte 8, 8 bytes each: cell 3 is
    // at 8 + 8 x 3 = 32, and eight parameters make 72 bytes. Bytes 4 to 7 are not checked.
    ASSERT_EQ(record.size(), 8u + 8u * row.params);
    int32_t count = 0;
    std::memcpy(&count, record.data(), 4);
    EXPECT_EQ(count, row.params);
    const std::vector<std::wstring> names = host.PresetNames();
    ASSERT_EQ(names.size(), d.preset_names.size());
    ASSERT_EQ(static_cast<int>(names.size()), row.presets);
    // COM hands out wide names and the library plain char strings, so the wide ones are narrowed
    // before they are compared.
    for (size_t p = 0; p < names.size(); ++p) EXPECT_EQ(fx::com::Narrow(names[p]), d.preset_names[p]);
    // Preset 0's cells as the library gives them.
    for (int i = 0; i < row.params; ++i)
      EXPECT_EQ(std::memcmp(&record[8 + 8 * i], &d.preset_cells[0][i], 8), 0) << "cell " << i;
  }
}

// AirBrush through COM on a premultiplied surface writes what the library
// writes when called directly on the same samples with the same spray and edge.
TEST_F(PictovaHost, AirBrushThroughComEqualsTheLibraryCalledDirectly) {
  constexpr int w = 64, h = 48;
  Picture fixture(w, h);
  fixture.bgra = fxhost::effectlib::FixturePicture(w, h);
  fxhost::effectlib::EffectLibraryModule library;
  std::string error;
  ASSERT_TRUE(library.Load(ModuleBesideTest("Pictova.dll"), error)) << error;
  for (int preset : {0, 1, 3}) {
    const tAIRBRUSHPROPS& r = TemplatePresets<tAIRBRUSHPROPS>::kRows[preset];
    TransformHost host;
    Create(host, pictova_rows::AirBrush);
    ASSERT_EQ(host.ApplyPreset(preset), S_OK);
    // Each surface starts with a reference owned by this test, given back at the end of the loop
    // body.
    fxhost::MemorySurface* in = fxhost::MemorySurface::Create(w, h);
    fxhost::MemorySurface* out = fxhost::MemorySurface::Create(w, h);
    in->Write(fixture);  // premultiplied samples in memory
    // Going through IDXSurface names one path to IUnknown; a class with several COM interfaces
    // would make the direct conversion ambiguous.
    IUnknown* ins[] = {static_cast<IDXSurface*>(in)};
    IUnknown* outs[] = {static_cast<IDXSurface*>(out)};
    ASSERT_EQ(host.transform()->Setup(ins, 1, outs, 1, 0), S_OK);
    // Null bounds and placement ask for the whole output, which the comparison of complete buffers
    // below relies on.
    ASSERT_EQ(host.transform()->Execute(nullptr, nullptr, nullptr), S_OK);
    // Setup without surfaces unbinds the pair, so the transform no longer holds them when the test
    // releases its own references.
    host.transform()->Setup(nullptr, 0, nullptr, 0, 0);

    ::effectlib::IVideoEffect* effect = library.root()->CreateEffect(0);
    ASSERT_NE(effect, nullptr);
    const fxhost::effectlib::EffectDescription d = fxhost::effectlib::Describe(effect);
    // Stands in for the adapter as the library's host: the effect reads its parameters from this
    // table, where 0 is the spray and 1 the edge.
    fxhost::effectlib::ParamTableHost params(d.params);
    ASSERT_TRUE(params.Set(0, ParamValue::Slider(r.spray)));
    ASSERT_TRUE(params.Set(1, ParamValue::Slider(r.edge)));
    // The direct call works on a copy of the very samples the transform read, after
    // premultiplication. Starting again from the fixture would compare two different inputs.
    std::vector<uint8_t> source = in->memory(), direct(source.size(), 0);
    // Rows are packed, 64 x 4 = 256 bytes with no padding. Both results must share this layout,
    // since they are compared as whole buffers.
    const auto a = fxhost::effectlib::MakeFrame(source.data(), w, h, w * 4);
    auto destination = fxhost::effectlib::MakeFrame(direct.data(), w, h, w * 4);
    const auto info = fxhost::effectlib::MakeFrameInfo(0.0, 0.0, 0.0);
    effect->Process(&params, &a, nullptr, &destination, &info);
    effect->Release();
    EXPECT_EQ(out->memory(), direct) << "preset " << preset;
    // Equality alone would also hold if neither path had drawn anything; this rules out two blank
    // outputs.
    EXPECT_NE(out->memory(), std::vector<uint8_t>(direct.size(), 0)) << "preset " << preset;
    for (IUnknown* s : {ins[0], outs[0]}) s->Release();
  }
}

// Short, long and NaN-filled stored records render without a crash; the
// stored bytes stay as they were.
TEST_F(PictovaHost, CorruptRecordsRender) {
  const Picture a = fxhost::MakeCardA(40, 30);
  for (const AdapterClassRow& row : kPictovaClasses) {
    SCOPED_TRACE(row.effect_class);
    TransformHost host;
    Create(host, row.index);
    std::vector<uint8_t> good;
    // Taken before anything is stored, so this is the class's starting record; the end of the loop
    // compares against it.
    ASSERT_EQ(host.GetRecord(good), S_OK);
    const size_t size = good.size();
    std::vector<uint8_t> nan_record(size);
    const float values[] = {std::nanf(""), INFINITY, -INFINITY, 1e30f, -1e30f};
    // The five values repeat word by word, so a record of nine words gets all five and then the
    // first four again. AirBrush, with two words, sees only NaN and +infinity. Colours, counts and
    // flags are overwritten as well as the floats.
    for (size_t i = 0; i + 4 <= size; i += 4) std::memcpy(&nan_record[i], &values[(i / 4) % 5], 4);
    // With 0xFF in every byte each float is a NaN and a panel record's count reads -1. With 0x7F
    // the floats are finite but near the largest possible, the count is about 2.1 billion, and the
    // stream is 64 bytes too long.
    std::vector<uint8_t> ones(size, 0xFF), huge(size + 64, 0x7F);
    for (const std::vector<uint8_t>* record : {&nan_record, &ones, &huge}) {
      // The result is left unchecked on purpose: whether the class takes or refuses the record,
      // the render after it has to succeed.
      host.SetRecord(*record);
      Picture out;
      EXPECT_EQ(host.Render({&a}, 40, 30, SurfaceOptions{}, out), S_OK);
    }
    ASSERT_EQ(host.SetRecord(nan_record), S_OK);
    Picture out;
    ASSERT_EQ(host.Render({&a}, 40, 30, SurfaceOptions{}, out), S_OK);
    std::vector<uint8_t> stored;
    ASSERT_EQ(host.GetRecord(stored), S_OK);
    EXPECT_EQ(stored, nan_record);
    // One byte too few is refused, yet the call still has an effect: the NaN record stored before
    // it is replaced by the starting one, as the next comparison shows.
    EXPECT_TRUE(FAILED(host.SetRecord(std::vector<uint8_t>(size - 1, 0))));
    ASSERT_EQ(host.GetRecord(stored), S_OK);
    EXPECT_EQ(stored, good) << "a short stream gives preset 0";
  }
  // The hosts of the loop are gone by now, so an object still counted by the module would be one
  // that a corrupt record caused to leak.
  fxhost::ExpectCanUnload(kDll);
}

// One control of a dialog template as it is stored: dialog units.
struct TemplateItem {
  int id;
  std::string cls;
  int x, y, cx, cy;
  DWORD style;
};
// The font and its size are filled in only when the style has DS_SETFONT; otherwise they keep
// these defaults.
struct TemplateDialog {
  int cx = 0, cy = 0;
  DWORD style = 0;
  int points = 0;
  std::wstring caption, font;
  std::vector<TemplateItem> items;
};

// Reads an extended dialog template, every length checked; false when it is not one.
bool ReadTemplate(const uint8_t* t, size_t size, TemplateDialog& d) {
  // Offset of the next unread byte. The fields are read through word, so the length check there
  // covers them; code that moves the offset itself, by alignment or skipping, relies on the next
  // read or on the final test.
  size_t at = 0;
  auto word = [&](uint16_t& w) {
    if (at + 2 > size) return false;
    // Built from single bytes, low byte first, so the data needs no alignment: 34 12 becomes
    // 0x1234.
    w = static_cast<uint16_t>(t[at] | t[at + 1] << 8);
    at += 2;
    return true;
  };
  auto dword = [&](DWORD& v) {
    uint16_t lo, hi;
    if (!word(lo) || !word(hi)) return false;
    v = lo | static_cast<DWORD>(hi) << 16;
    return true;
  };
  auto text = [&](std::wstring& out) {  // a string, or an ordinal as "#n"
    uint16_t w;
    if (!word(w)) return false;
    // A first word of 0xFFFF means that a number follows in place of characters. A first word of 0
    // is the empty string, for which the loop below does not run.
    if (w == 0xFFFF) {
      if (!word(w)) return false;
      out = L"#" + std::to_wstring(w);
      return true;
    }
    out.clear();
    for (; w; ) {
      out += static_cast<wchar_t>(w);
      // A string whose terminating zero is missing runs into the end of the data and fails here.
      if (!word(w)) return false;
    }
    return true;
  };
  auto ascii = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };
  uint16_t version, signature, count, v[4];
  DWORD help, ex;
  std::wstring menu, cls;
  // Version 1 followed by 0xFFFF marks the extended format. A plain template begins with its style
  // bits, and its fields lie in another order.
  if (!word(version) || !word(signature) || version != 1 || signature != 0xFFFF) return false;
  if (!dword(help) || !dword(ex) || !dword(d.style) || !word(count)) return false;
  for (uint16_t& c : v)
    if (!word(c)) return false;
  d.cx = static_cast<int16_t>(v[2]);
  d.cy = static_cast<int16_t>(v[3]);
  // The menu and window class are not kept, but they vary in length and have to be read to reach
  // what follows.
  if (!text(menu) || !text(cls) || !text(d.caption)) return false;
  // The font block exists only with this style bit; reading it regardless would take the first
  // control's bytes for a font.
  if (d.style & DS_SETFONT) {
    uint16_t points, weight, italic_charset;
    if (!word(points) || !word(weight) || !word(italic_charset) || !text(d.font)) return false;
    d.points = points;
  }
  for (int i = 0; i < count; ++i) {
    // Controls start on 4-byte boundaries counted from the start of the template, so 50 becomes 52
    // and 52 stays. Without this step, controls after an odd number of words would be read
    // shifted.
    at = (at + 3) & ~size_t{3};
    TemplateItem item{};
    DWORD id;
    std::wstring item_cls, title;
    uint16_t extra;
    if (!dword(help) || !dword(ex) || !dword(item.style)) return false;
    for (uint16_t& c : v)
      if (!word(c)) return false;
    if (!dword(id) || !text(item_cls) || !text(title) || !word(extra)) return false;
    // Skips the control's creation data, whose length in bytes is the word just read.
    at += extra;
    item.id = static_cast<int>(id);
    // Windows predefines number 129 (0x81) as the edit control's class, and templates may store it
    // in place of the name.
    item.cls = item_cls == L"#129" ? "EDIT" : ascii(item_cls);  // class names are compared in upper case
    for (char& c : item.cls) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    item.x = static_cast<int16_t>(v[0]), item.y = static_cast<int16_t>(v[1]);
    item.cx = static_cast<int16_t>(v[2]), item.cy = static_cast<int16_t>(v[3]);
    d.items.push_back(item);
  }
  // Creation data of the last control can push the offset past the end with no later read to
  // notice it, so the offset is tested once more.
  return at <= size;
}

// Every control of the template pages at its id, class, place and size;
// knobs and swatches 31 x 28, eyedroppers 31 x 12, as the dialogs hold them.
TEST_F(PictovaHost, TemplateDialogsHoldTheKitAtTheirPlaces) {
  // Class names in upper case: the resource compiler stores them so.
  constexpr char T[] = "OSTRANY TITLE", H[] = "OSTRANY BITBUTTON", K[] = "OSTRANY KNOB", E[] = "EDIT",
                 C[] = "OSTRANY COLOR", D[] = "OSTRANY DROPPER";
  // The table leaves out each item's style, which is then zero; the styles are checked against the
  // two common values below instead.
  struct Dialog {
    int id, cx, cy;
    std::vector<TemplateItem> items;
  };
  // clang-format off
  const Dialog dialogs[] = {
    {107, 178, 100, {{203, T, 8, 4, 125, 16}, {207, H, 154, 4, 17, 14},
                     {205, K, 140, 25, 31, 28}, {206, E, 141, 57, 29, 12}, {208, K, 96, 25, 31, 28}, {209, E, 97, 57, 29, 12},
                     {214, C, 8, 25, 31, 28}, {215, D, 7, 56, 31, 12}, {216, C, 52, 25, 31, 28}, {217, D, 52, 56, 31, 12}}},
    {108, 139, 99, {{203, T, 8, 4, 87, 16}, {207, H, 114, 4, 17, 14},
                    {201, K, 8, 25, 31, 28}, {202, E, 8, 57, 29, 12}, {205, K, 52, 25, 31, 28}, {206, E, 53, 57, 29, 12}}},
    {109, 185, 155, {{203, T, 8, 4, 126, 16}, {207, H, 154, 4, 17, 14},
                     {201, K, 8, 82, 31, 28}, {202, E, 9, 114, 29, 12}, {205, K, 52, 82, 31, 28}, {206, E, 54, 114, 29, 12},
                     {204, K, 96, 82, 31, 28}, {209, E, 100, 114, 29, 12}, {211, K, 140, 25, 31, 28}, {212, E, 144, 57, 29, 12},
                     {213, K, 140, 82, 31, 28}, {222, E, 144, 114, 29, 12},
                     {214, C, 8, 25, 31, 28}, {215, D, 8, 56, 31, 12}, {216, C, 52, 25, 31, 28}, {217, D, 54, 56, 31, 12},
                     {218, C, 96, 25, 31, 28}, {219, D, 99, 56, 31, 12}}},
    {110, 139, 98, {{203, T, 8, 4, 87, 16}, {207, H, 114, 4, 17, 14},
                    {201, K, 54, 25, 31, 28}, {202, E, 52, 57, 29, 12}, {205, K, 100, 25, 31, 28}, {206, E, 104, 57, 29, 12},
                    {214, C, 8, 25, 31, 28}, {215, D, 7, 56, 31, 12}}},
    {111, 144, 97, {{203, T, 8, 4, 83, 16}, {207, H, 114, 4, 17, 14},
                    {205, K, 100, 25, 31, 28}, {206, E, 97, 56, 29, 12},
                    {214, C, 8, 25, 31, 28}, {215, D, 7, 56, 31, 12}, {216, C, 54, 25, 31, 28}, {217, D, 51, 56, 31, 12}}},
    {112, 173, 97, {{203, T, 8, 4, 119, 16}, {207, H, 154, 4, 17, 14},
                    {208, K, 96, 25, 31, 28}, {209, E, 91, 57, 31, 12}, {210, K, 140, 25, 31, 28}, {211, E, 133, 57, 31, 12},
                    {214, C, 8, 25, 31, 28}, {215, D, 7, 56, 31, 12}, {216, C, 52, 25, 31, 28}, {217, D, 49, 56, 31, 12}}},
    {113, 134, 154, {{203, T, 8, 4, 81, 16}, {207, H, 109, 4, 17, 14},
                     {205, K, 52, 25, 31, 28}, {206, E, 53, 56, 31, 12}, {208, K, 95, 25, 31, 28}, {209, E, 96, 56, 31, 12},
                     {210, K, 8, 82, 31, 28}, {211, E, 7, 114, 31, 12}, {216, K, 52, 82, 31, 28}, {217, E, 53, 114, 31, 12},
                     {212, K, 96, 82, 31, 28}, {213, E, 96, 114, 31, 12},
                     {214, C, 8, 25, 31, 28}, {215, D, 7, 56, 31, 12}}},
  };
  // clang-format on
  HMODULE module = LoadLibraryExA(ModuleBesideTest(kDll).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  const DWORD kit = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const DWORD edit = kit | WS_BORDER | ES_AUTOHSCROLL | ES_CENTER;
  for (const Dialog& want : dialogs) {
    // Type 5 is RT_DIALOG.
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(want.id), MAKEINTRESOURCEA(5));
    ASSERT_NE(res, nullptr) << want.id;
    TemplateDialog got;
    // The locked bytes belong to the module and last while it is loaded; ReadTemplate copies what
    // it keeps, so nothing is freed here.
    ASSERT_TRUE(ReadTemplate(static_cast<const uint8_t*>(LockResource(LoadResource(module, res))),
                             SizeofResource(module, res), got))
        << want.id;
    EXPECT_EQ(got.cx, want.cx) << want.id;
    EXPECT_EQ(got.cy, want.cy) << want.id;
    // The mask demands a child dialog with a font and forbids WS_CAPTION. That constant includes
    // the border bit, so a plain border fails as well.
    EXPECT_EQ(got.style & (WS_CHILD | DS_SETFONT | WS_CAPTION), static_cast<DWORD>(WS_CHILD | DS_SETFONT)) << want.id;
    EXPECT_EQ(got.font, L"MS Sans Serif");
    EXPECT_EQ(got.points, 8);
    auto by_id = [](const TemplateItem& a, const TemplateItem& b) { return a.id < b.id; };
    std::vector<TemplateItem> items = got.items, wanted = want.items;
    // Both lists are sorted by id, which is unique within a dialog, so the order of the controls
    // in the template is not tested. The size check that follows also catches a control nobody
    // expected.
    std::sort(items.begin(), items.end(), by_id);
    std::sort(wanted.begin(), wanted.end(), by_id);
    ASSERT_EQ(items.size(), wanted.size()) << want.id;
    for (size_t i = 0; i < items.size(); ++i) {
      const TemplateItem &g = items[i], &w = wanted[i];
      EXPECT_EQ(g.id, w.id) << want.id;
      EXPECT_EQ(g.cls, w.cls) << want.id << " " << w.id;
      EXPECT_EQ((std::array{g.x, g.y, g.cx, g.cy}), (std::array{w.x, w.y, w.cx, w.cy})) << want.id << " " << w.id;
      // WS_GROUP is masked out because it may differ from control to control; every other style
      // bit has to match exactly.
      EXPECT_EQ(g.style & ~WS_GROUP, w.cls == E ? edit : kit) << want.id << " " << w.id;
    }
  }
  FreeLibrary(module);
}

// Each of the ten pages opens with its knobs and closes leaving no GDI or USER object behind.
TEST_F(PictovaHost, EveryPageOpensAndClosesWithoutLeaks) {
  // Both counters cover the whole process, not just the page, so anything else that creates
  // windows or GDI objects during the measurement would disturb them.
  auto gdi = [] { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); };
  auto users = [] { return GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS); };
  for (const AdapterClassRow& row : kPictovaClasses) {
    TransformHost host;
    Create(host, row.index);
    CLSID page;
    ASSERT_TRUE(host.PageClass(page));
    {  // the bitmaps, fonts and classes a first page loads stay
      fxhost::PageFrame warm;
      std::string error;
      ASSERT_TRUE(warm.Open(page, host.object(), "warm", error)) << error;
      fxhost::PumpMessages(50);
    }
    fxhost::PumpMessages(50);
    // Measured after the first page has closed and its messages are handled, so what a class loads
    // once and keeps is already in the base figure.
    const DWORD g = gdi(), u = users();
    {
      fxhost::PageFrame frame;
      std::string error;
      ASSERT_TRUE(frame.Open(page, host.object(), row.effect_class, error)) << error;
      fxhost::PumpMessages(50);
      // The comparison respects case and uses the name as the class was registered; the dialog
      // templates hold it in upper case, which Windows treats as the same class.
      EXPECT_NE(ChildOfClass(frame.page_window(), "Ostrany Knob"), nullptr) << row.effect_class;
      EXPECT_NE(ChildOfClass(frame.page_window(), "Ostrany Title"), nullptr) << row.effect_class;
    }
    // The frame has left its scope; messages still queued are handled before counting, so cleanup
    // that waits for them is not taken for a leak.
    fxhost::PumpMessages(50);
    // At most, not equal: objects freed late from earlier work may bring the count below the base.
    EXPECT_LE(gdi(), g) << row.effect_class;
    EXPECT_LE(users(), u) << row.effect_class;
  }
}

}  // namespace
}  // namespace effecthost
