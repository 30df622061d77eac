// Single faces for the transitions' own move tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "effectlib/engine3d/quad_mesh.h"
#include "effectlib/engine3d/tests/test_image.h"

namespace effectlib::testing {

// The face with corners (left, top), (right, top), (right, bottom), (left, bottom) at z = 0.
inline engine3d::QuadFace Square(double left, double top, double right, double bottom) {
  using engine3d::Vec3;
  return engine3d::QuadFace({Vec3{left, top, 0}, Vec3{right, top, 0}, Vec3{right, bottom, 0}, Vec3{left, bottom, 0}},
                            engine3d::TexRect{}, engine3d::TexRect{}, nullptr, nullptr, 0);
}

// One face over the whole of a uniform image of the given grey.
struct GreyTile {
  TestImage image;
  engine3d::QuadFace face = Square(-1, 1, 1, -1);
  explicit GreyTile(uint8_t grey) : image(16, 16, 0xFF000000u | grey * 0x010101u) { face.texture1 = &image.buffer(); }
  engine3d::Vec3 Corner(int i) const { return face.vertices()[i]; }
};

inline void ExpectVertex(const engine3d::Vec3& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-12);
  EXPECT_NEAR(v.y, y, 1e-12);
  EXPECT_NEAR(v.z, z, 1e-12);
}

// One face with picture a in front and picture b behind.
struct TwoSidedTile {
  TestImage a{4, 4}, b{4, 4};
  engine3d::QuadFace face = Square(0, 1, 1, 0);
  TwoSidedTile() {
    face.texture1 = &a.buffer();
    face.texture2 = &b.buffer();
  }
};

}  // namespace effectlib::testing
