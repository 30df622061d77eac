// The parameter side of an adapter effect: what IVideoHost::GetParam answers
// from the working record, the keyframe interpolation by parameter kind, and
// the working copy the library sees.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "effecthost/adapter_props.h"

namespace effecthost {

// The kinds the class read with GetParamInfo at construction; `count` of them
// are described (0 without a library), at most the record's cell count.
struct ParamKinds {
  std::span<const int32_t> kinds;
  uint32_t count = 0;
};

// (b - a) x t + a with t clamped to [0, 1], in extended precision, rounded to a float.
float LerpFloat(float a, float b, double t);
// The same clamping; (b - a) x t + a truncated toward zero.
uint8_t LerpByte(uint8_t a, uint8_t b, double t);
// A colour word 0x00BBGGRR: each of its three channels by LerpByte, top byte 0.
uint32_t LerpColour(uint32_t a, uint32_t b, double t);
// A number as the library is handed it: NaN and infinities 0, the rest clamped to [0, 1].
float SaneNumber(float v);

// GetParam: false when `index` (taken as unsigned) is not below the count or
// `kind` is not the parameter's kind, with `value` untouched; else the 8
// bytes of cell `index` into `value`.
bool GetParamCell(std::span<const ParamValue> cells, const ParamKinds& kinds, int index, void* value, int kind);

// The cells of `out` from keys `a` and `b` at `t`, for the described
// parameters; every other cell is a's. Point and number words are
// interpolated, a colour's three channels byte by byte (top byte 0), menus
// and check boxes keep a's item (a check box only its low byte); word 1 of
// every computed cell and both words of a group are 0.
void InterpolateCells(std::span<ParamValue> out, std::span<const ParamValue> a, std::span<const ParamValue> b,
                      const ParamKinds& kinds, double t);

// What the library is handed: point and number words of the described cells
// that are NaN or infinite become 0, the others are clamped to [0, 1].
void SanitizeCells(std::span<ParamValue> cells, const ParamKinds& kinds);

template <int N>
std::span<ParamValue> CellsOf(tADAPTERPROPS<N>& r) {
  return r.cells;
}
template <int N>
std::span<const ParamValue> CellsOf(const tADAPTERPROPS<N>& r) {
  return r.cells;
}

// InterpolateProps over a whole record: the first 8 bytes (count, toggle,
// reserved) come from `a`, the cells as InterpolateCells. Always 0.
template <int N>
int InterpolateProps(tADAPTERPROPS<N>* out, const tADAPTERPROPS<N>* a, const tADAPTERPROPS<N>* b, double t,
                     const ParamKinds& kinds) {
  tADAPTERPROPS<N> r;
  std::memcpy(&r, a, sizeof r);
  InterpolateCells(CellsOf(r), CellsOf(*a), CellsOf(*b), kinds, t);
  std::memcpy(out, &r, sizeof r);
  return 0;
}

}  // namespace effecthost
