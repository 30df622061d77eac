// The colour button's palette: 20 colours, their ranks by last use (1 most
// recent .. 20 least, always a permutation of 1..20) and the 16 custom colours
// of the system chooser; how they persist; and the colour picker's reading and
// writing of its bound values. Colours are COLORREF words, red in the low byte.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "mapfx/editor/controls/control_core.h"
#include "mapfx/editor/controls/definitions.h"

namespace fxeditor {

inline constexpr int kPaletteSlots = 20;
inline constexpr int kCustomColours = 16;

// Slot 0 .. 19.
inline constexpr std::array<uint32_t, kPaletteSlots> kDefaultPalette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
    0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};
inline constexpr std::array<uint8_t, kPaletteSlots> kDefaultUseOrder = {
    1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2,
};

// Registry value names: prefix + these; REG_BINARY of 80, 20 and 64 bytes.
inline constexpr const char* kPaletteValue = "CT";
inline constexpr const char* kOrderValue = "MRU";
inline constexpr const char* kCustomValue = "CC";

struct ColourPalette {
  std::array<uint32_t, kPaletteSlots> colours = kDefaultPalette;
  std::array<uint32_t, kCustomColours> custom = {};
  std::array<uint8_t, kPaletteSlots> order = kDefaultUseOrder;

  void Reset() { *this = ColourPalette(); }
  // Slot `slot` becomes rank 1; the slots ranked before it move down by one.
  void Choose(int slot);
  // "Other..." chose `colour`: the first slot holding exactly it, else the
  // least recently used one, takes it; then Choose. Returns the slot.
  int Other(uint32_t colour);
  bool OrderIsPermutation() const;

  // The three stored values, little-endian words in slot order.
  std::vector<uint8_t> PaletteBytes() const;
  std::vector<uint8_t> OrderBytes() const;
  std::vector<uint8_t> CustomBytes() const;
  // Takes what could be read (a missing or short value leaves its part);
  // afterwards an order that is not a permutation resets all three parts.
  void Load(const std::optional<std::vector<uint8_t>>& palette, const std::optional<std::vector<uint8_t>>& order,
            const std::optional<std::vector<uint8_t>>& custom);
};

// Where the popup goes: below the button, or above when `upward` (the flag set
// and the library link open); then moved up by its bottom's distance to the
// button's top when it leaves the screen at the bottom, and left by the
// overshoot at the right.
struct PopupPlace {
  int x, y;
};
PopupPlace PlaceColourPopup(int buttonLeft, int buttonTop, int buttonBottom, int popupWidth, int popupHeight,
                            int screenWidth, int screenHeight, bool upward);

// The colour picker's bound values.
class ColourBinding {
 public:
  ColourBinding(ControlCore& core, const CFxColorPickerDef& def) : core_(core), def_(def), colour_(def.initialColour) {
    core_.controlID = def.controlID;
  }
  uint32_t Colour() const { return colour_; }
  // Reads the bound colour; false when a pointer is missing.
  bool UpdateValue();
  // A colour from the button: nothing when it is the current one; else write
  // (when it differs from the bound values), notify, and flush the commit.
  void OnColourChosen(uint32_t colour);

 private:
  void WriteColour();

  ControlCore& core_;
  CFxColorPickerDef def_;
  uint32_t colour_;
};

}  // namespace fxeditor
