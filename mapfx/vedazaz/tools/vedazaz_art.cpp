// Draws a DLL's pictures from its tables (vedazaz_art_table.h for Vedazaz,
// mapwipe/tools/vovivazo_art_table.h for Vovivazo) and writes OUTDIR/bmp<id>.bmp
// for each bitmap row, cur<id>.cur or ico<id>.ico for each mark, and
// OUTDIR/<table>_art.rc, the resource lines that name them.
// Usage: vedazaz_art OUTDIR [vedazaz|vovivazo]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "mapfx/vedazaz/tools/vedazaz_art_table.h"
#include "mapwipe/tools/vovivazo_art_table.h"
#include "platform/picture/art_kit.h"

namespace {

using fxart::Canvas;
using fxart::Colour;
using vedazaz_art::Art;
using vedazaz_art::ArtRow;

// Magenta is the key colour: DrawMark leaves it where a mark is see-through and IconFile turns it
// into mask bits, so no visible part of a mark may use it.
constexpr Colour kMagenta{255, 0, 255}, kTeal{0, 128, 128}, kFace{212, 208, 200}, kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0}, kGrey{128, 128, 128}, kInk{40, 24, 24};
constexpr Colour kCaptionTop{240, 196, 196}, kCaptionBottom{216, 156, 156};  // near the slider caption colour
constexpr Colour kTitleTop{120, 60, 56}, kTitleBottom{70, 30, 28};

// Text centred vertically, from x.
void Label(Canvas& c, int x, const char* text, Colour ink) {
  // Just the ascent is centred, so the tails of letters such as g and p hang below the middle.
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
  // The black copy sits one pixel to the right and goes first; in the other order it would cover
  // the white text.
  Label(c, 7, row.text, kBlack);  // a shadow under the text
  Label(c, 6, row.text, kWhite);
  c.Box(0, row.height - 1, row.width, row.height, kCaptionBottom);
  return c;
}

Canvas Band(const ArtRow& row) {
  Canvas c(row.width, row.height, kFace);
  // The text runs from 17 to 17 + w, so the left rule ending at 14 and the right one starting at
  // 20 + w both stop 3 pixels short of it.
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
    // The top of the cell row. State 1 with a key here gives the centre (21, 49).
    const int y = keyHere ? 42 : 14;
    for (int state = 0; state < 3; ++state) {
      const double cx = state * 14 + 7, cy = y + 7;
      // Painted from large to small: the black disc stays visible as a one-pixel rim round the
      // lamp, and the highlight lies on top, up and to the left.
      c.Disc(cx, cy, 6, kBlack);
      c.Disc(cx, cy, 5, lamps[state]);
      c.Disc(cx - 1.5, cy - 1.5, 1.5, kWhite);
      if (keyHere) {  // a diamond marks the key
        // The two loops stack rows 1, 3 and 5 pixels wide, then 3 and 1, from y + 5 to y + 9.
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
      // The tick falls from (4, 7) to (7, 10) and climbs to (10, 7), and each column is 3 pixels
      // high.
      const int x = 4 + i, y = i < 3 ? 7 + i : 11 - (i - 2);
      c.Box(x, y, x + 1, y + 3, kBlack);
    }
  return c;
}

// The switch, preset and transport pictures share this painter and differ in the face colour, the
// ink and the pressed state, which swaps the two edge colours.
Canvas Button(const ArtRow& row, bool pressed, Colour lit, Colour ink = kInk) {
  Canvas c(row.width, row.height, kFace);
  c.Box(1, 1, row.width - 1, row.height - 1, lit);
  if (pressed)
    c.Edge(0, 0, row.width, row.height, kGrey, kWhite);
  else
    c.Edge(0, 0, row.width, row.height, kWhite, kGrey);
  // A pressed caption moves one pixel right and down, so that it appears to sink with the face.
  const int x = (row.width - fxart::TextWidth(row.text)) / 2 + (pressed ? 1 : 0);
  fxart::DrawText(c, x, (row.height - fxart::kFontAscent) / 2 + (pressed ? 1 : 0), row.text, ink);
  return c;
}

// A grey row over a white one looks engraved. At a height of 2 they fill the picture; teal is left
// only in rows below them.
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
  // The outline follows the bounds of the outer box and is drawn after it, or the fill would cover
  // it.
  c.Outline(4, 3, row.width - 4, row.height - 3, kBlack);
  return c;
}

