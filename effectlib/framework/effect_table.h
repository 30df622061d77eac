// Constant descriptions of an effect as data, laid out like the tables they
// come from: the effect's name and flags, one record per parameter and the
// preset table; and the one builder that answers GetParamInfo, GetPresetName
// and GetPresetValue from them.
//
//   constexpr ParamSpec kParams[] = {
//       Slider("Delay").Range(0, 100).Stored(0.51f).At(0, 0, 48, 30),
//       Check("Reverse", false).At(0, 90, 114, 10),
//   };
//   constexpr const char* kNames[] = {"Alien Attack", ...};
//   constexpr PresetCell kRows[][2] = {{V(0.995f), V(1)}, ...};
//   constexpr auto kCells = PresetCells(kParams, kRows);
//   constexpr EffectTable kTable{.name = "3D Box Explosion", .flags = 10,
//                                .params = Params(kParams), .presets = Presets(kNames, kCells)};
//
// Everything is computed at compile time: a table that mixes up kinds, units
// or sizes does not compile.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effectlib/framework/protocol.h"

namespace effectlib {

// The decimals field a slider leaves to the caller.
constexpr int32_t kKeepDecimals = -1;

// A shown slider value v of minimum..maximum as stored: (v - minimum) / (maximum - minimum).
constexpr float StoredOf(float shown, float minimum, float maximum) {
  const double span = static_cast<double>(maximum) - minimum;
  if (!(span != 0)) throw "a slider needs its range before a shown value";
  return static_cast<float>((shown - static_cast<double>(minimum)) / span);
}

// One parameter record: a kind builder (Slider, Menu, Check, Point, Colour)
// followed by the named parts its table gives.
struct ParamSpec {
  const char* label = "";
  int32_t kind = kKindGroup;
  ParamValue value = ParamValue::Word(0);  // the default cell as stored
  float minimum = 0, maximum = 0;          // sliders: the shown range
  int32_t decimals = kKeepDecimals;        // sliders: decimal places shown
  const char* const* items = nullptr;      // menus: 1 to 10 item texts
  int32_t item_count = 0;
  uint8_t frame = 0;                            // groups: the byte after the kind
  int32_t x = 0, y = 0, width = 0, height = 0;  // panel rectangle in dialog pixels

  constexpr ParamSpec At(int32_t px, int32_t py, int32_t w, int32_t h) const {
    ParamSpec s = *this;
    s.x = px, s.y = py, s.width = w, s.height = h;
    return s;
  }
  constexpr ParamSpec Range(float lo, float hi) const {
    ParamSpec s = SliderOnly();
    s.minimum = lo, s.maximum = hi;
    return s;
  }
  constexpr ParamSpec Decimals(int32_t n) const {
    ParamSpec s = SliderOnly();
    s.decimals = n;
    return s;
  }
  // The default as stored, 0..1 of the range.
  constexpr ParamSpec Stored(float v) const {
    ParamSpec s = SliderOnly();
    s.value = ParamValue::Slider(v);
    return s;
  }
  // The default in shown units; needs the range first.
  constexpr ParamSpec Shown(float v) const { return Stored(StoredOf(v, minimum, maximum)); }

