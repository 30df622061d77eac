// What the build-time picture generators share: a canvas of colours, a small
// proportional bitmap font with capitals, small letters, digits and a few
// signs, and the 24-bit BMP file writer. Header only, without dependencies,
// so the generators build with the host's compiler.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace fxart {

// Equality compares all three channels; CursorFile uses it to find the transparent pixels.
struct Colour {
  uint8_t r, g, b;
  bool operator==(const Colour&) const = default;
};

// Rows top first.
class Canvas {
 public:
  Canvas(int w, int h, Colour fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}
  int w() const { return w_; }
  int h() const { return h_; }
  // Unlike Put this does no bounds check, so x and y must lie inside the canvas.
  Colour at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  // Points outside the canvas are dropped. The shapes and the text draw through here, so they may
  // hang over an edge without clipping of their own.
  void Put(int x, int y, Colour c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y) * w_ + x] = c;
  }
  // [x0, x1) x [y0, y1)
  void Box(int x0, int y0, int x1, int y1, Colour c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Put(x, y, c);
  }
  // The far sides are exclusive, so the right and bottom lines lie at x1 - 1 and y1 - 1, inside
  // the rectangle.
  void Outline(int x0, int y0, int x1, int y1, Colour c) {
    Box(x0, y0, x1, y0 + 1, c);
    Box(x0, y1 - 1, x1, y1, c);
    Box(x0, y0, x0 + 1, y1, c);
    Box(x1 - 1, y0, x1, y1, c);
  }
  // A raised (or sunken) edge: light top and left, dark bottom and right.
  void Edge(int x0, int y0, int x1, int y1, Colour light, Colour dark) {
    // The order decides the shared corners: the dark sides come last, so the top right and bottom
    // left pixels end up dark.
    Box(x0, y0, x1, y0 + 1, light);
    Box(x0, y0, x0 + 1, y1, light);
    Box(x0, y1 - 1, x1, y1, dark);
    Box(x1 - 1, y0, x1, y1, dark);
  }
  // A vertical blend from `top` to `bottom`.
  void Gradient(int x0, int y0, int x1, int y1, Colour top, Colour bottom) {
    for (int y = y0; y < y1; ++y) {
      // Runs from 0 in the first row to 255 in the last, so both end colours are met exactly;
      // three rows give 0, 127, 255. A single row takes the top colour, and the test avoids a
      // division by zero.
      const int t = y1 - y0 > 1 ? (y - y0) * 255 / (y1 - y0 - 1) : 0;
      // The difference is computed as int and may be negative: from 200 to 100 at t = 127 it adds
      // -49 and gives 151.
      auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t / 255); };
      Box(x0, y, x1, y + 1, {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)});
    }
  }
  // Pixels whose centre lies within radius r of (cx, cy).
  void Disc(double cx, double cy, double r, Colour c) {
    // Scans the whole canvas whatever the radius, so the cost follows the canvas size, not the
    // disc.
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Pixel centres lie at half coordinates: a disc of radius 1 around (2, 2) covers the 2 x 2
        // block from (1, 1) to (2, 2).
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if (dx * dx + dy * dy <= r * r) Put(x, y, c);
      }
  }

 private:
  int w_, h_;
  std::vector<Colour> px_;
};

// The font: 7 rows from the cap line to the base line and 2 rows below it.
struct Glyph {
  char c;
  // The nine strings of a glyph must have equal length, because DrawText measures the first and
  // reads that many characters from each.
  const char* rows[9];  // '#' ink; the width is the length of a row
};
inline constexpr int kFontAscent = 7;
// Must match the number of strings in Glyph::rows, since DrawText loops over this many.
inline constexpr int kFontHeight = 9;