// A triangle pointing right (or left) with its base at x0, tip at x1.
void Arrow(Canvas& c, int x0, int x1, int cy, Colour ink) {
  // The loop stops one step past x1, so the tip column is drawn too. From x0 = 5 to x1 = 7 the
  // columns are 5, 3 and 1 pixels high.
  const int step = x1 > x0 ? 1 : -1;
  for (int x = x0, i = 0; x != x1 + step; x += step, ++i) {
    const int half = std::abs(x1 - x0) - i;
    c.Box(x, cy - half, x + 1, cy + half + 1, ink);
  }
}

Canvas Transport(const ArtRow& row, bool pressed) {
  // The text names the symbol here and must not be lettered on the face, so Button gets a copy of
  // the row without it.
  Canvas c = Button({row.id, row.art, row.width, row.height, ""}, pressed, pressed ? Colour{255, 208, 32} : kFace);
  const std::string what = row.text;
  // The symbol's centre moves with the pressed state just as Button moves a caption. A name that
  // matches none of the tests below leaves a blank button.
  const int cx = row.width / 2 + (pressed ? 1 : 0), cy = row.height / 2 + (pressed ? 1 : 0);
  if (what == "play") Arrow(c, cx - 2, cx + 3, cy, kInk);
  if (what == "next") Arrow(c, cx - 2, cx + 2, cy, kInk);
  if (what == "previous") Arrow(c, cx + 2, cx - 2, cy, kInk);
  if (what == "last") {
    Arrow(c, cx - 3, cx + 1, cy, kInk);
    // The bar is 9 pixels high, the same as the base of the arrow, which is 4 columns from its
    // tip.
    c.Box(cx + 2, cy - 4, cx + 4, cy + 5, kInk);
  }
  if (what == "first") {
    Arrow(c, cx + 3, cx - 1, cy, kInk);
    c.Box(cx - 4, cy - 4, cx - 2, cy + 5, kInk);
  }
  return c;
}

// Sky, sun, hills and a lake; the text, when given, as a title across the top.
Canvas Scene(const ArtRow& row) {
  const int w = row.width, h = row.height;
  Canvas c(w, h, kWhite);
  // The layers are painted from back to front, each covering the lower part of the one before. At
  // h = 200 the sky ends at 110, the far ridge moves between 80 and 100, and the lake starts at
  // 150.
  c.Gradient(0, 0, w, h * 11 / 20, {70, 120, 200}, {200, 220, 240});
  c.Disc(w * 0.75, h * 0.22, h * 0.1, {255, 224, 120});
  for (int x = 0; x < w; ++x) {
    // The near ridge adds 0 to 3 pixels of roughness without a random source, so each run draws
    // the same picture: x = 3 adds 3 and x = 4 adds 0.
    const int far = h * 9 / 20 + static_cast<int>(10 * std::sin(x * 0.045)), near = h * 6 / 10 + (x * 7 % 23) / 6;
    c.Box(x, far, x + 1, h, {90, 130, 90});
    c.Box(x, near, x + 1, h, {50, 100, 50});
  }
  c.Gradient(0, h * 3 / 4, w, h, {60, 90, 150}, {30, 50, 100});
  if (row.text) {
    // The dark band leaves 4 pixels above the top of the text and 4 below its ascent.
    c.Box(0, 6, w, 6 + fxart::kFontAscent + 8, {30, 30, 40});
    fxart::DrawText(c, (w - fxart::TextWidth(row.text)) / 2, 10, row.text, kWhite);
  }
  return c;
}

