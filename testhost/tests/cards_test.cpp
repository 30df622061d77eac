/*
 * Checks the built-in test cards and the scaling of pictures: the cards must be opaque at any
 * size, card A must look different after every flip, and scaling must keep the corner colours. The
 * flip helpers build mirrored copies, and comparisons are made on the raw bytes.
 */
#include <gtest/gtest.h>

#include "testhost/picture.h"

namespace fxhost {
namespace {

// Alpha is the fourth byte of each pixel, hence the start at 3.
bool Opaque(const Picture& p) {
  for (size_t i = 3; i < p.bgra.size(); i += 4)
    if (p.bgra[i] != 255) return false;
  return true;
}

Picture FlipX(const Picture& p) {
  Picture f(p.width, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      for (int c = 0; c < 4; ++c) f.row(y)[x * 4 + c] = p.row(y)[(p.width - 1 - x) * 4 + c];
  return f;
}

Picture FlipY(const Picture& p) {
  Picture f(p.width, p.height);
  for (int y = 0; y < p.height; ++y) std::copy_n(p.row(p.height - 1 - y), p.stride(), f.row(y));
  return f;
}

TEST(Cards, OpaqueAtAnySize) {
  for (auto [w, h] : {std::pair{1, 1}, {2, 7}, {64, 48}, {720, 576}}) {
    Picture a = MakeCardA(w, h), b = MakeCardB(w, h);
    EXPECT_EQ(a.width, w);
    EXPECT_EQ(b.height, h);
    EXPECT_TRUE(Opaque(a)) << w << "x" << h;
    EXPECT_TRUE(Opaque(b)) << w << "x" << h;
  }
}

TEST(Cards, CardAShowsFlipsAndTurns) {
  Picture a = MakeCardA(64, 48);
  EXPECT_NE(a.bgra, FlipX(a).bgra);
  EXPECT_NE(a.bgra, FlipY(a).bgra);
  // Both flips together are a half turn.
  EXPECT_NE(a.bgra, FlipX(FlipY(a)).bgra);
  EXPECT_NE(a.bgra, MakeCardB(64, 48).bgra);
}

TEST(Cards, ScaleKeepsCornersAndSize) {
  Picture a = MakeCardA(64, 48);
  Picture s = ScaleTo(a, 32, 96);
  EXPECT_EQ(s.width, 32);
  EXPECT_EQ(s.height, 96);
  EXPECT_TRUE(std::equal(a.row(0), a.row(0) + 4, s.row(0)));
  // The centre of row 95 maps to 95.5 * 48 / 96 = 47.75, inside source row 47, the last one.
  EXPECT_TRUE(std::equal(a.row(47) + 63 * 4, a.row(47) + 64 * 4, s.row(95) + 31 * 4));
}

}  // namespace
}  // namespace fxhost
