/*
 * Checks the 128 by 96 preview picture of a settings file: which frame it shows, when it falls
 * back to plain grey, how its timer counts and where the picture sits in an area. The fixture puts
 * an in-memory registry behind the wipe key and works in a temporary folder, both undone after
 * each test. The picture tests write a file from a default effect, load it through SettingsPreview
 * and compare whole pixel arrays, with grey or with a direct rendering.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "mapwipe/editor/settings_preview.h"
#include "mapwipe/effect/program.h"
#include "mapwipe/effect/wipe.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {
namespace {

class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    fx::regvalues::Configure(kWipeRegistryKey, &registry_);
    folder_ = std::filesystem::temp_directory_path() / "wipe_settings_preview";
    std::filesystem::create_directories(folder_);
    // ProgramFolder outlives a test, so it is emptied here to keep one test's value from reaching
    // the next.
    ProgramFolder.clear();
  }
  void TearDown() override {
    // registry_ is destroyed with the fixture, so the pointer handed over in SetUp has to be
    // dropped first.
    fx::regvalues::Configure(nullptr, nullptr);
    std::filesystem::remove_all(folder_);
  }
  // A settings file of a default wipe.
  std::string SettingsFile() {
    CFxYM e;
    // Bytes 0 to 31 hold the header text padded with zeros, and the parameter block starts at 32.
    // The room for the block is generous and is cut to the n bytes really written.
    std::vector<uint8_t> bytes(32 + 0x8000, 0);
    std::memcpy(bytes.data(), kSettingsHeader, sizeof kSettingsHeader);
    const int n = e.SaveParamBlock(bytes.data() + 32, nullptr, 0);
    EXPECT_GT(n, 0);
    bytes.resize(32 + n);
    const std::string path = (folder_ / "wipe.ymf").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  std::vector<uint32_t> Picture(const SettingsPreview& p) {
    return std::vector<uint32_t>(p.Picture(), p.Picture() + 128 * 96);
  }
  fx::regvalues::MemoryBackend registry_;
  std::filesystem::path folder_;
};

TEST_F(Preview, AnimationOffShowsFrameFifteenOfThirty) {
  const std::string path = SettingsFile();
  SettingsPreview preview;
  preview.LoadFile(path);
  EXPECT_EQ(preview.PreviewFile(), path);
  preview.ToggleAnimate();
  EXPECT_EQ(preview.FrameIndex(), 15);
  const std::vector<uint32_t> shown = Picture(preview);

  // The same wipe rendered directly at frame 15 of 30.
  std::vector<uint32_t> a(128 * 96, 0x00B21B00), b(128 * 96, 0x00E0E0E0), d(128 * 96, 0);
  // The 512 is the row length in bytes, 128 pixels of 4 bytes. Rendering through fd fills d, which
  // is then compared.
  CFxFrame fa, fb, fd;
  fa.Init(128, 96, 512, a.data(), 0x10003);
  fb.Init(128, 96, 512, b.data(), 0x10003);
  fd.Init(128, 96, 512, d.data(), 0x10003);
  CFxYM e;
  e.SetSilent(2);
  ASSERT_TRUE(e.LoadSettingsFile(path.c_str(), nullptr, 0));
  e.BindFrames(&fa, &fb, &fd, 15);
  e.SetFrameCount(30);
  e.SetCurrentFrame(15);
  e.Render(3);
  EXPECT_EQ(shown, d);
  // The match above would not by itself rule out a preview that is still plain grey.
  EXPECT_NE(shown, std::vector<uint32_t>(128 * 96, kPreviewGrey));
}

TEST_F(Preview, NoFileFolderChangeAndPreviewOffAreGrey) {
  SettingsPreview preview;
  const std::vector<uint32_t> grey(128 * 96, kPreviewGrey);
  EXPECT_EQ(Picture(preview), grey);
  const std::string junk = (folder_ / "junk.ymf").string();
  std::ofstream(junk) << "not a settings file at all, just some words";
  preview.LoadFile(junk);
  EXPECT_EQ(preview.PreviewFile(), "");
  EXPECT_EQ(Picture(preview), grey);
  const std::string path = SettingsFile();
  preview.LoadFile(path);
  preview.ToggleAnimate();
  ASSERT_NE(Picture(preview), grey);
  preview.Clear();
  EXPECT_EQ(Picture(preview), grey);
  preview.TogglePreview(path);
  EXPECT_EQ(Picture(preview), grey);
  preview.TogglePreview(path);  // on again: the file is read again
  EXPECT_EQ(preview.PreviewFile(), path);
  EXPECT_NE(Picture(preview), grey);
}

TEST_F(Preview, TimerSkipsFrameZeroAndWraps) {
  SettingsPreview preview;
  // This call only moves the index from 0 to 1. The kPreviewFrames - 1 calls that follow each
  // report a drawn frame, and the last of them wraps the index back to 0.
  EXPECT_FALSE(preview.OnTimer());  // frame 0 is not drawn
  int drawn = 0;
  for (int i = 1; i < kPreviewFrames; ++i) drawn += preview.OnTimer();
  EXPECT_EQ(drawn, kPreviewFrames - 1);
  EXPECT_EQ(preview.FrameIndex(), 0);
}

TEST(PreviewPlace, PictureSitsInsideTheArea) {
  // Spare width is halved and rounded down: 132 - 128 = 4 gives x = 2, while 129 - 128 = 1 gives x
  // = 0. The 100 by 80 area is smaller than the picture, so the box shrinks to the area.
  struct Case {
    int w, h;
    ChildBox r;
  } cases[] = {{130, 98, {1, 1, 128, 96}}, {128, 96, {0, 0, 128, 96}}, {100, 80, {0, 0, 100, 80}},
               {132, 100, {2, 2, 128, 96}}, {140, 140, {6, 27, 128, 96}}, {129, 97, {0, 0, 128, 96}}};
  for (const Case& c : cases) EXPECT_EQ(SettingsPreview::Place(c.w, c.h), c.r) << c.w << "x" << c.h;
  const FileDialogSwitches save;
  EXPECT_EQ(save.includeVesker, 1);
  EXPECT_EQ(save.chooseSettings, 0);
}

}  // namespace
}  // namespace mapwipe
