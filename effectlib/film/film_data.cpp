/*
 * Holds the grain tiles and dust spot shapes as constant grey images and returns references to
 * them by style id or index, with the first entry standing in for a value out of range.
 */
#include "effectlib/film/film_data.h"

namespace effectlib::cinelka {

namespace {

#include "effectlib/film/film_data.inc"

// By style id from 2000.
constexpr GrayImage kTiles[kGrainStyles] = {
    {50, 300, kTile2000}, {50, 300, kTile2001}, {50, 300, kTile2002}, {50, 300, kTile2003},
    {25, 150, kTile2004}, {64, 64, kTile2005},  {64, 64, kTile2006},
};
constexpr GrayImage kSpots[kSpotShapes] = {
    {9, 13, kSpot0}, {9, 18, kSpot1}, {11, 13, kSpot2}, {9, 11, kSpot3}, {8, 7, kSpot4},  {5, 10, kSpot5},
    {13, 14, kSpot6}, {6, 9, kSpot7}, {8, 12, kSpot8},  {7, 8, kSpot9},  {13, 11, kSpot10},
};

}  // namespace

const GrayImage& GrainTile(int style) {
  // With ids from 2000, style 2003 gives 3, while 1999 gives -1 and so tile 0.
  const int i = style - kGrainStyleFirst;
  return kTiles[i >= 0 && i < kGrainStyles ? i : 0];
}

const GrayImage& SpotShape(int index) { return kSpots[index >= 0 && index < kSpotShapes ? index : 0]; }

}  // namespace effectlib::cinelka
