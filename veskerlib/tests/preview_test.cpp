/*
 * Checks the animated preview from its clock to its pixels. The clock turns ticks into a phase and
 * the phase into a frame, which is a level or a dissolve; RenderPreview mixes the start and end
 * pictures by comparing each map value with that level. CPreviewImage supplies the map from a
 * picture or a description file and must give no buffer when loading fails. The expected pixels
 * are computed by separate formulas in the tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "mapfx/core/vesker/vkg_raster.h"
#include "platform/base/le.h"
#include "platform/picture/tests/fixtures.h"
#include "veskerlib/preview.h"
#include "veskerlib/tests/fake_file_system.h"

namespace veskerlib {
namespace {

using Bytes = std::vector<uint8_t>;

// Every map value 0..255 once, with constant start and end pictures.
struct Ramp {
  Bytes map, a, b, out;
  Ramp() : map(256), a(256, kStartGray), b(256, kEndGray), out(256) { std::iota(map.begin(), map.end(), 0); }
  // Returns the shared `out` buffer, so a result is valid only until the next call. A test must
  // finish checking one frame before it renders another.
  const Bytes& Render(PreviewFrame f, bool soft) {
    RenderPreview(map.data(), a.data(), b.data(), out.data(), out.size(), f, soft);
    return out;
  }
};

// The weight w belongs to the start picture. With w = 0 the result is (228 * 255) >> 8 = 227
// rather than 228, so pixels outside the band must be copied, not blended.
int Blend(int w) { return (kEndGray * (255 - w) + kStartGray * w) >> 8; }

// At normal speed the level rises by 4 per phase, stays at 255 from 64 to 67 and falls again:
// phase 68 gives (131 - 68) * 4 = 252. At double speed the step is 10, so phase 23 gives 230. The
// last phases of both cycles rest at 0.
TEST(PreviewClock, LevelsAtNormalAndDoubleSpeed) {
  struct Case {
    bool double_speed;
    int phase, level;
  } cases[] = {
      {false, 0, 0},   {false, 1, 4},    {false, 63, 252}, {false, 64, 255}, {false, 67, 255}, {false, 68, 252},
      {false, 130, 4}, {false, 131, 0},  {false, 132, 0},  {false, 135, 0},  {true, 0, 0},     {true, 23, 230},
      {true, 24, 255}, {true, 27, 255},  {true, 28, 230},  {true, 51, 0},    {true, 55, 0},
  };
  for (const Case& c : cases) {
    PreviewClock clock;
    clock.Tick(c.double_speed);  // takes the speed
    // The phase is set after the tick, because the tick itself moves it on.
    clock.SetPhase(c.phase);
    EXPECT_EQ(clock.Level(), c.level) << c.double_speed << " " << c.phase;
  }
}

// A change of speed keeps the preview at about the same point of its cycle. Each half of the cycle
// has its own formula, so a rising wipe stays rising and a falling one falling; the divisions drop
// the remainder.
TEST(PreviewClock, SwitchingSpeedMapsThePhaseBeforeTheTick) {
  PreviewClock clock;
  EXPECT_EQ(clock.cycle_length(), 136);
  clock.SetPhase(100);
  clock.Tick(true);
  EXPECT_EQ(clock.cycle_length(), 56);
  EXPECT_EQ(clock.phase(), 42);  // (100 - 68) * 56 / 136 + 28 = 41, then the tick
  clock.SetPhase(20);
  clock.Tick(false);
  EXPECT_EQ(clock.cycle_length(), 136);
  EXPECT_EQ(clock.phase(), 51);  // 20 * 140 / 56 = 50
  clock.Tick(true);
  clock.SetPhase(30);
  clock.Tick(false);
  EXPECT_EQ(clock.phase(), 80);  // (30 - 26) * 136 / 56 + 70 = 79
  // The last phase of the 136 wraps to 0 on the next tick.
  clock.SetPhase(135);
  clock.Tick(false);
  EXPECT_EQ(clock.phase(), 0);
}

// With the reverse loop the wipe runs forward and back. Without it the second half uses 255 minus
// the level, so the wipe runs forward twice, with a dissolve ahead of each restart.
TEST(PreviewClock, ReverseLoopAndForwardOnly) {
  PreviewClock clock;
  clock.Tick(false);
  auto frame = [&](int phase, bool reverse) {
    clock.SetPhase(phase);
    return clock.Frame(reverse);
  };
  EXPECT_EQ(frame(0, true), (PreviewFrame{false, 0}));
  EXPECT_EQ(frame(65, true), (PreviewFrame{false, 255}));
  EXPECT_EQ(frame(70, true), (PreviewFrame{false, 244}));
  EXPECT_EQ(frame(133, true), (PreviewFrame{false, 0}));
  EXPECT_EQ(frame(10, false), (PreviewFrame{false, 40}));
  EXPECT_EQ(frame(65, false), (PreviewFrame{false, 255}));
  EXPECT_TRUE(frame(66, false).dissolve);   // half - 2
  EXPECT_TRUE(frame(134, false).dissolve);  // cycle - 2
  EXPECT_EQ(frame(67, false), (PreviewFrame{false, 0}));     // 255 - 255: the wipe starts again
  EXPECT_EQ(frame(70, false), (PreviewFrame{false, 11}));    // 255 - 244
  EXPECT_EQ(frame(133, false), (PreviewFrame{false, 255}));  // 255 - 0
  // Past the second dissolve the level is used as it is again; 255 - 0 would flash the end picture
  // for one frame.
  EXPECT_EQ(frame(135, false), (PreviewFrame{false, 0}));

  // the whole cycle at normal speed, reverse loop: start picture at 0, end at
  // 64 to 67, start again from 132 on
  Ramp r;
  for (int p : {0, 64, 65, 66, 67, 132, 133, 134, 135}) {
    const Bytes& out = r.Render(frame(p, true), true);
    EXPECT_EQ(out, p >= 64 && p <= 67 ? r.b : r.a) << p;
  }
  // A dissolve takes half of both pictures at every pixel and ignores the map, so all 256 results
  // are equal.
  EXPECT_EQ(r.Render(frame(66, false), false), Bytes(256, 156));  // (84 >> 1) + (228 >> 1)
}

// Map values at or below the band show the end picture and those above it the start picture; in
// between the start picture's weight grows with the map value. Soft edges widen the band from 8 to
// 64 values.
TEST(RenderPreview, BandsWithAndWithoutSoftEdges) {
  Ramp r;
  // narrow band at level 128: b = 136, lo 128; 129..135 mix with w = 16 (m - 128)
  const Bytes& hard = r.Render({false, 128}, false);
  for (int m = 0; m < 256; ++m) {
    const int want = m >= 136 ? kStartGray : m <= 128 ? kEndGray : Blend(16 * (m - 128));
    EXPECT_EQ(hard[m], want) << m;
  }
  // Worked by hand, so that a mistake in Blend cannot hide: w = 16 gives (228 * 239 + 84 * 16) >>
  // 8 = 218.
  EXPECT_EQ(hard[129], 218);
  EXPECT_EQ(hard[135], 164);
  // soft band at level 128: b = 160, lo 96; w = 4 (m - 96)
  const Bytes& soft = r.Render({false, 128}, true);
  for (int m = 0; m < 256; ++m) {
    const int want = m >= 160 ? kStartGray : m <= 96 ? kEndGray : Blend(4 * (m - 96));
    EXPECT_EQ(soft[m], want) << m;
  }
  // near the top the front passes 255: only the band's foot mixes
  const Bytes& top = r.Render({false, 250}, true);  // b = 312, hi 255, lo 248
  // Both neighbours of the band are checked: 248 is its foot and still pure, while 250 has the
  // weight 4 * (250 - 248) = 8.
  EXPECT_EQ(top[248], kEndGray);
  EXPECT_EQ(top[250], Blend(8));
  // The upper limit is cut to 255, so this value is pure start picture, although the slope alone
  // would give it a weight of 28.
  EXPECT_EQ(top[255], kStartGray);
  // level 0 is the start and 255 the end picture in every mode
  for (bool soft_edges : {false, true}) {
    // The outer levels need their own treatment: at level 0 even map value 0 must show the start
    // picture, and at level 255 even 255 the end picture.
    EXPECT_EQ(r.Render({false, 0}, soft_edges), r.a);
    EXPECT_EQ(r.Render({false, 255}, soft_edges), r.b);
  }
}

// A picture file of known pixels: 4 x 2, top row red, green, blue, white.
Bytes FourByTwo() {
  fx::picture::Image img;
  img.width = 4;
  img.height = 2;
  // The bytes are in the order blue, green, red, alpha, so 0, 0, 255, 255 is red. The bottom row
  // holds the grays 0, 10, 20 and 30, which name their own column.
  img.pixels = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255,
                0, 0, 0,   255, 10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255};
  Bytes png;
  // The 16 is the length of a row: 4 pixels of 4 bytes. EXPECT is used because ASSERT cannot
  // return from a function with a result.
  EXPECT_TRUE(fx::picture::EncodePng(img.pixels.data(), 4, 2, 16, png));
  return png;
}

TEST(PreviewImage, PictureSampledAtTheNearestPixelBottomRowFirst) {
  FakeFileSystem fs;
  const Bytes png = FourByTwo();
  fs.files["C:\\v\\p.png"] = png;
  CPreviewImage img;
  ASSERT_TRUE(img.Load("C:\\v\\p.png", fs));
  EXPECT_FALSE(img.is_description());
  const std::optional<PreviewBuffer> buf = img.MakeGrayMap(2, 2);
  ASSERT_TRUE(buf);
  // Rows lie `step` bytes apart, not `width`, so the second row of this map starts at index 4.
  EXPECT_EQ(buf->step, 4);
  EXPECT_EQ(buf->bytes.size(), 2u * 4 * 2);
  // row 0 is the picture's bottom row, columns 0 and 2
  EXPECT_EQ(buf->map()[0], 0);
  EXPECT_EQ(buf->map()[1], 20);
  // Red and blue count 64 and green 128 out of 256, so red gives 63, green 127 and white stays
  // 255.
  EXPECT_EQ(buf->map()[4], (255 * 64) >> 8);  // red
  EXPECT_EQ(buf->map()[5], (255 * 64) >> 8);  // blue
  const std::optional<PreviewBuffer> wide = img.MakeGrayMap(8, 2);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->map()[8 + 2], (255 * 128) >> 8);  // green: top row, column 2 * 4 / 8
  EXPECT_EQ(wide->map()[8 + 7], 255);
}

// Both known headers must lead to the same map. The expected one is rasterised directly from the
// description bytes behind the header.
TEST(PreviewImage, DescriptionsByEitherHeaderRasterisedBottomRowFirst) {
  FakeFileSystem fs;
  const Bytes c2(VkgBuiltInFile(), VkgBuiltInFile() + kVkgFileSize);
  Bytes c1 = c2;
  // The header is zeroed first, so nothing of the longer text remains behind the copied one.
  std::memset(c1.data(), 0, kVkgHeaderSize);
  std::memcpy(c1.data(), kVkgHeaderC1, sizeof kVkgHeaderC1);
  fs.files["C:\\v\\a.vkg"] = c2;
  fs.files["C:\\v\\B.VKG"] = c1;
  VkgDescription d;
  std::memcpy(d.bytes, c2.data() + kVkgHeaderSize, kVkgDescriptionSize);
  Bytes top_down(64 * 48);
  VkgRasterize8(64, 48, 64, &d, top_down.data(), 1.0);
  for (const char* path : {"C:\\v\\a.vkg", "C:\\v\\B.VKG"}) {
    CPreviewImage img;
    ASSERT_TRUE(img.Load(path, fs)) << path;
    EXPECT_TRUE(img.is_description());
    const std::optional<PreviewBuffer> buf = img.MakeGrayMap(64, 48);
    ASSERT_TRUE(buf);
    for (int y = 0; y < 48; ++y) {
      // The rasteriser writes the top row first and the preview map the bottom row first, so row y
      // is compared with row 47 - y.
      ASSERT_EQ(std::memcmp(buf->map() + y * 64, top_down.data() + (47 - y) * 64, 64), 0) << y;
    }
    // 1024 is the largest width accepted, and a zero width gives no buffer.
    EXPECT_FALSE(img.MakeGrayMap(1025, 1));
    EXPECT_FALSE(img.MakeGrayMap(0, 4));
    EXPECT_EQ(img.MakeGrayMap(1024, 1)->step, 1024);
    // A width of 3 has a step of 8, so row positions must be taken from `step` and not worked out
    // from the width.
    EXPECT_EQ(img.MakeGrayMap(3, 2)->step, 8);
  }
}

// Each file breaks one condition: the header text, its end, the file's length, the match of name
// and contents, or the picture's size.
TEST(PreviewImage, FailedLoadsGiveNoBuffer) {
  FakeFileSystem fs;
  const Bytes good(VkgBuiltInFile(), VkgBuiltInFile() + kVkgFileSize);
  Bytes other = good, unterminated = good;
  // Copies 28 bytes, the 27 characters and their NUL, so the header is well formed and only its
  // text is unknown.
  std::memcpy(other.data(), "VKG Gradient Generator C3.0", 28);
  // Comparing this header as a plain string would run on into the description; the comparison has
  // to stop at 32 bytes.
  std::memset(unterminated.data(), 'G', kVkgHeaderSize);  // no NUL within the 32 bytes
  Bytes extended = good;
  // The text goes on for one character behind the version, so a match of the beginning alone is
  // not enough.
  std::memcpy(extended.data(), "Gradient Generator C1.0x", 25);
  fs.files["other.vkg"] = other;
  fs.files["unterminated.vkg"] = unterminated;
  fs.files["extended.vkg"] = extended;
  fs.files["short.vkg"] = Bytes(good.begin(), good.end() - 1);
  fs.files["header_only.vkg"] = Bytes(good.begin(), good.begin() + 20);
  fs.files["picture.vkg"] = FourByTwo();
  // The extension alone selects the reader, so neither this file nor picture.vkg is tried the
  // other way.
  fs.files["vkg.png"] = good;  // a description under a picture's name
  // a picture beyond the decoders' limit: a BMP header of 40,000 x 40,000
  Bytes huge = fx::picture::test::MakeBmp({});
  // Offsets 18 and 22 hold the width and height in a BMP header. The file stays small, so the size
  // must be refused from the header, before memory is taken for the pixels.
  fx::le::PutU32(huge.data() + 18, 40000);
  fx::le::PutU32(huge.data() + 22, 40000);
  fs.files["huge.bmp"] = huge;
  for (const char* path : {"other.vkg", "unterminated.vkg", "extended.vkg", "short.vkg", "header_only.vkg",
                           "picture.vkg", "vkg.png", "huge.bmp", "missing.bmp", ""}) {
    CPreviewImage img;
    EXPECT_FALSE(img.Load(path, fs)) << path;
    // A failed load must leave the object without an image; asking for a map is then allowed and
    // gives nothing.
    EXPECT_FALSE(img.MakeGrayMap(64, 48)) << path;
  }
}

// Each sample picture is loaded whole, cut in half and then with damaged bytes. Whole files must
// load and halves must fail; for the damaged ones either result will do.
TEST(PreviewImage, DecoderCorpusCutAndCorrupted) {
  FakeFileSystem fs;
  int loaded = 0;
  for (const fx::picture::test::Seed& seed : fx::picture::test::Seeds()) {
    const std::string name = "C:\\corpus\\" + seed.name;
    fs.files[name] = seed.bytes;
    CPreviewImage whole;
    ASSERT_TRUE(whole.Load(name, fs)) << seed.name;
    ASSERT_TRUE(whole.MakeGrayMap(64, 48)) << seed.name;
    ++loaded;
    // cut in half: no buffer
    fs.files[name] = Bytes(seed.bytes.begin(), seed.bytes.begin() + seed.bytes.size() / 2);
    CPreviewImage cut;
    EXPECT_FALSE(cut.Load(name, fs)) << seed.name;
    // bytes overwritten through the headers: whatever the decoder makes of it, no crash
    for (size_t at = 0; at < seed.bytes.size() && at < 700; at += 7) {
      Bytes bad = seed.bytes;
      // Two bytes change at a time: one has some of its bits flipped and the next becomes 0xFF,
      // which makes lengths and sizes large. At the last byte there is no next one, so that byte
      // itself is set.
      bad[at] ^= 0xA5;
      bad[at + 1 < bad.size() ? at + 1 : at] = 0xFF;
      fs.files[name] = bad;
      CPreviewImage img;
      if (img.Load(name, fs)) {
        const std::optional<PreviewBuffer> buf = img.MakeGrayMap(80, 60);
        // A picture that the decoder accepted must also give a map, however odd its size.
        ASSERT_TRUE(buf) << seed.name << " " << at;
      }
    }
  }
  // Guards against an empty or shrunken set of samples, with which the loop would pass without
  // checking much.
  EXPECT_GT(loaded, 20);
}

}  // namespace
}  // namespace veskerlib