// The keys (time, value 0..100) of the 18 curve presets; eased rows drawn straight.
struct Key {
  double t, v;
};
// Curve picks an entry by its position, so the order is the preset numbering. Each entry needs at
// least one key, and its times must rise from 0 towards 1.
const std::vector<std::vector<Key>> kCurves = {
    {{0, 0}, {1, 100}}, {{0, 0}, {1, 100}}, {{0, 0}, {1, 100}}, {{0, 0}, {1, 100}}, {{0, 0}, {1, 100}},
    {{0, 0}, {0.2, 0}, {0.8, 100}, {1, 100}}, {{0, 100}, {1, 0}}, {{0, 0}, {0.5, 100}, {1, 0}},
    {{0, 0}, {0.5, 100}, {1, 0}}, {{0, 50}, {0.25, 100}, {0.75, 0}, {1, 50}},
    {{0, 50}, {0.25, 100}, {0.75, 0}, {1, 50}}, {{0, 0}, {0.5, 100}, {1, 100}}, {{0, 50}},
    {{0, 0}, {1, 100}}, {{0, 0}, {0.25, 50}, {0.75, 50}, {1, 100}}, {{0, 0}, {0.25, 50}, {0.75, 50}, {1, 100}},
    {{0, 0}, {0.25, 50}, {0.75, 50}, {1, 0}}, {{0, 0}, {0.25, 100}, {0.75, 100}, {1, 0}},
};

Canvas Curve(const ArtRow& row) {
  Canvas c(row.width, row.height, kFace);
  c.Edge(0, 0, row.width, row.height, kWhite, kGrey);
  // The text holds the preset number, counted from 1, and must not be null. Text that is no number
  // reads as 0 and, like a number past the table, leaves an empty button.
  const int n = std::atoi(row.text);
  if (n < 1 || n > static_cast<int>(kCurves.size())) return c;
  std::vector<Key> keys = kCurves[static_cast<size_t>(n - 1)];
  // Preset 13 has the single key (0, 50) and becomes a level line at 50. The key is added to a
  // copy, so the table stays as it is.
  if (keys.size() == 1) keys.push_back({1, keys[0].v});  // one key holds its value
  // Maps time 0..1 to x from 3 to width - 4, and value 0..100 to y from height - 4 up to 4, which
  // keeps the curve and its key dots inside the edge.
  auto at = [&](double t, double v) {
    return std::pair<double, double>{3 + t * (row.width - 7), row.height - 4 - v / 100 * (row.height - 8)};
  };
  // Each segment is plotted as 41 single pixels, so one that spans more than 40 pixels across or
  // down would show gaps.
  for (size_t k = 0; k + 1 < keys.size(); ++k)
    for (int s = 0; s <= 40; ++s) {
      const double u = s / 40.0;
      const auto [x, y] = at(keys[k].t + (keys[k + 1].t - keys[k].t) * u, keys[k].v + (keys[k + 1].v - keys[k].v) * u);
      c.Box(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + 1, static_cast<int>(y) + 1, kInk);
    }
  // The dots come from the table and not from the copy, so the end point added for a single key
  // gets none. They are drawn last to lie over the line.
  for (const Key& k : kCurves[static_cast<size_t>(n - 1)]) {
    const auto [x, y] = at(k.t, k.v);
    c.Box(static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x) + 1, static_cast<int>(y) + 1,
          {0, 170, 220});
  }
  return c;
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
    case Art::Transport: return Transport(row, false);
    case Art::TransportPressed: return Transport(row, true);
    case Art::ButtonDisabled: return Button(row, false, kFace, kGrey);
    case Art::Scene: return Scene(row);
    case Art::Curve: return Curve(row);
  }
  // A kind that has no case above gives a plain magenta picture instead of stopping the run.
  return Canvas(row.width, row.height, kMagenta);
}

using vedazaz_art::Mark;
using vedazaz_art::MarkRow;

