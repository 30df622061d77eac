/*
 * Turns one frame of 4-byte pixels into an aged-film picture by running seven stages in a fixed
 * order. FilmContext's written flag links them: until a stage sets it the picture lives in the
 * source, afterwards in the destination, and stages with nothing to do leave it alone. Jitter,
 * Grain and Spots draw from the one generator in FilmState, so changing their order or number of
 * draws changes the later results. Flicker and scratches instead replay their own generators from
 * seeds taken from the settings, so they depend on time or frame number alone. LoadFilmSettings
 * turns registry values into the stages' units, and AttachSlot validates a host buffer and
 * describes it as a view.
 */
#include "effectlib/film/film_pipeline.h"

#include <algorithm>
#include <vector>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "effectlib/film/film_data.h"
#include "effectlib/film/film_memory.h"
#include "platform/imaging/lib.h"

namespace effectlib::cinelka {

namespace {

constexpr double kTiny = 0.00001;

// Both bounds are exclusive, and a NaN counts as not near zero.
bool Near0(double v) { return v > -kTiny && v < kTiny; }
// Truncates after clamping (254.9 gives 254), so callers that want rounding round first.
uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }
// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, unlike RoundHalfAway.
int HalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The row number is widened before the multiplication so that a large frame's offset does not
// overflow int.
uint8_t* Row(const FilmView& v, int y) { return v.first + static_cast<ptrdiff_t>(y) * v.stride; }

// The picture a reading stage sees: the source until a stage has written.
const FilmView& Current(const FilmContext& c) { return c.written ? c.destination : c.source; }

// Uses memmove because both views may share memory. Only the pixel bytes of each row are copied,
// so stride padding in the destination stays as it was.
void CopySource(FilmContext& c) {
  for (int y = 0; y < c.height; ++y) std::memmove(Row(c.destination, y), Row(c.source, y), static_cast<size_t>(c.width) * 4);
  c.written = true;
}

// In-place stages work on the destination holding the current picture.
void EnsureWritten(FilmContext& c) {
  // Copying again after a stage has written would wipe out that stage's work.
  if (!c.written) CopySource(c);
}

// Owned scratch bytes from the library's blocks.
class Scratch {
 public:
  // The allocation may fail, so users test get() for null before the first access.
  explicit Scratch(size_t bytes) : p_(static_cast<uint8_t*>(FilmAlloc(bytes))) {}
  ~Scratch() { FilmFree(p_); }
  // A copy would free the same block a second time.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  uint8_t* get() const { return p_; }

