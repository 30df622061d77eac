/*
 * Fills the longer definition records and copies a record of any kind into one variant.
 * CopyDefinition picks the record type from the kind number alone, and DefinitionControlID then
 * reads the id without knowing the kind. Copies are shallow, so values, texts and key states stay
 * shared with whoever owns them.
 */
#include "mapfx/editor/controls/definitions.h"

#include <algorithm>
#include <iterator>

namespace fxeditor {

void CFxComboDef::SetItems(const char* const* texts, int count, void* value, int type, int row) {
  // A refused call keeps the earlier list and binding whole. Null texts are accepted only with a
  // count of 0.
  if (count < 0 || count > kMaxItems || (count > 0 && !texts)) return;
  // Clears all 64 entries so that going from five items to three leaves no old pointers in entries
  // 3 and 4.
  std::fill(std::begin(items), std::end(items), nullptr);
  std::copy(texts, texts + count, items);
  itemCount = count;
  valuePtr = value;
  valueType = type;
  defaultRow = row;
}

void CFxVeskerPickerDef::SetValues(void* x, void* y, void* rotation, int positionValueType, void* flipH, void* flipV,
                                   void* invert, void* oversize, void* autoLevel, int switchValueType, char* path,
                                   int bufferCapacity, int text) {
  xValue = x;
  yValue = y;
  rotationValue = rotation;
  positionType = positionValueType;
  flipHValue = flipH;
  flipVValue = flipV;
  invertValue = invert;
  oversizeValue = oversize;
  autoLevelValue = autoLevel;
  switchType = switchValueType;
  pathBuffer = path;
  capacity = bufferCapacity;
  textType = text;
  rotationMin = -36000;
  rotationMax = 36000;
}

void CFxVeskerPickerDef::SetParamIDs(int path, int x, int y, int rotation, int flipH, int flipV, int invert,
                                     int oversize, int autoLevel) {
  // The position in the array is the only link between an id and its parameter, so this order must
  // match the one listed at paramIDs.
  const int ids[9] = {path, x, y, rotation, flipH, flipV, invert, oversize, autoLevel};
  std::copy(ids, ids + 9, paramIDs);
}

namespace {

template <typename Def>
ControlDefinition Copy(const void* d) {
  // Nothing checks the cast: the pointer must have been made from a Def*, or the copy reads the
  // wrong layout.
  return ControlDefinition(std::in_place_type<Def>, *static_cast<const Def*>(d));
}

}  // namespace

ControlDefinition CopyDefinition(int kind, const void* d) {
  if (!d) return {};
  switch (kind) {
    // Kinds 2 and 10 have the same fields but are distinct types, so the variant still tells them
    // apart.
    case 2: return Copy<CFxSliderDef>(d);
    case 3: return Copy<CFxComboDef>(d);
    case 4: return Copy<CFxShadowDef>(d);
    case 5: return Copy<CFxColorPickerDef>(d);
    case 6: return Copy<CFxTexturePickerDef>(d);
    case 7: return Copy<CFxVeskerPickerDef>(d);
    case 8: return Copy<CFxBitmapDef>(d);
    case 9: return Copy<CFxOptionDef>(d);
    case 10: return Copy<CFxSSliderDef>(d);
    case 11: return Copy<CFxColorGradientPickerDef>(d);
    case 12: return Copy<CFxButtonDef>(d);
    default: return {};
  }
}

int DefinitionControlID(const ControlDefinition& d) {
  return std::visit(
      [](const auto& r) {
        // Decided at compile time for each alternative; the empty one has no controlID and takes
        // the 0 branch.
        if constexpr (requires { r.controlID; })
          return r.controlID;
        else
          return 0;
      },
      d);
}

}  // namespace fxeditor