 private:
  constexpr ParamSpec SliderOnly() const {
    if (kind != kKindSlider) throw "range, decimals and slider values belong to sliders";
    return *this;
  }
};

// A slider stored 0..1; its range, decimals and default follow.
constexpr ParamSpec Slider(const char* label) { return ParamSpec{.label = label, .kind = kKindSlider}; }
// A menu starting at `item`.
template <size_t N>
constexpr ParamSpec Menu(const char* label, const char* const (&items)[N], int32_t item) {
  static_assert(N >= 1 && N <= 10, "a menu holds 1 to 10 items");
  if (item < 0 || item >= static_cast<int32_t>(N)) throw "a menu's default names one of its items";
  return ParamSpec{.label = label, .kind = kKindMenu, .value = ParamValue::Menu(item), .items = items,
                   .item_count = static_cast<int32_t>(N)};
}
// A check box; its cell's first byte is the state.
constexpr ParamSpec Check(const char* label, bool on) {
  return ParamSpec{.label = label, .kind = kKindCheck, .value = ParamValue::Check(on)};
}
// A point, two floats 0..1 across the frame.
constexpr ParamSpec Point(const char* label, float x, float y) {
  return ParamSpec{.label = label, .kind = kKindPoint, .value = ParamValue::Point(x, y)};
}
// A colour, 0x00BBGGRR.
constexpr ParamSpec Colour(const char* label, uint32_t bgr) {
  return ParamSpec{.label = label, .kind = kKindColour, .value = ParamValue::Colour(bgr)};
}

// A group row; `frame` is the byte its record carries after the kind.
constexpr ParamSpec Group(const char* label, uint8_t frame) {
  return ParamSpec{.label = label, .kind = kKindGroup, .frame = frame};
}

// One preset cell as a table shows it; the parameter of its column turns it
// into the stored cell.
struct PresetCell {
  enum Form : uint8_t { kNumber, kPoint, kBytes } form = kNumber;
  float x = 0, y = 0;
  ParamValue bytes = ParamValue::Word(0);
};
// A slider value, a menu item or a check box's 0 or 1.
constexpr PresetCell V(float v) { return {PresetCell::kNumber, v, 0}; }
constexpr PresetCell P(float x, float y) { return {PresetCell::kPoint, x, y}; }
// Eight bytes as they stand (cells no kind describes).
constexpr PresetCell Raw(ParamValue v) { return {PresetCell::kBytes, 0, 0, v}; }
constexpr PresetCell Raw(uint32_t low, uint32_t high = 0) { return Raw(ParamValue{{low, high}}); }
// A colour cell, 0x00BBGGRR.
constexpr PresetCell Bgr(uint32_t bgr) { return Raw(bgr); }

// Slider numbers of a preset table: as stored (0..1), or shown in the
// slider's range.
enum class Units : uint8_t { kStored, kShown };

constexpr ParamValue StoredCell(const ParamSpec& param, const PresetCell& cell, Units units) {
  if (cell.form == PresetCell::kBytes) return cell.bytes;
  if ((cell.form == PresetCell::kPoint) != (param.kind == kKindPoint)) throw "a point column takes point cells";
  switch (param.kind) {
    case kKindPoint: return ParamValue::Point(cell.x, cell.y);
    case kKindSlider:
      return ParamValue::Slider(units == Units::kShown ? StoredOf(cell.x, param.minimum, param.maximum) : cell.x);
    case kKindMenu:
      if (cell.x != static_cast<float>(static_cast<int32_t>(cell.x)) || cell.x < 0 || cell.x >= param.item_count)
        throw "a menu cell names one of its items";
      return ParamValue::Menu(static_cast<int32_t>(cell.x));
    case kKindCheck:
      if (cell.x != 0 && cell.x != 1) throw "a check box cell is 0 or 1";
      return ParamValue::Check(cell.x != 0);
    default: throw "colour and group cells are given as bytes";
  }
}

// A preset table's stored cells, N rows of C columns.
template <size_t N, size_t C>
struct PresetGrid {
  ParamValue cells[N][C];
};

// The presets' stored cells; a row may hold fewer cells than there are
// parameters (the missing ones are refused).
template <size_t P, size_t N, size_t C>
constexpr PresetGrid<N, C> PresetCells(const ParamSpec (&params)[P], const PresetCell (&rows)[N][C],
                                       Units units = Units::kStored) {
  static_assert(C <= P, "a preset row holds at most one cell per parameter");
  PresetGrid<N, C> grid{};
  for (size_t r = 0; r < N; ++r)
    for (size_t c = 0; c < C; ++c) grid.cells[r][c] = StoredCell(params[c], rows[r][c], units);
  return grid;
}

struct ParamList {
  const ParamSpec* specs = nullptr;
  int32_t count = 0;
};
template <size_t P>
constexpr ParamList Params(const ParamSpec (&params)[P]) {
  return {params, static_cast<int32_t>(P)};
}

// Names and rows of `columns` cells, one row per name.
struct PresetTable {
  const char* const* names = nullptr;
  int32_t count = 0;
  const ParamValue* cells = nullptr;
  int32_t columns = 0;
};
template <size_t N, size_t C>
constexpr PresetTable Presets(const char* const (&names)[N], const PresetGrid<N, C>& grid) {
  return {names, static_cast<int32_t>(N), &grid.cells[0][0], static_cast<int32_t>(C)};
}

struct EffectTable {
  const char* name = "";
  uint32_t flags = 0;
  ParamList params;
  PresetTable presets;
};

// How a library generation writes a ParamInfo record; each generation's
// effect base passes its own.
struct GenerationRules {
  // The default cell: all eight bytes for every kind, or only those the kind
  // uses (four; eight for a point; none for a group), the rest left to the caller.
  enum class DefaultBytes : uint8_t { kWholeCell, kKindBytes } default_bytes;
  // The label and the menu-item block: only the texts and their NULs
  // written, or cleared first.
  enum class Texts : uint8_t { kWritten, kCleared } texts;
  // What a slider holding NaN reads as: its default, or 0.
  enum class NanSlider : uint8_t { kDefault, kZero } nan_slider;
};

// Kaboral and Kelvoran.
constexpr GenerationRules kFirstGeneration{.default_bytes = GenerationRules::DefaultBytes::kWholeCell,
                                           .texts = GenerationRules::Texts::kWritten,
                                           .nan_slider = GenerationRules::NanSlider::kDefault};
// Pictova, Gaspeth and Mixolve.
constexpr GenerationRules kSecondGeneration{.default_bytes = GenerationRules::DefaultBytes::kKindBytes,
                                            .texts = GenerationRules::Texts::kCleared,
                                            .nan_slider = GenerationRules::NanSlider::kZero};

// GetParamInfo: the fields the kind uses, the label, the panel rectangle and
// the shown byte 1; false past the last parameter or for a null record.
bool FillParamInfo(const EffectTable& table, const GenerationRules& rules, int index, ParamInfo* out);
// Null unless 0 <= index < preset count.
const char* PresetName(const EffectTable& table, int index);
// False for a null cell or a preset or column outside the table.
bool PresetValue(const EffectTable& table, int preset, int param, ParamValue* out);
// The stored default of a parameter; a zero cell outside the table.
ParamValue DefaultCell(const EffectTable& table, int index);

}  // namespace effectlib
