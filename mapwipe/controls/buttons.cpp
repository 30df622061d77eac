/*
 * Counts the ticks of a held button, looks up texture pixels and passes a chosen texture to its
 * bound value and then to the listener.
 */
#include "mapwipe/controls/buttons.h"

#include "mapfx/editor/controls/typed_value.h"

namespace mapwipe {

RepeatTicker::Tick RepeatTicker::OnTick(bool captured) {
  if (!captured) {
    counter_ = 0;
    return Tick::Stop;
  }
  ++counter_;
  return counter_ > 4 ? Tick::Repeat : Tick::Wait;
}

int TextureGrey(int index, const uint8_t* table, const uint8_t* custom, int column, int row) {
  // The second modulo repairs negative remainders: -1 becomes 31.
  const int c = ((column % 32) + 32) % 32, r = ((row % 32) + 32) % 32;
  if (index >= 0 && index < kCustomTexture) return table ? table[index * 1024 + r * 32 + c] : -1;
  if (index >= kCustomTexture) return custom ? custom[(31 - r) * 32 + c] : -1;
  return -1;
}

// Buttons fill downwards first: i = 6 gives (38, 74).
ChildBox ThumbnailButtonBox(int i) { return {(i / 4) * 36 + 2, (i % 4) * 36 + 2, 36, 36}; }

void TextureModel::OnChosen(int index) {
  if (index == index_ && index != kCustomTexture) return;
  index_ = index;
  if (def_.valuePtr) {
    // A bound value that already holds the index is neither rewritten nor reported.
    if (fxeditor::ReadTypedInt(def_.valuePtr, def_.valueType) == index_ && index_ != kCustomTexture) return;
    fxeditor::WriteTypedUnsigned(def_.valuePtr, def_.valueType, static_cast<unsigned>(index_));
  }
  core_.NotifyValueChanged(core_.controlID);
}

bool TextureModel::UpdateValue() {
  if (!def_.valuePtr) return false;
  // Other value types leave the index unchanged but still return true.
  if (def_.valueType >= 1 && def_.valueType <= 8) {
    const int v = fxeditor::ReadTypedInt(def_.valuePtr, def_.valueType);
    index_ = v > kCustomTexture || v < 0 ? 0 : v;  // a negative index would read before the table
  }
  return true;
}

}  // namespace mapwipe
