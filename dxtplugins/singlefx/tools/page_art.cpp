// Draws the single-effect pages' pictures: per plug-in the skin, the two
// slider bitmaps and six hint pictures; the letterbox colour strip (from the
// page's own colour maths), dropper and dropper cursor; the blur's two link
// pictures. Usage: page_art OUTDIR; writes OUTDIR/<plug-in>/<name><id>.bmp
// and OUTDIR/letterbox/cursor232.cur.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dxtplugins/singlefx/page_math.h"
#include "platform/picture/art_kit.h"
#include "dxtplugins/singlefx/tools/picture_art.h"

namespace {

using singlefx::Rgb;
using namespace singlefx::art;

// A 5 x 7 font of capitals, digits and a few signs; rows top first, bit 4 the left column.
struct Glyph {
  char c;
  uint8_t rows[7];
};
// There is no glyph for a space or for lower case. Each row is a 5-bit number: the top row of A is
// 14, binary 01110, which fills the middle three of the five columns.
constexpr Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {':', {0, 12, 12, 0, 12, 12, 0}},    {'-', {0, 0, 0, 31, 0, 0, 0}},
};

// Writes `text` with its top left at (x, y), each font pixel `scale` pixels.
void Text(Picture& p, int x, int y, const std::string& text, Rgb c, int scale = 1) {
  for (char ch : text) {
    for (const Glyph& g : kFont) {
      if (g.c != ch) continue;
      for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col)
          if (g.rows[r] & (16 >> col)) p.Box(x + col * scale, y + r * scale, x + (col + 1) * scale, y + (r + 1) * scale, c);
    }
    // The advance lies outside the glyph search, so a character the font lacks, such as the space
    // in RANDOM MOTION, leaves a blank cell. A cell is five columns plus one of space.
    x += 6 * scale;
  }
}
// The gap after the last character is not counted: LETTERBOX has 9 characters, so 9 * 6 - 1 = 53
// pixels. Empty text gives -scale.
int TextWidth(const std::string& text, int scale = 1) { return static_cast<int>(text.size()) * 6 * scale - scale; }

// A failed write ends the program with status 1; pictures written before it stay on disk.
void WriteBmp(const std::filesystem::path& path, const Picture& p) {
  fxart::Canvas canvas(p.w, p.h, {0, 0, 0});
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const Rgb c = p.px[static_cast<size_t>(y) * p.w + x];
      // The casts do not clamp, so the colours have to be within 0 to 255 already.
      canvas.Put(x, y, {static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green), static_cast<uint8_t>(c.blue)});
    }
  if (!fxart::WriteFile(path.string(), fxart::BmpFile(canvas))) {
    std::fprintf(stderr, "page_art: cannot write %s\n", path.string().c_str());
    std::exit(1);
  }
}

constexpr Rgb kPanel{38, 44, 58}, kPanelLight{70, 80, 102}, kInk{226, 232, 240}, kAccent{255, 150, 40};
constexpr Rgb kGroove{22, 25, 33};

// Dialog units to the skin's pixels (255 x 115 units are 382 x 187 pixels).
int Px(double du) { return static_cast<int>(std::lround(du * 382 / 255)); }
// The two axes scale separately and round to the nearest pixel: Py(20) is 32.52, so 33, while
// Px(62) is 92.88, so 93.
int Py(double du) { return static_cast<int>(std::lround(du * 187 / 115)); }

struct Row {
  const char* label;
  int y;           // top in dialog units
  bool groove;     // a slider's groove behind it
};
struct Plugin {
  const char* key;
  const char* title;
  std::vector<Row> rows;
  // hints[i] is written under the id first_hint + i, so the order of the list sets the file names.
  // The glow's page table, for instance, has 217 for its size slider, and SIZE is the sixth hint
  // from 212.
  int first_hint;
  std::vector<const char*> hints;  // from first_hint
};