// A thick line from (x0, y0) to (x1, y1).
void Stroke(Canvas& c, double x0, double y0, double x1, double y1, double r, Colour ink) {
  const int steps = 64;
  // The discs must overlap to look like a line. The longest stroke below is about 23 pixels, so
  // its 65 discs lie roughly a third of a pixel apart.
  for (int i = 0; i <= steps; ++i) c.Disc(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, r, ink);
}

Canvas DrawMark(const MarkRow& row) {
  // The coordinates below are fixed and do not scale with row.size: the target reaches 15 and the
  // other marks up to about 30, so a smaller canvas would cut them.
  Canvas c(row.size, row.size, kMagenta);
  switch (row.mark) {
    case Mark::ResetIcon:  // a target: back to the middle
      c.Disc(8, 8, 7, kBlack);
      c.Disc(8, 8, 6, kWhite);
      c.Disc(8, 8, 4, kBlack);
      c.Disc(8, 8, 3, kWhite);
      c.Disc(8, 8, 1.5, {200, 30, 30});
      break;
    case Mark::Eyedropper:  // the tip at the hot spot, the bulb up right
      Stroke(c, 4, 27, 20, 11, 2.5, kBlack);
      // The thinner white stroke starts and ends one pixel further in, so the black one remains as
      // an outline all round.
      Stroke(c, 5, 26, 19, 12, 1.2, kWhite);
      c.Disc(23, 8, 5, kBlack);
      c.Disc(23, 8, 3.5, kGrey);
      break;
    case Mark::Turn:  // a ring with an arrow head at its top
      c.Disc(16, 16, 11, kBlack);
      c.Disc(16, 16, 9.5, kWhite);
      c.Disc(16, 16, 7, kBlack);
      // Painting magenta again opens the middle of the ring, which makes it transparent in the
      // finished file.
      c.Disc(16, 16, 5.5, kMagenta);
      // The head narrows from 10 pixels high at x = 18 to 2 at x = 22, so it points right.
      for (int d = 0; d < 5; ++d) c.Box(18 + d, 2 + d, 19 + d, 12 - d, kBlack);
      c.Box(15, 15, 17, 17, kBlack);
      break;
    case Mark::Zoom:  // a magnifier with a plus
      for (int i = 0; i < 9; ++i) c.Box(15 + i, 15 + i, 19 + i, 19 + i, kBlack);  // the handle
      c.Disc(10.5, 10.5, 9, kBlack);
      c.Disc(10.5, 10.5, 7, kWhite);
      c.Box(7, 10, 15, 11, kBlack);
      c.Box(10, 7, 11, 15, kBlack);
      break;
    case Mark::Drag:  // a double arrow across
      c.Box(6, 15, 26, 17, kBlack);
      for (int d = 0; d < 5; ++d) {
        // Both heads grow inwards by 2 pixels a column, from nothing at d = 0 to 8 pixels at d =
        // 4, where they meet the shaft.
        c.Box(2 + d, 16 - d, 3 + d, 16 + d, kBlack);
        c.Box(29 - d, 16 - d, 30 - d, 16 + d, kBlack);
      }
      break;
  }
  return c;
}

