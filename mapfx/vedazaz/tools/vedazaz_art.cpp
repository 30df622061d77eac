// Draws a DLL's pictures from its table (vedazaz_art_table.h for Vedazaz,
// mapwipe/tools/vovivazo_art_table.h for Vovivazo) and writes OUTDIR/bmp<id>.bmp
// (cur<id>.cur, ico<id>.ico) for each row and OUTDIR/<table>_art.rc, the
// resource lines that name them. Usage: vedazaz_art OUTDIR [vedazaz|vovivazo]
#include <cstdio>
#include <span>
#include <string>

#include "mapfx/vedazaz/tools/vedazaz_art_table.h"
#include "mapwipe/tools/vovivazo_art_table.h"
#include "platform/picture/art_kit.h"

namespace {

using fxart::Canvas;
using fxart::Colour;
using vedazaz_art::Art;
using vedazaz_art::ArtRow;

constexpr Colour kMagenta{255, 0, 255}, kTeal{0, 128, 128}, kFace{212, 208, 200}, kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0}, kGrey{128, 128, 128}, kInk{40, 24, 24};
constexpr Colour kCaptionTop{240, 196, 196}, kCaptionBottom{216, 156, 156};  // near the slider caption colour
constexpr Colour kTitleTop{120, 60, 56}, kTitleBottom{70, 30, 28};

// Text centred vertically, from x.
void Label(Canvas& c, int x, const char* text, Colour ink) {
  fxart::DrawText(c, x, (c.h() - fxart::kFontAscent) / 2, text, ink);
}

Canvas Caption(const ArtRow& row) {
  Canvas c(row.width, row.height, kCaptionTop);
  c.Gradient(0, 0, row.width, row.height, kCaptionTop, kCaptionBottom);
  Label(c, 3, row.text, kInk);
  return c;
}

Canvas Title(const ArtRow& row) {
  Canvas c(row.width, row.height, kTitleTop);
  c.Gradient(0, 0, row.width, row.height, kTitleTop, kTitleBottom);
  Label(c, 7, row.text, kBlack);  // a shadow under the text
  Label(c, 6, row.text, kWhite);
  c.Box(0, row.height - 1, row.width, row.height, kCaptionBottom);
  return c;
}

Canvas Band(const ArtRow& row) {
  Canvas c(row.width, row.height, kFace);
  const int w = fxart::TextWidth(row.text);
  c.Box(0, row.height / 2, 14, row.height / 2 + 1, kGrey);
  c.Box(20 + w, row.height / 2, row.width, row.height / 2 + 1, kGrey);
  Label(c, 17, row.text, kInk);
  return c;
}

// Column 0 selected, 1 keyframed, 2 static; row 42 a key on this frame.
Canvas LedStrip(const ArtRow& row) {
  Canvas c(row.width, row.height, kMagenta);
  const Colour lamps[3] = {{255, 208, 32}, {220, 40, 32}, {150, 150, 150}};
  for (int keyHere = 0; keyHere < 2; ++keyHere) {
    const int y = keyHere ? 42 : 14;
    for (int state = 0; state < 3; ++state) {
      const double cx = state * 14 + 7, cy = y + 7;
      c.Disc(cx, cy, 6, kBlack);
      c.Disc(cx, cy, 5, lamps[state]);
      c.Disc(cx - 1.5, cy - 1.5, 1.5, kWhite);
      if (keyHere) {  // a diamond marks the key
        for (int d = 0; d <= 2; ++d) c.Box(state * 14 + 7 - d, y + 5 + d, state * 14 + 8 + d, y + 6 + d, kWhite);
        for (int d = 0; d <= 1; ++d) c.Box(state * 14 + 6 + d, y + 8 + d, state * 14 + 9 - d, y + 9 + d, kWhite);
      }
    }
  }
  return c;
}

Canvas Check(const ArtRow& row, bool on) {
  Canvas c(row.width, row.height, kFace);
  c.Box(2, 2, 15, 15, kWhite);
  c.Edge(1, 1, 15, 15, kGrey, kWhite);
  c.Edge(2, 2, 14, 14, kBlack, kFace);
  if (on)
    for (int i = 0; i < 7; ++i) {  // a tick
      const int x = 4 + i, y = i < 3 ? 7 + i : 11 - (i - 2);
      c.Box(x, y, x + 1, y + 3, kBlack);
    }
  return c;
}

Canvas Button(const ArtRow& row, bool pressed, Colour lit) {
  Canvas c(row.width, row.height, kFace);
  c.Box(1, 1, row.width - 1, row.height - 1, lit);
  if (pressed)
    c.Edge(0, 0, row.width, row.height, kGrey, kWhite);
  else
    c.Edge(0, 0, row.width, row.height, kWhite, kGrey);
  const int x = (row.width - fxart::TextWidth(row.text)) / 2 + (pressed ? 1 : 0);
  fxart::DrawText(c, x, (row.height - fxart::kFontAscent) / 2 + (pressed ? 1 : 0), row.text, kInk);
  return c;
}

Canvas Rule(const ArtRow& row) {
  Canvas c(row.width, row.height, kTeal);
  c.Box(0, 0, row.width, 1, kGrey);
  c.Box(0, 1, row.width, 2, kWhite);
  return c;
}