 private:
  uint8_t* p_;
};

// Stage 1: the picture moved by (dx, dy) drawn from the source, the uncovered
// rows and columns in the border colour. The draws replace the maxima.
void Jitter(FilmContext& c, FilmSettings& s, FilmRandom& g) {
  // With both maxima zero nothing is drawn from the generator and nothing is written.
  if (s.y_jitter == 0 && s.x_jitter == 0) return;
  const int dy = g.NextInRange(-s.y_jitter, s.y_jitter);
  const int dx = g.NextInRange(-s.x_jitter, s.x_jitter);
  // Scratches later adds x_jitter to its columns, so the drawn shift must replace the maximum
  // here. The settings are the pipeline's own copy, so the caller's maxima survive for the next
  // frame.
  s.y_jitter = dy;
  s.x_jitter = dx;
  if (dy == 0 && dx == 0) {
    CopySource(c);
    return;
  }
  const int w = c.width, h = c.height;
  // Columns that remain in the frame. A shift as wide as the frame gives 0, and every row is then
  // filled with border.
  const int cols = std::max(0, w - std::abs(dx));
  // Rows copied in the order that reads each source row before it is written
  // (the source may be the destination).
  for (int k = 0; k < h; ++k) {
    // With dy = 2 and h = 10, row 9 is taken from row 7, then row 8 from row 6. Going top-down in
    // a shared buffer would overwrite row 2 before row 4 had read it.
    const int y = dy > 0 ? h - 1 - k : k;
    const int from = y - dy;
    if (from < 0 || from >= h || cols == 0) continue;
    std::memmove(Row(c.destination, y) + std::max(dx, 0) * 4, Row(c.source, from) + std::max(-dx, 0) * 4,
                 static_cast<size_t>(cols) * 4);
  }
  // Lowest byte first, so 0xAARRGGBB lands in memory as blue, green, red, alpha whatever the
  // machine's byte order.
  const uint8_t border[4] = {static_cast<uint8_t>(s.border), static_cast<uint8_t>(s.border >> 8),
                             static_cast<uint8_t>(s.border >> 16), static_cast<uint8_t>(s.border >> 24)};
  auto fill = [&](int y, int x0, int x1) {
    uint8_t* p = Row(c.destination, y);
    for (int x = x0; x < x1; ++x) std::memcpy(p + x * 4, border, 4);
  };
  // Filling must follow the moves: in a shared buffer it would otherwise destroy pixels still to
  // be moved. With h = 10, dy = 3 uncovers rows 0 to 2 and dy = -3 rows 7 to 9.
  for (int y = 0; y < h; ++y) {
    if ((dy > 0 && y < dy) || (dy < 0 && y >= h + dy)) {
      fill(y, 0, w);
      continue;
    }
    if (dx > 0) fill(y, 0, std::min(dx, w));
    if (dx < 0) fill(y, std::max(0, w + dx), w);
  }
  c.written = true;
}

// Stage 2: the bright part of the picture, blurred by a triangular kernel of
// 1 + 0.08 · g · h taps through the separable 1-byte triangle filters, added
// to it.
void Glow(FilmContext& c, const FilmSettings& s) {
  const int w = c.width, h = c.height;
  // Truncation makes any glow below 1/255 count as none; 0.5 gives 127.
  const int gain = static_cast<int>(255 * s.glow);
  const FilmView& in = Current(c);
  if (gain <= 0) {  // adds nothing: the picture as it is
    if (!c.written) CopySource(c);
    return;
  }
  // For h = 1080 and glow 0.5, 0.08 · 0.5 · 1080 = 43.2 gives 44 taps, half 22 and a pad of 24.
  // The pad must cover the kernel's reach on either side of a pixel, at most half.
  const int taps = 1 + static_cast<int>(0.08 * s.glow * h);
  const int half = taps / 2, pad = half + 2;
  const int bw = w + 2 * pad, bh = h + 2 * pad;
  const size_t plane = static_cast<size_t>(bw) * static_cast<size_t>(bh);
  Scratch bright(plane), rows(plane);
  // Nothing has been written yet, so when memory runs out the stage is skipped and the next one
  // reads the same picture.
  if (!bright.get() || !rows.get()) return;

  for (int y = 0; y < h; ++y) {
    const uint8_t* p = Row(in, y);
    uint8_t* out = bright.get() + static_cast<size_t>(y + pad) * bw + pad;
    for (int x = 0; x < w; ++x, p += 4) {
      const int u = p[0] + p[1] + p[2];
      // The channel sum runs from 0 to 765. Up to 400 it gives 0, 599 gives 199, 600 gives 200
      // without a jump, and from 683 on the result is capped at 255.
      const int v = u <= 399 ? 0 : u < 600 ? u - 400 : (2 * u - 600) / 3;
      out[x] = static_cast<uint8_t>(std::min(v, 255));
    }
  }
  const fxi::Size inner{w, h}, whole{bw, bh};
  uint8_t* b0 = bright.get();
  uint8_t* r0 = rows.get();
  uint8_t* b_inner = b0 + static_cast<size_t>(pad) * bw + pad;
  uint8_t* r_inner = r0 + static_cast<size_t>(pad) * bw + pad;
  // Repeats the edge pixels into the pad so that taps beyond the frame read picture values. The
  // row pass writes only the inner area, so its result needs the same treatment before the column
  // pass.
  fxi::CopyReplicateBorder_8u_C1R(b_inner, bw, inner, b0, bw, whole, pad, pad);
  // The weights 1, 2, ... up to the middle and back, over their sum (the
  // filters take their running-sum path for such a kernel).
  std::vector<int32_t> kernel(static_cast<size_t>(taps));
  int32_t divisor = 0;
  // Five taps give 1, 2, 3, 2, 1 with sum 9; four give 1, 2, 2, 1 with sum 6. Dividing by the sum
  // keeps an even area at its brightness.
  for (int i = 0; i < taps; ++i) divisor += kernel[static_cast<size_t>(i)] = std::min(i + 1, taps - i);
  fxi::FilterRow_8u(b_inner, bw, r_inner, bw, inner, 1, kernel.data(), taps, half, divisor);
  fxi::CopyReplicateBorder_8u_C1R(r_inner, bw, inner, r0, bw, whole, pad, pad);
  // The bright plane is reused as output, as its first contents are no longer needed after the row
  // pass.
  fxi::FilterColumn_8u(r_inner, bw, b_inner, bw, inner, 1, kernel.data(), taps, half, divisor);

  for (int y = 0; y < h; ++y) {
    const uint8_t* p = Row(in, y);
    const uint8_t* blur = b_inner + static_cast<size_t>(y) * bw;
    uint8_t* out = Row(c.destination, y);
    for (int x = 0; x < w; ++x, p += 4, out += 4) {
      // A blur of 200 with gain 127 adds 25400 >> 8 = 99 to all three colours, so the glow is
      // colourless. Each pixel is read before it is written, which lets the input be the
      // destination itself.
      const int add = (blur[x] * gain) >> 8;
      out[0] = static_cast<uint8_t>(std::min(255, p[0] + add));
      out[1] = static_cast<uint8_t>(std::min(255, p[1] + add));
      out[2] = static_cast<uint8_t>(std::min(255, p[2] + add));
      out[3] = p[3];
    }
  }
  c.written = true;
}

// The flicker offset: one draw per 1/n second from t = 0 up to the time, from
// a generator seeded by the settings, so a time always gives its offset.
double FlickerOffset(const FilmSettings& s, double time) {
  // The seed is the float's bit pattern, so the slightest change of flicker or saturation starts
  // another sequence.
  FilmRandom p{std::bit_cast<uint32_t>(static_cast<float>(s.flicker + s.saturation))};
  const double step = 1.0 / s.flicker_rate;  // infinite for n = 0: one draw
  double r = 0;
  double t = 0;
  // At rate 4 and time 1.0 the loop makes four draws and keeps the last. The work grows with time,
  // because earlier draws must be repeated to reach the right one.
  do {
    // Subtracting half the range centres the offset on zero, so flicker brightens as well as
    // darkens.
    r = p.NextFloat(0, s.flicker, 2) - s.flicker / 2;
    t += step;
  } while (t < time);
  return r;
}

// Stage 3: level, contrast and saturation through one level table.
void Levels(FilmContext& c, const FilmSettings& s, FilmState& state) {
  const double half_b = s.brightness / 2, e = s.contrast / 2;
  if (Near0(s.saturation) && Near0(s.flicker) && Near0(half_b) && Near0(e)) return;
  double r = 0;
  if (!Near0(s.flicker)) r = FlickerOffset(s, c.time);
  if (!Near0(half_b)) r = std::clamp(r + half_b, -1.0, 1.0);
  uint8_t t[256];
  // A positive r moves a level by that share of its distance to white, a negative one by that
  // share of its distance to black: level 100 becomes 131 at r = 0.2 and 80 at r = -0.2.
  for (int i = 0; i < 256; ++i)
    t[i] = Byte(i + RoundHalfAway(r > 0 ? r * (255 - i) : r * i));
  if (!Near0(e)) {
    // The contrast table is kept in the state between frames and rebuilt only when e differs from
    // its key. The table and key must change together.
    if (e != state.contrast_key) {
      BuildContrastTable(e, state.contrast);
      state.contrast_key = e;
    }
    // Contrast is applied to the already shifted levels, so both steps cost one lookup per
    // channel.
    for (int i = 0; i < 256; ++i) t[i] = state.contrast[t[i]];
  }
  const FilmView& in = Current(c);
  const bool saturate = !Near0(s.saturation);
  // m weighs the grey value and keep the colour, and they always add up to 127. Saturation -1
  // gives m = 127 and keep = 0, a grey picture; positive values make m negative and push colours
  // away from grey.
  const int m = static_cast<int>(-127 * s.saturation), keep = 127 - m;
  for (int y = 0; y < c.height; ++y) {
    const uint8_t* p = Row(in, y);
    uint8_t* out = Row(c.destination, y);
    for (int x = 0; x < c.width; ++x, p += 4, out += 4) {
      const int b = t[p[0]], g = t[p[1]], red = t[p[2]];
      if (saturate) {
        const int grey = ((76 * red + 149 * g + 30 * b) >> 8) * m;
        // The sum can be negative or exceed the byte range when saturation is raised, hence the
        // clamp after the shift.
        out[0] = static_cast<uint8_t>(std::clamp((grey + b * keep) >> 7, 0, 255));
        out[1] = static_cast<uint8_t>(std::clamp((grey + g * keep) >> 7, 0, 255));
        out[2] = static_cast<uint8_t>(std::clamp((grey + red * keep) >> 7, 0, 255));
      } else {
        out[0] = static_cast<uint8_t>(b), out[1] = static_cast<uint8_t>(g), out[2] = static_cast<uint8_t>(red);
      }
      out[3] = p[3];
    }
  }
  c.written = true;
}

// Stage 4: per channel Γ[O[Γ[x]]], the tint offsets O and the gamma curve Γ.
void TintAndGamma(FilmContext& c, const FilmSettings& s) {
  int offsets[3];
  for (int k = 0; k < 3; ++k) {
    // A tint of 0.5 gives 255.5, cut to 255, so offset 0. A tint of 1 gives 383 and offset 128,
    // and 0 gives 128 and offset -127.
    const double product = 510 * (0.5 + 0.5 * (s.tint[k] - 0.5)) + 0.5;
    offsets[k] = (product < 0 ? 0 : static_cast<int>(std::min(product, 1e6))) - 255;
  }
  // With gamma 0 the curve below is the identity, so together with zero offsets the tables would
  // change nothing.
  if (offsets[0] == 0 && offsets[1] == 0 && offsets[2] == 0 && s.gamma == 0) return;
  uint8_t gamma[256];
  for (int i = 0; i < 256; ++i) {
    // An S-shaped sine curve, mixed with the straight line by s.gamma. At full strength level 64
    // falls to 37 and 192 rises to 218, while 128 stays.
    const double curve = (std::sin(std::numbers::pi * i / 256 - std::numbers::pi / 2) + 1) / 2;
    gamma[i] = Byte(std::trunc(256 * (s.gamma * curve + (1 - s.gamma) * i / 256)));
  }
  uint8_t lut[3][256];  // red, green, blue
  for (int k = 0; k < 3; ++k) {
    uint8_t o[256];
    const int off = offsets[k];
    for (int i = 0; i < 256; ++i) {
      // A positive offset lifts black to off and squeezes the levels above it. A negative one
      // sends levels up to q to 0 and stretches the rest. Offsets are never below -255, so 256 - q
      // is at least 1.
      if (off > 0) {
        o[i] = Byte(std::min(255, HalfUp(off + i * (256.0 - off) / 255)));
      } else {
        const int q = -off;
        o[i] = i <= q ? 0 : Byte(std::min(255, HalfUp((i - q) * 255.0 / (256 - q))));
      }
    }
    for (int i = 0; i < 256; ++i) lut[k][i] = gamma[o[gamma[i]]];
  }
  EnsureWritten(c);
  for (int y = 0; y < c.height; ++y) {
    uint8_t* p = Row(c.destination, y);
    for (int x = 0; x < c.width; ++x, p += 4) {
      // Pixels store blue first while the tables start with red, hence the crossed indices.
      p[0] = lut[2][p[0]];
      p[1] = lut[1][p[1]];
      p[2] = lut[0][p[2]];
    }
  }
}

// Stage 5: tile strips from the left edge, each from a drawn tile row down
// the frame; a tile value p lightens by q = a · p / 255 of what is left to white.
void Grain(FilmContext& c, const FilmSettings& s, FilmRandom& g) {
  if (s.grain == 0) return;
  const GrayImage& tile = GrainTile(s.grain_style);
  // All pairs of tile value and channel value are worked out beforehand, which leaves one lookup
  // per channel in the pixel loop.
  Scratch table_bytes(256 * 256);
  if (!table_bytes.get()) return;
  uint8_t* table = table_bytes.get();  // [p][c]
  for (int p = 0; p < 256; ++p) {
    const double q = s.grain * p / 255;
    // With grain 0.5, tile value 128 gives q of about 0.251, so level 100 gains 39. Tile value 0
    // leaves the pixel unchanged.
    for (int ch = 0; ch < 256; ++ch) table[p * 256 + ch] = Byte(ch + RoundHalfAway(q * (255 - ch)));
  }
  EnsureWritten(c);
  // Mode 4 grains only the first byte of each pixel, blue; other modes grain all three colours
  // alike.
  const int channels = s.grain_mode == 4 ? 1 : 3;
  for (int x0 = 0; x0 < c.width; x0 += tile.width) {
    const int strip = std::min(tile.width, c.width - x0);
    // One draw per strip gives each its own starting row, so strips side by side need not show the
    // same grain. The row wraps to 0 at the tile's end.
    int ty = g.NextInRange(0, tile.height - 3);
    for (int y = 0; y < c.height; ++y) {
      const uint8_t* tp = tile.pixels + static_cast<size_t>(ty) * tile.width;
      uint8_t* p = Row(c.destination, y) + x0 * 4;
      for (int x = 0; x < strip; ++x, p += 4) {
        const uint8_t* t = table + tp[x] * 256;
        for (int ch = 0; ch < channels; ++ch) p[ch] = t[p[ch]];
      }
      if (++ty >= tile.height) ty = 0;
    }
  }
}

// One weight per column across a scratch. The sign picks the colour in Blend and the size its
// opacity out of 255, so {-255, 50} is a solid black column beside a faint white one.
struct Profile {
  int width;
  int weights[6];
};
// Black profiles; white ones reverse every sign.
constexpr Profile kProfiles[5] = {
    {1, {-255}},
    {2, {-255, 50}},
    {3, {-100, -255, 50}},
    {4, {-20, -128, -255, 50}},
    {6, {-10, -28, -192, -255, 50, 20}},
};

// State of one scratch between simulated frames. It begins dead, is born once the frame reaches
// spawn, wavers between lower and upper until end, then fades out. As spawn is not moved on, a
// scratch that dies is born anew on the next frame with fresh draws.
struct ScratchRecord {
  int profile = 0;
  bool white = false;
  int spawn = 0, end = 0;
  double intensity = 0, step = 0, lower = 0, upper = 0;
  double speed = 0, position = 0;
  int lowest = 0, highest = 0;
  int start_row = 0;
  bool dead = true;
};

// Opaque black or white over a pixel at opacity |v| / 255.
void Blend(uint8_t* p, int v) {
  const int o = std::min(std::abs(v), 255);
  const int colour = v > 0 ? 255 : 0;
  for (int k = 0; k < 3; ++k) {
    // Adding 128 and folding in the high byte divides by 255 with rounding: 200 blended with white
    // at opacity 50 gives 53878, then 211. Alpha is not touched.
    const int t = p[k] * (255 - o) + colour * o + 128;
    p[k] = static_cast<uint8_t>(((t >> 8) + t) >> 8);
  }
}

// Stage 6: scratches simulated frame by frame from frame 0, by a generator
// seeded from the settings, then drawn as they stand at the current frame.
void Scratches(FilmContext& c, const FilmSettings& s) {
  if (s.scratch_count <= 0) return;
  FilmBuffer buffer;
  if (!buffer.Reserve(sizeof(ScratchRecord) * static_cast<size_t>(s.scratch_count))) return;
  auto* records = static_cast<ScratchRecord*>(buffer.data());
  FilmRandom p{std::bit_cast<uint32_t>(s.scratch_seed)};
  for (int k = 0; k < s.scratch_count; ++k) {
    // The buffer is raw memory, so each record is constructed in place and destroyed explicitly at
    // the end, before the buffer goes.
    new (&records[k]) ScratchRecord;
    records[k].spawn = static_cast<int>(p.Next(0, 3));
  }
  const bool black = (s.scratch_flags & kBlackScratches) != 0, white = (s.scratch_flags & kWhiteScratches) != 0;
  const bool thick = (s.scratch_flags & kThickScratches) != 0;
  const int left = 0, right = c.width;
  const double d = s.scratch_depth;
  // Replaying from frame 0 makes a frame look the same whatever was rendered before it, at a cost
  // that grows with the frame number. All scratches share this generator, so one added or dropped
  // draw alters everything after it.
  for (int i = 0; i <= c.frame_number; ++i) {
    for (int k = 0; k < s.scratch_count; ++k) {
      ScratchRecord& r = records[k];
      if (!r.dead) {
        // Only the frame of birth can start partway down; from the next one on the scratch spans
        // the full height.
        r.start_row = 0;
        // Past its end the floor drops to 0 and the step turns downwards, so the scratch fades and
        // dies at 0. The test on lower makes this happen only once per life.
        if (i >= r.end && !Near0(r.lower)) {
          r.lower = 0;
          r.step = std::max(-std::abs(r.step), -1.0);
        }
        r.intensity += r.step;
        if (r.step < 0) {
          if (Near0(r.lower)) {
            if (r.intensity <= 0) r.dead = true;
          } else if (r.intensity < r.lower) {
            r.intensity = r.lower;
            // The intensity turns round at each limit with a newly drawn slow step: between 0.8
            // and 0.65, a fall of 0.01 per frame lasts about 15 frames.
            r.step = p.NextFloat(0.008, 0.01, 3);
          }
        } else if (r.intensity > r.upper) {
          r.intensity = r.upper;
          r.step = p.NextFloat(-0.008, -0.01, 3);
        }
        const double before = r.position;
        r.position += r.speed;
        // Leaving the allowed range reverses the drift and restores the last position, so the
        // scratch never rests outside its limits.
        if (r.position < r.lowest || r.position > r.highest) {
          r.speed = -r.speed;
          r.position = before;
        }
      } else if (i >= r.spawn) {
        r.dead = false;
        // Without the thick flag the limit of 2 keeps the choice to the narrow profiles; the 4-
        // and 6-pixel ones sit at indices 3 and 4.
        r.profile = static_cast<int>(p.Next(0, thick ? 4 : 2));
        // A single colour flag decides without a draw. Otherwise each scratch draws its colour,
        // white from 701 up.
        if (black && !white) r.white = false;
        else if (white && !black) r.white = true;
        else r.white = p.Next(0, 1000) >= 701;
        r.end = i + static_cast<int>(p.Next(15, 90));
        r.upper = p.NextFloat(d / 2, d, 3);
        r.lower = r.upper - p.NextFloat(0.1, 0.2, 3);
        // On the birth frame this step is the gain per row when drawing. On the next it lifts the
        // intensity past upper, which starts the slow fall.
        r.step = p.NextFloat(0.01, 0.1, 3);
        r.intensity = r.upper;
        r.start_row = i > 0 ? static_cast<int>(p.Next(0, static_cast<uint32_t>(c.height))) : 0;
        const int pw = kProfiles[r.profile].width;
        const int x = p.NextInRange(left, right - pw);
        const int spread = static_cast<int>(p.Next(0, static_cast<uint32_t>(s.scratch_drift)));
        r.position = x;
        // The range reaches twice as far right as left: x = 100 with spread 20 may drift from 90
        // to 120, cut so that the whole profile stays in the frame.
        r.lowest = std::max(x - spread / 2, left);
        r.highest = std::min(x + spread, right - pw);
        r.speed = p.NextFloat(-1.75, 1.75, 3);
      }
    }
  }

  EnsureWritten(c);
  for (int k = 0; k < s.scratch_count; ++k) {
    const ScratchRecord& r = records[k];
    if (r.dead) continue;
    const Profile& profile = kProfiles[r.profile];
    const int sign = r.white ? -1 : 1;
    // The picture's drawn horizontal shift is added so that scratches move with it. The clamp
    // before it keeps the conversion to int in range.
    int column = std::max(0, static_cast<int>(RoundHalfAway(std::clamp(r.position, -1e6, 1e6))) + s.x_jitter);
    column = std::min(column, c.width - profile.width);
    auto draw_row = [&](int y, double intensity) {
      uint8_t* row = Row(c.destination, y);
      for (int j = 0; j < profile.width; ++j) {
        const int x = column + j;
        // Needed when the frame is narrower than the profile, since column is then negative.
        if (x < 0 || x >= c.width) continue;
        const int v = static_cast<int>(RoundHalfAway(sign * profile.weights[j] * intensity));
        if (v != 0) Blend(row + x * 4, v);
      }
    };
    if (r.start_row == 0) {
      if (r.intensity > 0)
        for (int y = 0; y < c.height; ++y) draw_row(y, r.intensity);
    } else {
      double intensity = 0;
      // A scratch born partway down fades in: with step 0.05 and upper 0.8 it reaches full
      // strength after 16 rows.
      for (int y = r.start_row; y < c.height; ++y) {
        draw_row(y, intensity);
        intensity = std::min(intensity + r.step, r.upper);
      }
    }
  }
  for (int k = 0; k < s.scratch_count; ++k) records[k].~ScratchRecord();
}

// Stage 7: dust spots from the built-in shapes, turned, placed and clipped.
void Spots(FilmContext& c, const FilmSettings& s, FilmRandom& g) {
  const int number = HalfUp(s.spots);
  // Up to 7 gives one spot, 8 gives two and 40 gives ten.
  const int count = number <= 0 ? 0 : number <= 3 ? 1 : number / 4;
  if (count == 0) return;
  EnsureWritten(c);
  for (int n = 0; n < count; ++n) {
    // Shape, orientation, opacity, row and column are drawn in this order for each spot, and the
    // sequence of spots depends on it.
    const GrayImage& shape = SpotShape(static_cast<int>(g.Next(0, 10)));
    const int orientation = static_cast<int>(g.Next(0, 5));
    // Opacity in percent, scaled by the spot setting: 40 draws between 5 and 80, so 0.05 to 0.80.
    const double opacity =
        g.Next(static_cast<uint32_t>(number / 8), static_cast<uint32_t>(std::min(2 * number, 100))) / 100.0;
    const int w = shape.width, h = shape.height;
    // Centres may lie near or beyond the edges so that spots can be cut off. An unturned shape of
    // 20 rows starts between row -19 and height - 20, which leaves at least one row visible.
    const int cy = g.NextInRange(1 - (h + 1) / 2, c.height - h / 2);
    const int cx = g.NextInRange(1 - (w + 1) / 2, c.width - w / 2);
    // Orientations 3 and 5 are quarter turns, so width and height change places.
    const bool turned = orientation == 3 || orientation == 5;
    const int ow = turned ? h : w, oh = turned ? w : h;
    const int x0 = cx - ow / 2, y0 = cy - oh / 2;
    // The corner pixel serves as the shape's background level. Pixels equal to it are skipped,
    // brighter ones lighten the picture and darker ones darken it.
    const int c0 = shape.at(0, 0);
    for (int v = std::max(0, -y0); v < oh && y0 + v < c.height; ++v) {
      uint8_t* row = Row(c.destination, y0 + v);
      for (int u = std::max(0, -x0); u < ow && x0 + u < c.width; ++u) {
        int sx = u, sy = v;
        // Maps a position in the turned spot back to the shape: 1 and 2 mirror it, 4 is a half
        // turn, 3 and 5 are the two quarter turns.
        switch (orientation) {
          case 1: sx = w - 1 - u; break;
          case 2: sy = h - 1 - v; break;
          case 3: sx = w - 1 - v, sy = u; break;
          case 4: sx = w - 1 - u, sy = h - 1 - v; break;
          case 5: sx = v, sy = h - 1 - u; break;
          default: break;
        }
        const int pv = shape.at(sx, sy);
        if (pv == c0) continue;
        // Neither divisor can be 0: a pixel above c0 means c0 is under 255, one below means c0 is
        // over 0. With c0 = 128, pv = 64 and opacity 0.5, q is -0.25 and a channel of 200 drops to
        // 150.
        const double q = pv > c0 ? opacity * (pv - c0) / (255 - c0) : opacity * (pv - c0) / c0;
        uint8_t* px = row + (x0 + u) * 4;
        for (int k = 0; k < 3; ++k) px[k] = Byte(px[k] + RoundHalfAway(q > 0 ? q * (255 - px[k]) : q * px[k]));
      }
    }
  }
}

}  // namespace

