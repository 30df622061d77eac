// Halo: the crossfade frame's light spread by a disc (grey dilation), its
// edges sharpened by a share of the rim weight, softened, and mixed in by the
// strength.
#include <algorithm>

#include "effectlib/blends/blend_frame.h"
#include "effectlib/blends/transitions.h"
#include "effectlib/framework/image_filters.h"
#include "effectlib/framework/image_operations.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"

namespace effectlib::mixolve {

namespace {

// Descriptors and presets, as stored: sliders 0..1.
constexpr ParamSpec kParams[] = {
    Slider("Halo Width").Range(0, 100).Decimals(1).Stored(0.7f).At(0, 0, 198, 30),
    Slider("Halo Rim").Range(0, 100).Decimals(1).Stored(0.34f).At(66, 0, 198, 30),
    Slider("Tempo").Range(0, 100).Decimals(1).Stored(0.34f).At(132, 0, 198, 30),
    Slider("Crossfade").Range(0, 100).Decimals(1).Stored(0.5f).At(198, 0, 198, 30),
};
constexpr const char* kPresetNames[] = {"Dream", "Gentle Glow", "Gnarled", "Halos", "Reset To None", "Sharp Edges",
    "Shower Glass", "Water Colors"};
constexpr PresetCell kPresets[][4] = {
    // Width     Rim        Tempo       Crossfade
    {V(0.22f),  V(0),      V(0.34f),   V(0.53f)},   // Dream
    {V(0.28f),  V(0.09f),  V(0.24f),   V(0.86f)},   // Gentle Glow
    {V(0.1f),   V(1),      V(0.28f),   V(0.93f)},   // Gnarled
    {V(1),      V(0.84f),  V(0.43f),   V(0.5f)},    // Halos
    {V(0),      V(0),      V(0),       V(1)},       // Reset To None
    {V(0),      V(1),      V(0.345f),  V(0.419f)},  // Sharp Edges
    {V(0.66f),  V(0.95f),  V(0.64f),   V(0.65f)},   // Shower Glass
    {V(0.22f),  V(0),      V(0.4f),    V(0.69f)},   // Water Colors
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Halo", .flags = kFlagTransition, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

// The centre kept plus the Laplacian, and the soft blur.
constexpr float kSharpen[9] = {1, 1, 1, 1, -7, 1, 1, 1, 1};
constexpr float kSoften[9] = {1.0f / 18, 1.0f / 18, 1.0f / 18, 1.0f / 18, 10.0f / 18,
                              1.0f / 18, 1.0f / 18, 1.0f / 18, 1.0f / 18};

// The w x h area of `image` from (x, y), seen as an image of its own.
ImageBuffer Window(const ImageBuffer& image, int x, int y, int w, int h) {
  ImageBuffer view = Region(image, w, h);
  view.pixels = image.PixelAt(x, y, 0);
  return view;
}

}  // namespace

const EffectTable& CHalo::Table() { return kTable; }

bool CHalo::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                    VideoFrame* destination, const FrameInfo* info) {
  MemoryAllocator allocator(host);
  const float width = ReadSlider(host, 0);
  const float rim = ReadSlider(host, 1);
  Transition t;
  if (!t.Begin(host, Table(), 2, source_a, source_b, destination, info)) return false;
  Frames& f = t.f;
  const double s = t.s;
  ImageBuffer c;
  if (!t.CrossfadeImage(c, &allocator)) return true;

  const int r = CutTo(s * rim * 255.0, 0, 255);
  const int b = CutTo(f.h * width * 0.1, 0, f.h) & ~1;
  const int m = b + 1;
  ImageBuffer pi, qi;
  if (!pi.Allocate(f.w + 2 * m, f.h + 2 * m, 4, &allocator, 0) ||
      !qi.Allocate(f.w + 2 * m, f.h + 2 * m, 4, &allocator, 0)) {
    ShowCrossfade(f, c);
    return true;
  }
  const AllocatedBlock memory(m * m, &allocator);
  if (memory.get() == nullptr) {
    ShowCrossfade(f, c);
    return true;
  }
  // The work images hold C at (m, m) with a margin of m. Only the area the
  // output can see is worked: the dilation within 2 pixels of C (where the
  // disc reaches past that area it finds the same replicated edge), the
  // sharpening and the mix within 1, the softening straight into the frame.
  const int o = m > 1 ? m - 2 : 0;
  const int ow = f.w + 2 * (m - o), oh = f.h + 2 * (m - o);
  ImageBuffer pr = Window(pi, o, o, ow, oh), qr = Window(qi, o, o, ow, oh);
  // The ring of m + 2 reaches into the picture; a picture too small for it
  // is bordered from its own edge instead. The dilation reads the bordered
  // picture without its being made; with m = 1 the sharpening keeps its
  // outer pixels, and they are made.
  const int e = f.w > 4 && f.h > 4 ? 2 : 0, edge = m - o + e;
  const uint8_t* block = c.PixelAt(e, e, 0);
  const fxi::Size inner{f.w - 2 * e, f.h - 2 * e};
  if (o == m - 1) fxi::CopyReplicateBorder_8u_C4R(block, c.stride, inner, qr.pixels, qr.stride, {ow, oh}, edge, edge);
  // The disc of diameter m: (x - c)^2 + (y - c)^2 <= c^2, c = m / 2, anchored at (c, c).
  auto* mask = static_cast<uint8_t*>(memory.get());
  const int centre = m / 2;
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x)
      mask[y * m + x] = (x - centre) * (x - centre) + (y - centre) * (y - centre) <= centre * centre ? 1 : 0;
  fxi::DilateMaskBordered_8u_C4R(block, c.stride, inner, pr.pixels, pr.stride, {ow, oh}, edge, edge, mask,
                                 fxi::Size{m, m}, centre, centre);

