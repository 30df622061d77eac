// Draws the library program's pictures at build time: the toolbar strip,
// the folder tree's icons, the program icon and the two drag cursors, each
// from the table at the end of this file. Usage: zadure_art OUTPUT_FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Alpha serves as a switch: the colours here use 0 or 255, and the drawing and file code asks only
// whether it is zero. There is no blending.
struct Rgba {
  uint8_t r, g, b, a;
};
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kFace{192, 192, 192, 255};  // the toolbar's mask colour
constexpr Rgba kFolder{240, 200, 64, 255};
constexpr Rgba kFolderDark{168, 128, 24, 255};
constexpr Rgba kFolderLight{255, 236, 150, 255};
constexpr Rgba kVirtual{96, 128, 232, 255};
constexpr Rgba kVirtualDark{40, 56, 150, 255};
constexpr Rgba kVirtualLight{176, 196, 255, 255};
constexpr Rgba kGreen{24, 160, 48, 255};
constexpr Rgba kRed{208, 32, 32, 255};
constexpr Rgba kBlue{32, 80, 200, 255};

// A picture, top row first.
class Canvas {
 public:
  // The width is widened before multiplying, so the product is formed as size_t.
  Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}
  int w() const { return w_; }
  int h() const { return h_; }
  // Unlike Put there is no bounds check here, so callers must keep x and y inside the picture.
  Rgba at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  void Put(int x, int y, Rgba c) {
    // Pixels outside the picture are dropped, so shapes may run over its edge without harm.
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y) * w_ + x] = c;
  }
  void Fill(int x0, int y0, int x1, int y1, Rgba c) {  // inclusive corners
    // Both corners are painted: (1, 3) to (6, 4) is 6 by 2 pixels. Corners given in reverse order
    // paint nothing.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Put(x, y, c);
  }
  void Frame(int x0, int y0, int x1, int y1, Rgba c) {
    Line(x0, y0, x1, y0, c);
    Line(x0, y1, x1, y1, c);
    Line(x0, y0, x0, y1, c);
    Line(x1, y0, x1, y1, c);
  }
  void Line(int x0, int y0, int x1, int y1, Rgba c) {
    // Bresenham's algorithm, with dy held negative so that one error term serves all directions.
    // From (0, 0) to (2, 1) it starts with err = 1 and paints (0, 0), (1, 1) and (2, 1). Both ends
    // are painted, and equal ends give a single pixel.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Put(x0, y0, c);
      if (x0 == x1 && y0 == y1) return;
      // Both tests must use the error from before either update. When both hold, the step is
      // diagonal.
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  // Even-odd fill of a polygon, sampled at pixel centres.
  void Polygon(const std::vector<std::pair<double, double>>& pts, Rgba c) {
    for (int y = 0; y < h_; ++y) {
      const double sy = y + 0.5;
      for (int x = 0; x < w_; ++x) {
        const double sx = x + 0.5;
        bool in = false;
        // j trails i by one and starts at the last point, which closes the outline without
        // repeating the first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
          const auto [xi, yi] = pts[i];
          const auto [xj, yj] = pts[j];
          // An edge counts only when its ends lie on different sides of the row, which also rules
          // out a division by zero for level edges. For the triangle (4, 2), (4, 13), (13, 7.5),
          // row 7 is sampled at 7.5 and crossed at x = 4 and x = 13, so pixels 4 to 12 are filled.
          if ((yi > sy) != (yj > sy) && sx < (xj - xi) * (sy - yi) / (yj - yi) + xi) in = !in;
        }
        if (in) Put(x, y, c);
      }
    }
  }
  // Pixels whose centre lies between radius r0 and r1 of (cx, cy).
  void Ring(double cx, double cy, double r0, double r1, Rgba c) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // An inner radius of 0 gives a full disc, as the information glyph uses.
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        if (d >= r0 && d <= r1) Put(x, y, c);
      }
  }
  // Clear pixels are skipped, so what lies beneath them in this canvas stays.
  void Copy(const Canvas& from, int at_x, int at_y) {
    for (int y = 0; y < from.h(); ++y)
      for (int x = 0; x < from.w(); ++x)
        if (from.at(x, y).a) Put(at_x + x, at_y + y, from.at(x, y));
  }

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

// --- pieces ---

