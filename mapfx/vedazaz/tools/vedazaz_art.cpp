// Draws Vedazaz's bitmaps from the table of vedazaz_art_table.h and writes
// OUTDIR/bmp<id>.bmp for each row and OUTDIR/vedazaz_art.rc, the resource
// lines that name them. Usage: vedazaz_art OUTDIR
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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

// A triangle pointing right (or left) with its base at x0, tip at x1.
void Arrow(Canvas& c, int x0, int x1, int cy, Colour ink) {
  const int step = x1 > x0 ? 1 : -1;
  for (int x = x0, i = 0; x != x1 + step; x += step, ++i) {
    const int half = std::abs(x1 - x0) - i;
    c.Box(x, cy - half, x + 1, cy + half + 1, ink);
  }
}

Canvas Transport(const ArtRow& row, bool pressed) {
  Canvas c = Button({row.id, row.art, row.width, row.height, ""}, pressed, pressed ? Colour{255, 208, 32} : kFace);
  const std::string what = row.text;
  const int cx = row.width / 2 + (pressed ? 1 : 0), cy = row.height / 2 + (pressed ? 1 : 0);
  if (what == "play") Arrow(c, cx - 2, cx + 3, cy, kInk);
  if (what == "next") Arrow(c, cx - 2, cx + 2, cy, kInk);
  if (what == "previous") Arrow(c, cx + 2, cx - 2, cy, kInk);
  if (what == "last") {
    Arrow(c, cx - 3, cx + 1, cy, kInk);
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
  c.Gradient(0, 0, w, h * 11 / 20, {70, 120, 200}, {200, 220, 240});
  c.Disc(w * 0.75, h * 0.22, h * 0.1, {255, 224, 120});
  for (int x = 0; x < w; ++x) {
    const int far = h * 9 / 20 + static_cast<int>(10 * std::sin(x * 0.045)), near = h * 6 / 10 + (x * 7 % 23) / 6;
    c.Box(x, far, x + 1, h, {90, 130, 90});
    c.Box(x, near, x + 1, h, {50, 100, 50});
  }
  c.Gradient(0, h * 3 / 4, w, h, {60, 90, 150}, {30, 50, 100});
  if (row.text) {
    c.Box(0, 6, w, 6 + fxart::kFontAscent + 8, {30, 30, 40});
    fxart::DrawText(c, (w - fxart::TextWidth(row.text)) / 2, 10, row.text, kWhite);
  }
  return c;
}

Canvas ZoomCursor(const ArtRow& row) {
  Canvas c(row.width, row.height, kMagenta);
  for (int i = 0; i < 9; ++i) c.Box(15 + i, 15 + i, 19 + i, 19 + i, kBlack);  // the handle
  c.Disc(10.5, 10.5, 9, kBlack);
  c.Disc(10.5, 10.5, 7, kWhite);
  c.Box(7, 10, 15, 11, kBlack);  // a plus in the lens
  c.Box(10, 7, 11, 15, kBlack);
  return c;
}

// The keys (time, value 0..100) of the 18 curve presets; eased rows drawn straight.
struct Key {
  double t, v;
};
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
  const int n = std::atoi(row.text);
  if (n < 1 || n > static_cast<int>(kCurves.size())) return c;
  std::vector<Key> keys = kCurves[static_cast<size_t>(n - 1)];
  if (keys.size() == 1) keys.push_back({1, keys[0].v});  // one key holds its value
  auto at = [&](double t, double v) {
    return std::pair<double, double>{3 + t * (row.width - 7), row.height - 4 - v / 100 * (row.height - 8)};
  };
  for (size_t k = 0; k + 1 < keys.size(); ++k)
    for (int s = 0; s <= 40; ++s) {
      const double u = s / 40.0;
      const auto [x, y] = at(keys[k].t + (keys[k + 1].t - keys[k].t) * u, keys[k].v + (keys[k + 1].v - keys[k].v) * u);
      c.Box(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + 1, static_cast<int>(y) + 1, kInk);
    }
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
    case Art::ZoomCursor: return ZoomCursor(row);
    case Art::ButtonDisabled: {
      Canvas c = Button({row.id, row.art, row.width, row.height, ""}, false, kFace);
      fxart::DrawText(c, (row.width - fxart::TextWidth(row.text)) / 2, (row.height - fxart::kFontAscent) / 2,
                      row.text, kGrey);
      return c;
    }
    case Art::Scene: return Scene(row);
    case Art::Curve: return Curve(row);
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
    const bool cursor = vedazaz_art::IsCursor(row);
    const std::string name = (cursor ? "cur" : "bmp") + std::to_string(row.id) + (cursor ? ".cur" : ".bmp");
    const Canvas picture = Draw(row);
    if (!fxart::WriteFile(dir + "/" + name, cursor ? fxart::CursorFile(picture, 11, 11, kMagenta)
                                                   : fxart::BmpFile(picture))) {
      std::fprintf(stderr, "vedazaz_art: cannot write %s\n", name.c_str());
      return 1;
    }
    rc += std::to_string(row.id) + (cursor ? " CURSOR \"" : " BITMAP \"") + name + "\"\n";
    rc += std::to_string(row.id) + (row.art == Art::Scene ? " TEXTURE \"" : " BITMAP \"") + name + "\"\n";
  }
  if (!fxart::WriteFile(dir + "/vedazaz_art.rc", std::vector<uint8_t>(rc.begin(), rc.end()))) return 1;
  return 0;
}
