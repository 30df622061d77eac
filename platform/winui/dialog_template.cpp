/*
 * Reads and rewrites in-memory dialog templates, old and extended, without building a dialog.
 * Parse walks the header once and records byte offsets in a Layout, and the public functions that
 * take a template start from those offsets. ApplyLargeFontRule chains them: it measures the
 * template's font on the screen, picks a replacement from the ratio, then splices the new font
 * block in. A malformed template makes each step fail without changing the bytes.
 */
#include "platform/winui/dialog_template.h"

#include "platform/base/le.h"

namespace winui {

namespace {

// Offsets of one template's header fields and of its font block.
struct Layout {
  bool extended = false;
  uint32_t style = 0;
  size_t style_at = 0;
  int cx = 0, cy = 0;
  size_t font_at = 0;    // where the font block starts (or would start)
  size_t font_end = 0;   // end of the font block (== font_at when none)
  size_t items_at = 0;   // first control, DWORD-aligned
};

// Skips a name-or-ordinal field; false when it runs off the end.
bool SkipSzOrOrd(std::span<const uint8_t> t, size_t& at) {
  if (at + 2 > t.size()) return false;
  const uint16_t first = fx::le::U16(&t[at]);
  if (first == 0x0000) {
    at += 2;
    return true;
  }
  // 0xFFFF marks an ordinal: the marker and a 16-bit number, four bytes in all.
  if (first == 0xFFFF) {
    at += 4;
    return at <= t.size();
  }
  // Otherwise it is a UTF-16 string. Reaching the end of the data before a zero unit counts as
  // malformed.
  while (at + 2 <= t.size()) {
    const uint16_t c = fx::le::U16(&t[at]);
    at += 2;
    if (c == 0) return true;
  }
  return false;
}

// Rounds up to a multiple of 4: 45 becomes 48, and 48 stays 48.
size_t Align4(size_t v) { return (v + 3) & ~size_t{3}; }

bool Parse(std::span<const uint8_t> t, Layout& l) {
  if (t.size() < 18) return false;
  // A plain template starts with its style, so the extended form is told apart by version 1
  // followed by 0xFFFF. The two forms keep style and size at different offsets.
  l.extended = fx::le::U16(&t[0]) == 1 && fx::le::U16(&t[2]) == 0xFFFF;
  size_t at;
  if (l.extended) {
    if (t.size() < 26) return false;
    l.style_at = 12;
    l.cx = fx::le::I16(&t[22]);
    l.cy = fx::le::I16(&t[24]);
    at = 26;
  } else {
    l.style_at = 0;
    l.cx = fx::le::I16(&t[14]);
    l.cy = fx::le::I16(&t[16]);
    at = 18;
  }
  l.style = fx::le::U32(&t[l.style_at]);
  for (int field = 0; field < 3; ++field) {  // menu, class, title
    if (!SkipSzOrOrd(t, at)) return false;
  }
  l.font_at = at;
  if (l.style & DS_SETFONT) {
    at += l.extended ? 6 : 2;  // size (+ weight, italic, charset)
    if (at > t.size()) return false;
    if (!SkipSzOrOrd(t, at)) return false;
  }
  l.font_end = at;
  l.items_at = Align4(at);
  // Without controls the data may end before the aligned offset: a font ending at byte 46 gives 48
  // in a 46-byte template. Clamping keeps the tail copied by SetTemplateFont a valid, empty range.
  if (l.items_at > t.size()) l.items_at = t.size();  // no controls
  return true;
}

std::string Narrow(std::span<const uint8_t> t, size_t at) {
  std::wstring w;
  while (at + 2 <= t.size()) {
    const wchar_t c = static_cast<wchar_t>(fx::le::U16(&t[at]));
    if (!c) break;
    w.push_back(c);
    at += 2;
  }
  if (w.empty()) return {};
  // The explicit length leaves the terminator out of the count, so the string gets no trailing
  // NUL.
  const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace

bool LoadDialogTemplate(HINSTANCE module, int id, std::vector<uint8_t>& out) {
  HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
  if (!res) return false;
  HGLOBAL g = LoadResource(module, res);
  const DWORD size = SizeofResource(module, res);
  const void* p = g ? LockResource(g) : nullptr;
  if (!p || size == 0) return false;
  const auto* b = static_cast<const uint8_t*>(p);
  out.assign(b, b + size);
  return true;
}

std::optional<TemplateFont> GetTemplateFont(std::span<const uint8_t> t) {
  Layout l;
  if (!Parse(t, l) || !(l.style & DS_SETFONT)) return std::nullopt;
  TemplateFont f;
  f.points = fx::le::U16(&t[l.font_at]);
  f.face = Narrow(t, l.font_at + (l.extended ? 6 : 2));
  return f;
}

bool GetTemplateSize(std::span<const uint8_t> t, int& cx, int& cy) {
  Layout l;
  if (!Parse(t, l)) return false;
  cx = l.cx;
  cy = l.cy;
  return true;
}

bool SetTemplateFont(std::vector<uint8_t>& tmpl, const std::string& face, int points) {
  Layout l;
  if (!Parse(tmpl, l)) return false;
  std::vector<uint8_t> block;
  auto put16 = [&](uint16_t v) {
    block.push_back(static_cast<uint8_t>(v));
    block.push_back(static_cast<uint8_t>(v >> 8));
  };
  put16(static_cast<uint16_t>(points));
  if (l.extended) {
    // weight, italic and character set: kept when the template had a font
    if (l.style & DS_SETFONT) {
      // Skips the two bytes of the old point size and copies the four after it.
      block.insert(block.end(), tmpl.begin() + l.font_at + 2, tmpl.begin() + l.font_at + 6);
    } else {
      put16(FW_NORMAL);
      block.push_back(0);
      block.push_back(DEFAULT_CHARSET);
    }
  }
  // Length -1 makes the count include the terminator. If conversion fails, the single NUL in w
  // still ends the face name.
  const int n = MultiByteToWideChar(CP_ACP, 0, face.c_str(), -1, nullptr, 0);
  std::wstring w(static_cast<size_t>(n > 0 ? n : 1), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, face.c_str(), -1, w.data(), n);
  for (wchar_t c : w) put16(static_cast<uint16_t>(c));  // ends with the terminator
  std::vector<uint8_t> out(tmpl.begin(), tmpl.begin() + l.font_at);
  out.insert(out.end(), block.begin(), block.end());
  // Controls must start on a DWORD boundary. With font_at 32, "Arial" takes 2 + 12 bytes in a
  // plain template, so the block ends at 46 and is padded to 48.
  out.resize(Align4(out.size()), 0);
  out.insert(out.end(), tmpl.begin() + l.items_at, tmpl.end());
  // The style lies before the font block, so its offset still holds in the new buffer. Without
  // this bit the added block would be read as controls.
  fx::le::PutU32(&out[l.style_at], l.style | DS_SETFONT);
  tmpl.swap(out);
  return true;
}

double TemplatePixelsPerUnit(std::span<const uint8_t> tmpl) {
  Layout l;
  if (!Parse(tmpl, l)) return 0;
  int base_x = 0;
  HDC dc = GetDC(nullptr);
  if (!dc) return 0;
  const std::optional<TemplateFont> f = GetTemplateFont(tmpl);
  HFONT font = nullptr;
  if (f) {
    LOGFONTA lf{};
    // A negative height asks for character height, not cell height: 8 points at 96 dpi gives -11.
    lf.lfHeight = -MulDiv(f->points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, f->face.c_str(), LF_FACESIZE);
    font = CreateFontIndirectA(&lf);
  }
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm{};
  if (GetTextMetricsA(dc, &tm)) base_x = tm.tmAveCharWidth;
  // The font must be out of the DC before it can be deleted.
  SelectObject(dc, old);
  if (font) DeleteObject(font);
  ReleaseDC(nullptr, dc);
  if (base_x <= 0) return 0;
  const int units = l.cx > 0 ? l.cx : 4;
  // The width is rounded to whole pixels before dividing: 101 units at base 7 give 177 pixels, a
  // ratio of about 1.752. A failed measurement returns 0, for which LargeFontFor picks no font.
  return static_cast<double>(MulDiv(units, base_x, 4)) / units;
}

std::optional<TemplateFont> LargeFontFor(double ratio) {
  // The higher limit is tested first. For a width of 100 units, base 8 gives 2.0 and 6 points,
  // base 7 gives 1.75 and 7 points, and base 6 gives 1.5 and no change.
  if (ratio > 1.9) return TemplateFont{"Microsoft Sans Serif", 6};
  if (ratio > 1.6) return TemplateFont{"Microsoft Sans Serif", 7};
  return std::nullopt;
}

std::optional<TemplateFont> ApplyLargeFontRule(std::vector<uint8_t>& tmpl) {
  std::optional<TemplateFont> f = LargeFontFor(TemplatePixelsPerUnit(tmpl));
  if (f && !SetTemplateFont(tmpl, f->face, f->points)) return std::nullopt;
  return f;
}

}  // namespace winui