// A closed folder in the 16 x 16 cell, or an open one (the selected form).
void DrawFolder(Canvas& c, bool open, Rgba body, Rgba dark, Rgba light) {
  c.Fill(1, 3, 6, 4, body);  // tab
  c.Line(1, 3, 6, 3, dark);
  // The body covers the tab's lower row, and the frame must follow it or its edge would be painted
  // over.
  c.Fill(1, 4, 14, 13, body);
  c.Frame(1, 4, 14, 13, dark);
  c.Line(2, 5, 13, 5, light);
  if (open) {
    // The front flap reaches x = 16 so that column 15, sampled at 15.5, is filled too. It also
    // covers the frame's bottom edge in row 13, which is why that line is drawn once more below.
    c.Polygon({{3, 8}, {16, 8}, {14, 14}, {1, 14}}, light);
    c.Line(3, 8, 15, 8, dark);
    c.Line(1, 13, 14, 13, dark);
  }
}

// A small vesker card: a gray ramp in a frame.
void DrawCard(Canvas& c, int x0, int y0, int w, int h) {
  for (int x = 0; x < w; ++x) {
    // The ramp runs from 30 to 230: a width of 7 gives 30, 63, 96, 130, 163, 196 and 230. A width
    // of 1 would divide by zero and takes a middle gray instead.
    const uint8_t v = static_cast<uint8_t>(w > 1 ? 30 + x * 200 / (w - 1) : 128);
    c.Fill(x0 + x, y0, x0 + x, y0 + h - 1, Rgba{v, v, v, 255});
  }
  // The frame lies outside the given area, so a card takes up w + 2 by h + 2 pixels.
  c.Frame(x0 - 1, y0 - 1, x0 + w, y0 + h, kBlack);
}

void DrawPlus(Canvas& c, int cx, int cy, Rgba col) {
  // The white bars are one pixel larger on each side than the coloured lines drawn over them,
  // which leaves an outline that sets the plus off from the folder.
  c.Fill(cx - 3, cy - 1, cx + 3, cy + 1, kWhite);
  c.Fill(cx - 1, cy - 3, cx + 1, cy + 3, kWhite);
  c.Line(cx - 2, cy, cx + 2, cy, col);
  c.Line(cx, cy - 2, cx, cy + 2, col);
}

