// Draws the adapter pages' control bitmaps at build time, as 32-bit BMPs with
// the alpha premultiplied into the colours: the knob's 45-frame strip, the
// position handle, the help button, the eyedropper button, the position
// background and the swatch frame (strips of pieces one below the other),
// and the eyedropper cursor. Usage: control_art OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "dxtplugins/singlefx/tools/picture_art.h"

namespace {

using singlefx::Rgb;
using singlefx::art::Mix;
using singlefx::art::OnPipette;
using singlefx::art::Picture;

// Colours with a coverage plane (0 clear .. 255 opaque).
struct Layer {
  // Colours are kept unpremultiplied next to their coverage; WriteBmp32 multiplies them in once,
  // at the end. A new layer is black and clear, and that black never shows in a soft edge, because
  // the first Put on a clear pixel takes the new colour whole.
  Picture colour;
  std::vector<uint8_t> alpha;
  Layer(int w, int h) : colour(w, h, Rgb{0, 0, 0}), alpha(static_cast<size_t>(w) * h, 0) {}
  int w() const { return colour.w; }
  int h() const { return colour.h; }
  // Colour c over (x, y) with coverage a.
  void Put(int x, int y, Rgb c, double a) {
    // The shapes below call this for pixels far outside themselves and rely on this line to drop
    // coverage of zero or less, as well as pixels off the layer.
    if (x < 0 || y < 0 || x >= w() || y >= h() || a <= 0) return;
    a = std::min(a, 1.0);
    const size_t i = static_cast<size_t>(y) * w() + x;
    // Source-over for unpremultiplied colours: the new colour weighs a / out, not a. On a clear
    // pixel old is 0, so out = a and the weight is 1; on an opaque one out is 1 and the weight is
    // a.
    const double old = alpha[i] / 255.0, out = a + old * (1 - a);
    colour.at(x, y) = out > 0 ? Mix(colour.at(x, y), c, a / out) : c;
    alpha[i] = static_cast<uint8_t>(std::lround(out * 255));
  }
  // A disc with a one-pixel soft edge; `paint` gives the colour at a pixel.
  template <class F>
  void Disc(double cx, double cy, double r, F paint) {
    // Coverage falls with the distance of the pixel's centre from (cx, cy). For r = 2, a distance
    // of 1.5 or less gives full coverage, 2 gives half and 2.5 gives none.
    for (int y = 0; y < h(); ++y)
      for (int x = 0; x < w(); ++x) Put(x, y, paint(x, y), r + 0.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy));
  }
  void Box(int x0, int y0, int x1, int y1, Rgb c, double a = 1) {
    for (int y = std::max(0, y0); y < std::min(h(), y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w(), x1); ++x) Put(x, y, c, a);
  }
  // A box with rounded corners of radius r.
  void Rounded(int x0, int y0, int x1, int y1, double r, Rgb top, Rgb bottom) {
    // The loops are not clamped to the layer as in Box; Put discards what lies outside.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // dx and dy are how far the pixel's centre lies beyond the box shrunk by r, and 0 inside
        // it. With r = 5 the corner pixel has dx = dy = 4.5, a distance of 6.36 and so no
        // coverage, while in the middle of a side the distance is 4.5 and the edge pixel is full.
        const double dx = std::max({x0 + r - (x + 0.5), 0.0, x + 0.5 - (x1 - r)});
        const double dy = std::max({y0 + r - (y + 0.5), 0.0, y + 0.5 - (y1 - r)});
        // The gradient runs from 0 in the first row to 1 in the last; the inner max keeps a box
        // one row high from dividing by zero.
        Put(x, y, Mix(top, bottom, (y - y0) / std::max(1.0, y1 - y0 - 1.0)), r + 0.5 - std::hypot(dx, dy));
      }
  }
  // Copies colour and alpha as they are, without blending, so clear pixels of the piece overwrite
  // too. There is no bounds check: the piece must be no wider than this layer, and oy plus its
  // height must stay within it.
  void Place(const Layer& piece, int oy) {
    for (int y = 0; y < piece.h(); ++y)
      for (int x = 0; x < piece.w(); ++x) {
        const size_t from = static_cast<size_t>(y) * piece.w() + x, to = static_cast<size_t>(y + oy) * w() + x;
        colour.px[to] = piece.colour.px[from];
        alpha[to] = piece.alpha[from];
      }
  }
};

