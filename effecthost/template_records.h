// The records of PictovaHost's template classes, stored raw by the host SDK:
// colours are words 0x00BBGGRR, numbers floats 0..1; the dropper byte only
// makes each eyedropper pick a change of the record and is never handed to
// the library. Each record's layout names the library parameter of every
// field and the rule its dropper byte follows in interpolation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace effecthost {

// Decides how a field's 4 bytes are treated. A kNumber word is read as a float, blended as one and
// clamped for the library; a kColour word is blended byte by byte and not clamped. A wrong role
// would run colour bits through float arithmetic.
enum class FieldRole : uint8_t { kNumber, kColour };
// One row of the map from library parameters to record bytes. GetRecordField searches by param and
// stops at the first match, so numbers must be unique within a table, while the order of rows does
// not affect the lookup.
struct RecordField {
  int param;        // the library's parameter number
  uint16_t offset;  // of the field's 4 bytes in the record
  FieldRole role;
};
// The dropper byte of an interpolated record: none; key A's; set only when
// both keys' are.
enum class DropperRule : uint8_t { kNone, kKeyA, kBothKeys };

// A record's fields in record order, one layout for each record type.
template <class Record>
struct RecordLayout;

// Red goes in the low byte: Rgb(255, 190, 76) is 0x004CBEFF.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

// Two floats and no dropper byte, since there is no colour to pick. The preset rows fill records
// by position, so swapping members would silently swap preset values.
struct tAIRBRUSHPROPS {
  float spray, edge;
};
// Three colours (12 bytes), five floats (20), the dropper and its padding (4) make 36 bytes.
struct tCOLORIZEPROPS {
  uint32_t colour_a, colour_b, colour_c;
  float strength_a, strength_b, strength_c, smoothing, saturation;
  // Naming the padding makes it part of the record, so value-initialising a record zeroes these
  // bytes as well and raw copies carry known contents.
  uint8_t dropper, pad[3];
};
struct tDREAMGLOWPROPS {
  uint32_t colour;
  float blur, glow;
  uint8_t dropper, pad[3];
};
// Has the same size and dropper offset as tDREAMGLOWPROPS, but bytes 4 to 7 hold a colour here and
// a float there, so size alone cannot tell the two apart.
struct tDUOCHROMEPROPS {
  uint32_t paper, ink;
  float blend;
  uint8_t dropper, pad[3];
};
// Laid out like tPASTELSKETCHPROPS except in meaning: the float at byte 12 is contrast here and
// blend there.
struct tLINEDRAWINGPROPS {
  uint32_t paper, ink;
  float density, contrast;
  uint8_t dropper, pad[3];
};
struct tMETALLICPROPS {
  uint32_t colour;
  float shine, complexity, offset, metal, picture;
  uint8_t dropper, pad[3];
};
struct tPASTELSKETCHPROPS {
  uint32_t paper, ink;
  float density, blend;
  uint8_t dropper, pad[3];
};

// These checks pin the byte layout. Records are stored raw, so a moved or added field would make
// saved ones read wrongly; the build stops instead.
static_assert(sizeof(tAIRBRUSHPROPS) == 8 && offsetof(tAIRBRUSHPROPS, edge) == 4);
static_assert(sizeof(tCOLORIZEPROPS) == 36 && offsetof(tCOLORIZEPROPS, colour_c) == 8 &&
              offsetof(tCOLORIZEPROPS, strength_a) == 12 && offsetof(tCOLORIZEPROPS, saturation) == 28 &&
              offsetof(tCOLORIZEPROPS, dropper) == 32);
static_assert(sizeof(tDREAMGLOWPROPS) == 16 && offsetof(tDREAMGLOWPROPS, glow) == 8 &&
              offsetof(tDREAMGLOWPROPS, dropper) == 12);
static_assert(sizeof(tDUOCHROMEPROPS) == 16 && offsetof(tDUOCHROMEPROPS, blend) == 8 &&
              offsetof(tDUOCHROMEPROPS, dropper) == 12);
static_assert(sizeof(tLINEDRAWINGPROPS) == 20 && offsetof(tLINEDRAWINGPROPS, contrast) == 12 &&
              offsetof(tLINEDRAWINGPROPS, dropper) == 16);
static_assert(sizeof(tMETALLICPROPS) == 28 && offsetof(tMETALLICPROPS, shine) == 4 &&
              offsetof(tMETALLICPROPS, picture) == 20 && offsetof(tMETALLICPROPS, dropper) == 24);
static_assert(sizeof(tPASTELSKETCHPROPS) == 20 && offsetof(tPASTELSKETCHPROPS, blend) == 12 &&
              offsetof(tPASTELSKETCHPROPS, dropper) == 16);

// Takes the bare enumerator name for role. The offset needs no cast: a constant that fits uint16_t
// is allowed in braces, and one that did not fit would fail to compile.
#define FX_FIELD(R, member, param, role) RecordField{param, offsetof(R, member), FieldRole::role}

