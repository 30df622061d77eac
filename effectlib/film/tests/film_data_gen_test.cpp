// The generator runs natively; the committed arrays are what it draws.
#include <gtest/gtest.h>

#include <cstring>

#include "effectlib/film/film_data.h"
#include "effectlib/film/tools/film_data_gen.h"

namespace effectlib::cinelka {
namespace {

TEST(FilmData, CommittedDataIsTheGeneratorsOutput) {
  const std::vector<gen::Image> images = gen::FilmData();
  ASSERT_EQ(images.size(), static_cast<size_t>(kGrainStyles + kSpotShapes));
  for (int i = 0; i < kGrainStyles + kSpotShapes; ++i) {
    // The generated list holds the grain tiles first and the spot shapes after them, so index
    // kGrainStyles is spot shape 0.
    const GrayImage& im = i < kGrainStyles ? GrainTile(kGrainStyleFirst + i) : SpotShape(i - kGrainStyles);
    const gen::Image& g = images[static_cast<size_t>(i)];
    // The sizes must match before the bytes are compared, since memcmp takes its length from the
    // generated image alone.
    ASSERT_EQ(g.width, im.width) << g.name;
    ASSERT_EQ(g.height, im.height) << g.name;
    EXPECT_EQ(0, std::memcmp(g.pixels.data(), im.pixels, g.pixels.size())) << g.name;
  }
}

}  // namespace
}  // namespace effectlib::cinelka