void DrawStar(Canvas& c, double cx, double cy, double r, Rgba col) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 10; ++i) {
    // Ten corners, 36 degrees apart, alternate between the outer radius and 0.45 of it. The start
    // angle points up because y grows downwards: with centre (12, 4.5) and radius 3.5 the first
    // corner is (12, 1).
    const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    pts.emplace_back(cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  c.Polygon(pts, col);
}

// A red badge with a white "D".
void DrawBadgeD(Canvas& c) {
  c.Fill(8, 8, 15, 15, kRed);
  c.Line(10, 10, 10, 13, kWhite);
  c.Line(10, 10, 12, 10, kWhite);
  c.Line(10, 13, 12, 13, kWhite);
  // The right stroke leaves out the top and bottom rows, which rounds the letter's corners.
  c.Line(13, 11, 13, 12, kWhite);
}

enum class Kind { SourceEmpty, SourceFull, VirtualEmpty, VirtualFull, DemoEmpty, DemoFull };

Canvas TreeIcon(Kind k, bool selected) {
  Canvas c(16, 16, kClear);
  const bool virt = k == Kind::VirtualEmpty || k == Kind::VirtualFull;
  if (virt) {
    DrawFolder(c, selected, kVirtual, kVirtualDark, kVirtualLight);
  } else {
    DrawFolder(c, selected, kFolder, kFolderDark, kFolderLight);
  }
  const bool full = k == Kind::SourceFull || k == Kind::VirtualFull || k == Kind::DemoFull;
  // The open folder's card sits two rows lower so that it lies on the flap: with its frame it
  // covers rows 8 to 13, against 6 to 11 on a closed one.
  if (full) DrawCard(c, 4, selected ? 9 : 7, 7, 4);
  if (virt) DrawStar(c, 12, 4.5, 3.5, Rgba{255, 220, 0, 255});
  // The badge comes last and hides the right part of the card, which ends at column 11 with its
  // frame.
  if (k == Kind::DemoEmpty || k == Kind::DemoFull) DrawBadgeD(c);
  return c;
}

// The program: a wipe half-way across a picture, in a frame.
Canvas ProgramIcon(int size) {
  Canvas c(size, size, kClear);
  // The margin grows with the size: 1 pixel at 16 and 2 at 32. The picture inside the black frame
  // then runs from 2 to 13, or from 3 to 28.
  const int m = size / 16;
  c.Fill(m, m, size - 1 - m, size - 1 - m, kBlack);
  const int in0 = m + 1, in1 = size - 2 - m, span = in1 - in0;
  for (int y = in0; y <= in1; ++y)
    for (int x = in0; x <= in1; ++x) {
      // t is 0 in the bottom left corner, 1 in the top right one and 0.5 in the other two. Below
      // 0.5, v is at most 127, so 96 + v stays within a byte; v / 2 + 100 reaches 227 at most.
      const double t = static_cast<double>((x - in0) + (in1 - y)) / (2.0 * span);
      const uint8_t v = static_cast<uint8_t>(255 * t);
      c.Put(x, y, t < 0.5 ? Rgba{v, v, static_cast<uint8_t>(96 + v), 255} : Rgba{255, static_cast<uint8_t>(v / 2 + 100), 40, 255});
    }
  c.Line(in0, in1, in1, in0, kWhite);
  return c;
}

// Arrow cursor with a box beside it: a plus (valid drop) or a slashed circle.
Canvas DropCursor(bool valid) {
  Canvas c(32, 32, kClear);
  // The white arrow is drawn inside the black one, which leaves a dark outline. The tip is at (0,
  // 0), where IconFile puts a cursor's hot spot.
  c.Polygon({{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}}, kBlack);
  c.Polygon({{1, 2.5}, {1, 14.5}, {4.2, 11.3}, {7.5, 18.5}, {8.7, 18}, {5.5, 10.8}, {9.5, 10.8}}, kWhite);
  if (valid) {
    c.Fill(13, 17, 25, 29, kBlack);
    c.Fill(14, 18, 24, 28, kWhite);
    c.Fill(18, 20, 20, 26, kBlack);
    c.Fill(16, 22, 22, 24, kBlack);
  } else {
    c.Ring(20, 23, 4.5, 7.5, kBlack);
    // The white ring is thinner than the black one on both sides, so the circle keeps a dark edge
    // on any background.
    c.Ring(20, 23, 5.3, 6.7, kWhite);
    c.Line(15, 18, 25, 28, kBlack);
    c.Line(16, 18, 25, 27, kBlack);
  }
  return c;
}

// --- toolbar: 16 x 15 images on the mask colour ---

using Glyph = std::function<void(Canvas&)>;

Canvas ToolbarStrip(const std::vector<Glyph>& glyphs) {
  Canvas strip(16 * static_cast<int>(glyphs.size()), 15, kFace);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    // Each glyph gets a clear canvas of its own. Whatever it draws past 16 x 15 is cut off instead
    // of reaching its neighbour, and parts it erases with kClear show the mask colour in the
    // strip.
    Canvas g(16, 15, kClear);
    glyphs[i](g);
    strip.Copy(g, 16 * static_cast<int>(i), 0);
  }
  return strip;
}

