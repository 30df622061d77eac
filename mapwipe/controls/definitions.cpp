/*
 * Fills slider records: a general setter stores binding, ranges and defaults, and the angle setter
 * builds on it.
 */
#include "mapwipe/controls/definitions.h"

namespace mapwipe {

void CFxSliderDef::SetValueAndRange(const char* label, void* value, int type, double mapLow, double mapHigh,
                                    double valueMin, double valueMax) {
  captionText = label;
  valuePtr = value;
  valueType = type;
  trackMin = mapLow;
  trackMax = mapHigh;
  lowerLimit = valueMin;
  upperLimit = valueMax;
  changeThreshold = 0.001;
  steps = 1000;
  decimals = 100;
  fontSize = kWipeLabelSize;
  fontFace = kWipeLabelFace;
}

void CFxSliderDef::SetAngleRange(const char* label, void* value, int type, double valueMin, double valueMax) {
  // Must run first, since it stores the defaults replaced below; 3600 steps over 360 degrees make
  // 0.1 degree each.
  SetValueAndRange(label, value, type, 0, 360, valueMin, valueMax);
  changeThreshold = 0.1;
  steps = 3600;
  decimals = 10;
}

}  // namespace mapwipe
