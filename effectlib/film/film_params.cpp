/*
 * Holds the pipeline's parameters as one registry of typed entries, built from a constant table on
 * first use. Building also describes each entry once, which marks the non-group ones as listed and
 * lets the menu count its items. For each frame the listed entries ask the host for a cell and
 * turn it into their own unit; the pipeline's settings are then looked up by id and kind. The
 * values stay in the shared registry between frames, so an entry whose host gives no answer keeps
 * its last one.
 */
#include "effectlib/film/film_params.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "effectlib/film/film_random.h"
#include "effectlib/framework/param_reading.h"

namespace effectlib::cinelka {

namespace {

// A number cell kept to 0..1, NaN as 0.
double Unit(const ParamValue& cell) {
  return SliderValue(cell.slider(), 0.0f, GenerationRules::NanSlider::kZero);
}

enum class RowClass { kGroup, kInteger, kColor, kPercent, kMenu, kCheck };
using enum RowClass;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// An item's position is the index a host answers with, and its number is the grain tile id. The
// null label ends the list.
constexpr MenuItem kGrainStyles[] = {
    {"Waves", 2000}, {"Dirty", 2001}, {"Grainy", 2002}, {"Fine", 2003},
    {"Stained", 2004}, {"Light", 2005}, {"Brittle", 2006}, {nullptr, 0},
};

// The registry in registry order. Groups: default 1 at a start, 0 at an end;
// colours 0xAARRGGBB; the last column is the position among the listed
// entries (-1: not listed), the index the pipeline asks the host for.
struct RegistryRow {
  int order;
  int32_t id;
  RowClass cls;
  const char* label;
  float min, max;
  // A double holds a 32-bit colour exactly, which a float's 24-bit significand could not do for
  // every colour.
  double value;
  int listed;
};
// Listed numbers are also the line numbers of kFilmMaps, so a new row that is not a group needs
// renumbering here and a line in that table. Ids need not rise: Saturation, 301, stands among the
// 500s.
constexpr RegistryRow kRows[kRegistryEntries] = {
    // order id    class     label              range        default       listed #
    {0,  100, kGroup,   "Jitter",          0, 0,        1,            -1},
    {1,  101, kInteger, "Y jitter",        0, 10,       2,            0},
    {2,  102, kInteger, "X jitter",        0, 10,       2,            1},
    {3,  103, kColor,   "Border",          0, 0,        kOpaqueBlack, 2},
    {4,  199, kGroup,   "",                0, 0,        0,            -1},
    {5,  300, kGroup,   "Color",           0, 0,        1,            -1},
    {6,  302, kPercent, "Flicker",         0, 100,      16,           3},
    {7,  303, kPercent, "Flicker speed",   0, 100,      24.5,         4},
    {8,  304, kPercent, "Brightness",      -100, 100,   0,            5},
    {9,  305, kPercent, "Contrast",        -100, 100,   0,            6},
    {10, 399, kGroup,   "",                0, 0,        0,            -1},
    {11, 500, kGroup,   "Gamma",           0, 0,        1,            -1},
    {12, 301, kPercent, "Saturation",      -100, 100,   0,            7},
    {13, 502, kColor,   "Tint color",      0, 0,        kOpaqueBlack, 8},
    {14, 503, kPercent, "Tint amount",     -100, 100,   0,            9},
    {15, 501, kPercent, "Film gamma",      0, 100,      0,            10},
    {16, 599, kGroup,   "",                0, 0,        0,            -1},
    {17, 200, kGroup,   "Blur",            0, 0,        1,            -1},
    {18, 201, kPercent, "Glow",            0, 100,      9,            11},
    {19, 299, kGroup,   "",                0, 0,        0,            -1},
    {20, 600, kGroup,   "Grain",           0, 0,        1,            -1},
    {21, 601, kPercent, "Grain amount",    0, 100,      12,           12},
    {22, 602, kMenu,    "Grain style",     0, 0,        2001,         13},
    {23, 603, kCheck,   "Best signal",     0, 0,        0,            14},
    {24, 699, kGroup,   "",                0, 0,        0,            -1},
    {25, 700, kGroup,   "Damage",          0, 0,        1,            -1},
    {26, 707, kPercent, "Spots",           0, 100,      20,           15},
    {27, 701, kPercent, "Scratches",       0, 100,      36.5,         16},
    {28, 702, kPercent, "Scratch depth",   0, 100,      37,           17},
    {29, 704, kCheck,   "Black scratches", 0, 0,        1,            18},
    {30, 705, kCheck,   "White scratches", 0, 0,        1,            19},
    {31, 706, kCheck,   "Thick scratches", 0, 0,        1,            20},
    {32, 799, kGroup,   "",                0, 0,        0,            -1},
};

constexpr bool OrderAndListingHold() {
  int listed = 0;
  for (int i = 0; i < kRegistryEntries; ++i) {
    if (kRows[i].order != i) return false;
    // The counter moves only on rows that are not groups: row 5, a group, must hold -1, and row 6
    // must hold 3.
    if (kRows[i].listed != (kRows[i].cls == kGroup ? -1 : listed++)) return false;
  }
  return listed == kListedParams;
}
static_assert(OrderAndListingHold(), "registry order and listed numbers follow the rows");

// Gives null when memory runs out, which Add refuses. The table's double is cast to the type each
// kind stores.
CRsFX_Param* Make(const RegistryRow& r) {
  switch (r.cls) {
    case kGroup: return new (std::nothrow) CRsFX_Group(r.id, r.label, static_cast<int32_t>(r.value));
    case kInteger:
      return new (std::nothrow) CRsFX_IntegerSlider(r.id, r.label, static_cast<int32_t>(r.min),
                                                    static_cast<int32_t>(r.max), static_cast<int32_t>(r.value));
    case kColor: return new (std::nothrow) CRsFX_ColorPicker(r.id, r.label, static_cast<uint32_t>(r.value));
    case kPercent: return new (std::nothrow) CRsFX_PercentSlider(r.id, r.label, r.min, r.max, static_cast<float>(r.value));
    case kMenu: return new (std::nothrow) CRsFX_Menu(r.id, r.label, kGrainStyles, static_cast<int32_t>(r.value));
    case kCheck: return new (std::nothrow) CRsFX_CheckBox(r.id, r.label, static_cast<int32_t>(r.value));
  }
  return nullptr;
}

}  // namespace

// Clears the whole record, so the overrides call this first and fill in their fields afterwards. A
// long label is cut to leave a zero at its end.
void CRsFX_Param::FillParamInfo(ParamInfo* info) {
  std::memset(info, 0, sizeof *info);
  const size_t n = std::min(std::strlen(label_), sizeof info->label - 1);
  std::memcpy(info->label, label_, n);
}

bool CRsFX_Param::Ask(IVideoHost* host, int index, int kind, ParamValue& cell) {
  if (host == nullptr) return false;
  // The host writes into this copy, whose first member is the cell, with the kind right behind it.
  // The caller's cell changes only when the host answers true.
  struct {
    ParamValue cell;
    int32_t kind;
  } buffer{cell, kind};
  if (!host->GetParam(index, &buffer, kind)) return false;
  cell = buffer.cell;
  return true;
}

void CRsFX_PercentSlider::FillParamInfo(ParamInfo* info) {
  CRsFX_Param::FillParamInfo(info);
  info->kind = kKindSlider;
  info->minimum = min_;
  info->maximum = max_;
  // The host's cell is a fraction of the maximum: Flicker's 16 of 100 is given as 0.16. The
  // maximum must not be 0.
  info->default_value = ParamValue::Slider(value_ / max_);
  MarkListed();
}

void CRsFX_PercentSlider::ReadFromHost(IVideoHost* host, int index) {
  ParamValue cell = ParamValue::Slider(value_ / max_);
  // The minimum plays no part here: the stored value is the maximum times a cell of 0..1, so 0.365
  // on a maximum of 100 stores 36.5.
  if (Ask(host, index, kKindSlider, cell)) value_ = static_cast<float>(max_ * Unit(cell));
}

void CRsFX_IntegerSlider::FillParamInfo(ParamInfo* info) {
  CRsFX_Param::FillParamInfo(info);
  info->kind = kKindSlider;
  info->minimum = static_cast<float>(min_);
  info->maximum = static_cast<float>(max_);
  info->default_value = ParamValue::Slider(static_cast<float>(value_) / static_cast<float>(max_));
  MarkListed();
}

// With a maximum of 10, a cell of 0.25 gives 2.5 and is stored as 3. If the host refuses, the old
// value stays.
void CRsFX_IntegerSlider::ReadFromHost(IVideoHost* host, int index) {
  ParamValue cell = ParamValue::Slider(0);
  // max · v as a float, rounded half away from zero.
  if (Ask(host, index, kKindSlider, cell)) value_ = static_cast<int32_t>(RoundHalfAway(static_cast<float>(max_ * Unit(cell))));
}

void CRsFX_CheckBox::FillParamInfo(ParamInfo* info) {
  CRsFX_Param::FillParamInfo(info);
  info->kind = kKindCheck;
  info->default_value = ParamValue::Check(value_ != 0);
  MarkListed();
}

void CRsFX_CheckBox::ReadFromHost(IVideoHost* host, int index) {
  ParamValue cell = ParamValue::Word(0);
  // Only the first byte of the cell counts, and any nonzero value is stored as 1.
  if (Ask(host, index, kKindCheck, cell)) value_ = cell.bytes[0] != 0 ? 1 : 0;
}

void CRsFX_Menu::FillParamInfo(ParamInfo* info) {
  CRsFX_Param::FillParamInfo(info);
  info->kind = kKindMenu;
  int32_t count = 0, chosen = 0;
  // Stops at the null label or after 10 items. The default id is turned into its position, so 2001
  // gives item 1; an id not in the list leaves item 0.
  for (; count < 10 && items_[count].label != nullptr; ++count) {
    const size_t n = std::min(std::strlen(items_[count].label), sizeof info->items[0] - 1);
    std::memcpy(info->items[count], items_[count].label, n);
    if (items_[count].value == default_value_) chosen = count;
  }
  info->item_count = count;
  info->default_value = ParamValue::Menu(chosen);
  // ReadFromHost checks the host's index against this count, so the menu has to be described
  // before it is read.
  item_count_ = count;
  MarkListed();
}

void CRsFX_Menu::ReadFromHost(IVideoHost* host, int index) {
  // Starts at -1, so a host that answers true without writing a cell leaves the style as it was.
  ParamValue cell = ParamValue::Menu(-1);
  if (!Ask(host, index, kKindMenu, cell)) return;
  const int32_t item = cell.menu();
  if (item >= 0 && item < item_count_) value_ = items_[item].value;
}

void CRsFX_ColorPicker::FillParamInfo(ParamInfo* info) {
  CRsFX_Param::FillParamInfo(info);
  info->kind = kKindColour;
  info->default_value = ParamValue::Colour(argb_);
  MarkListed();
}

void CRsFX_ColorPicker::ReadFromHost(IVideoHost* host, int index) {
  ParamValue cell = ParamValue::Colour(0);
  if (!Ask(host, index, kKindColour, cell)) return;
  // The host's colour has red in the low byte, the registry's has blue there. A cell of 0x00FF7B00
  // splits into red 0, green 0x7B and blue 0xFF and is stored as 0xFF007BFF; the cell's top byte
  // is dropped and alpha is always full.
  const uint32_t bgr = cell.colour();
  const uint32_t r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
  argb_ = 0xFF000000u + r * 65536u + g * 256u + b;
}

bool ParamRegistry::Add(CRsFX_Param* param) {
  if (param == nullptr || count_ >= kCapacity) return false;
  entries_[count_++] = param;
  return true;
}

// The first entry with the id decides: if its kind differs, the answer is null and the search goes
// no further. That check is what makes the getters' static_casts valid.
CRsFX_Param* ParamRegistry::Find(int32_t id, int kind_id) const {
  for (CRsFX_Param* const* p = entries_; *p != nullptr; ++p)
    if ((*p)->id() == id) return (*p)->IsKind(kind_id) ? *p : nullptr;
  return nullptr;
}

// Like the other getters, leaves out untouched when the id is absent or of another kind, so the
// caller sets its fallback beforehand.
void ParamRegistry::GetIntegerValue(int32_t id, int32_t& out) const {
  if (auto* p = Find(id, kIntegerKind)) out = static_cast<CRsFX_IntegerSlider*>(p)->value();
}
void ParamRegistry::GetMenuValue(int32_t id, int32_t& out) const {
  if (auto* p = Find(id, kMenuKind)) out = static_cast<CRsFX_Menu*>(p)->value();
}
void ParamRegistry::GetCheckValue(int32_t id, int32_t& out) const {
  if (auto* p = Find(id, kCheckKind)) out = static_cast<CRsFX_CheckBox*>(p)->value();
}
void ParamRegistry::GetColorValue(int32_t id, uint32_t& out) const {
  if (auto* p = Find(id, kColorKind)) out = static_cast<CRsFX_ColorPicker*>(p)->value();
}
void ParamRegistry::GetPercentValue(int32_t id, double& out) const {
  if (auto* p = Find(id, kPercentKind)) out = static_cast<CRsFX_PercentSlider*>(p)->value();
}
// Places the value within its range as 0..1: 36.5 on 0..100 gives 0.365. The range must not be
// empty, since its width is the divisor.
void ParamRegistry::GetPercentFraction(int32_t id, double& out) const {
  if (auto* p = static_cast<CRsFX_PercentSlider*>(Find(id, kPercentKind)))
    out = (static_cast<double>(p->value()) - p->min()) / (static_cast<double>(p->max()) - p->min());
}
void ParamRegistry::GetPercentSigned(int32_t id, double& out) const {
  double fraction = 0;
  // Without this return a missing id would write -1, made from the fraction's initial 0.
  if (Find(id, kPercentKind) == nullptr) return;
  GetPercentFraction(id, fraction);
  out = fraction * 2 - 1;
}

// The initialiser of a function-local static runs once even when threads race to it, so a caller
// gets the registry only when it is filled and described.
ParamRegistry& Registry() {
  static ParamRegistry* registry = [] {
    static ParamRegistry r;
    for (const RegistryRow& row : kRows) r.Add(Make(row));
    // The describing pass: marks every non-group entry listed and counts the
    // menu's items, before any Process can read them.
    ParamInfo info;
    // The record is overwritten by each entry in turn and then dropped; only the marks left in the
    // entries matter.
    for (CRsFX_Param* const* p = r.begin(); *p != nullptr; ++p) (*p)->FillParamInfo(&info);
    return &r;
  }();
  return *registry;
}

}  // namespace effectlib::cinelka