void WriteBmp32(const std::filesystem::path& path, const Layer& l) {
  // 54 bytes are the 14-byte file header and the 40-byte info header. Four bytes a pixel keep the
  // rows aligned without padding: the 48 x 2160 knob strip takes 54 + 414720 = 414774 bytes.
  const uint32_t size = 54 + 4u * l.w() * l.h();
  std::vector<uint8_t> out(size, 0);
  // BMP fields are little-endian, so the bytes are written one by one, whatever the host's order.
  auto put16 = [&](size_t at, uint32_t v) { out[at] = v & 255, out[at + 1] = (v >> 8) & 255; };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xffff), put16(at + 2, v >> 16); };
  out[0] = 'B', out[1] = 'M';
  // Fields left out here, such as the compression, stay 0 from the vector's initial fill, which
  // means plain uncompressed pixels.
  put32(2, size), put32(10, 54), put32(14, 40), put32(18, l.w()), put32(22, l.h()), put16(26, 1), put16(28, 32);
  put32(34, size - 54);
  for (int y = 0; y < l.h(); ++y) {
    // A positive height means that rows are stored bottom-up, so picture row 0 goes to the end of
    // the file.
    uint8_t* row = out.data() + 54 + static_cast<size_t>(l.h() - 1 - y) * 4 * l.w();
    for (int x = 0; x < l.w(); ++x) {
      const size_t i = static_cast<size_t>(y) * l.w() + x;
      const Rgb c = l.colour.px[i];
      const int a = l.alpha[i];
      // Premultiplies with rounding: v = 200 at a = 128 gives 25727 / 255 = 100. The result cannot
      // exceed a, as 255 gives exactly a, which AlphaBlend's source format requires.
      auto pre = [a](int v) { return static_cast<uint8_t>((v * a + 127) / 255); };
      row[x * 4] = pre(c.blue), row[x * 4 + 1] = pre(c.green), row[x * 4 + 2] = pre(c.red);
      row[x * 4 + 3] = static_cast<uint8_t>(a);
    }
  }
  FILE* f = std::fopen(path.string().c_str(), "wb");
  // A file that cannot be opened or fully written ends the program with status 1, so the bitmaps
  // after it are not produced.
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size()) {
    std::fprintf(stderr, "control_art: cannot write %s\n", path.string().c_str());
    std::exit(1);
  }
  std::fclose(f);
}

constexpr Rgb kMetalLight{236, 238, 242}, kMetalDark{128, 134, 146}, kRim{60, 64, 74};
constexpr Rgb kAccent{255, 150, 40}, kAccentDark{170, 80, 10}, kInk{30, 32, 38};
constexpr Rgb kPanel{64, 72, 92}, kPanelLight{96, 108, 134}, kGrid{120, 134, 162};

// The pieces of a button strip: 0 pressed, 1 hover, 2 normal.
Rgb StateTop(int piece) { return piece == 0 ? kMetalDark : piece == 1 ? Rgb{250, 250, 252} : kMetalLight; }
// The pressed piece turns the gradient round, light at the bottom, which makes the button look
// sunk in.
Rgb StateBottom(int piece) { return piece == 0 ? kMetalLight : kMetalDark; }

// Each frame is drawn in a layer of its own with its own coordinates, then copied into the strip.
// KnobControl::Attach divides the strip's height by its frame count, so 45 here and the count
// given there must agree: 2160 / 45 = 48 pixels. Frame 0 points to the lower left, frame 22
// straight up (-135 + 270 * 22 / 44 = 0) and frame 44 to the lower right.
Layer Knob() {
  Layer strip(48, 48 * 45);
  for (int f = 0; f < 45; ++f) {
    Layer k(48, 48);
    k.Disc(24, 24, 21, [](int, int) { return kRim; });
    k.Disc(24, 24, 19, [](int x, int y) { return Mix(kMetalLight, kMetalDark, (x + y) / 96.0); });
    // The pointer turns from -135 to +135 degrees over the frames.
    const double turn = (-135 + 270.0 * f / 44) * M_PI / 180;
    // Discs of radius 1.6 set a quarter pixel apart merge into one solid pointer.
    for (double t = 6; t <= 16; t += 0.25)
      k.Disc(24 + t * std::sin(turn), 24 - t * std::cos(turn), 1.6, [](int, int) { return kAccent; });
    strip.Place(k, 48 * f);
  }
  return strip;
}

Layer Handle() {
  Layer strip(18, 54);
  for (int p = 0; p < 3; ++p) {
    Layer h(18, 18);
    h.Disc(9, 9, 8, [](int, int) { return kRim; });
    // The normal piece starts from the accent colour, the other two from a paler one; XYControl's
    // WM_PAINT picks among them with the same order of pieces.
    h.Disc(9, 9, 6.5, [p](int, int y) { return Mix(p == 2 ? kAccent : Rgb{255, 210, 120}, kAccentDark, y / (p == 0 ? 9.0 : 18.0)); });
    strip.Place(h, 18 * p);
  }
  return strip;
}