// clang-format off
inline constexpr Glyph kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", ".....", "....."}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####.", ".....", "....."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###.", ".....", "....."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####.", ".....", "....."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####", ".....", "....."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#....", ".....", "....."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####", ".....", "....."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", ".....", "....."}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###", "...", "..."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##..", ".....", "....."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#", ".....", "....."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####", ".....", "....."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#", ".....", "....."}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", ".....", "....."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", ".....", "....."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#....", ".....", "....."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#", ".....", "....."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#", ".....", "....."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####.", ".....", "....."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", ".....", "....."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", ".....", "....."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#..", ".....", "....."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#.", ".....", "....."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#", ".....", "....."}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#..", ".....", "....."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####", ".....", "....."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", ".....", "....."}},
    {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####.", ".....", "....."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###.", ".....", "....."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####", ".....", "....."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", ".....", "....."}},
    {'f', {"..##", ".#..", "####", ".#..", ".#..", ".#..", ".#..", "....", "...."}},
    {'g', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#", ".....", "....."}},
    {'i', {"#", ".", "#", "#", "#", "#", "#", ".", "."}},
    {'j', {"..#", "...", "..#", "..#", "..#", "..#", "..#", "#.#", ".#."}},
    {'k', {"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#", "....", "...."}},
    {'l', {"#.", "#.", "#.", "#.", "#.", "#.", ".#", "..", ".."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", ".....", "....."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#", ".....", "....."}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", ".....", "....."}},
    {'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    {'q', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"}},
    {'r', {"....", "....", "#.##", "##..", "#...", "#...", "#...", "....", "...."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####.", ".....", "....."}},
    {'t', {".#..", ".#..", "####", ".#..", ".#..", ".#..", "..##", "....", "...."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", ".....", "....."}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#..", ".....", "....."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#.", ".....", "....."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", ".....", "....."}},
    {'y', {".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####", ".....", "....."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###.", ".....", "....."}},
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###", "...", "..."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####", ".....", "....."}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####.", ".....", "....."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#.", ".....", "....."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###.", ".....", "....."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###.", ".....", "....."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#...", ".....", "....."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###.", ".....", "....."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##..", ".....", "....."}},
    {' ', {"...", "...", "...", "...", "...", "...", "...", "...", "..."}},
    {'.', {".", ".", ".", ".", ".", ".", "#", ".", "."}},
    {':', {".", ".", "#", ".", ".", ".", "#", ".", "."}},
    {'-', {"....", "....", "....", "####", "....", "....", "....", "....", "...."}},
    {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#....", ".....", "....."}},
    {'%', {"##..#", "##.#.", "...#.", "..#..", ".#...", ".#.##", "#..##", ".....", "....."}},
};
// clang-format on

inline const Glyph* FindGlyph(char c) {
  // A linear search by exact character, so capitals and small letters are separate entries. The
  // pointer refers to the constant table and stays valid.
  for (const Glyph& g : kFont)
    if (g.c == c) return &g;
  // Callers must test for null; TextWidth and DrawText both leave such a character out, without a
  // gap.
  return nullptr;
}

// Pixels from the left of the first glyph to the right of the last; unknown characters are skipped.
inline int TextWidth(std::string_view text) {
  // Each glyph counts its own width plus one blank column, the same advance as in DrawText. The
  // two must change together or centred and right-aligned text will shift.
  int w = 0;
  for (char c : text)
    if (const Glyph* g = FindGlyph(c)) w += static_cast<int>(std::char_traits<char>::length(g->rows[0])) + 1;
  // Takes off the blank column after the last glyph: "Hi" sums to 6 + 2 = 8 and measures 7. Text
  // without a known character measures 0.
  return w > 0 ? w - 1 : 0;
}

// Writes `text` with its cap line at y.
inline void DrawText(Canvas& canvas, int x, int y, std::string_view text, Colour ink) {
  for (char c : text) {
    const Glyph* g = FindGlyph(c);
    if (!g) continue;
    const int w = static_cast<int>(std::char_traits<char>::length(g->rows[0]));
    // Only ink is written, so the background shows through the rest of the cell. The loop includes
    // the two rows below the base line, which hold the tails of letters such as g and p.
    for (int r = 0; r < kFontHeight; ++r)
      for (int col = 0; col < w; ++col)
        if (g->rows[r][col] == '#') canvas.Put(x + col, y + r, ink);
    x += w + 1;
  }
}

// A 24-bit bottom-up BMP file.
inline std::vector<uint8_t> BmpFile(const Canvas& c) {
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  const int stride = (c.w() * 3 + 3) & ~3;
  // The pixels follow a 14-byte file header and a 40-byte info header.
  const uint32_t size = 54 + static_cast<uint32_t>(stride) * c.h();
  // The zero fill supplies the row padding and the header fields not set below, among them the
  // compression field, where 0 means plain RGB.
  std::vector<uint8_t> out(size, 0);
  // Values are stored byte by byte, low byte first, so the result does not depend on the host's
  // byte order.
  auto put16 = [&](size_t at, uint32_t v) { out[at] = v & 255, out[at + 1] = (v >> 8) & 255; };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xffff), put16(at + 2, v >> 16); };
  out[0] = 'B', out[1] = 'M';
  // The height is written as a positive number, which tells readers that the bottom row comes
  // first; the row loop below must agree with it.
  put32(2, size), put32(10, 54), put32(14, 40), put32(18, c.w()), put32(22, c.h()), put16(26, 1), put16(28, 24);
  put32(34, size - 54);
  for (int y = 0; y < c.h(); ++y) {
    uint8_t* row = out.data() + 54 + static_cast<size_t>(c.h() - 1 - y) * stride;
    for (int x = 0; x < c.w(); ++x) {
      const Colour p = c.at(x, y);
      // The file holds blue first, the reverse of the order in Colour.
      row[x * 3] = p.b, row[x * 3 + 1] = p.g, row[x * 3 + 2] = p.r;
    }
  }
  return out;
}

// A 32-bit cursor file of a canvas of at most 255 x 255; pixels of the
// colour `clear` are transparent.
inline std::vector<uint8_t> CursorFile(const Canvas& c, int hotX, int hotY, Colour clear) {
  // Everything is appended, so the order of the statements below is the layout of the file.
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t v) { out.push_back(v & 255), out.push_back((v >> 8) & 255); };
  auto put32 = [&](uint32_t v) { put16(v & 0xffff), put16(v >> 16); };
  // The mask has one bit per pixel in rows padded to 32 bits: width 32 takes 4 bytes, width 33
  // takes 8.
  const int maskStride = ((c.w() + 31) / 32) * 4;
  // Info header, colour pixels and mask together; a 32 x 32 cursor gives 40 + 4096 + 128 = 4264.
  const uint32_t body = 40 + static_cast<uint32_t>(c.w()) * c.h() * 4 + static_cast<uint32_t>(maskStride) * c.h();
  put16(0), put16(2), put16(1);  // a cursor file with one image
  // Width and height have one byte each in the directory entry, hence the limit of 255.
  out.push_back(static_cast<uint8_t>(c.w())), out.push_back(static_cast<uint8_t>(c.h())), put16(0);
  // The image starts at 22, after the 6-byte file header and this 16-byte entry.
  put16(hotX), put16(hotY), put32(body), put32(22);
  // The height is doubled because it counts the colour rows and the mask rows together.
  put32(40), put32(c.w()), put32(c.h() * 2), put16(1), put16(32), put32(0), put32(0), put32(0), put32(0), put32(0),
      put32(0);
  for (int y = c.h() - 1; y >= 0; --y)
    for (int x = 0; x < c.w(); ++x) {
      const Colour p = c.at(x, y);
      const bool shown = !(p == clear);
      // A transparent pixel gets black as well as alpha 0, so that drawing by the mask alone
      // leaves the screen unchanged there.
      out.push_back(shown ? p.b : 0), out.push_back(shown ? p.g : 0), out.push_back(shown ? p.r : 0);
      out.push_back(shown ? 255 : 0);
    }
  for (int y = c.h() - 1; y >= 0; --y) {  // AND mask: set where transparent
    std::vector<uint8_t> row(static_cast<size_t>(maskStride), 0);
    // The leftmost pixel is the highest bit of its byte: x = 9 sets 0x40 in byte 1.
    for (int x = 0; x < c.w(); ++x)
      if (c.at(x, y) == clear) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Writes bytes to a file; false when it cannot.
inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Binary mode keeps newline bytes from being translated; an existing file is replaced.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close comes first in the condition so that it also runs after a short write. Its result
  // counts because buffered data may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

}  // namespace fxart