Picture Skin(const Plugin& p) {
  Picture s(382, 187, kPanel);
  // Later shapes overwrite earlier ones, so the background goes first. In the bottom right corner
  // the mix reaches (186 + 76.2) / 260, a little over 1, but rounding still gives kPanel.
  s.Paint([](int, int) { return true; }, [](int x, int y) { return Mix(kPanelLight, kPanel, (y + x * 0.2) / 260.0); });
  // The logo in the corner: a lens-like disc and the maker's initial.
  s.Paint([](int x, int y) { return std::hypot(x - 40, y - 30) < 24; },
          [](int x, int y) { return Mix(kAccent, Rgb{120, 40, 10}, std::hypot(x - 34, y - 24) / 34); });
  Text(s, 31, 20, "C", kInk, 3);
  Text(s, Px(62), 8, p.title, kInk, 2);
  s.Box(Px(62), 26, 372, 27, kAccent);
  // The hint frame.
  s.Outline(Px(6) - 2, Py(36) - 2, Px(6) + 61, Py(36) + 118, kAccent);
  for (const Row& r : p.rows) {
    Text(s, Px(50), Py(r.y) + 2, r.label, kInk);
    if (r.groove) {
      // The groove leaves two pixels on each side of a 193 x 11 slider bitmap whose top left is at
      // (Px(93), Py(y)); another bitmap size needs other numbers here.
      s.Box(Px(93) - 2, Py(r.y) - 2, Px(93) + 195, Py(r.y) + 13, kGroove);
      for (int t = 0; t <= 10; ++t) s.Box(Px(93) + t * 19, Py(r.y) + 13, Px(93) + t * 19 + 1, Py(r.y) + 16, kInk);
    }
  }
  return s;
}

Picture Slider(bool filled) {
  Picture s(193, 11, kGroove);
  s.Paint([](int, int) { return true; }, [filled](int x, int y) {
    // The light is full in row 4 and falls to 0.43 in row 0 and 0.14 in row 10; from row 12 on it
    // would be negative.
    const double shade = 1 - std::abs(y - 4) / 7.0;
    if (!filled) return Mix(kGroove, Rgb{60, 66, 82}, shade * 0.8);
    return Mix(Rgb{150, 60, 10}, Mix(kAccent, Rgb{255, 220, 120}, x / 193.0), shade);
  });
  return s;
}

// A hint: the control's name over a small picture of what it does.
Picture Hint(const char* name, int kind) {
  Picture h(59, 116, kPanel);
  h.Paint([](int, int) { return true; }, [](int, int y) { return Mix(kPanelLight, kPanel, y / 116.0); });
  const std::string text = name;
  // Ten characters make 59 pixels, the full width of the hint. A longer name would lose its ends,
  // as Paint visits just the pixels inside the picture.
  Text(h, (59 - TextWidth(text)) / 2, 8, text, kInk);
  // The picture: a little screen with the effect's mark.
  h.Box(6, 30, 53, 70, Rgb{90, 120, 160});
  h.Outline(5, 29, 54, 71, kInk);
  // main counts kind on across the plug-ins, and each has six hints, so the mark depends on a
  // hint's place in its list, not on its name.
  switch (kind % 6) {
    case 0: h.Box(6, 30, 53, 37, {0, 0, 0}), h.Box(6, 63, 53, 70, {0, 0, 0}); break;           // bars
    case 1: h.Outline(12, 40, 47, 60, kAccent); break;                                          // a frame
    case 2: h.Paint([](int x, int y) { return std::hypot(x - 29, y - 50) < 12; },
                    [](int x, int y) { return Mix(Rgb{255, 250, 200}, kAccent, std::hypot(x - 29, y - 50) / 12); });
      break;  // a glow
    // The sum is a multiple of 5 just where x and y leave the same remainder by 5, so one pixel in
    // five is lit, along diagonals, and each run draws the same picture.
    case 3: h.Paint([](int x, int y) { return x > 6 && x < 53 && y > 30 && y < 70 && (x * 7 + y * 13) % 5 == 0; },
                    [](int, int) { return Rgb{230, 230, 230}; });
      break;  // grain
    case 4: for (int i = 0; i < 3; ++i) h.Box(10 + i * 14, 40, 20 + i * 14, 60, i == 0 ? Rgb{220, 40, 40} : i == 1 ? Rgb{40, 200, 60} : Rgb{50, 90, 230});
      break;  // channels
    default: h.Box(20, 44, 38, 56, kAccent), h.Box(10, 49, 20, 51, kInk), h.Box(38, 49, 48, 51, kInk); break;  // motion
  }
  // The scale below: how far the control goes.
  for (int i = 0; i < 5; ++i) h.Box(8 + i * 9, 100 - i * 5, 14 + i * 9, 104, kAccent);
  return h;
}