FilmSettings LoadFilmSettings(const ParamRegistry& reg) {
  // Each getter leaves the preload (0) when its entry is missing.
  auto fraction = [&](int32_t id) {
    double v = 0;
    reg.GetPercentFraction(id, v);
    return v;
  };
  auto signed_value = [&](int32_t id) {
    double v = 0;
    reg.GetPercentSigned(id, v);
    return v;
  };
  auto check = [&](int32_t id) {
    int32_t v = 0;
    reg.GetCheckValue(id, v);
    return v != 0;
  };
  FilmSettings s;
  reg.GetIntegerValue(101, s.y_jitter);
  reg.GetIntegerValue(102, s.x_jitter);
  reg.GetColorValue(103, s.border);
  s.glow = fraction(201);
  // A fraction of 0.75 is neutral (0.75 · 4 - 3 = 0), 0.5 gives -1 and 1 gives 1. The tint
  // strength below is scaled the same way.
  s.saturation = fraction(301) * 4 - 3;
  s.flicker = fraction(302);
  // Rounded to whole flickers per second, at most 30 for a full fraction. A rate of 0 leaves
  // FlickerOffset with one draw for the whole clip.
  s.flicker_rate = std::max(0, HalfUp(fraction(303) * 30));
  s.brightness = signed_value(304) * 2 - 1;
  s.contrast = signed_value(305) * 2 - 1;
  s.gamma = fraction(501);
  const double t = fraction(503) * 4 - 3;
  uint32_t tint = 0;
  reg.GetColorValue(502, tint);
  const uint32_t channel[3] = {(tint >> 16) & 0xFF, (tint >> 8) & 0xFF, tint & 0xFF};
  // Strength 0 puts every channel at the neutral 0.5. At strength 1 a channel of 255 gives 0.75
  // and one of 0 gives 0.25, which TintAndGamma turns into offsets 64 and -64.
  for (int k = 0; k < 3; ++k) s.tint[k] = (channel[k] / 255.0 - 0.5) * t * 0.5 + 0.5;
  s.grain = fraction(601);
  reg.GetMenuValue(602, s.grain_style);
  s.grain_mode = check(603) ? 4 : 7;
  s.scratch_flags = (check(704) ? kBlackScratches : 0) | (check(705) ? kWhiteScratches : 0) |
                    (check(706) ? kThickScratches : 0);
  if (s.scratch_flags != 0) {
    double raw = 0;
    reg.GetPercentValue(701, raw);
    s.scratch_depth = fraction(702);
    // Unless both amount and depth are above the threshold, count and seed keep their defaults.
    if (raw >= kTiny && s.scratch_depth >= kTiny) {
      // One scratch per 6.25 of the stored value, but at least one: 50 gives 8 and 1 still gives
      // 1.
      s.scratch_count = std::max(1, HalfUp(raw / 6.25));
      s.scratch_seed = static_cast<float>(raw + s.scratch_depth + 35);
    }
  }
  reg.GetPercentValue(707, s.spots);
  return s;
}

