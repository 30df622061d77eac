/*
 * Ranks palette slots by use, packs the palette to and from bytes, places the popup and ties a
 * picked colour to bound variables. Choose and Other keep the ranks a permutation, which Load
 * checks after reading. A picked colour passes from OnColourChosen to WriteColour, which writes
 * it, notifies and marks a commit pending for FlushCommit to send.
 */
#include "mapfx/editor/controls/colour_palette.h"

#include "mapfx/editor/controls/typed_value.h"
#include "platform/base/le.h"

namespace fxeditor {

void ColourPalette::Choose(int slot) {
  if (slot < 0 || slot >= kPaletteSlots) return;
  const uint8_t rank = order[slot];
  // Choosing a slot of rank 4 turns ranks 1, 2 and 3 into 2, 3 and 4, which frees rank 1 for it;
  // ranks 5 to 20 stay.
  for (uint8_t& r : order)
    if (r < rank) ++r;
  order[slot] = 1;
}

int ColourPalette::Other(uint32_t colour) {
  int slot = -1;
  for (int i = 0; i < kPaletteSlots && slot < 0; ++i)
    if (colours[i] == colour) slot = i;
  // Runs only if no slot held the colour. In the default order slot 10 has rank 20 and is
  // replaced; Choose then moves slot 9 from 19 to 20, so it is next in line.
  for (int i = 0; i < kPaletteSlots && slot < 0; ++i)
    if (order[i] == kPaletteSlots) slot = i;
  if (slot < 0) return -1;  // no rank 20: the order was not a permutation
  colours[slot] = colour;
  Choose(slot);
  return slot;
}

bool ColourPalette::OrderIsPermutation() const {
  bool seen[kPaletteSlots + 1] = {};
  for (uint8_t r : order)
    if (r >= 1 && r <= kPaletteSlots) seen[r] = true;
  // Twenty entries cover twenty ranks only if none repeats, so this catches duplicates as well as
  // values outside 1..20.
  for (int r = 1; r <= kPaletteSlots; ++r)
    if (!seen[r]) return false;
  return true;
}

namespace {

template <size_t N>
std::vector<uint8_t> Words(const std::array<uint32_t, N>& words) {
  std::vector<uint8_t> out(N * 4);
  for (size_t i = 0; i < N; ++i) fx::le::PutU32(out.data() + 4 * i, words[i]);
  return out;
}

template <size_t N>
void ReadWords(const std::optional<std::vector<uint8_t>>& bytes, std::array<uint32_t, N>& words) {
  if (!bytes || bytes->size() < N * 4) return;
  for (size_t i = 0; i < N; ++i) words[i] = fx::le::U32(bytes->data() + 4 * i);
}

}  // namespace

std::vector<uint8_t> ColourPalette::PaletteBytes() const { return Words(colours); }
std::vector<uint8_t> ColourPalette::CustomBytes() const { return Words(custom); }
std::vector<uint8_t> ColourPalette::OrderBytes() const { return {order.begin(), order.end()}; }

void ColourPalette::Load(const std::optional<std::vector<uint8_t>>& palette,
                         const std::optional<std::vector<uint8_t>>& useOrder,
                         const std::optional<std::vector<uint8_t>>& customColours) {
  ReadWords(palette, colours);
  ReadWords(customColours, custom);
  if (useOrder && useOrder->size() >= order.size()) std::copy(useOrder->begin(), useOrder->begin() + order.size(), order.begin());
  // Has to come last: a bad order also discards the colours copied in just above.
  if (!OrderIsPermutation()) Reset();
}

PopupPlace PlaceColourPopup(int buttonLeft, int buttonTop, int buttonBottom, int popupWidth, int popupHeight,
                            int screenWidth, int screenHeight, bool upward) {
  PopupPlace p{buttonLeft, upward ? buttonTop - popupHeight : buttonBottom};
  // With a button at 700..720, a popup 100 high and a screen of 768, y = 720 would end at 820, so
  // y drops by 120 to 600 and the popup ends at the button's top.
  if (p.y + popupHeight > screenHeight) p.y -= p.y + popupHeight - buttonTop;
  if (p.x + popupWidth > screenWidth) p.x -= p.x + popupWidth - screenWidth;
  return p;
}

bool ColourBinding::UpdateValue() {
  if (!def_.value1 || !def_.value2 || !def_.value3) return false;
  if (def_.packed) {
    colour_ = static_cast<uint32_t>(ReadTypedInt(def_.value1, def_.valueType));
  } else {
    const uint32_t r = ReadTypedInt(def_.value1, def_.valueType) & 0xFF;
    const uint32_t g = ReadTypedInt(def_.value2, def_.valueType) & 0xFF;
    const uint32_t b = ReadTypedInt(def_.value3, def_.valueType) & 0xFF;
    // Red 0x12, green 0x34 and blue 0x56 give 0x563412; the masks keep a wider value out of the
    // neighbouring bytes.
    colour_ = r | g << 8 | b << 16;
  }
  return true;
}

void ColourBinding::OnColourChosen(uint32_t colour) {
  if (colour == colour_) return;
  colour_ = colour;
  WriteColour();
  core_.FlushCommit();
}

void ColourBinding::WriteColour() {
  if (!def_.value1 || !def_.value2 || !def_.value3) {
    // Nothing becomes pending here, so an unbound picker notifies without causing a commit.
    core_.NotifyValueChanged(core_.controlID);
    return;
  }
  const int type = def_.valueType;
  if (def_.packed) {
    if (static_cast<uint32_t>(ReadTypedInt(def_.value1, type)) == colour_) return;
    WriteTypedUnsigned(def_.value1, type, colour_);
  } else {
    const unsigned r = colour_ & 0xFF, g = colour_ >> 8 & 0xFF, b = colour_ >> 16 & 0xFF;
    // One differing channel is enough to rewrite all three; if none differs, the parent hears
    // nothing.
    if (static_cast<unsigned>(ReadTypedInt(def_.value1, type)) == r &&
        static_cast<unsigned>(ReadTypedInt(def_.value2, type)) == g &&
        static_cast<unsigned>(ReadTypedInt(def_.value3, type)) == b)
      return;
    WriteTypedUnsigned(def_.value1, type, r);
    WriteTypedUnsigned(def_.value2, type, g);
    WriteTypedUnsigned(def_.value3, type, b);
  }
  core_.NotifyValueChanged(core_.controlID);
  core_.SetCommitPending(1);
}

}  // namespace fxeditor
