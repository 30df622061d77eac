/*
 * Checks the fixed-layout records of the seven template effects: reading a field as a numbered
 * parameter, blending two records, sanitising numbers, the preset tables and the binding of fields
 * to page controls. Most checks are templates run once per record type, because the types share
 * the same functions but differ in layout and, for the dropper flag, in rule. Parameters are
 * matched to fields by byte offset, so moving a field in a record means changing the maps here as
 * well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "effecthost/record_param_view.h"
#include "effecthost/template_page_layout.h"
#include "effecthost/template_presets.h"

namespace effecthost {
namespace {

// A view the test can hold: IUnknown answered trivially.
template <class Record>
struct View final : RecordParamView<Record> {
  // The output is nulled even on refusal, so a caller that tests only the pointer sees no
  // interface.
  HRESULT FXLIB_COM QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG FXLIB_COM AddRef() override { return 1; }
  ULONG FXLIB_COM Release() override { return 1; }
  // m_view belongs to a base class that depends on the template parameter, so the name is found
  // only through this.
  void Set(const Record& r) { this->m_view = r; }
};

// A record whose every 4-byte word is distinct: word i holds 0xA0 + i in each byte.
template <class Record>
Record Distinct() {
  Record r;
  auto* bytes = reinterpret_cast<uint8_t*>(&r);
  // Written as raw bytes, so padding is covered as well and offset 12 holds four bytes of 0xA3
  // whatever the field's type.
  for (size_t i = 0; i < sizeof r; ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i / 4);
  return r;
}

// Each pair in map gives a parameter index and the byte offset of the field that must answer it.
// The indexes in unmapped have to be refused with the caller's buffer untouched.
template <class Record>
void ExpectMapping(const std::vector<std::pair<int, size_t>>& map, std::initializer_list<int> unmapped,
                   const char* name) {
  View<Record> view;
  const Record r = Distinct<Record>();
  view.Set(r);
  for (const auto& [param, offset] : map) {
    uint8_t cell[8];
    std::memset(cell, 0x5C, sizeof cell);
    // The kind argument does not matter.
    ASSERT_TRUE(view.GetParam(param, cell, 99)) << name << " " << param;
    EXPECT_EQ(std::memcmp(cell, reinterpret_cast<const uint8_t*>(&r) + offset, 4), 0) << name << " " << param;
    // Only the first word is written and the second keeps the caller's bytes, unlike GetParamCell,
    // which fills all eight.
    for (int i = 4; i < 8; ++i) EXPECT_EQ(cell[i], 0x5C) << name << " " << param;
  }
  for (int param : unmapped) {
    uint8_t cell[8];
    std::memset(cell, 0x5C, sizeof cell);
    EXPECT_FALSE(view.GetParam(param, cell, 2)) << name << " " << param;
    for (uint8_t b : cell) EXPECT_EQ(b, 0x5C);
  }
  // A null buffer is refused even for parameter 0, which each record maps.
  EXPECT_FALSE(view.GetParam(0, nullptr, 2));
  EXPECT_FALSE(view.Reserved4(0, 0, 0));
  EXPECT_EQ(view.Reserved5(0, 0), 0);
  EXPECT_FALSE(view.Reserved6(0, 0));
}

TEST(RecordParamView, AnswersEachMappedParameterWithItsField) {
  ExpectMapping<tAIRBRUSHPROPS>({{0, 0}, {1, 4}}, {2, -1}, "AirBrush");
  // Colorize is the one record here whose parameters do not follow memory order: parameter 1 is at
  // offset 12 and parameter 2 at offset 4, so index x 4 would fetch the wrong field.
  ExpectMapping<tCOLORIZEPROPS>({{0, 0}, {2, 4}, {4, 8}, {1, 12}, {3, 16}, {5, 20}, {6, 24}, {7, 28}}, {8, -1},
                                "Colorize");
  ExpectMapping<tDREAMGLOWPROPS>({{0, 0}, {1, 4}, {2, 8}}, {3, -1}, "DreamGlow");
  ExpectMapping<tDUOCHROMEPROPS>({{0, 0}, {1, 4}, {2, 8}}, {3}, "DuoChrome");
  ExpectMapping<tLINEDRAWINGPROPS>({{0, 0}, {1, 4}, {2, 8}, {3, 12}}, {4}, "LineDrawing");
  ExpectMapping<tMETALLICPROPS>({{0, 0}, {1, 4}, {2, 8}, {3, 12}, {4, 16}, {5, 20}}, {6}, "Metallic");
  ExpectMapping<tPASTELSKETCHPROPS>({{0, 0}, {1, 4}, {2, 8}, {3, 12}}, {4}, "PastelSketch");
}

TEST(TemplateInterpolation, FieldByFieldTruncatedAndClamped) {
  tCOLORIZEPROPS a{}, b{};
  a.colour_a = Rgb(0, 0, 0);
  b.colour_a = Rgb(255, 255, 255);
  a.colour_b = 0xFF0000FFu;  // a top byte is dropped
  b.colour_b = Rgb(0, 0, 255);
  a.strength_a = 0.2f;
  b.strength_a = 0.6f;
  a.pad[1] = 0x77;
  // Left unset on purpose of the checks below: what they read must have been written by
  // InterpolateRecord, including the pad byte, which comes from key A.
  tCOLORIZEPROPS out;
  InterpolateRecord(&out, &a, &b, 0.5);
  EXPECT_EQ(out.colour_a, Rgb(127, 127, 127));
  // Red fades out while blue fades in, each 127.5 cut to 127. Key A's top byte of 0xFF leaves no
  // trace.
  EXPECT_EQ(out.colour_b, Rgb(127, 0, 127));
  EXPECT_FLOAT_EQ(out.strength_a, 0.4f);
  EXPECT_EQ(out.pad[1], 0x77);
  // Fractions outside 0 to 1 stop at the nearer key, so the colour bytes cannot overflow or wrap.
  InterpolateRecord(&out, &a, &b, 1.5);
  EXPECT_EQ(out.colour_a, Rgb(255, 255, 255));
  EXPECT_EQ(out.strength_a, 0.6f);
  InterpolateRecord(&out, &a, &b, -0.2);
  EXPECT_EQ(out.colour_a, 0u);
  EXPECT_EQ(out.strength_a, 0.2f);
  // Metallic's colour at a quarter: 255 x 0.25 = 63.75 -> 63.
  tMETALLICPROPS ma{}, mb{};
  mb.colour = Rgb(255, 100, 0);
  ma.picture = 1.0f;
  tMETALLICPROPS mo;
  InterpolateRecord(&mo, &ma, &mb, 0.25);
  EXPECT_EQ(mo.colour, Rgb(63, 25, 0));
  EXPECT_FLOAT_EQ(mo.picture, 0.75f);
  // AirBrush: both numbers, nothing else in the record.
  const tAIRBRUSHPROPS aa{0.0f, 1.0f}, ab{1.0f, 0.0f};
  tAIRBRUSHPROPS ao;
  InterpolateRecord(&ao, &aa, &ab, 0.25);
  EXPECT_FLOAT_EQ(ao.spray, 0.25f);
  EXPECT_FLOAT_EQ(ao.edge, 0.75f);
}

template <class Record>
uint8_t DropperOf(uint8_t a, uint8_t b) {
  Record ka{}, kb{}, out{};
  ka.dropper = a;
  kb.dropper = b;
  // At 0.9 the result is close to key B, so a flag that merely followed the nearer key would be
  // exposed.
  InterpolateRecord(&out, &ka, &kb, 0.9);
  return out.dropper;
}

// Colorize takes key A's flag, while the other five need it set in both keys. The row {1, 0} tells
// the two rules apart; {0, 1} shows that key B alone never sets the flag.
TEST(TemplateInterpolation, DropperFlagFollowsEachClassRule) {
  const struct {
    uint8_t a, b, colorize, others;
  } cases[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 0}, {1, 1, 1, 1}};
  for (const auto& c : cases) {
    // The casts make the flags print as numbers, since a uint8_t is streamed as a character.
    EXPECT_EQ(DropperOf<tCOLORIZEPROPS>(c.a, c.b), c.colorize) << int(c.a) << int(c.b);
    EXPECT_EQ(DropperOf<tDREAMGLOWPROPS>(c.a, c.b), c.others);
    EXPECT_EQ(DropperOf<tDUOCHROMEPROPS>(c.a, c.b), c.others);
    EXPECT_EQ(DropperOf<tLINEDRAWINGPROPS>(c.a, c.b), c.others);
    EXPECT_EQ(DropperOf<tMETALLICPROPS>(c.a, c.b), c.others);
    EXPECT_EQ(DropperOf<tPASTELSKETCHPROPS>(c.a, c.b), c.others);
  }
}

TEST(TemplateRecords, SanitisingTouchesNumbersOnly) {
  tLINEDRAWINGPROPS r{};
  r.paper = 0xFFFFFFFFu;
  // The field's role decides, not its bits: the same NaN pattern is kept in a colour and becomes 0
  // in a number.
  r.ink = std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN());  // a colour, kept
  r.density = std::numeric_limits<float>::quiet_NaN();
  r.contrast = -std::numeric_limits<float>::infinity();
  r.dropper = 7;
  SanitizeRecord(r);
  EXPECT_EQ(r.paper, 0xFFFFFFFFu);
  EXPECT_EQ(r.ink, std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(r.density, 0.0f);
  EXPECT_EQ(r.contrast, 0.0f);
  // The flag is not reduced to 0 or 1 either.
  EXPECT_EQ(r.dropper, 7);
  // Finite values are clamped to the unit range too, 1.5 down to 1 and -0.25 up to 0.
  tAIRBRUSHPROPS a{1.5f, -0.25f};
  SanitizeRecord(a);
  EXPECT_EQ(a.spray, 1.0f);
  EXPECT_EQ(a.edge, 0.0f);
}

TEST(TemplatePresets, FirstRowsAndCounts) {
  const tAIRBRUSHPROPS& air = TemplatePresets<tAIRBRUSHPROPS>::kRows[0];
  EXPECT_EQ(air.spray, 0.35f);
  EXPECT_EQ(air.edge, 1.0f);
  const tCOLORIZEPROPS& blue_red = TemplatePresets<tCOLORIZEPROPS>::kRows[0];
  EXPECT_EQ(blue_red.colour_a, 0x004CBEFFu);  // red 255, green 190, blue 76
  EXPECT_EQ(blue_red.colour_c, 0x000921A8u);
  EXPECT_EQ(blue_red.smoothing, 0.1f);
  EXPECT_EQ(blue_red.dropper, 0);
  // The row counts are fixed here, so adding or removing a preset needs the matching number
  // changed.
  EXPECT_EQ(std::size(TemplatePresets<tAIRBRUSHPROPS>::kRows), 6u);
  EXPECT_EQ(std::size(TemplatePresets<tCOLORIZEPROPS>::kRows), 12u);
  EXPECT_EQ(std::size(TemplatePresets<tDREAMGLOWPROPS>::kRows), 11u);
  EXPECT_EQ(std::size(TemplatePresets<tDUOCHROMEPROPS>::kRows), 10u);
  EXPECT_EQ(std::size(TemplatePresets<tLINEDRAWINGPROPS>::kRows), 11u);
  EXPECT_EQ(std::size(TemplatePresets<tMETALLICPROPS>::kRows), 10u);
  EXPECT_EQ(std::size(TemplatePresets<tPASTELSKETCHPROPS>::kRows), 9u);
  // Looked up by position, so a row inserted before it would put a different preset under this
  // check.
  const tMETALLICPROPS& reset = TemplatePresets<tMETALLICPROPS>::kRows[8];
  EXPECT_EQ(reset.colour, 0x00FFFFFFu);
  EXPECT_EQ(reset.picture, 1.0f);
}

// Each page binds every field of its record once: numbers to knobs,
// colours to swatches; no control id serves twice.
template <class Record>
void ExpectPageBindsEveryField(const char* name) {
  using Page = TemplatePageLayout<Record>;
  // Pairs of byte offset and role. Comparing both finds a colour bound to a knob as well as a
  // field that has no control.
  std::vector<std::pair<uint16_t, FieldRole>> bound, fields;
  // The title and help ids go in first, so a knob or swatch that reuses one of them also counts as
  // a duplicate.
  std::vector<int> ids = {kTemplateTitleId, kTemplateHelpId};
  for (const KnobBinding& k : Page::kKnobs) {
    bound.push_back({k.offset, FieldRole::kNumber});
    ids.insert(ids.end(), {k.knob, k.edit});
  }
  for (const SwatchBinding& w : Page::kSwatches) {
    bound.push_back({w.offset, FieldRole::kColour});
    ids.insert(ids.end(), {w.swatch, w.dropper});
  }
  for (const RecordField& f : RecordLayout<Record>::kFields) fields.push_back({f.offset, f.role});
  // Pages may list controls in a different order from the record, so both lists are sorted first.
  // Equality then rules out missing, repeated and extra bindings at once.
  std::sort(bound.begin(), bound.end());
  std::sort(fields.begin(), fields.end());
  EXPECT_EQ(bound, fields) << name;
  std::sort(ids.begin(), ids.end());
  // Equal ids are neighbours after sorting, so reaching the end means that no id occurs twice.
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << name;
}

TEST(TemplatePageLayout, EveryFieldBoundOnce) {
  ExpectPageBindsEveryField<tAIRBRUSHPROPS>("AirBrush");
  ExpectPageBindsEveryField<tCOLORIZEPROPS>("Colorize");
  ExpectPageBindsEveryField<tDREAMGLOWPROPS>("DreamGlow");
  ExpectPageBindsEveryField<tDUOCHROMEPROPS>("DuoChrome");
  ExpectPageBindsEveryField<tLINEDRAWINGPROPS>("LineDrawing");
  ExpectPageBindsEveryField<tMETALLICPROPS>("Metallic");
  ExpectPageBindsEveryField<tPASTELSKETCHPROPS>("PastelSketch");
}

}  // namespace
}  // namespace effecthost