// Describes a 4-byte-pixel buffer as a view with positive stride. The view is cleared first, so a
// refused buffer leaves nothing of an earlier one behind.
bool AttachSlot(FilmView& view, uint8_t* data, int width, int height, int stride, int start_col, int start_row) {
  view = FilmView{};
  if (data == nullptr || width <= 0 || height <= 0) return false;
  // Computed in 64 bits so that a huge width cannot overflow and slip past the stride test.
  const int64_t row_bytes = static_cast<int64_t>(width) * 4;
  if (std::abs(static_cast<int64_t>(stride)) < row_bytes) return false;
  // A negative stride means later rows lie at lower addresses. Moving to the lowest one and
  // flipping the sign reverses the row order: with height 4 and stride -400, data moves back 1200
  // bytes and row 0 of the view is the caller's row 3.
  if (stride < 0) {
    data += static_cast<ptrdiff_t>(height - 1) * stride;
    stride = -stride;
  }
  if (start_col < 0 || start_col >= width || start_row < 0 || start_row >= height) return false;
  view.format = 1002;
  view.width = width;
  view.height = height;
  view.stride = stride;
  view.data = data;
  view.start_col = start_col;
  view.start_row = start_row;
  view.end_col = width;
  view.end_row = height;
  view.first = data + static_cast<ptrdiff_t>(start_row) * stride + static_cast<ptrdiff_t>(start_col) * 4;
  return true;
}