Canvas FramePicture(const ArtRow& row) {
  Canvas c(row.width, row.height, kFace);
  c.Box(4, 3, row.width - 4, row.height - 3, {90, 120, 170});
  c.Box(12, 9, row.width - 12, row.height - 9, {200, 220, 240});
  c.Outline(4, 3, row.width - 4, row.height - 3, kBlack);
  return c;
}

Canvas Pointer(const ArtRow& row) {
  Canvas c(row.width, row.height, kMagenta);
  const int mx = row.width / 2, my = row.height / 2;
  c.Box(mx - 1, 1, mx + 2, row.height - 1, kWhite);
  c.Box(1, my - 1, row.width - 1, my + 2, kWhite);
  c.Box(mx, 2, mx + 1, row.height - 2, kBlack);
  c.Box(2, my, row.width - 2, my + 1, kBlack);
  if (row.text) {
    c.Box(mx + 3, 2, mx + 5 + fxart::TextWidth(row.text), 3 + fxart::kFontHeight, kWhite);
    fxart::DrawText(c, mx + 4, 3, row.text, kBlack);
  }
  return c;
}

// An icon or cursor file of one 32-bit image; magenta is transparent.
std::vector<uint8_t> IconFile(const Canvas& c, bool cursor) {
  const int w = c.w(), h = c.h();
  const int maskStride = ((w + 31) / 32) * 4;
  const uint32_t image = 40 + static_cast<uint32_t>(w) * h * 4 + static_cast<uint32_t>(maskStride) * h;
  std::vector<uint8_t> out(6 + 16 + image, 0);
  auto put16 = [&](size_t at, uint32_t v) { out[at] = v & 255, out[at + 1] = (v >> 8) & 255; };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xffff), put16(at + 2, v >> 16); };
  put16(2, cursor ? 2 : 1), put16(4, 1);
  out[6] = static_cast<uint8_t>(w), out[7] = static_cast<uint8_t>(h);
  put16(10, cursor ? w / 2 : 1), put16(12, cursor ? h / 2 : 32), put32(14, image), put32(18, 22);
  put32(22, 40), put32(26, w), put32(30, 2 * h), put16(34, 1), put16(36, 32);
  uint8_t* pixels = out.data() + 22 + 40;
  uint8_t* mask = pixels + static_cast<size_t>(w) * h * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Colour p = c.at(x, y);
      const bool clear = p == kMagenta;
      uint8_t* q = pixels + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
      q[0] = clear ? 0 : p.b, q[1] = clear ? 0 : p.g, q[2] = clear ? 0 : p.r, q[3] = clear ? 0 : 255;
      if (clear) mask[static_cast<size_t>(h - 1 - y) * maskStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  return out;
}

Canvas Draw(const ArtRow& row) {
  switch (row.art) {
    case Art::Caption: return Caption(row);
    case Art::Title: return Title(row);
    case Art::Band: return Band(row);
    case Art::LedStrip: return LedStrip(row);
    case Art::CheckOff: return Check(row, false);
    case Art::CheckOn: return Check(row, true);
    case Art::SwitchOff: return Button(row, false, kFace);
    case Art::SwitchOn: return Button(row, true, {255, 208, 32});
    case Art::PresetButton: return Button(row, false, kFace);
    case Art::PresetPressed: return Button(row, true, {236, 232, 224});
    case Art::Rule: return Rule(row);
    case Art::FramePicture: return FramePicture(row);
    case Art::Pointer: return Pointer(row);
  }
  return Canvas(row.width, row.height, kMagenta);
}

struct ArtTable {
  const char* name;
  std::span<const ArtRow> bitmaps, cursors, icons;
};
constexpr ArtTable kTables[] = {
    {"vedazaz", vedazaz_art::kArt, {}, {}},
    {"vovivazo", vovivazo_art::kArt, vovivazo_art::kCursors, vovivazo_art::kIcons},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: vedazaz_art OUTDIR [vedazaz|vovivazo]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const ArtTable* table = nullptr;
  for (const ArtTable& t : kTables)
    if (std::string(argc == 3 ? argv[2] : "vedazaz") == t.name) table = &t;
  if (!table) {
    std::fprintf(stderr, "vedazaz_art: no table %s\n", argv[2]);
    return 2;
  }
  std::string rc = "// Written by vedazaz_art from its table.\n";
  struct Kind {
    std::span<const ArtRow> rows;
    const char *prefix, *ext, *type;
  } kinds[] = {{table->bitmaps, "bmp", ".bmp", "BITMAP"}, {table->cursors, "cur", ".cur", "CURSOR"},
               {table->icons, "ico", ".ico", "ICON"}};
  for (const Kind& k : kinds)
    for (const ArtRow& row : k.rows) {
      const std::string name = k.prefix + std::to_string(row.id) + k.ext;
      const Canvas picture = Draw(row);
      const bool bitmap = k.prefix == std::string("bmp");
      if (!fxart::WriteFile(dir + "/" + name,
                            bitmap ? fxart::BmpFile(picture) : IconFile(picture, k.prefix == std::string("cur")))) {
        std::fprintf(stderr, "vedazaz_art: cannot write %s\n", name.c_str());
        return 1;
      }
      rc += std::to_string(row.id) + " " + k.type + " \"" + name + "\"\n";
    }
  const std::string rcName = std::string(table->name) + "_art.rc";
  if (!fxart::WriteFile(dir + "/" + rcName, std::vector<uint8_t>(rc.begin(), rc.end()))) return 1;
  return 0;
}