  // The sharpened picture mixed with the dilated one, r : 255 - r, within 1
  // pixel of C, in bands of rows, a few rows sharpened then mixed while
  // they are at hand. The dilated picture is only read (its scaled copy is
  // never needed again), so the sharpening of a band's edge rows sees the
  // same dilated rows whichever band runs first.
  const int mx = m - 1 - o, mn = (f.w + 2) * 4;  // the mixed area's first column and bytes a row
  fxbands::RunRowBands(f.h + 2, [&](int first, int end) {
    constexpr int kRows = 16, kPiece = 1024;
    for (int y0 = first; y0 < end; y0 += kRows) {
      const int y1 = std::min(end, y0 + kRows);
      // Rows of the mixed area y0..y1 are rows y0 + m - 1 - o.. of the
      // worked area, whose inner rows the sharpening writes (none where
      // s0 = s1).
      const int s0 = std::max(1, y0 + mx), s1 = std::min(oh - 1, y1 + mx);
      ImageBuffer sharpened = RowSlice(qr, s0 - 1, s1 + 1);
      FilterImage(RowSlice(pr, s0 - 1, s1 + 1), sharpened, kSharpen, 3);
      for (int y = y0; y < y1; ++y) {
        uint8_t* to = qr.PixelAt(mx, y + mx, 0);
        const uint8_t* from = pr.PixelAt(mx, y + mx, 0);
        uint8_t scaled[kPiece];
        for (int t = 0; t < mn; t += kPiece) {
          const fxi::Size piece{std::min(kPiece, mn - t) / 4, 1};
          fxi::MulCScale_8u(from + t, kPiece, scaled, kPiece, piece, 4, static_cast<uint8_t>(255 - r));
          fxi::MulCScale_8u(to + t, kPiece, to + t, kPiece, piece, 4, static_cast<uint8_t>(r));
          fxi::AddScale_8u(to + t, kPiece, scaled, kPiece, to + t, kPiece, piece, 4, 0);
        }
      }
    }
  });
  fxi::Filter32f_8u_C4R(qi.PixelAt(m, m, 0), qi.stride, f.out.pixels, f.out.stride, fxi::Size{f.w, f.h}, kSoften, 3,
                        1);
  MixBackByStrength(f, c, s);
  return true;
}

}  // namespace effectlib::mixolve