// A glyph's place in this list is its place in the strip, so inserting or moving one shifts the
// images after it. The eleven glyphs make a strip 176 pixels wide.
std::vector<Glyph> ToolbarGlyphs() {
  return {
      [](Canvas& c) {  // 32773 add source folder
        DrawFolder(c, false, kFolder, kFolderDark, kFolderLight);
        DrawPlus(c, 11, 10, kGreen);
      },
      [](Canvas& c) {  // 32774 add virtual folder
        DrawFolder(c, false, kVirtual, kVirtualDark, kVirtualLight);
        DrawPlus(c, 11, 10, kGreen);
      },
      [](Canvas& c) { c.Polygon({{4, 2}, {4, 13}, {13, 7.5}}, kGreen); },  // 32803 play or stop previews
      [](Canvas& c) {                                                     // 32818 double speed
        c.Polygon({{1, 3}, {1, 12}, {8, 7.5}}, kGreen);
        c.Polygon({{8, 3}, {8, 12}, {15, 7.5}}, kGreen);
      },
      [](Canvas& c) {  // 32802 reverse loop
        c.Ring(8, 7.5, 4, 5.6, kBlue);
        // The ring is cut open before each arrowhead is drawn into the gap; the other way round
        // the head would be erased.
        c.Fill(0, 6, 4, 8, kClear);
        c.Polygon({{0, 7}, {5, 7}, {2.5, 10}}, kBlue);
        c.Fill(11, 6, 15, 8, kClear);
        c.Polygon({{11, 8}, {16, 8}, {13.5, 5}}, kBlue);
      },
      [](Canvas& c) {  // 32804 soft edges
        for (int y = 2; y <= 12; ++y)
          for (int x = 2; x <= 13; ++x) {
            // d is the distance to the nearest side. The gray falls from 190 at the edge through
            // 140 and 90 to 40 from the third pixel inwards.
            const int d = std::min(std::min(x - 2, 13 - x), std::min(y - 2, 12 - y));
            const uint8_t v = static_cast<uint8_t>(d >= 3 ? 40 : 40 + (3 - d) * 50);
            c.Put(x, y, Rgba{v, v, v, 255});
          }
      },
      [](Canvas& c) {  // 32809 preview size
        // The two frames share their bottom row, 12, and differ in size above it.
        DrawCard(c, 2, 8, 4, 4);
        DrawCard(c, 8, 2, 6, 10);
      },
      [](Canvas& c) {  // 32814 exit without changes
        for (int i = -1; i <= 1; ++i) {
          c.Line(3 + i, 2, 13 + i, 12, kRed);
          c.Line(13 + i, 2, 3 + i, 12, kRed);
        }
      },
      [](Canvas& c) {  // 32815 apply the selected vesker
        for (int i = 0; i <= 2; ++i) {
          c.Line(2, 7 + i, 6, 11 + i, kGreen);
          c.Line(6, 11 + i, 14, 3 + i, kGreen);
        }
      },
      [](Canvas& c) {  // 57669 context help
        c.Polygon({{1, 1}, {1, 11}, {3.5, 8.5}, {5.5, 12.5}, {7, 12}, {5, 8}, {8, 8}}, kBlack);
        c.Ring(11.5, 5, 2, 3.3, kBlue);
        // This opens the ring on its left side, so that with the stem and dot below it reads as a
        // question mark.
        c.Fill(8, 4, 10, 6, kClear);
        c.Fill(11, 7, 12, 9, kBlue);
        c.Fill(11, 11, 12, 12, kBlue);
      },
      [](Canvas& c) {  // 32841 information
        c.Ring(8, 7.5, 0, 6.5, kBlue);
        c.Fill(7, 3, 8, 4, kWhite);
        c.Fill(7, 6, 8, 11, kWhite);
      },
  };
}

// --- files ---

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  // Low byte first, as the bitmap and icon formats require. Bits above the lowest 16 are dropped,
  // and PutU32 relies on this order for its two halves.
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// Writes the 40 bytes of a BITMAPINFOHEADER. A positive height means that the bottom row comes
// first, so callers must write their rows in that order. The six zeros include the compression
// field, where 0 means uncompressed.
void InfoHeader(std::vector<uint8_t>& out, int w, int h, int bits) {
  PutU32(out, 40);
  PutU32(out, static_cast<uint32_t>(w));
  PutU32(out, static_cast<uint32_t>(h));
  PutU16(out, 1);
  PutU16(out, static_cast<uint32_t>(bits));
  for (int i = 0; i < 6; ++i) PutU32(out, 0);
}

// 24-bit bottom-up bitmap; clear pixels take the mask colour.
std::vector<uint8_t> Bmp(const Canvas& c) {
  // Bitmap rows are padded to a multiple of 4 bytes: 15 pixels take 45 bytes and are stored as 48,
  // while the strip's 176 take 528 and need no padding.
  const int row = (c.w() * 3 + 3) & ~3;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
  PutU32(out, static_cast<uint32_t>(54 + row * c.h()));
  PutU32(out, 0);
  PutU32(out, 54);
  InfoHeader(out, c.w(), c.h(), 24);
  for (int y = c.h() - 1; y >= 0; --y) {
    for (int x = 0; x < c.w(); ++x) {
      const Rgba p = c.at(x, y).a ? c.at(x, y) : kFace;
      out.push_back(p.b);
      out.push_back(p.g);
      out.push_back(p.r);
    }
    out.resize(out.size() + static_cast<size_t>(row - c.w() * 3), 0);
  }
  return out;
}

