#include "testhost/inputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/picture/picture.h"

namespace fxhost {
namespace {

namespace fs = std::filesystem;

void WriteLevel(const fs::path& file, int w, int h, uint8_t level) {
  Picture p(w, h);
  for (size_t i = 0; i < p.bgra.size(); ++i) p.bgra[i] = (i % 4 == 3) ? 255 : level;
  ASSERT_TRUE(fx::picture::WritePng(file.string(), p.bgra.data(), w, h, p.stride()));
}

TEST(Inputs, NumberedPicturesInNumberOrder) {
  const fs::path dir = fs::temp_directory_path() / "fxhost_inputs_test";
  fs::remove_all(dir);
  fs::create_directories(dir / "sub3.png");  // a folder is not a frame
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
  // Too many frames for the size, a picture that does not decode, no frames at all.
  EXPECT_FALSE(LoadNumberedPictures(dir.string(), 8192, 8192, frames, error));
  EXPECT_NE(error.find("too many"), std::string::npos);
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

}  // namespace
}  // namespace fxhost
