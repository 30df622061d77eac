#include "dxtplugins/singlefx/grain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dxtplugins/singlefx/interpolation.h"
#include "platform/imaging/ipp.h"
#include "platform/imaging/simd.h"

namespace singlefx {

//                                  amount size channel transfer
const tGRAINPROPS kGrainPresets[kGrainPresetCount] = {
    {10, 0, 0, 0, 0, 0},   // (Default)
    {10, 20, 0, 0, 0, 0},  // Chunky
    {15, 2, 4, 0, 0, 0},   // RGB Grain
    {0, 7, 3, 0, 0, 0},    // Spirit Transfer
    {18, 3, 0, 7, 0, 0},   // 8mm
    {7, 0, 0, 6, 0, 0},    // 16mm B/W
    {13, 4, 4, 4, 0, 0},   // 16mm Color
    {3, 0, 0, 7, 0, 0},    // 35mm B/W
    {6, 0, 4, 4, 0, 0},    // 35mm Color
    {20, 12, 4, 8, 0, 0},  // Home Movies
};

const char* const kGrainPresetNames[kGrainPresetCount] = {
    "(Default)", "Chunky", "RGB Grain", "Spirit Transfer", "8mm", "16mm B/W", "16mm Color", "35mm B/W",
    "35mm Color", "Home Movies",
};

void InterpolateGrain(tGRAINPROPS& out, const tGRAINPROPS& a, const tGRAINPROPS& b, double t) {
  out.amount = LerpDouble(a.amount, b.amount, t);
  out.size = LerpDouble(a.size, b.size, t);
  out.channel = a.channel;
  out.transfer = a.transfer;
  out.renderSettings = a.renderSettings;
}

tGRAINPROPS SanitizeGrain(const tGRAINPROPS& s) {
  tGRAINPROPS p = s;
  p.amount = ClampField(s.amount, 0, 100, kGrainPresets[0].amount);
  p.size = ClampField(s.size, 0, 100, kGrainPresets[0].size);
  return p;
}

void SynthesizeGrain(CImageBuffer& buffer, int width, int height, int gw, int gh, int channel, uint32_t seed) {
  if (!buffer.Load(width, height)) return;
  if (gw <= 0 || gh <= 0) return;
  gw = std::min(gw, width);
  gh = std::min(gh, height);
  unsigned int state = seed;
  ippiAddRandGauss_Direct_8u_C4IR(buffer.a(), buffer.a_step(), IppiSize{gw, gh}, 128, 100, &state);
  if (channel == 0) {
    // Grey grain: the blue plane over the green and red ones.
    const int pb = buffer.b_step() / 4;
    uint8_t* planes[4];
    for (int i = 0; i < 4; ++i) planes[i] = buffer.b() + static_cast<ptrdiff_t>(i) * 2 * height * pb;
    ippiCopy_8u_C4P4R(buffer.a(), buffer.a_step(), planes, pb, IppiSize{gw, gh});
    ippiCopy_8u_C1R(planes[0], pb, planes[1], pb, IppiSize{gw, gh});
    ippiCopy_8u_C1R(planes[0], pb, planes[2], pb, IppiSize{gw, gh});
    ippiCopy_8u_P4C4R(planes, pb, buffer.a(), buffer.a_step(), IppiSize{gw, gh});
  }
  ippiResize_8u_C4R(buffer.a(), IppiSize{width, height}, buffer.a_step(), IppiRect{0, 0, gw, gh}, buffer.b(),
                    buffer.b_step(), IppiSize{width, height}, static_cast<double>(width) / gw,
                    static_cast<double>(height) / gh, IPPI_INTER_CUBIC);
  ippiCopy_8u_C4R(buffer.b(), buffer.b_step(), buffer.a(), buffer.a_step(), IppiSize{width, height});
}

namespace {

inline int Luma(int r, int g, int b) { return (587 * g + 299 * r + 114 * b) / 1000; }
inline uint8_t Byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

namespace {

// One channel of a transfer mode other than dodge and burn: frame value
// fc, grain pc (clamped) and raw (unclamped), lumas lf and lg.
template <int Transfer>
[[gnu::always_inline]] inline int Mix(int fc, int pc, int raw, int lf, int lg, int b, int j) {
  if constexpr (Transfer == 1) return lg < lf ? (fc * j + pc * b) / 255 : fc;
  else if constexpr (Transfer == 2) return lf < lg ? (fc * j + pc * b) / 255 : fc;
  else if constexpr (Transfer == 3) return ((255 - (255 - pc) * (255 - fc) / 255) * b + fc * j) / 255;
  else if constexpr (Transfer == 4) return (fc * j + b * (pc * fc / 255)) / 255;
  else if constexpr (Transfer == 5) return (std::abs(pc - fc) * b + fc * j) / 255;
  else if constexpr (Transfer == 6) return (std::min(pc + fc, 255) * b + fc * j) / 255;
  else return (raw * b + fc * j) / 255;  // normal: the unclamped mix
}

// One row of BlendGrain for one transfer mode (the mode fixed, so the
// compiler can vectorise the loop).
template <int Transfer>
[[gnu::always_inline]] inline void BlendGrainRow(const uint8_t* __restrict fr, uint8_t* __restrict lr, int width,
                                                 int b) {
  const int j = 255 - b;
  for (int x = 0; x < width; ++x) {
    const uint8_t* f = fr + x * 4;
    uint8_t* g = lr + x * 4;
    const int fb = f[0], fg = f[1], fred = f[2];
    const int lf = Luma(fred, fg, fb), lg = Luma(g[2], g[1], g[0]);
    const int w = 255 - std::abs(128 - lf);
    const int dr = w * (g[2] - 128) / 255, dg = w * (g[1] - 128) / 255, db = w * (g[0] - 128) / 255;
    const int rawB = fb + db - dr - dg, rawG = fg + dg - dr - db, rawR = fred + dr - dg - db;
    const int pb = std::clamp(rawB, 0, 255), pg = std::clamp(rawG, 0, 255), pr = std::clamp(rawR, 0, 255);
    if constexpr (Transfer == 7 || Transfer == 8) {
      Hls h = RgbToHls(fred, fg, fb);
      const int l2 = RgbToHls(pr, pg, pb).lightness;
      h.lightness = Transfer == 7 ? std::min(h.lightness + b * l2 / 255, 255) : std::max(h.lightness - b * l2 / 255, 0);
      int out[3];
      HlsToRgb(h, out[2], out[1], out[0]);
      for (int c = 0; c < 3; ++c) g[c] = Byte(out[c]);
    } else {
      g[0] = Byte(Mix<Transfer>(fb, pb, rawB, lf, lg, b, j));
      g[1] = Byte(Mix<Transfer>(fg, pg, rawG, lf, lg, b, j));
      g[2] = Byte(Mix<Transfer>(fred, pr, rawR, lf, lg, b, j));
    }
    g[3] = f[3];
  }
}

using GrainRow = void (*)(const uint8_t*, uint8_t*, int, int);

template <int Transfer>
FXI_WIDE_LOOPS void BlendGrainRowWide(const uint8_t* fr, uint8_t* lr, int width, int b) {
  BlendGrainRow<Transfer>(fr, lr, width, b);
}

// The mixing modes' rows vectorised where the processor allows; dodge and
// burn go through the HLS steps pixel by pixel.
template <int Transfer>
GrainRow GrainRowFor() {
  if constexpr (Transfer == 7 || Transfer == 8) return BlendGrainRow<Transfer>;
  else return fxi::WideVectors() ? BlendGrainRowWide<Transfer> : BlendGrainRow<Transfer>;
}

}  // namespace

void BlendGrain(const fx::ConstByteView& frame, CImageBuffer& layer, const tGRAINPROPS& p) {
  const int b = std::min(255, static_cast<int>(p.amount * 2.55));
  GrainRow row;
  switch (p.transfer) {
    case 1: row = GrainRowFor<1>(); break;
    case 2: row = GrainRowFor<2>(); break;
    case 3: row = GrainRowFor<3>(); break;
    case 4: row = GrainRowFor<4>(); break;
    case 5: row = GrainRowFor<5>(); break;
    case 6: row = GrainRowFor<6>(); break;
    case 7: row = GrainRowFor<7>(); break;
    case 8: row = GrainRowFor<8>(); break;
    default: row = GrainRowFor<0>(); break;
  }
  for (int y = 0; y < layer.height(); ++y) row(frame.Row(y), layer.A().Row(y), layer.width(), b);
}

void CopyChannel(const CImageBuffer& layer, const fx::ByteView& frame, int which) {
  const int byte = 2 - which;  // red, green, blue in memory order B, G, R
  const int w = std::min(frame.width, layer.width()), h = std::min(frame.height, layer.height());
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = layer.A().Row(y);
    uint8_t* dst = frame.Row(y);
    for (int x = 0; x < w; ++x) dst[x * 4 + byte] = src[x * 4 + byte];
  }
}

bool RenderGrain(CImageBuffer& buffer, const tGRAINPROPS& p, const fx::ByteView& frame, int64_t time_100ns) {
  const int width = frame.width, height = frame.height;
  const double s = p.size > 0 ? 1 + 0.05 * p.size : 1;
  const int gw = static_cast<int>(width / s), gh = static_cast<int>(height / s);
  SynthesizeGrain(buffer, width, height, gw, gh, p.channel, static_cast<uint32_t>(time_100ns));
  if (!buffer.a()) return false;
  BlendGrain(frame, buffer, p);
  if (p.channel >= 1 && p.channel <= 3)
    CopyChannel(buffer, frame, p.channel - 1);
  else
    buffer.Store(frame);
  return true;
}

std::string GrainSettingsText(const tGRAINPROPS& p, float progress) {
  static const char* const kChannels[] = {"\nChannel:  Monochromatic", "\nChannel:  Red Channel",
                                          "\nChannel:  Green Channel", "\nChannel:  Blue Channel",
                                          "\nChannel:  RGB Grain"};
  static const char* const kTransfers[] = {nullptr,
                                           "\nTransfer:  Darken",
                                           "\nTransfer:  Lighten",
                                           "\nTransfer:  Screen",
                                           "\nTransfer:  Multiply",
                                           "\nTransfer:  Difference",
                                           "\nTransfer:  Additive",
                                           "\nTransfer:  Dodge",
                                           "\nTransfer:  Burn"};
  char text[200];
  std::snprintf(text, sizeof text, "Calvora Grain\n\nAmount: %.2f\nSize: %.2f", p.amount, p.size);
  std::string s = text;
  if (p.channel >= 0 && p.channel < 5) s += kChannels[p.channel];
  if (p.transfer == 0) {
    std::snprintf(text, sizeof text, "\nTransfer:  Normal  %.4f", progress);
    s += text;
  } else if (p.transfer > 0 && p.transfer < 9) {
    s += kTransfers[p.transfer];
  } else {
    s += "\nTransfer:  None";
  }
  return s;
}

}  // namespace singlefx
