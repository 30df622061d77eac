/*
 * Exercises the loading of picture files from disk, both numbered sequences and single files. Each
 * test builds its own folder under the system's temporary folder and clears it before use, since a
 * failed assertion returns before the removal at the end. The first test checks order, scaling and
 * refusals for a sequence of flat grey pictures. The second takes the decoded PNG as the reference
 * and holds the other formats to it byte by byte.
 */
#include "testhost/inputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/picture/picture.h"
#include "testhost/tests/input_formats.h"

namespace fxhost {
namespace {

namespace fs = std::filesystem;

// Writes an opaque grey PNG, so a single colour byte tells a test which file a frame came from. A
// failed assertion here returns from this helper only, and the calling test goes on.
void WriteLevel(const fs::path& file, int w, int h, uint8_t level) {
  Picture p(w, h);
  for (size_t i = 0; i < p.bgra.size(); ++i) p.bgra[i] = (i % 4 == 3) ? 255 : level;
  ASSERT_TRUE(fx::picture::WritePng(file.string(), p.bgra.data(), w, h, p.stride()));
}

TEST(Inputs, NumberedPicturesInNumberOrder) {
  const fs::path dir = fs::temp_directory_path() / "fxhost_inputs_test";
  fs::remove_all(dir);
  fs::create_directories(dir / "sub3.png");  // a folder is not a frame
  // Sorted as text, shot10 would come before shot2; by number the levels must come out as 20, 30,
  // 100.
  WriteLevel(dir / "shot10.png", 8, 6, 100);
  WriteLevel(dir / "shot2.png", 8, 6, 20);
  WriteLevel(dir / "shot0003.PNG", 4, 3, 30);  // scaled to the frame size
  WriteLevel(dir / "cover.png", 8, 6, 7);      // no number: not a frame
  std::ofstream(dir / "notes12.txt") << "x";
  std::vector<Picture> frames;
  std::string error;
  ASSERT_TRUE(LoadNumberedPictures(dir.string(), 16, 12, frames, error)) << error;
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].bgra[0], 20);
  EXPECT_EQ(frames[1].bgra[0], 30);
  EXPECT_EQ(frames[2].bgra[0], 100);
  EXPECT_EQ(frames[1].width, 16);
  EXPECT_EQ(frames[1].height, 12);
  // 0 x 0: every frame at the first one's size.
  ASSERT_TRUE(LoadNumberedPictures(dir.string(), 0, 0, frames, error)) << error;
  // shot2.png comes first and is 8 x 6, so the 4 x 3 picture of shot0003 is enlarged to that size.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1].width, 8);
  EXPECT_EQ(frames[1].height, 6);
  EXPECT_EQ(frames[1].bgra[0], 30);
  // Too many frames for the size, a picture that does not decode, no frames at all.
  EXPECT_FALSE(LoadNumberedPictures(dir.string(), 8192, 8192, frames, error));
  EXPECT_NE(error.find("too many"), std::string::npos);
  // Added only now because its number makes it a frame: from here on the whole load fails instead
  // of skipping the file.
  std::ofstream(dir / "shot11.png") << "not a picture";
  EXPECT_FALSE(LoadNumberedPictures(dir.string(), 16, 12, frames, error));
  EXPECT_NE(error.find("shot11.png"), std::string::npos);
  fs::remove_all(dir);
  fs::create_directories(dir);
  EXPECT_FALSE(LoadNumberedPictures(dir.string(), 16, 12, frames, error));
  EXPECT_FALSE(LoadNumberedPictures((dir / "missing").string(), 16, 12, frames, error));
  EXPECT_EQ(error.find('\n'), std::string::npos);
  fs::remove_all(dir);
}

TEST(Inputs, EveryFormatGivesOnePictureAndBadFilesOneLine) {
  const fs::path dir = fs::temp_directory_path() / "fxhost_formats_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  Picture png;
  std::string error;
  for (const test::InputFile& f : test::InputFiles()) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // LoadPicture opens the file.
    std::ofstream(dir / f.name, std::ios::binary).write(reinterpret_cast<const char*>(f.bytes.data()),
                                                        static_cast<std::streamsize>(f.bytes.size()));
    if (f.name == "ref.png") {
      ASSERT_TRUE(LoadPicture((dir / f.name).string(), 0, 0, png, error)) << error;
    }
  }
  ASSERT_EQ(png.width, 7);  // its own size without one asked for
  ASSERT_EQ(png.height, 5);
  for (const test::InputFile& f : test::InputFiles()) {
    SCOPED_TRACE(f.name);
    Picture p;
    error.clear();
    const bool ok = LoadPicture((dir / f.name).string(), 0, 0, p, error);
    if (!f.good) {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(f.name), std::string::npos) << error;
      EXPECT_NE(error.find(f.expected), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos);
      continue;
    }
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(p.width, png.width);
    ASSERT_EQ(p.height, png.height);
    int worst = 0;
    // The sizes were asserted equal above, so one index fits both pictures. The bytes are
    // subtracted as int, so a negative difference survives until abs.
    for (size_t i = 0; i < p.bgra.size(); ++i) worst = std::max(worst, std::abs(p.bgra[i] - png.bgra[i]));
    EXPECT_LE(worst, f.name == "ref.jpg" ? 4 : 0);
    // Scaled to a frame size on request.
    ASSERT_TRUE(LoadPicture((dir / f.name).string(), 14, 10, p, error));
    EXPECT_EQ(p.width, 14);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fxhost
