// The controls of PictovaHost's template pages bound to their records: for
// each dialog the title, the help button, every knob with the edit under it
// and every colour swatch with its eyedropper, each tied to one field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "effecthost/template_records.h"

namespace effecthost {

// Ties one knob and its edit control to one float. The offset counts bytes from the start of the
// record, so the same binding type serves every record.
struct KnobBinding {
  int knob, edit;
  uint16_t offset;  // of the float field in the record
};
// The colour counterpart of KnobBinding: the offset leads to a 4-byte colour word, not a float.
struct SwatchBinding {
  int swatch, dropper;
  uint16_t offset;  // of the colour field in the record
};

// Shared by all the dialogs. No knob, edit, swatch or dropper below uses 203 or 207, and a new
// binding must not either.
inline constexpr int kTemplateTitleId = 203, kTemplateHelpId = 207;

// Declared without a body, so using a record that has no specialisation fails to compile.
template <class Record>
struct TemplatePageLayout;

// Narrows offsetof's size_t to the 16-bit offset of the bindings; the largest record is 36 bytes,
// so nothing is lost.
#define FX_AT(R, member) static_cast<uint16_t>(offsetof(R, member))

// clang-format off
template <>
struct TemplatePageLayout<tPASTELSKETCHPROPS> {  // dialog 107
  // Rows follow the control ids, not the record: blend at byte 12 comes before density at byte 8.
  // The offset picks the field, never the row number.
  static constexpr KnobBinding kKnobs[] = {{205, 206, FX_AT(tPASTELSKETCHPROPS, blend)},
                                           {208, 209, FX_AT(tPASTELSKETCHPROPS, density)}};
  static constexpr SwatchBinding kSwatches[] = {{214, 215, FX_AT(tPASTELSKETCHPROPS, paper)},
                                                {216, 217, FX_AT(tPASTELSKETCHPROPS, ink)}};
};
template <>
struct TemplatePageLayout<tAIRBRUSHPROPS> {  // dialog 108
  static constexpr KnobBinding kKnobs[] = {{201, 202, FX_AT(tAIRBRUSHPROPS, spray)},
                                           {205, 206, FX_AT(tAIRBRUSHPROPS, edge)}};
  // The record has no colours and C++ has no zero-length arrays, so an empty span stands in; a
  // loop over it simply makes no passes.
  static constexpr std::span<const SwatchBinding> kSwatches{};
};
template <>
struct TemplatePageLayout<tCOLORIZEPROPS> {  // dialog 109
  // An edit id is not always the knob id plus one: 204 goes with 209 and 213 with 222. Take both
  // ids from the row.
  static constexpr KnobBinding kKnobs[] = {{201, 202, FX_AT(tCOLORIZEPROPS, strength_a)},
                                           {205, 206, FX_AT(tCOLORIZEPROPS, strength_b)},
                                           {204, 209, FX_AT(tCOLORIZEPROPS, strength_c)},
                                           {211, 212, FX_AT(tCOLORIZEPROPS, smoothing)},
                                           {213, 222, FX_AT(tCOLORIZEPROPS, saturation)}};
  // The three rows lead to bytes 0, 4 and 8, the colours at the head of the record.
  static constexpr SwatchBinding kSwatches[] = {{214, 215, FX_AT(tCOLORIZEPROPS, colour_a)},
                                                {216, 217, FX_AT(tCOLORIZEPROPS, colour_b)},
                                                {218, 219, FX_AT(tCOLORIZEPROPS, colour_c)}};
};
template <>
struct TemplatePageLayout<tDREAMGLOWPROPS> {  // dialog 110
  // The colour word comes first in this record, so blur is at byte 4 and glow at byte 8.
  static constexpr KnobBinding kKnobs[] = {{201, 202, FX_AT(tDREAMGLOWPROPS, blur)},
                                           {205, 206, FX_AT(tDREAMGLOWPROPS, glow)}};
  static constexpr SwatchBinding kSwatches[] = {{214, 215, FX_AT(tDREAMGLOWPROPS, colour)}};
};
template <>
struct TemplatePageLayout<tDUOCHROMEPROPS> {  // dialog 111
  // Knob 205 is also blend in dialog 107, but there the field is at byte 12 and here at byte 8, as
  // this record has no density.
  static constexpr KnobBinding kKnobs[] = {{205, 206, FX_AT(tDUOCHROMEPROPS, blend)}};
  static constexpr SwatchBinding kSwatches[] = {{214, 215, FX_AT(tDUOCHROMEPROPS, paper)},
                                                {216, 217, FX_AT(tDUOCHROMEPROPS, ink)}};
};
template <>
struct TemplatePageLayout<tLINEDRAWINGPROPS> {  // dialog 112
  // Control ids are unique only within a dialog: 211 is an edit here and a knob in dialog 109.
  static constexpr KnobBinding kKnobs[] = {{208, 209, FX_AT(tLINEDRAWINGPROPS, density)},
                                           {210, 211, FX_AT(tLINEDRAWINGPROPS, contrast)}};
  static constexpr SwatchBinding kSwatches[] = {{214, 215, FX_AT(tLINEDRAWINGPROPS, paper)},
                                                {216, 217, FX_AT(tLINEDRAWINGPROPS, ink)}};
};
template <>
struct TemplatePageLayout<tMETALLICPROPS> {  // dialog 113
  // Here 216 and 217 are a knob and its edit, while in dialogs 107, 109, 111 and 112 they are a
  // swatch and its dropper. The table, not the id, tells what a control is.
  static constexpr KnobBinding kKnobs[] = {{205, 206, FX_AT(tMETALLICPROPS, shine)},
                                           {208, 209, FX_AT(tMETALLICPROPS, complexity)},
                                           {210, 211, FX_AT(tMETALLICPROPS, offset)},
                                           {216, 217, FX_AT(tMETALLICPROPS, metal)},
                                           {212, 213, FX_AT(tMETALLICPROPS, picture)}};
  // A second swatch could not take the usual ids 216 and 217, which the metal knob and its edit
  // hold in this dialog.
  static constexpr SwatchBinding kSwatches[] = {{214, 215, FX_AT(tMETALLICPROPS, colour)}};
};
// clang-format on

#undef FX_AT

}  // namespace effecthost
