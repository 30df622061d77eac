// Draws Vedazaz's bitmaps from the table of vedazaz_art_table.h and writes
// OUTDIR/bmp<id>.bmp for each row and OUTDIR/vedazaz_art.rc, the resource
// lines that name them. Usage: vedazaz_art OUTDIR
#include <cstdio>
#include <string>

#include "mapfx/vedazaz/tools/vedazaz_art_table.h"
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

Canvas Button(const ArtRow& row, bool pressed, Colour lit, Colour ink = kInk) {
  Canvas c(row.width, row.height, kFace);
  c.Box(1, 1, row.width - 1, row.height - 1, lit);
  if (pressed)
    c.Edge(0, 0, row.width, row.height, kGrey, kWhite);
  else
    c.Edge(0, 0, row.width, row.height, kWhite, kGrey);
  const int x = (row.width - fxart::TextWidth(row.text)) / 2 + (pressed ? 1 : 0);
  fxart::DrawText(c, x, (row.height - fxart::kFontAscent) / 2 + (pressed ? 1 : 0), row.text, ink);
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
    case Art::ButtonGreyed: return Button(row, false, kFace, kGrey);
  }
  return Canvas(row.width, row.height, kMagenta);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vedazaz_art OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::string rc = "// Written by vedazaz_art from its table.\n";
  for (const ArtRow& row : vedazaz_art::kArt) {
    const std::string name = "bmp" + std::to_string(row.id) + ".bmp";
    if (!fxart::WriteFile(dir + "/" + name, fxart::BmpFile(Draw(row)))) {
      std::fprintf(stderr, "vedazaz_art: cannot write %s\n", name.c_str());
      return 1;
    }
    rc += std::to_string(row.id) + " BITMAP \"" + name + "\"\n";
  }
  if (!fxart::WriteFile(dir + "/vedazaz_art.rc", std::vector<uint8_t>(rc.begin(), rc.end()))) return 1;
  return 0;
}