// An icon (type 1) or cursor (type 2, hot spot at the top-left) of 32-bit
// images with their AND masks.
std::vector<uint8_t> IconFile(const std::vector<Canvas>& images, int type) {
  std::vector<std::vector<uint8_t>> bodies;
  for (const Canvas& c : images) {
    std::vector<uint8_t> b;
    // An icon's header counts the colour rows and the mask rows together, so a 16-pixel image
    // states a height of 32.
    InfoHeader(b, c.w(), c.h() * 2, 32);
    for (int y = c.h() - 1; y >= 0; --y)
      for (int x = 0; x < c.w(); ++x) {
        const Rgba p = c.at(x, y);
        // Clear pixels are written as zero colour. Together with their set mask bit this leaves
        // the screen behind them unchanged.
        b.push_back(p.a ? p.b : 0);
        b.push_back(p.a ? p.g : 0);
        b.push_back(p.a ? p.r : 0);
        b.push_back(p.a);
      }
    // The mask has one bit per pixel, with rows padded to 32 bits: widths of 16 and 32 both take 4
    // bytes.
    const int mask_row = ((c.w() + 31) / 32) * 4;
    for (int y = c.h() - 1; y >= 0; --y) {
      // A set bit marks a clear pixel, and the leftmost pixel is the highest bit: x = 10 sets 0x20
      // in byte 1.
      std::vector<uint8_t> bits(static_cast<size_t>(mask_row), 0);
      for (int x = 0; x < c.w(); ++x)
        if (!c.at(x, y).a) bits[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
      b.insert(b.end(), bits.begin(), bits.end());
    }
    bodies.push_back(std::move(b));
  }
  std::vector<uint8_t> out;
  PutU16(out, 0);
  PutU16(out, static_cast<uint32_t>(type));
  PutU16(out, static_cast<uint32_t>(images.size()));
  // The image data follows the 6-byte header and a 16-byte entry per image. For the program icon
  // the first image starts at 38; it is 40 + 4096 + 128 = 4264 bytes long, so the second starts at
  // 4302.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(static_cast<uint8_t>(images[i].w()));
    out.push_back(static_cast<uint8_t>(images[i].h()));
    out.push_back(0);
    out.push_back(0);
    PutU16(out, type == 1 ? 1 : 0);   // planes, or the hot spot's x
    PutU16(out, type == 1 ? 32 : 0);  // bits, or the hot spot's y
    PutU32(out, static_cast<uint32_t>(bodies[i].size()));
    PutU32(out, offset);
    offset += static_cast<uint32_t>(bodies[i].size());
  }
  // The bodies must follow in the order of their entries, since the offsets were added up that
  // way.
  for (const auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so that the file is closed even after a short write. Its
  // result counts too, as buffered bytes may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

// The picture is drawn when make is called, not when the table is built. The file name is only
// pointed to, so it must outlive the table, as the string literals do.
struct Picture {
  const char* file;  // the name the resource script uses
  std::function<std::vector<uint8_t>()> make;
};

// The tree's icons, by resource id: normal and selected forms of each kind.
Picture TreeIconFile(const char* file, Kind k, bool selected) {
  // The lambda captures by value because it runs long after this function's parameters are gone.
  return {file, [=] { return IconFile({TreeIcon(k, selected)}, 1); }};
}

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> table = {
      {"toolbar128.bmp", [] { return Bmp(ToolbarStrip(ToolbarGlyphs())); }},
      {"program128.ico", [] { return IconFile({ProgramIcon(32), ProgramIcon(16)}, 1); }},
      TreeIconFile("tree159.ico", Kind::SourceEmpty, false),
      TreeIconFile("tree160.ico", Kind::SourceEmpty, true),
      TreeIconFile("tree162.ico", Kind::SourceFull, false),
      TreeIconFile("tree163.ico", Kind::SourceFull, true),
      TreeIconFile("tree166.ico", Kind::VirtualEmpty, false),
      TreeIconFile("tree164.ico", Kind::VirtualEmpty, true),
      TreeIconFile("tree167.ico", Kind::VirtualFull, false),
      TreeIconFile("tree165.ico", Kind::VirtualFull, true),
      TreeIconFile("tree184.ico", Kind::DemoEmpty, false),
      TreeIconFile("tree185.ico", Kind::DemoEmpty, true),
      TreeIconFile("tree182.ico", Kind::DemoFull, false),
      TreeIconFile("tree183.ico", Kind::DemoFull, true),
      {"drop174.cur", [] { return IconFile({DropCursor(true)}, 2); }},
      {"nodrop106.cur", [] { return IconFile({DropCursor(false)}, 2); }},
  };
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zadure_art OUTPUT_FOLDER\n");
    return 2;
  }
  for (const Picture& p : Pictures()) {
    // The output folder must already exist, since opening a file for writing does not create
    // folders.
    const std::string path = std::string(argv[1]) + "/" + p.file;
    // The first failure ends the run with 1, which tells it from the 2 for wrong usage. Files
    // written before it stay in place.
    if (!Save(path, p.make())) {
      std::fprintf(stderr, "zadure_art: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
