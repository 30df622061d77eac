/*
 * Pins the grain tiles and spot shapes by what can be measured on them: size, mean level, a few
 * exact pixels and the background level. The expected values are written out here, independently
 * of the generator.
 */
#include <gtest/gtest.h>

#include "effectlib/film/film_data.h"

namespace effectlib::cinelka {
namespace {

double Mean(const GrayImage& im) {
  double sum = 0;
  for (int i = 0; i < im.width * im.height; ++i) sum += im.pixels[i];
  return sum / (im.width * im.height);
}

TEST(FilmData, GrainTilesHaveTheirSizesAndLevels) {
  const struct {
    int w, h;
    double mean;
  } tiles[kGrainStyles] = {{50, 300, 125}, {50, 300, 146}, {50, 300, 190}, {50, 300, 167},
                           {25, 150, 153}, {64, 64, 139},  {64, 64, 140}};
  for (int i = 0; i < kGrainStyles; ++i) {
    const GrayImage& t = GrainTile(kGrainStyleFirst + i);
    EXPECT_EQ(t.width, tiles[i].w) << i;
    EXPECT_EQ(t.height, tiles[i].h) << i;
    EXPECT_NEAR(Mean(t), tiles[i].mean, 2) << i;
  }
  const uint8_t first[] = {126, 129, 118, 111, 118, 127};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(GrainTile(2000).at(x, 0), first[x]) << x;
  // Compared by address: a number just below or above the styles gives the very tile of 2000, not
  // a copy.
  EXPECT_EQ(&GrainTile(1999), &GrainTile(2000));
  EXPECT_EQ(&GrainTile(2007), &GrainTile(2000));
}

TEST(FilmData, SpotShapesSitOnTheirBackgroundLevels) {
  const struct {
    int w, h, level;
  } spots[kSpotShapes] = {{9, 13, 93}, {9, 18, 93}, {11, 13, 102}, {9, 11, 94}, {8, 7, 103}, {5, 10, 110},
                          {13, 14, 95}, {6, 9, 90}, {8, 12, 111}, {7, 8, 110}, {13, 11, 118}};
  for (int i = 0; i < kSpotShapes; ++i) {
    const GrayImage& s = SpotShape(i);
    EXPECT_EQ(s.width, spots[i].w) << i;
    EXPECT_EQ(s.height, spots[i].h) << i;
    EXPECT_EQ(s.at(0, 0), spots[i].level) << i;
    int dust = 0;
    // Counts the pixels that differ from the background; a shape with none would have nothing to
    // draw.
    for (int k = 0; k < s.width * s.height; ++k) dust += s.pixels[k] != spots[i].level;
    EXPECT_GT(dust, 0) << i;
  }
}

}  // namespace
}  // namespace effectlib::cinelka