Layer HelpButton() {
  Layer strip(28, 84);
  for (int p = 0; p < 3; ++p) {
    Layer b(28, 28);
    b.Disc(14, 14, 12.5, [](int, int) { return kRim; });
    b.Disc(14, 14, 11, [p](int, int y) { return Mix(StateTop(p), StateBottom(p), y / 28.0); });
    // A question mark: an arc, a stem and a dot.
    for (double a = -200; a <= 60; a += 4) {
      // With y pointing down, the arc starts at the left (-200), passes over the top (-90) and
      // ends at the lower right (60), near the top of the stem.
      const double r = a * M_PI / 180;
      b.Disc(14 + 4.5 * std::cos(r), 10 + 4.5 * std::sin(r), 1.3, [](int, int) { return kInk; });
    }
    b.Box(13, 14, 16, 18, kInk);
    b.Disc(14.5, 21, 1.6, [](int, int) { return kInk; });
    strip.Place(b, 28 * p);
  }
  return strip;
}

Layer DropperButton() {
  Layer strip(48, 84);
  for (int p = 0; p < 3; ++p) {
    Layer b(48, 28);
    b.Rounded(1, 1, 47, 27, 5, kRim, kRim);
    b.Rounded(2, 2, 46, 26, 4, StateTop(p), StateBottom(p));
    // The 19 x 19 pipette is roughly centred in the 48 x 28 button. The diagonal test splits it in
    // two colours: its upper right corner (18, 0) gives 36 > 24 and is ink, its lower left (0, 18)
    // gives 0 and is blue.
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 19; ++x)
        if (OnPipette(x, y, 1.6)) b.Put(14 + x, 4 + y, x + (18 - y) > 24 ? kInk : Rgb{90, 140, 220}, 1);
    strip.Place(b, 28 * p);
  }
  return strip;
}

Layer PositionBackground() {
  Layer b(112, 69);
  b.Rounded(0, 0, 112, 69, 6, kRim, kRim);
  // Drawn over the rim and two pixels smaller on all sides, so that much of the rim stays visible.
  b.Rounded(2, 2, 110, 67, 5, kPanelLight, kPanel);
  for (int x = 8; x < 106; x += 12) b.Box(x, 6, x + 1, 63, kGrid, 0.6);
  for (int y = 8; y < 63; y += 12) b.Box(6, y, 106, y + 1, kGrid, 0.6);
  // The cross marks the middle, and its ends keep to the 4-pixel side margins that
  // XYControl::Attach leaves around the handle's travel.
  b.Box(55, 4, 57, 65, kGrid), b.Box(4, 33, 108, 35, kGrid);
  return b;
}

// The frame around the swatch's colour rectangle (7 left, top and right, 8
// at the bottom), which stays clear so the colour shows through.
Layer SwatchFrame() {
  Layer strip(48, 126);
  for (int p = 0; p < 3; ++p) {
    Layer f(48, 42);
    f.Rounded(0, 0, 48, 42, 6, kRim, kRim);
    f.Rounded(2, 2, 46, 40, 5, StateTop(p), StateBottom(p));
    for (int y = 7; y < 34; ++y)
      for (int x = 7; x < 41; ++x) {
        const size_t i = static_cast<size_t>(y) * 48 + x;
        // Written directly because Put can add coverage but not take it away. The hole spans x 7
        // to 40 and y 7 to 33, the same rectangle ColorControl::Attach computes for a 48 x 42
        // piece; change both together.
        f.alpha[i] = 0;
        f.colour.px[i] = Rgb{0, 0, 0};
      }
    // The ink line runs just outside the hole and covers none of it.
    f.Box(6, 6, 42, 7, kInk), f.Box(6, 34, 42, 35, kInk), f.Box(6, 6, 7, 35, kInk), f.Box(41, 6, 42, 35, kInk);
    strip.Place(f, 42 * p);
  }
  return strip;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: control_art OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // An existing directory is accepted; one that cannot be made throws and ends the program before
  // any bitmap is written.
  std::filesystem::create_directories(dir);
  WriteBmp32(dir / "knob201.bmp", Knob());
  WriteBmp32(dir / "handle202.bmp", Handle());
  WriteBmp32(dir / "help206.bmp", HelpButton());
  WriteBmp32(dir / "dropper231.bmp", DropperButton());
  WriteBmp32(dir / "position233.bmp", PositionBackground());
  WriteBmp32(dir / "swatch236.bmp", SwatchFrame());
  singlefx::art::WriteCursor(dir / "dropper207.cur");
  return 0;
}
