// Dialog templates in memory (DLGTEMPLATE and DLGTEMPLATEEX), their font,
// and the large-font rule: a template whose pixels per dialog unit exceed
// 1.9 gets "Microsoft Sans Serif" 6 pt, above 1.6 the same face at 7 pt,
// otherwise it keeps its font.
//
// Pixels per dialog unit are measured for the template's own font on the
// screen: the font is made at its point size for the screen's vertical
// resolution, its average character width is the horizontal base unit, and
// the template's width in pixels is width * base / 4 (integer, as MulDiv).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace winui {

struct TemplateFont {
  std::string face;  // ANSI, converted from the template's UTF-16
  int points = 0;
};

// Copies a RT_DIALOG resource; false when it is missing.
bool LoadDialogTemplate(HINSTANCE module, int id, std::vector<uint8_t>& out);

// Font of a template; nullopt when it has none (DS_SETFONT clear) or is malformed.
std::optional<TemplateFont> GetTemplateFont(std::span<const uint8_t> tmpl);
// Width and height in dialog units; false when malformed.
bool GetTemplateSize(std::span<const uint8_t> tmpl, int& cx, int& cy);
// Replaces (or adds) the template's font; the controls follow unchanged.
bool SetTemplateFont(std::vector<uint8_t>& tmpl, const std::string& face, int points);

// Template width in pixels divided by its width in dialog units.
double TemplatePixelsPerUnit(std::span<const uint8_t> tmpl);
// The face and size the large-font rule picks for a ratio, if any.
std::optional<TemplateFont> LargeFontFor(double pixels_per_unit);
// Measures and rewrites; returns the font it set, if any.
std::optional<TemplateFont> ApplyLargeFontRule(std::vector<uint8_t>& tmpl);

}  // namespace winui