// An ICO or CUR file of one 24-bit image with its mask; magenta is transparent.
std::vector<uint8_t> IconFile(const Canvas& c, const MarkRow& row) {
  const int w = c.w(), h = c.h();
  // Colour rows and mask rows are both padded to 4 bytes: a width of 16 gives 48 and 4, a width of
  // 32 gives 96 and 4.
  const int stride = (w * 3 + 3) & ~3, maskStride = ((w + 31) / 32) * 4;
  const uint32_t image = 40 + static_cast<uint32_t>((stride + maskStride) * h);
  // The 22 bytes are the 6-byte file header and one 16-byte directory entry. The zero fill also
  // supplies the reserved fields and the black of transparent pixels.
  std::vector<uint8_t> out(22 + image, 0);
  auto put16 = [&](size_t at, uint32_t v) { out[at] = v & 255, out[at + 1] = (v >> 8) & 255; };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xffff), put16(at + 2, v >> 16); };
  put16(2, row.cursor ? 2 : 1), put16(4, 1);
  // Each size has one byte here. 256 wraps to 0, which the format reads as 256; larger sizes
  // cannot be stored.
  out[6] = static_cast<uint8_t>(w), out[7] = static_cast<uint8_t>(h);
  // The same two fields hold the hot spot in a cursor, but the planes and bits per pixel in an
  // icon.
  put16(10, row.cursor ? row.hotX : 1), put16(12, row.cursor ? row.hotY : 24);
  put32(14, image), put32(18, 22);
  // The bitmap header counts the colour rows and the mask rows together, hence twice the height.
  put32(22, 40), put32(26, w), put32(30, 2 * h), put16(34, 1), put16(36, 24);
  put32(42, static_cast<uint32_t>((stride + maskStride) * h));
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom-up, so canvas row 0 goes last. The pixels start at 62, after the 22
    // bytes above and the 40-byte bitmap header.
    uint8_t* px = out.data() + 62 + static_cast<size_t>(h - 1 - y) * stride;
    uint8_t* mask = out.data() + 62 + static_cast<size_t>(stride * h) + static_cast<size_t>(h - 1 - y) * maskStride;
    for (int x = 0; x < w; ++x) {
      const Colour p = c.at(x, y);
      if (p == kMagenta) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        mask[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        continue;  // black under a set mask bit: the screen shows through
      }
      px[x * 3] = p.b, px[x * 3 + 1] = p.g, px[x * 3 + 2] = p.r;
    }
  }
  return out;
}

// The spans only view the constexpr tables, so nothing here owns or frees rows.
struct ArtTable {
  const char* name;
  std::span<const ArtRow> bitmaps;
  std::span<const MarkRow> marks;
};
constexpr ArtTable kTables[] = {
    {"vedazaz", vedazaz_art::kArt, vedazaz_art::kMarks},
    {"vovivazo", vovivazo_art::kArt, vovivazo_art::kMarks},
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
  // The default name is in kTables, so this is reached only with a second argument, and argv[2] is
  // there to print.
  if (!table) {
    std::fprintf(stderr, "vedazaz_art: no table %s\n", argv[2]);
    return 2;
  }
  std::string rc = "// Written by vedazaz_art from its table.\n";
  for (const ArtRow& row : table->bitmaps) {
    const std::string name = "bmp" + std::to_string(row.id) + ".bmp";
    if (!fxart::WriteFile(dir + "/" + name, fxart::BmpFile(Draw(row)))) {
      std::fprintf(stderr, "vedazaz_art: cannot write %s\n", name.c_str());
      return 1;
    }
    // The line names the file without OUTDIR, so the script and its pictures have to stay
    // together. Scene rows get the type TEXTURE, and code that loads them must ask for that type.
    rc += std::to_string(row.id) + (row.art == Art::Scene ? " TEXTURE \"" : " BITMAP \"") + name + "\"\n";
  }
  for (const MarkRow& row : table->marks) {
    const std::string name = (row.cursor ? "cur" : "ico") + std::to_string(row.id) + (row.cursor ? ".cur" : ".ico");
    if (!fxart::WriteFile(dir + "/" + name, IconFile(DrawMark(row), row))) {
      std::fprintf(stderr, "vedazaz_art: cannot write %s\n", name.c_str());
      return 1;
    }
    rc += std::to_string(row.id) + (row.cursor ? " CURSOR \"" : " ICON \"") + name + "\"\n";
  }
  const std::string rcName = std::string(table->name) + "_art.rc";
  // The script goes out last, so a picture that cannot be written ends the run before the script
  // is touched; files already written stay.
  if (!fxart::WriteFile(dir + "/" + rcName, std::vector<uint8_t>(rc.begin(), rc.end()))) return 1;
  return 0;
}
