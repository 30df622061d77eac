/*
 * Runs the film pipeline over small pictures and compares the result with values worked out by
 * hand or from a second generator. PipelineRun holds the source, the destination and the context;
 * Go applies the settings and returns the destination. FilmState is passed in separately because
 * its generator carries on from one run to the next. Where a pass draws random numbers, the test
 * copies the generator, or starts one from the same seed, and repeats the draws in the pipeline's
 * order. The last tests cover how settings are loaded from host values and how picture slots are
 * attached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effectlib/film/film_data.h"
#include "effectlib/film/film_effect.h"
#include "effectlib/film/film_pipeline.h"
#include "effectlib/film/tests/film_host.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::cinelka {
namespace {

using testing::Picture;

// One run of the pipeline over a w x h picture into a zeroed destination.
struct PipelineRun {
  int w, h;
  // src must stay declared before dst: members are initialised in this order, and dst takes its
  // size from src.
  std::vector<uint8_t> src, dst;
  FilmContext c;
  PipelineRun(int width, int height, std::vector<uint8_t> picture, double time = 0)
      : w(width), h(height), src(std::move(picture)), dst(src.size(), 0) {
    // The slots keep pointers into this object's own vectors, so a copy of a run would still read
    // and draw in the original's pixels.
    EXPECT_TRUE(AttachSlot(c.source, src.data(), w, h, w * 4, 0, 0));
    EXPECT_TRUE(AttachSlot(c.destination, dst.data(), w, h, w * 4, 0, 0));
    c.width = w, c.height = h;
    c.time = time;
    // The frame number is cut to a whole number at 30 frames a second: 0.01 s gives frame 0 and
    // 3.5 s gives frame 105.
    c.frame_number = static_cast<int>(time * 30);
  }
  const std::vector<uint8_t>& Go(const FilmSettings& s, FilmState& state) {
    RunFilmPipeline(c, s, state);
    return dst;
  }
  const uint8_t* At(int x, int y) const { return &dst[(static_cast<size_t>(y) * w + x) * 4]; }
};

std::vector<uint8_t> Uniform(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
  // Alpha 200 differs both from the zeroed destination and from opaque 255, so the alpha checks
  // can tell a copied value from either.
  for (size_t i = 0; i < v.size(); i += 4) v[i] = b, v[i + 1] = g, v[i + 2] = r, v[i + 3] = 200;
  return v;
}

TEST(FilmPipeline, NeutralSettingsGiveTheSourceBack) {
  FilmState state;
  PipelineRun run(37, 23, Picture(37, 23));
  EXPECT_EQ(run.Go(FilmSettings{}, state), run.src);
  // A fresh state starts at 0, and a single draw would already turn it into 12345.
  EXPECT_EQ(state.g.state, 0u);  // nothing drawn
}

TEST(FilmPipeline, ContrastTableOfTheFullHostContrast) {
  uint8_t c[256];
  // The expected values follow 127.5 + 3.5 · (i - 127.5), cut to a whole number and kept to
  // 0..255: 100 gives 31.25 and 128 gives 129.25. For -0.5 the factor is 0.5, so 0 gives 63.75 and
  // 255 gives 191.25.
  BuildContrastTable(0.5, c);  // e' = 0.25 · 10
  EXPECT_EQ(c[64], 0);
  EXPECT_EQ(c[100], 31);
  EXPECT_EQ(c[128], 129);
  EXPECT_EQ(c[255], 255);
  BuildContrastTable(-0.5, c);  // flattened towards the middle
  EXPECT_EQ(c[0], 63);
  EXPECT_EQ(c[255], 191);
}

TEST(FilmPipeline, LevelsBrightnessContrastAndSaturation) {
  FilmState state;
  FilmSettings s;
  s.brightness = 0.5;  // offset 0.25: 100 + round(0.25 · 155)
  PipelineRun bright(4, 3, Uniform(4, 3, 100, 100, 100));
  EXPECT_EQ(bright.Go(s, state)[0], 139);
  EXPECT_EQ(bright.dst[3], 200);  // alpha from the source

  s = FilmSettings{};
  // A contrast setting of 1 reaches the table as 0.5, which the state keeps as contrast_key. The
  // three channels therefore show values from the table test above: 100 to 31, 128 to 129 and 64
  // to 0.
  s.contrast = 1;
  PipelineRun contrast(4, 3, Uniform(4, 3, 100, 128, 64));
  contrast.Go(s, state);
  EXPECT_EQ(contrast.At(2, 1)[0], 31);
  EXPECT_EQ(contrast.At(2, 1)[1], 129);
  EXPECT_EQ(contrast.At(2, 1)[2], 0);
  EXPECT_EQ(state.contrast_key, 0.5);

  s = FilmSettings{};
  // Worked through for this pixel: (15200 + 14900 + 1500) >> 8 = 123, then 123 · 127 >> 7 = 122,
  // the same in all three channels.
  s.saturation = -1;  // grey: ((76 R + 149 G + 30 B) >> 8) · 127 >> 7
  PipelineRun grey(4, 3, Uniform(4, 3, 50, 100, 200));
  grey.Go(s, state);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(grey.At(1, 1)[k], 122) << k;
}

TEST(FilmPipeline, GlowAddsTheBlurredBrightPart) {
  FilmState state;
  FilmSettings s;
  const struct {
    double g;
    uint8_t level, expected;
  } cases[] = {
      {1, 150, 199},    // bright pass 450 - 400 = 50, (50 · 255) >> 8 = 49
      {0.5, 150, 174},  // (50 · 127) >> 8 = 24
      {1, 130, 130},    // 390: below the bright pass
      {1, 220, 255},    // capped
  };
  for (const auto& c : cases) {
    s.glow = c.g;
    PipelineRun run(30, 50, Uniform(30, 50, c.level, c.level, c.level));
    run.Go(s, state);
    // The first and last rows and columns are included because a blur that took the outside as
    // black would come out darker there.
    for (int y : {0, 25, 49})
      for (int x : {0, 13, 29}) EXPECT_EQ(run.At(x, y)[1], c.expected) << c.g << " " << int(c.level);
    EXPECT_EQ(run.At(5, 5)[3], 200);
  }
  // A one-pixel white bar spreads over 1 + 0.08 · 50 = 5 columns (kernel 1 2 3 2 1 over 9).
  std::vector<uint8_t> bar = Uniform(30, 50, 0, 0, 0);
  // Fills three bytes of each bar pixel and leaves its alpha at 200.
  for (int y = 0; y < 50; ++y) std::fill_n(&bar[(static_cast<size_t>(y) * 30 + 15) * 4], 3, uint8_t{255});
  s.glow = 1;
  PipelineRun run(30, 50, bar);
  run.Go(s, state);
  // The bar's bright part is 765 - 400, capped to 255. The + 4 rounds the division by 9 to the
  // nearest: the outer columns get 28, scaled to 27, and the inner ones 57, scaled to 56. The
  // centre adds its share to 255 and is capped.
  const int expected[] = {0, (((255 + 4) / 9) * 255) >> 8, (((2 * 255 + 4) / 9) * 255) >> 8, 255,
                          (((2 * 255 + 4) / 9) * 255) >> 8, (((255 + 4) / 9) * 255) >> 8, 0};
  for (int x = 12; x <= 18; ++x) EXPECT_EQ(run.At(x, 20)[0], expected[x - 12]) << x;
}

TEST(FilmPipeline, TintOffsetsEachChannel) {
  FilmState state;
  FilmSettings s;
  // Full tint amount towards red: balances 0.75, 0.25, 0.25, offsets +64, -64, -64.
  s.tint[0] = 0.75, s.tint[1] = 0.25, s.tint[2] = 0.25;
  // A positive offset squeezes the levels into the range from 64 upwards, while a negative one
  // takes 64 off and stretches what is left.
  PipelineRun run(3, 2, Uniform(3, 2, 100, 100, 100));
  run.Go(s, state);
  EXPECT_EQ(run.At(0, 0)[2], 139);  // round(64 + 100 · 192 / 255)
  EXPECT_EQ(run.At(0, 0)[1], 48);   // round(36 · 255 / 192)
  EXPECT_EQ(run.At(0, 0)[0], 48);
  EXPECT_EQ(run.At(0, 0)[3], 200);
  PipelineRun white(3, 2, Uniform(3, 2, 255, 255, 255));
  white.Go(s, state);
  EXPECT_EQ(white.At(1, 1)[2], 255);  // round(64 + 255 · 192 / 255) = 256, kept to 255
  EXPECT_EQ(white.At(1, 1)[0], 254);  // round((255 - 64) · 255 / 192)
  // Film gamma alone: the S curve keeps black and pulls the middle up or down.
  s = FilmSettings{};
  s.gamma = 1;
  std::vector<uint8_t> ramp(256 * 4);
  for (int i = 0; i < 256; ++i) ramp[i * 4] = ramp[i * 4 + 1] = ramp[i * 4 + 2] = static_cast<uint8_t>(i), ramp[i * 4 + 3] = 255;
  PipelineRun curve(256, 1, ramp);
  curve.Go(s, state);
  EXPECT_EQ(curve.At(0, 0)[0], 0);
  EXPECT_LT(curve.At(40, 0)[0], 40);
  EXPECT_GT(curve.At(215, 0)[0], 215);
  // The curve must not fall anywhere, or a darker source level would come out brighter than a
  // lighter one.
  for (int i = 1; i < 256; ++i) EXPECT_LE(curve.At(i - 1, 0)[0], curve.At(i, 0)[0]);
}

TEST(FilmPipeline, JitterMovesThePictureOverTheBorderColour) {
  for (uint32_t seed : {1u, 7u, 12u, 40u, 99u}) {
    FilmState state;
    state.g.state = seed;
    FilmRandom copy = state.g;
    // The vertical shift must be drawn before the horizontal one, as the pipeline does; with the
    // two swapped the expected shifts would no longer match the picture.
    const int dy = copy.NextInRange(-2, 2), dx = copy.NextInRange(-3, 3);
    FilmSettings s;
    s.y_jitter = 2, s.x_jitter = 3, s.border = 0xFF102030;
    PipelineRun run(9, 7, Picture(9, 7));
    run.Go(s, state);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        // A positive shift moves the picture right or down, so the source pixel lies at the
        // position minus the shift. Where that falls outside the 9 x 7 source, the border colour
        // shows, stored with blue in the first byte.
        const int sx = x - dx, sy = y - dy;
        const uint8_t* got = run.At(x, y);
        if (sx < 0 || sx >= 9 || sy < 0 || sy >= 7) {
          EXPECT_EQ(got[0], 0x30);
          EXPECT_EQ(got[2], 0x10);
          EXPECT_EQ(got[3], 0xFF);
        } else {
          EXPECT_EQ(0, std::memcmp(got, &run.src[(static_cast<size_t>(sy) * 9 + sx) * 4], 4)) << seed << " " << x << "," << y;
        }
      }
  }
}

TEST(FilmPipeline, GrainLightensByTheTileFromADrawnRow) {
  FilmState state;
  state.g.state = 5;
  FilmRandom copy = state.g;
  const int first_row = copy.NextInRange(0, 297);
  FilmSettings s;
  s.grain = 0.5;
  s.grain_style = 2000;
  PipelineRun run(60, 4, Uniform(60, 4, 100, 50, 10));
  run.Go(s, state);
  const GrayImage& tile = GrainTile(2000);
  for (int x : {0, 7, 49}) {
    // The grain moves a level towards white by the fraction q of the distance left, here 255 - 50
    // = 205. A tile level of 126 gives q = 0.247 and a result of 50 + 51 = 101.
    const double q = 0.5 * tile.at(x, first_row + 1) / 255;
    EXPECT_EQ(run.At(x, 1)[1], 50 + std::lround(q * 205)) << x;
    EXPECT_EQ(run.At(x, 1)[3], 200);
  }
  // Best signal: only the first byte takes the grain.
  s.grain_mode = 4;
  PipelineRun blue(60, 4, Uniform(60, 4, 100, 50, 10));
  blue.Go(s, state);
  for (int x = 0; x < 60; ++x) {
    EXPECT_EQ(blue.At(x, 2)[1], 50);
    EXPECT_EQ(blue.At(x, 2)[2], 10);
  }
  // An unknown style grains with the first tile.
  s.grain_mode = 7;
  s.grain_style = 12;
  // The earlier runs moved the generator on. Setting it back to 5 makes this run start from the
  // same tile row as the first one, which the comparison needs.
  state.g.state = 5;
  PipelineRun unknown(60, 4, Uniform(60, 4, 100, 50, 10));
  EXPECT_EQ(unknown.Go(s, state), run.dst);
}

FilmSettings ScratchSettings() {
  FilmSettings s;
  s.scratch_flags = kBlackScratches | kWhiteScratches | kThickScratches;
  s.scratch_count = 8;
  s.scratch_depth = 0.9;
  // The same sum that SettingsComeFromTheListedParameters expects, with a depth of 0.9 in place of
  // 0.4.
  s.scratch_seed = 50 + 0.9f + 35;
  return s;
}

// Columns where some pixel differs from the source, and whether every row of each does.
std::vector<int> ChangedColumns(const PipelineRun& run, bool& full_height) {
  std::vector<int> columns;
  // Stays true when no column changed at all, so a caller has to check that the returned list is
  // not empty as well.
  full_height = true;
  for (int x = 0; x < run.w; ++x) {
    int rows = 0;
    for (int y = 0; y < run.h; ++y)
      rows += std::memcmp(run.At(x, y), &run.src[(static_cast<size_t>(y) * run.w + x) * 4], 4) != 0;
    if (rows > 0) columns.push_back(x);
    if (rows > 0 && rows < run.h) full_height = false;
  }
  return columns;
}

TEST(FilmPipeline, FrameZeroDrawsScratchesFromTheTopRow) {
  FilmState state;
  PipelineRun run(120, 40, Uniform(120, 40, 128, 128, 128), 0.01);
  run.Go(ScratchSettings(), state);
  bool full = false;
  EXPECT_FALSE(ChangedColumns(run, full).empty());
  EXPECT_TRUE(full);
  // The scratches leave the state's generator alone; their positions have to come from the
  // settings and the time.
  EXPECT_EQ(state.g.state, 0u);
}

TEST(FilmPipeline, ScratchesAndFlickerDependOnlyOnTheParametersAndTime) {
  FilmSettings s = ScratchSettings();
  s.flicker = 0.6, s.flicker_rate = 12;
  std::vector<std::vector<uint8_t>> at_time;
  for (double time : {3.5, 3.5, 0.7}) {
    FilmState state;
    // Gives the runs different generator states, 3500, 3501 and 702. The first two share only
    // settings, source and time, so their equality shows that the state has no influence.
    state.g.state = static_cast<uint32_t>(time * 1000) + static_cast<uint32_t>(at_time.size());
    PipelineRun run(120, 40, Picture(120, 40), time);
    at_time.push_back(run.Go(s, state));
  }
  EXPECT_EQ(at_time[0], at_time[1]);
  EXPECT_NE(at_time[0], at_time[2]);
}

TEST(FilmPipeline, FlickerWithoutARateIsConstantOverTime) {
  FilmSettings s;
  s.flicker = 0.8;
  std::vector<std::vector<uint8_t>> frames;
  for (double time : {0.0, 1.3, 17.0}) {
    FilmState state;
    PipelineRun run(8, 8, Uniform(8, 8, 90, 120, 150), time);
    frames.push_back(run.Go(s, state));
  }
  EXPECT_EQ(frames[0], frames[1]);
  EXPECT_EQ(frames[0], frames[2]);
  s.flicker_rate = 30;
  std::vector<std::vector<uint8_t>> moving;
  for (double time : {0.0, 0.5, 1.0, 1.5}) {
    FilmState state;
    PipelineRun run(8, 8, Uniform(8, 8, 90, 120, 150), time);
    moving.push_back(run.Go(s, state));
  }
  // Single neighbouring frames may happen to match, so it is enough that the four are not all
  // alike.
  EXPECT_FALSE(moving[0] == moving[1] && moving[1] == moving[2] && moving[2] == moving[3]);
}

TEST(FilmPipeline, ASpotNearTheEdgeIsClippedNotMoved) {
  // A seed whose one spot (spots 3) lies over the left edge, unturned, with
  // some of its dust inside the frame.
  const int w = 40, h = 30;
  for (uint32_t seed = 1; seed < 20000; ++seed) {
    // Repeats the pipeline's draws for a spot, in this order: shape, orientation, opacity,
    // vertical centre, horizontal centre. A different order would predict another spot.
    FilmRandom g{seed};
    const GrayImage& shape = SpotShape(static_cast<int>(g.Next(0, 10)));
    const int orientation = static_cast<int>(g.Next(0, 5));
    const uint32_t opacity = g.Next(0, 6);
    const int cy = g.NextInRange(1 - (shape.height + 1) / 2, h - shape.height / 2);
    // The lowest centre still leaves one column in the frame: for a width of 9 it is -4, the left
    // edge is then -8, and the shape's last column falls on x = 0.
    const int cx = g.NextInRange(1 - (shape.width + 1) / 2, w - shape.width / 2);
    const int x0 = cx - shape.width / 2, y0 = cy - shape.height / 2;
    if (orientation != 0 || opacity < 5 || x0 >= 0 || y0 < 0 || y0 + shape.height > h) continue;
    bool dust_inside = false;
    for (int v = 0; v < shape.height; ++v)
      for (int u = -x0; u < shape.width; ++u) dust_inside |= std::abs(shape.at(u, v) - shape.at(0, 0)) >= 60;
    if (!dust_inside) continue;

    FilmState state;
    state.g.state = seed;
    FilmSettings s;
    s.spots = 3;
    PipelineRun run(w, h, Uniform(w, h, 128, 128, 128));
    run.Go(s, state);
    int changed = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int u = x - x0, v = y - y0;
        const bool inside = u >= 0 && u < shape.width && v >= 0 && v < shape.height;
        if (!inside || shape.at(u, v) == shape.at(0, 0)) {
          // Background pixels of the shape must leave the picture untouched. A spot pushed back
          // into the frame would put dust on some of these places.
          EXPECT_EQ(run.At(x, y)[0], 128) << x << "," << y;
        } else {
          // Faint dust may round to no change, so changed pixels are counted and one is enough.
          changed += run.At(x, y)[0] != 128;
        }
      }
    EXPECT_GT(changed, 0);
    // One fitting seed is enough. If the search finds none, the failure after the loop keeps the
    // test from passing without having checked a spot.
    return;
  }
  FAIL() << "no seed puts a spot over the left edge";
}

// Host values v through the registry: s, b, k and t are 2v - 1; g, f, γ, a
// and d are v.
TEST(FilmPipeline, SettingsComeFromTheListedParameters) {
  CRsOstranyEffect adapter;
  std::vector<ParamInfo> infos;
  ParamInfo info;
  for (int i = 0; adapter.GetParamInfo(i, &info); ++i) infos.push_back(info);
  ASSERT_EQ(infos.size(), static_cast<size_t>(kListedParams));
  fxhost::effectlib::ParamTableHost host(infos);
  const std::pair<int, ParamValue> values[] = {
      {0, ParamValue::Slider(0.3f)},  {1, ParamValue::Slider(0.35f)}, {2, ParamValue::Colour(0x112233)},
      {3, ParamValue::Slider(0.3f)},  {4, ParamValue::Slider(0.25f)}, {5, ParamValue::Slider(0.25f)},
      {6, ParamValue::Slider(1)},     {7, ParamValue::Slider(0.75f)}, {8, ParamValue::Colour(17 | 34 << 8 | 51 << 16)},
      {9, ParamValue::Slider(1)},     {10, ParamValue::Slider(0.6f)}, {11, ParamValue::Slider(0.4f)},
      {12, ParamValue::Slider(0.2f)}, {13, ParamValue::Menu(4)},      {14, ParamValue::Check(true)},
      {15, ParamValue::Slider(0.5f)}, {16, ParamValue::Slider(0.5f)}, {17, ParamValue::Slider(0.4f)},
      {18, ParamValue::Check(true)},  {19, ParamValue::Check(false)}, {20, ParamValue::Check(true)},
  };
  for (const auto& [i, v] : values) ASSERT_TRUE(host.Set(i, v));
  auto read_all = [&] {
    int listed = 0;
    // The registry ends with a null pointer. The host index goes up for listed entries only, so
    // groups do not shift the numbering used in values.
    for (CRsFX_Param* const* p = Registry().begin(); *p != nullptr; ++p)
      if ((*p)->listed()) (*p)->ReadFromHost(&host, listed++);
    return LoadFilmSettings(Registry());
  };
  const FilmSettings s = read_all();
  EXPECT_EQ(s.y_jitter, 3);
  EXPECT_EQ(s.x_jitter, 4);
  // The host colour 0x112233 has red 0x33 in its low byte, which becomes the high colour byte
  // here.
  EXPECT_EQ(s.border, 0xFF332211u);
  EXPECT_FLOAT_EQ(static_cast<float>(s.flicker), 0.3f);
  EXPECT_EQ(s.flicker_rate, 8);  // 7.5 half up
  EXPECT_NEAR(s.brightness, -0.5, 1e-6);
  EXPECT_NEAR(s.contrast, 1, 1e-6);
  EXPECT_NEAR(s.saturation, 0.5, 1e-6);
  EXPECT_NEAR(s.gamma, 0.6, 1e-6);
  EXPECT_NEAR(s.glow, 0.4, 1e-6);
  // At full tint amount a channel keeps half its distance from the neutral 0.5: red 17 gives 0.283
  // and blue 51 gives 0.35.
  EXPECT_NEAR(s.tint[0], (17 / 255.0 - 0.5) * 0.5 + 0.5, 1e-6);
  EXPECT_NEAR(s.tint[2], (51 / 255.0 - 0.5) * 0.5 + 0.5, 1e-6);
  EXPECT_NEAR(s.grain, 0.2, 1e-6);
  EXPECT_EQ(s.grain_style, 2004);
  EXPECT_EQ(s.grain_mode, 4);
  EXPECT_EQ(s.scratch_flags, kBlackScratches | kThickScratches);
  EXPECT_EQ(s.scratch_count, 8);
  EXPECT_NEAR(s.scratch_depth, 0.4, 1e-6);
  EXPECT_EQ(s.scratch_seed, static_cast<float>(50 + static_cast<double>(0.4f) + 35));
  EXPECT_NEAR(s.spots, 50, 1e-4);

  host.Set(16, ParamValue::Slider(0.01f));  // one scratch at the least
  EXPECT_EQ(read_all().scratch_count, 1);
  host.Set(17, ParamValue::Slider(0));  // no depth: no scratches
  EXPECT_EQ(read_all().scratch_count, 0);
  for (int k : {18, 20}) host.Set(k, ParamValue::Check(false));
  // Restores the depth, so that the zero count can now come only from the cleared kinds; number 19
  // was already off.
  host.Set(17, ParamValue::Slider(0.4f));
  EXPECT_EQ(read_all().scratch_count, 0);  // no kind of scratch chosen
}

TEST(FilmPipeline, SlotsNeedRoomForTheirRowsAndAStartInside) {
  std::vector<uint8_t> pixels(10 * 4 * 4);
  FilmView v;
  // Ten pixels of 4 bytes need 40 bytes a row, so 39 is refused; likewise a start column of 10
  // lies just past the last column, 9.
  EXPECT_FALSE(AttachSlot(v, pixels.data(), 10, 4, 39, 0, 0));
  EXPECT_FALSE(AttachSlot(v, nullptr, 10, 4, 40, 0, 0));
  EXPECT_FALSE(AttachSlot(v, pixels.data(), 0, 4, 40, 0, 0));
  EXPECT_FALSE(AttachSlot(v, pixels.data(), 10, 4, 40, 10, 0));
  EXPECT_FALSE(AttachSlot(v, pixels.data(), 10, 4, 40, 0, -1));
  // With a negative stride the pointer names the last row in memory, 3 · 40 = 120 bytes in. The
  // slot turns this into the lowest address and a positive stride, and first is then row 1, column
  // 2: 40 + 8 bytes.
  ASSERT_TRUE(AttachSlot(v, pixels.data() + 120, 10, 4, -40, 2, 1));
  EXPECT_EQ(v.data, pixels.data());  // bottom-up rows from the last row
  EXPECT_EQ(v.stride, 40);
  EXPECT_EQ(v.first, pixels.data() + 40 + 8);
  EXPECT_EQ(v.format, kFormatBgra);
}

}  // namespace
}  // namespace effectlib::cinelka
