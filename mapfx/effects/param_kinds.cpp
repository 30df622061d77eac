/*
 * Turns an effect's parameter rows into defined parameters. Each row names a kind, the kind
 * selects one line of a constant table, and that line supplies type, flags, ranges and colours,
 * while the row supplies ids, texts and the initial value. One scratch parameter is defined,
 * ranged, keyed if its flags ask for it and then added to the effect, row after row.
 */
#include "mapfx/effects/param_kinds.h"

#include <cmath>
#include <cstring>

namespace fxeffects {
namespace {

// The first line is also the fallback of ConventionOf, so moving it changes how an unlisted kind
// behaves. Clamp and limits are independent: Slider1000 clamps at 1000 while its limits end at
// 105.
constexpr KindConvention kConventions[] = {
    // kind                    type bf df  clamp            pair          limits and view   graph colours
    {ParamKind::Slider100,     1, 4, 4, 0, 100, 0, 100, -5, 105, 0xff00ffff, 0xff800080, 0},
    {ParamKind::Slider10,      1, 4, 4, 0, 10, 0, 10, -0.5, 10.5, 0xff00ffff, 0xff800080, 0},
    {ParamKind::Slider1000,    1, 4, 4, 0, 1000, 0, 100, -5, 105, 0xff00ffff, 0xff800080, 0},
    {ParamKind::Tempo30,       1, 4, 4, 0, 30, 0, 30, -3, 33, 0xff00ffff, 0xff800080, 0},
    {ParamKind::OffsetX,       1, 4, 4, 0, 1, 0, 1, -0.05, 1.05, 0xff0000ff, 0xff000080, 0},
    {ParamKind::OffsetY,       1, 4, 4, 0, 1, 0, 1, -0.05, 1.05, 0xffff0000, 0xff800000, 0},
    {ParamKind::Rotation,      1, 4, 4, -36000, 36000, 0, 360, -400, 400, 0xffffff00, 0xff808000, 0},
    {ParamKind::Progress,      1, 4, 4, 0, 100, 0, 100, -5, 105, 0xffc0c0c0, 0xffa0a0a0, 0},
    {ParamKind::Word,          5, 0, 0, 0, 0, 0, 0, 0, 0, 0xffffff00, 0xff808000, 0},
    {ParamKind::WordMagenta,   5, 0, 0, 0, 0, 0, 0, 0, 0, 0xffff00ff, 0xff800080, 0},
    {ParamKind::Text,          11, 0, 0, 0, 0, 0, 0, 0, 0, 0xffff00ff, 0xff800080, kTextBytes},
    {ParamKind::Colour,        12, 4, 8, 0, 0, 0, 0, -5, 105, 0xffc080ff, 0xff604080, 4},
    {ParamKind::Slider10Wide,  1, 4, 4, 0, 100, 0, 10, -0.5, 10.5, 0xff00ffff, 0xff800080, 0},
    {ParamKind::Factor,        1, 4, 4, -1, 1, -1, 1, -1.1, 1.1, 0xff00ffff, 0xff800080, 0},
    {ParamKind::Angle,         1, 4, 4, -3600, 3600, 0, 360, -3800, 3800, 0xffffff00, 0xff808000, 0},
    {ParamKind::ProgressKeyed, 1, 7, 4, 0, 100, 0, 100, -5, 105, 0xffc0c0c0, 0xffa0a0a0, 0},
};

// Kinds whose graph view is narrower than their limits.
struct ViewRange {
  ParamKind kind;
  double min, max;
};
// Angle may run to 3800 either way, but its graph opens on -400..400.
constexpr ViewRange kViews[] = {{ParamKind::Angle, -400, 400}};

}  // namespace

const KindConvention& ConventionOf(ParamKind kind) {
  for (const KindConvention& c : kConventions)
    if (c.kind == kind) return c;
  return kConventions[0];
}

// On failure the rows added before the failing one stay on the effect.
bool DefineParams(CFxEffect& effect, std::span<const ParamRow> rows) {
  CFxParam scratch;
  for (const ParamRow& row : rows) {
    const KindConvention& c = ConventionOf(row.kind);
    double asDouble = row.value;
    int32_t asInt = static_cast<int32_t>(row.value);
    // The colour passes through a signed int, so one with its top bit set is written in the row as
    // a negative number: -1 gives 0xffffffff.
    uint32_t asColour = static_cast<uint32_t>(asInt);
    char text[kTextBytes] = {};
    // The initial value is passed by address and its type must match the kind. It points into
    // locals of this pass, so the definition is good only until the row is done. Text starts empty
    // whatever the row's value is.
    const void* initial = c.type == FxTypeDouble ? static_cast<const void*>(&asDouble)
                          : c.type == FxTypeText  ? static_cast<const void*>(text)
                          : c.type == FxTypeSpecial ? static_cast<const void*>(&asColour)
                                                    : static_cast<const void*>(&asInt);
    FxParamDef d{row.id, row.group, row.link, c.type, row.name, row.label, c.graphColour, c.graphColour2,
                 c.blockFlags, c.defFlags, initial, c.valueSize};
    if (!scratch.Define(d)) return false;
    if (c.type == FxTypeDouble) scratch.SetClampRange(c.clampMin, c.clampMax, c.pairMin, c.pairMax);
    // Equal limits mean the kind has none, as with the word and text kinds.
    if (c.limitMin != c.limitMax) {
      scratch.SetLimits(c.limitMin, c.limitMax);
      double viewMin = c.limitMin, viewMax = c.limitMax;
      for (const ViewRange& v : kViews)
        if (v.kind == row.kind) viewMin = v.min, viewMax = v.max;
      scratch.SetViewRange(viewMin, viewMax);
    }
    if (c.blockFlags & FxKeyTimes) {
      // Keyframed from the start: a second key at the end of the clip, the first one current.
      double end = c.clampMax;
      // The key's value is passed as the address of a double, so a kind with this flag must be of
      // the double type.
      if (!scratch.InsertKey(1, 1.0, &end, kFxInterpStraight)) return false;
      scratch.SetCurrentKey(0);
      scratch.Select(true);
    }
    if (!effect.AddParam(scratch.GetKeyBlock(), &scratch.GetInfo())) return false;
  }
  return true;
}

}  // namespace fxeffects
