// Draws the lens page's pictures at build time: the shape and highlight
// toolbar strips, the dropper, the product picture, the six cursors and the
// help file's placeholder. Usage: lens_art OUTPUT_FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Colour {
  uint8_t r, g, b;
  // Opaque by default, so {192, 192, 192} makes a solid pixel. CursorFile turns the flag into
  // alpha and mask bits; BitmapFile ignores it.
  bool opaque = true;
};
const Colour kNone{0, 0, 0, false};
// The strips carry no alpha, so transparency rests on this exact value, which the page's
// MakeToolbar passes to ImageList_LoadImageA as RGB(255, 0, 255). Art painted in it would vanish.
const Colour kMask{255, 0, 255};  // the toolbars' transparent colour
const Colour kInk{0, 0, 0};
const Colour kPaper{255, 255, 255};
const Colour kGlass{70, 130, 210};
const Colour kGlassLight{170, 205, 245};
const Colour kGlassDark{30, 60, 130};
const Colour kGold{230, 180, 40};

struct Image {
  int w, h;
  std::vector<Colour> px;
  Image(int width, int height, Colour fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  void Set(int x, int y, Colour c) {
    // Clips silently, so shapes may run over the canvas edge. Get has no such check and needs
    // coordinates inside the image.
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  Colour Get(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  // Every pixel whose centre (x + 0.5, y + 0.5) passes `inside`.
  template <class F>
  void Paint(Colour c, F inside) {
    // Testing centres puts whole-number edges between pixels: a polygon from x = 2 to x = 14 fills
    // columns 2 to 13. Where two Paint calls overlap, the later one wins.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (inside(x + 0.5, y + 0.5)) Set(x, y, c);
  }
  void Place(const Image& from, int ox) {
    for (int y = 0; y < from.h; ++y)
      for (int x = 0; x < from.w; ++x) Set(ox + x, y, from.Get(x, y));
  }
};

// Point in a polygon (even-odd rule).
bool InPolygon(const std::vector<std::pair<double, double>>& p, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    const auto [xi, yi] = p[i];
    const auto [xj, yj] = p[j];
    // Counts the edges crossed by a ray to the right. A horizontal edge fails the first test, so
    // the division never meets zero. For the rectangle (2, 2) to (14, 13) and the point (8, 7.5),
    // the edge at x = 14 flips the result, the one at x = 2 does not, and the point is inside.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

auto Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1; };
}
auto Polygon(std::vector<std::pair<double, double>> p) {
  return [p](double x, double y) { return InPolygon(p, x, y); };
}
template <class A, class B>
auto Minus(A a, B b) {
  return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

std::vector<std::pair<double, double>> Star(double cx, double cy, double r0, double r1, int points, double turn) {
  std::vector<std::pair<double, double>> p;
  for (int i = 0; i < 2 * points; ++i) {
    // Even steps take r0, odd ones r1. With y growing downwards, the walk starts at the top and
    // turns clockwise: Star(8, 7.5, 7, 3.5, 5, 0) begins at (8, 0.5), then goes to about (10.06,
    // 4.67).
    const double a = turn + i * M_PI / points, r = i % 2 ? r1 : r0;
    p.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
  }
  return p;
}

// The fourteen 16 x 15 shape images: the seven outlines, then the seven solids.
Image ShapeStrip() {
  Image strip(16 * 14, 15, kMask);
  for (int i = 0; i < 14; ++i) {
    // Each shape is drawn on its own canvas, so Set clips it at the cell's edge before Place
    // copies it into the strip.
    Image s(16, 15, kMask);
    switch (i) {
      case 0: s.Paint(kGlass, Minus(Ellipse(8, 7.5, 6.5, 5.5), Ellipse(8, 7.5, 5, 4))); break;
      case 1: s.Paint(kGlass, Minus(Polygon({{2, 2}, {14, 2}, {14, 13}, {2, 13}}), Polygon({{3.5, 3.5}, {12.5, 3.5}, {12.5, 11.5}, {3.5, 11.5}}))); break;
      case 2: s.Paint(kGlass, Minus(Ellipse(8, 7.5, 6.5, 6.5), Ellipse(8, 7.5, 3, 3))); break;
      case 3: s.Paint(kGlass, Minus(Polygon({{1.5, 1.5}, {14.5, 1.5}, {14.5, 13.5}, {1.5, 13.5}}), Polygon({{5, 5}, {11, 5}, {11, 10}, {5, 10}}))); break;
      case 4: s.Paint(kGlass, Minus([](double x, double y) { return Ellipse(8, 9.5, 5, 4.5)(x, y) || InPolygon({{3.3, 8}, {8, 0.5}, {12.7, 8}}, x, y); }, Ellipse(8, 9.5, 3.5, 3))); break;
      case 5: s.Paint(kGlass, Minus(Polygon(Star(8, 7.5, 7, 3.5, 5, 0)), Ellipse(8, 7.5, 2, 2))); break;
      case 6: s.Paint(kGlass, Minus(Ellipse(8, 7.5, 6.5, 5.5), Polygon({{8, 7.5}, {16, 3}, {16, 12}}))); break;
      case 7: s.Paint(kGlassDark, Polygon({{2, 5}, {10, 5}, {10, 14}, {2, 14}}));
              s.Paint(kGlassLight, Polygon({{2, 5}, {6, 1}, {14, 1}, {10, 5}}));
              s.Paint(kGlass, Polygon({{10, 5}, {14, 1}, {14, 10}, {10, 14}})); break;
      // The whole triangle goes first and its right half is painted over it in the dark tone;
      // swapped, the shading would be hidden.
      case 8: s.Paint(kGlass, Polygon({{2, 13}, {8, 1}, {14, 13}}));
              s.Paint(kGlassDark, Polygon({{8, 1}, {14, 13}, {8, 13}})); break;
      case 9: s.Paint(kGlass, Polygon({{1, 12}, {8, 1}, {15, 12}, {8, 14}}));
              s.Paint(kGlassDark, Polygon({{8, 1}, {15, 12}, {8, 14}})); break;
      case 10: s.Paint(kGlassLight, Polygon({{1, 6}, {4, 2}, {12, 2}, {15, 6}, {8, 14}}));
               s.Paint(kGlass, Polygon({{1, 6}, {15, 6}, {8, 14}})); break;
      case 11: s.Paint(kGold, Polygon(Star(8, 8, 7.5, 3, 5, 0))); break;
      case 12: s.Paint(kGlass, Polygon(Star(8, 7.5, 7, 5, 4, M_PI / 4)));
               s.Paint(kGlassLight, Polygon({{8, 2}, {13, 7.5}, {8, 13}, {3, 7.5}})); break;
      case 13: s.Paint(kGlass, Polygon(Star(8, 7.5, 7, 4.5, 6, 0)));
               s.Paint(kGlassDark, Ellipse(8, 7.5, 2.5, 2.5)); break;
    }
    strip.Place(s, 16 * i);
  }
  return strip;
}

// The highlight buttons: hot spot, star, window.
Image HighlightStrip() {
  Image strip(48, 15, kMask);
  Image spot(16, 15, kMask), star(16, 15, kMask), window(16, 15, kMask);
  spot.Paint(kGold, Ellipse(8, 7.5, 6, 6));
  spot.Paint(kPaper, Ellipse(6.5, 6, 2.5, 2.5));
  star.Paint(kGold, Polygon(Star(8, 7.5, 7.5, 1.5, 4, 0)));
  // The second test answers true for what is cut away, so its false cases are the parts that stay:
  // the frame and the cross bars. On pixel centres the upright bar covers columns 7 and 8, the
  // level bar only row 7, and each frame side is one pixel thick.
  window.Paint(kGold, Minus(Polygon({{2, 2}, {14, 2}, {14, 13}, {2, 13}}),
                            [](double x, double y) { return std::fabs(x - 8) < 1 || std::fabs(y - 7.5) < 1 || x < 3 || x > 13 || y < 3 || y > 12 ? false : true; }));
  strip.Place(spot, 0);
  strip.Place(star, 16);
  strip.Place(window, 32);
  return strip;
}

// The 19 x 10 dropper, tip to the left.
Image Dropper() {
  Image d(19, 10, {192, 192, 192});
  d.Paint(kInk, Polygon({{1, 5}, {9, 3}, {9, 7}}));
  d.Paint(kGlass, Polygon({{9, 2.5}, {13, 2.5}, {13, 7.5}, {9, 7.5}}));
  d.Paint(kInk, Polygon({{13, 1}, {18, 1}, {18, 9}, {13, 9}}));
  return d;
}

// The About box's picture: a lens over a grid, and a rule under it.
Image Product() {
  Image p(160, 96, kPaper);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if (x % 12 == 0 || y % 12 == 0) p.Set(x, y, {200, 210, 225});
  const auto lens = Ellipse(80, 44, 46, 34);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if (lens(x + 0.5, y + 0.5)) {
        // The ellipse spans rows 10 to 77, so t runs from 0 to 67/68 and red climbs from 60 to
        // 178. Reaching rows outside that span would need a fresh check that the casts still fit a
        // byte.
        const double t = (y - 10) / 68.0;
        p.Set(x, y, {static_cast<uint8_t>(60 + 120 * t), static_cast<uint8_t>(110 + 100 * t), 220});
      }
  p.Paint(kPaper, Ellipse(64, 30, 10, 6));
  p.Paint(kGlassDark, Polygon({{10, 86}, {150, 86}, {150, 89}, {10, 89}}));
  return p;
}

// 32 x 32 cursors, opaque pixels only; the hot spot is given per cursor.
struct Cursor {
  Image image{32, 32, kNone};
  int hotX = 0, hotY = 0;
};

void Outlined(Image& c, auto inside) {
  // Paper goes wherever one of the nine points around a pixel, itself included, lies in the shape.
  // That gives a light rim one pixel wide, which keeps the dark cursor visible on dark ground.
  Image grow(32, 32, kNone);
  grow.Paint(kPaper, [&](double x, double y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (inside(x + dx, y + dy)) return true;
    return false;
  });
  // Replaces whatever the image held. The ink must come last, because the paper also covers the
  // shape itself.
  c = grow;
  c.Paint(kInk, inside);
}

auto Bar(double x0, double y0, double x1, double y1) {
  return [=](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}
auto ArrowPair(bool horizontal) {  // a double arrow through (16, 16)
  return [=](double x, double y) {
    // The vertical pair is the horizontal one with its axes exchanged; x and y are the lambda's
    // own copies.
    if (!horizontal) std::swap(x, y);
    const bool shaft = x >= 8 && x <= 24 && std::fabs(y - 16) <= 1;
    const bool left = x >= 4 && x <= 9 && std::fabs(y - 16) <= (x - 4);
    const bool right = x >= 23 && x <= 28 && std::fabs(y - 16) <= (28 - x);
    return shaft || left || right;
  };
}

Cursor ShapeHandleCursor() {  // 203: a cross with a ring
  Cursor c{{32, 32, kNone}, 16, 16};
  Outlined(c.image, [](double x, double y) {
    const double d = std::hypot(x - 16, y - 16);
    // The centres nearest the middle line are 0.5 away, so a limit of 0.6 makes each arm two
    // pixels wide; d <= 11 sets its length.
    return (d >= 4 && d <= 5.5) || ((std::fabs(x - 16) <= 0.6 || std::fabs(y - 16) <= 0.6) && d <= 11);
  });
  return c;
}
Cursor PointerCursor() {  // 209: a plain arrow
  Cursor c{{32, 32, kNone}, 1, 1};
  Outlined(c.image, Polygon({{1, 1}, {1, 18}, {5, 14}, {8, 21}, {11, 20}, {8, 13}, {13, 13}}));
  return c;
}
Cursor MoveCursor() {  // 210: four arrows
  Cursor c{{32, 32, kNone}, 16, 16};
  Outlined(c.image, [](double x, double y) { return ArrowPair(true)(x, y) || ArrowPair(false)(x, y); });
  return c;
}
Cursor RotateCursor() {  // 211: an arc with an arrow head
  Cursor c{{32, 32, kNone}, 16, 16};
  Outlined(c.image, [](double x, double y) {
    // With y downwards, angles grow clockwise from the right. Leaving out -pi to -2.4 opens a gap
    // of about 42 degrees at the upper left, where the triangle sits as the arrow head.
    const double d = std::hypot(x - 16, y - 16), a = std::atan2(y - 16, x - 16);
    return (d >= 8 && d <= 10 && a > -2.4) || InPolygon({{3, 12}, {13, 12}, {8, 5}}, x, y);
  });
  return c;
}
Cursor DropperCursor() {  // 225: a dropper pointing down-left, hot spot at the tip
  Cursor c{{32, 32, kNone}, 2, 29};
  Outlined(c.image, [](double x, double y) {
    const double u = (x - y + 27) / std::sqrt(2.0), v = (x + y - 31) / std::sqrt(2.0);  // along and across the body
    return (std::fabs(u) <= 1.5 && v >= -26 && v <= -12) || (std::fabs(u) <= 3.5 && v > -12 && v <= -4) ||
           (std::fabs(u) <= 5 && v > -4 && v <= 0);
  });
  c.image.Set(2, 29, kInk);
  return c;
}
Cursor EditCursor() {  // 227: a left-right arrow for dragging values
  Cursor c{{32, 32, kNone}, 16, 16};
  Outlined(c.image, ArrowPair(true));
  Image& i = c.image;
  i.Paint(kInk, Bar(15, 10, 17, 22));
  return c;
}

// ---- files ----

struct Bytes {
  std::vector<uint8_t> b;
  void U8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
  // Low byte first, as the file formats want; the comma operator guarantees that order, which
  // function arguments would not.
  void U16(uint32_t v) { U8(v), U8(v >> 8); }
  void U32(uint32_t v) { U16(v & 0xffff), U16(v >> 16); }
  void Header(int w, int h, int bits) {  // BITMAPINFOHEADER
    // A positive height means the rows are stored bottom up, as both writers do. The six zeros
    // fill the remaining fields and bring the header to its stated 40 bytes.
    U32(40), U32(w), U32(h), U16(1), U16(bits);
    for (int i = 0; i < 6; ++i) U32(0);
  }
};

std::vector<uint8_t> BitmapFile(const Image& im) {
  // Rows are padded to a multiple of four bytes: the 19-pixel dropper needs 57 and takes 60.
  const int stride = (im.w * 3 + 3) / 4 * 4;
  Bytes out;
  // The pixels start at 54: 14 bytes of file header plus the 40 that Header writes.
  out.U8('B'), out.U8('M'), out.U32(54 + stride * im.h), out.U32(0), out.U32(54);
  out.Header(im.w, im.h, 24);
  for (int y = im.h - 1; y >= 0; --y) {
    for (int x = 0; x < im.w; ++x) {
      const Colour c = im.Get(x, y);
      out.U8(c.b), out.U8(c.g), out.U8(c.r);
    }
    for (int pad = im.w * 3; pad < stride; ++pad) out.U8(0);
  }
  return out.b;
}

std::vector<uint8_t> CursorFile(const Cursor& c) {
  Bytes body;
  const Image& im = c.image;
  // The height is doubled because a cursor's header counts the colour rows and the AND mask rows
  // together.
  body.Header(im.w, im.h * 2, 32);
  for (int y = im.h - 1; y >= 0; --y)
    for (int x = 0; x < im.w; ++x) {
      const Colour p = im.Get(x, y);
      body.U8(p.b), body.U8(p.g), body.U8(p.r), body.U8(p.opaque ? 255 : 0);
    }
  for (int y = im.h - 1; y >= 0; --y)  // AND mask: set where clear
    for (int x0 = 0; x0 < im.w; x0 += 8) {
      uint32_t bits = 0;
      // The leftmost pixel ends in the highest bit. At 32 pixels a row takes four bytes and needs
      // no padding; a width that isn't a multiple of 32 would need it, and one not divisible by 8
      // would make Get read past the row.
      for (int x = x0; x < x0 + 8; ++x) bits = bits << 1 | (im.Get(x, y).opaque ? 0 : 1);
      body.U8(bits);
    }
  Bytes out;
  out.U16(0), out.U16(2), out.U16(1);
  out.U8(im.w), out.U8(im.h), out.U8(0), out.U8(0), out.U16(c.hotX), out.U16(c.hotY);
  // The body is built first because its size goes into this entry. It starts at 22, after a 6-byte
  // header and one 16-byte entry.
  out.U32(static_cast<uint32_t>(body.b.size())), out.U32(22);
  out.b.insert(out.b.end(), body.b.begin(), body.b.end());
  return out.b;
}

std::vector<uint8_t> HelpPlaceholder() {
  const std::string text = "Burinex help: this placeholder stands where the help file is installed.\r\n";
  return {text.begin(), text.end()};
}

bool Write(const std::string& path, const std::vector<uint8_t>& data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose comes first in the test, so the file is closed even after a short write, and a failure
  // while flushing buffered data counts too.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lens_art OUTPUT_FOLDER\n");
    return 2;
  }
  // Every picture is made in memory before the first file is opened. The loop stops at the first
  // failed write and leaves the earlier files in place.
  const struct {
    const char* name;
    std::vector<uint8_t> data;
  } files[] = {
      {"shapes222.bmp", BitmapFile(ShapeStrip())},       {"highlight236.bmp", BitmapFile(HighlightStrip())},
      {"dropper226.bmp", BitmapFile(Dropper())},         {"product202.bmp", BitmapFile(Product())},
      {"handle203.cur", CursorFile(ShapeHandleCursor())}, {"pointer209.cur", CursorFile(PointerCursor())},
      {"move210.cur", CursorFile(MoveCursor())},          {"rotate211.cur", CursorFile(RotateCursor())},
      {"dropper225.cur", CursorFile(DropperCursor())},   {"edit227.cur", CursorFile(EditCursor())},
      {"MRVBurinex3_5_Reriz4.chm", HelpPlaceholder()},
  };
  for (const auto& f : files) {
    const std::string path = std::string(argv[1]) + "/" + f.name;
    if (!Write(path, f.data)) {
      std::fprintf(stderr, "lens_art: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