// Scales each level's distance from the middle by 1 + ep. For e = 0.5, ep is 0.25 · 10 = 2.5 and
// level 100 drops to 31; for e = -0.5 the slope is one half and it rises to 113. The factor f
// grows in steps, so contrast steepens sharply near 1.
void BuildContrastTable(double e, uint8_t table[256]) {
  double ep = e;
  if (e >= 0) {
    const double f = e < 0.6 ? 10 : e < 0.7 ? 12 : e < 0.75 ? 15 : e < 0.8 ? 19 : e < 0.85 ? 24 : e < 0.9 ? 30 : e < 0.95 ? 40 : 254;
    ep = e * e * f;
  }
  for (int i = 0; i < 256; ++i) {
    const double v = 255 * (0.5 + (i / 255.0 - 0.5) * (1 + ep));
    table[i] = v < 0 ? 0 : v > 255 ? 255 : static_cast<uint8_t>(std::floor(v));
  }
}

void RunFilmPipeline(FilmContext& context, const FilmSettings& loaded, FilmState& state) {
  // A private copy, because Jitter overwrites its maxima with the drawn shift.
  FilmSettings s = loaded;
  Jitter(context, s, state.g);
  Glow(context, s);
  Levels(context, s, state);
  TintAndGamma(context, s);
  Grain(context, s, state.g);
  Scratches(context, s);
  Spots(context, s, state.g);
  // When every stage had nothing to do, the destination still has to receive the picture.
  if (!context.written) CopySource(context);
}

}  // namespace effectlib::cinelka