template <>
struct RecordLayout<tAIRBRUSHPROPS> {
  static constexpr RecordField kFields[] = {FX_FIELD(tAIRBRUSHPROPS, spray, 0, kNumber),
                                            FX_FIELD(tAIRBRUSHPROPS, edge, 1, kNumber)};
  static constexpr DropperRule kDropper = DropperRule::kNone;
  // Only a filler, and also the offset of spray, so kDropper must be tested before this is used.
  // InterpolateRecord does so with if constexpr and never touches byte 0 as a dropper.
  static constexpr size_t kDropperOffset = 0;
  // The air brush renders while a colour is picked.
  static constexpr bool kCopiesWhilePicking = false;
};
template <>
struct RecordLayout<tCOLORIZEPROPS> {
  // The library's numbers alternate colour and strength, while the record keeps its colours
  // together. Parameter 3, for example, is strength_b at byte 16, not the fourth word, so param
  // cannot be worked out from the offset.
  static constexpr RecordField kFields[] = {
      FX_FIELD(tCOLORIZEPROPS, colour_a, 0, kColour),   FX_FIELD(tCOLORIZEPROPS, colour_b, 2, kColour),
      FX_FIELD(tCOLORIZEPROPS, colour_c, 4, kColour),   FX_FIELD(tCOLORIZEPROPS, strength_a, 1, kNumber),
      FX_FIELD(tCOLORIZEPROPS, strength_b, 3, kNumber), FX_FIELD(tCOLORIZEPROPS, strength_c, 5, kNumber),
      FX_FIELD(tCOLORIZEPROPS, smoothing, 6, kNumber),  FX_FIELD(tCOLORIZEPROPS, saturation, 7, kNumber)};
  // Differs from the other records with a dropper: keys 1 and 0 give 1 here, where kBothKeys gives
  // 0.
  static constexpr DropperRule kDropper = DropperRule::kKeyA;
  // The dropper has no row in kFields, so a parameter request cannot return it; this offset is how
  // interpolation finds it.
  static constexpr size_t kDropperOffset = offsetof(tCOLORIZEPROPS, dropper);
  static constexpr bool kCopiesWhilePicking = true;
};
template <>
struct RecordLayout<tDREAMGLOWPROPS> {
  // Here parameter n does lie at byte 4n, so glow, parameter 2, is at byte 8.
  static constexpr RecordField kFields[] = {FX_FIELD(tDREAMGLOWPROPS, colour, 0, kColour),
                                            FX_FIELD(tDREAMGLOWPROPS, blur, 1, kNumber),
                                            FX_FIELD(tDREAMGLOWPROPS, glow, 2, kNumber)};
  static constexpr DropperRule kDropper = DropperRule::kBothKeys;
  static constexpr size_t kDropperOffset = offsetof(tDREAMGLOWPROPS, dropper);
  static constexpr bool kCopiesWhilePicking = true;
};
template <>
struct RecordLayout<tDUOCHROMEPROPS> {
  static constexpr RecordField kFields[] = {FX_FIELD(tDUOCHROMEPROPS, paper, 0, kColour),
                                            FX_FIELD(tDUOCHROMEPROPS, ink, 1, kColour),
                                            FX_FIELD(tDUOCHROMEPROPS, blend, 2, kNumber)};
  static constexpr DropperRule kDropper = DropperRule::kBothKeys;
  static constexpr size_t kDropperOffset = offsetof(tDUOCHROMEPROPS, dropper);
  static constexpr bool kCopiesWhilePicking = true;
};
template <>
struct RecordLayout<tLINEDRAWINGPROPS> {
  // The numbers follow the record: contrast, parameter 3, is the float at byte 12.
  static constexpr RecordField kFields[] = {
      FX_FIELD(tLINEDRAWINGPROPS, paper, 0, kColour), FX_FIELD(tLINEDRAWINGPROPS, ink, 1, kColour),
      FX_FIELD(tLINEDRAWINGPROPS, density, 2, kNumber), FX_FIELD(tLINEDRAWINGPROPS, contrast, 3, kNumber)};
  static constexpr DropperRule kDropper = DropperRule::kBothKeys;
  static constexpr size_t kDropperOffset = offsetof(tLINEDRAWINGPROPS, dropper);
  static constexpr bool kCopiesWhilePicking = true;
};
template <>
struct RecordLayout<tMETALLICPROPS> {
  // Parameter 0 is the colour and 1 to 5 are the floats at bytes 4 to 20, ending with picture.
  static constexpr RecordField kFields[] = {
      FX_FIELD(tMETALLICPROPS, colour, 0, kColour),     FX_FIELD(tMETALLICPROPS, shine, 1, kNumber),
      FX_FIELD(tMETALLICPROPS, complexity, 2, kNumber), FX_FIELD(tMETALLICPROPS, offset, 3, kNumber),
      FX_FIELD(tMETALLICPROPS, metal, 4, kNumber),      FX_FIELD(tMETALLICPROPS, picture, 5, kNumber)};
  static constexpr DropperRule kDropper = DropperRule::kBothKeys;
  static constexpr size_t kDropperOffset = offsetof(tMETALLICPROPS, dropper);
  static constexpr bool kCopiesWhilePicking = true;
};
template <>
struct RecordLayout<tPASTELSKETCHPROPS> {
  // Density is parameter 2 and blend 3, though the page's knob table lists blend first; the two
  // tables agree through offsets, not row order.
  static constexpr RecordField kFields[] = {
      FX_FIELD(tPASTELSKETCHPROPS, paper, 0, kColour), FX_FIELD(tPASTELSKETCHPROPS, ink, 1, kColour),
      FX_FIELD(tPASTELSKETCHPROPS, density, 2, kNumber), FX_FIELD(tPASTELSKETCHPROPS, blend, 3, kNumber)};
  static constexpr DropperRule kDropper = DropperRule::kBothKeys;
  static constexpr size_t kDropperOffset = offsetof(tPASTELSKETCHPROPS, dropper);
  static constexpr bool kCopiesWhilePicking = true;
};

#undef FX_FIELD

}  // namespace effecthost