Picture Strip() {
  Picture s(235, 28, kPanel);
  // The first 55 columns stay panel-coloured. StripColor gets x counted from the picture's left
  // edge and the full 235 x 28 size, not the size of the coloured part.
  s.Paint([](int x, int) { return x >= 55; }, [](int x, int y) { return singlefx::StripColor(x, y, 235, 28); });
  return s;
}

Picture Dropper() {
  Picture d(19, 19, kPanel);
  d.Paint([](int x, int y) { return OnPipette(x, y, 1.6); }, [](int x, int y) {
    // y is flipped as in OnPipette, so the sum grows towards the upper right: (16, 3) gives 31 and
    // is dark, (3, 16) gives 5 and is light.
    return (x + (18 - y)) > 24 ? Rgb{30, 30, 30} : Rgb{220, 230, 240};
  });
  return d;
}

// Two rings, joined (linked) or apart.
Picture Link(bool linked) {
  Picture l(21, 21, kPanel);
  // Linked, the centres are at x = 7 and 13 and the rings overlap. Apart, they move to 4 and 16,
  // so rings with an outer radius of 6 leave column 10 free.
  const double gap = linked ? 0 : 3;
  l.Paint([gap](int x, int y) {
    const double a = std::hypot(x - 7 + gap, y - 10), b = std::hypot(x - 13 - gap, y - 10);
    return (a > 3 && a < 6) || (b > 3 && b < 6);
  }, [linked](int, int) { return linked ? kAccent : Rgb{150, 156, 170}; });
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_art OUTDIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const Plugin plugins[] = {
      {"letterbox", "LETTERBOX", {{"CROP", 20, true}, {"RATIO", 34, true}, {"POSITION", 48, true}, {"COLOUR", 75, false},
                                  {"STYLE", 96, false}}, 212, {"STYLE", "RATIO", "COLOUR", "POSITION", "LETTERBOX", "CROP"}},
      {"random", "RANDOM MOTION", {{"AMOUNT", 20, true}, {"CHANCE", 34, true}, {"SPEED", 48, true}, {"STYLE", 64, false}},
       212, {"STYLE", "AMOUNT", "MOTION", "SPEED", "RANDOM", "CHANCE"}},
      {"grain", "FILM GRAIN", {{"AMOUNT", 20, true}, {"SIZE", 34, true}, {"CHANNEL", 50, false}, {"TRANSFER", 66, false}},
       213, {"AMOUNT", "GRAIN", "TRANSFER", "GRAIN", "SIZE", "CHANNEL"}},
      {"glow", "GLOW", {{"SIZE", 20, true}, {"AMOUNT", 34, true}, {"CLIPPING", 48, true}, {"BLEND", 62, true},
                        {"TRANSFER", 78, false}}, 212, {"TRANSFER", "AMOUNT", "BLEND", "CLIPPING", "GLOW", "SIZE"}},
      {"blur", "BLUR", {{"RED", 20, true}, {"GREEN", 34, true}, {"BLUE", 48, true}, {"LINK", 85, false}}, 212,
       {"BLUR", "GREEN", "RED", "BLUE", "BLUR", "LINK"}},
  };
  int kind = 0;
  for (const Plugin& p : plugins) {
    const std::filesystem::path dir = root / p.key;
    // WriteBmp does not make directories, so this comes first. A directory that exists already is
    // no error.
    std::filesystem::create_directories(dir);
    WriteBmp(dir / "skin209.bmp", Skin(p));
    WriteBmp(dir / "slider210.bmp", Slider(true));
    WriteBmp(dir / "slider211.bmp", Slider(false));
    for (size_t i = 0; i < p.hints.size(); ++i)
      WriteBmp(dir / ("hint" + std::to_string(p.first_hint + static_cast<int>(i)) + ".bmp"), Hint(p.hints[i], kind++));
  }
  // The writes from here on rely on the loop having made the letterbox and blur directories.
  WriteBmp(root / "letterbox" / "strip218.bmp", Strip());
  WriteBmp(root / "letterbox" / "dropper220.bmp", Dropper());
  WriteCursor(root / "letterbox" / "cursor232.cur");
  WriteBmp(root / "blur" / "link218.bmp", Link(false));
  WriteBmp(root / "blur" / "link219.bmp", Link(true));
  return 0;
}
