#include "effectlib/engine3d/scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

#include "effectlib/engine3d/grid_mesh.h"
#include "effectlib/engine3d/leaf_system.h"
#include "effectlib/engine3d/particle_system.h"
#include "effectlib/engine3d/ring_system.h"
#include "effectlib/engine3d/tests/test_image.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/tests/fake_host.h"
#include "platform/base/crt_rand.h"
#include "platform/imaging/perspective.h"

namespace effectlib::engine3d {
namespace {

using testing::TestImage;
constexpr int kSmoothLinear = fx::imaging::kInterLinear | fx::imaging::kSmoothEdge;
constexpr double kPi = std::numbers::pi;

// A face over the whole view rectangle, textured with the whole image.
QuadFace FullFace(const Scene3D& scene, const ImageBuffer* front, const ImageBuffer* back = nullptr, int mode = 0) {
  return QuadFace({scene.TopLeftCorner(), scene.TopRightCorner(), scene.BottomRightCorner(), scene.BottomLeftCorner()},
                  TexRect{}, TexRect{}, front, back, mode);
}

TEST(LinearLight, IntensityByFacing) {
  LinearLight light({0, 0, -1}, 0.3);
  EXPECT_DOUBLE_EQ(light.GetIntensity({0, 0, 1}, {}, false), 1.0);
  EXPECT_DOUBLE_EQ(light.GetIntensity({0, 0, -1}, {}, false), 0.3);
  EXPECT_DOUBLE_EQ(light.GetIntensity({0, 0, -1}, {}, true), 1.0);
  EXPECT_DOUBLE_EQ(light.GetIntensity({0, 0.6, 0.8}, {}, false), 0.3 + 0.8 * 0.7);

  Scene3D scene;
  EXPECT_EQ(scene.LightIntensity({0, 0, -1}, {}, false), 1.0);  // no lights
  LinearLight dark({0, 0, 1}, 0.5);
  scene.AddLight(&light);
  scene.AddLight(&dark);
  scene.AddLight(&light);  // already there
  ASSERT_EQ(scene.lights().size(), 2u);
  EXPECT_DOUBLE_EQ(scene.LightIntensity({0, 0, 1}, {}, false), (1.0 + 0.5) / 2);
  EXPECT_EQ(IndexOfPointer(scene.lights(), static_cast<Light3D*>(&dark)), 1);
}

TEST(Scene3D, TargetCameraAndCorners) {
  Scene3D scene;
  EXPECT_EQ(scene.ToScreen({1, 1, 0}).x, 0);
  EXPECT_EQ(scene.TopLeftCorner().x, 0);
  TestImage frame(9, 5);
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  const ScreenPoint tl = scene.ToScreen(scene.TopLeftCorner()), br = scene.ToScreen(scene.BottomRightCorner());
  EXPECT_EQ(tl.x, 0);
  EXPECT_EQ(tl.y, 0);
  EXPECT_EQ(br.x, 8);
  EXPECT_EQ(br.y, 4);
  EXPECT_EQ(scene.ToScreen({0.5, 0.5, 0}).x, 6);
  EXPECT_EQ(scene.ToScreen({0.5, 0.5, 0}).y, 1);

  ImageBuffer empty;
  EXPECT_FALSE(scene.SetTarget(empty));
  EXPECT_EQ(scene.target()->width, 0);
  EXPECT_EQ(scene.TopRightCorner().x, 0);
  ImageBuffer two_bytes;
  two_bytes.Attach(frame.Pixel(0, 0), 9, 5, frame.stride(), 2, 0);
  EXPECT_FALSE(scene.SetTarget(two_bytes));
}

TEST(Scene3D, CombinedIsViewTimesWorld) {
  Scene3D scene;
  scene.SetWorldTransform(Matrix4::Translation(1, 0, 0));
  scene.SetViewTransform(Matrix4::Scaling(2));
  const Vec3 p = scene.combined().TransformPoint({1, 0, 0});
  EXPECT_EQ(p.x, 4);  // translated, then scaled
}

TEST(Scene3D, ClearTarget) {
  TestImage frame(4, 3, 0x80112233);
  Scene3D scene;
  scene.ClearTarget(0, false);  // no target: nothing
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  scene.ClearTarget(0x008080, false);  // red 128, green 128, blue 0
  EXPECT_EQ(frame.At(2, 1), 0x80808000u);
  scene.ClearTarget(0x008080, true);
  EXPECT_EQ(frame.At(3, 2), 0x00808000u);
  frame.Fill(0x80112233);
  scene.ClearTarget(0, false);  // black zeroes alpha too
  EXPECT_EQ(frame.At(0, 0), 0u);
  EXPECT_TRUE(frame.GuardIntact());
}

TEST(Scene3D, DrawBackground) {
  TestImage frame(6, 4, 0xFFFFFFFF), small(3, 2), large(8, 5);
  small.FillGradient();
  large.FillGradient();
  Scene3D scene;
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  scene.DrawBackground(small.buffer(), 0x0000FF);  // red
  EXPECT_EQ(frame.At(2, 1), small.At(2, 1));
  EXPECT_EQ(frame.At(3, 1), 0x00FF0000u);
  EXPECT_EQ(frame.At(0, 2), 0x00FF0000u);
  scene.DrawBackground(large.buffer(), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(frame.At(x, y), large.At(x, y));
  EXPECT_TRUE(frame.GuardIntact());
}

TEST(QuadFace, TextureRectCornerOrderAndTextures) {
  TestImage a(720, 480), b(720, 480);
  QuadFace face({Vec3{}, Vec3{}, Vec3{}, Vec3{}}, TexRect{0.5, 0, 1, 0.5}, TexRect{0, 0.5, 0.25, 1}, &a.buffer(),
                nullptr, 0);
  PixelRect r = face.TextureRect(false);
  EXPECT_EQ(r.x, 360);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, 360);
  EXPECT_EQ(r.height, 241);
  EXPECT_EQ(face.TextureRect(true).x, 360);  // no texture 2: rectangle 1
  EXPECT_EQ(face.TextureFor(true), face.texture1);
  face.texture2 = &b.buffer();
  r = face.TextureRect(true);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 240);
  EXPECT_EQ(r.width, 181);
  EXPECT_EQ(r.height, 240);
  EXPECT_EQ(face.TextureFor(true), face.texture2);
  face.texture1 = nullptr;
  EXPECT_EQ(face.TextureRect(false).width, 0);

  using Order = std::array<int, 4>;
  EXPECT_EQ(face.CornerOrder(false), (Order{0, 1, 2, 3}));
  EXPECT_EQ(face.CornerOrder(true), (Order{1, 0, 3, 2}));
  face.back_mode = 1;
  EXPECT_EQ(face.CornerOrder(true), (Order{3, 2, 1, 0}));
  face.back_mode = 7;
  EXPECT_EQ(face.CornerOrder(true), (Order{0, 1, 2, 3}));
}

TEST(QuadMesh, CentroidsFlipsAndDepthOrder) {
  QuadMesh mesh;
  EXPECT_EQ(mesh.Centroid().x, 0);
  for (double z : {2.0, 1.0, 1.0, 0.0}) {
    QuadFace f({Vec3{0, 0, z}, Vec3{2, 0, z}, Vec3{2, 2, z}, Vec3{0, 2, z}}, TexRect{}, TexRect{0.1, 0.2, 0.3, 0.6},
               nullptr, nullptr, 0);
    mesh.AddFace(f);
  }
  EXPECT_EQ(mesh.faces()[0].Centroid().x, 1);
  EXPECT_EQ(mesh.Centroid().z, 1);
  EXPECT_EQ(SortFacesByDepth(mesh), (std::vector<int>{3, 1, 2, 0}));
  mesh.FlipTextureX(true);
  EXPECT_DOUBLE_EQ(mesh.faces()[0].rect2.left, 0.7);
  EXPECT_DOUBLE_EQ(mesh.faces()[0].rect2.right, 0.9);
  mesh.FlipTextureX(false);
  EXPECT_DOUBLE_EQ(mesh.faces()[0].rect2.top, 0.4);
  EXPECT_DOUBLE_EQ(mesh.faces()[0].rect2.bottom, 0.8);
  EXPECT_EQ(mesh.faces()[0].rect1.left, 0);  // never changed
  mesh.AppendFaces(mesh.GetFaces());
  EXPECT_EQ(mesh.faces().size(), 8u);
}

// Smoothed or not: the face's edges lie on the frame's border, beyond which
// nothing is seen, so the border pixels are not blended either.
TEST(DrawFace, FullFrameFrontQuadReproducesTheTexture) {
  for (int interpolation : {fx::imaging::kInterLinear, kSmoothLinear}) {
    TestImage frame(64, 36, 0x01020304), texture(64, 36);
    texture.FillGradient();
    Scene3D scene;
    ASSERT_TRUE(scene.SetTarget(frame.buffer()));
    EXPECT_TRUE(scene.DrawFace(FullFace(scene, &texture.buffer()), interpolation, false));
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 64; ++x)
        for (int k = 0; k < 4; ++k) ASSERT_NEAR(frame.Pixel(x, y)[k], texture.Pixel(x, y)[k], 1) << x << "," << y;
    EXPECT_TRUE(frame.GuardIntact());
  }
}

constexpr uint32_t kUnder = 0xFF00FF00;  // what lies under the faces
constexpr uint32_t kFace = 0xFF2050F0;   // their one colour

// A grid of 7 x 5 faces over the whole view of a 61 x 41 frame, in kFace.
struct GridOverFrame {
  TestImage frame{61, 41, kUnder}, texture{61, 41, kFace};
  Scene3D scene;
  QuadMesh grid;
  GridOverFrame() {
    scene.SetTarget(frame.buffer());
    const std::array<Vec3, 4> c = scene.ViewCorners();
    grid = QuadMeshCreator().CreateGrid(61, 41, c[0], c[1], c[2], c[3], 7, 5, &texture.buffer(), &texture.buffer(), 3,
                                        false);
  }
  int NotFace() {
    int n = 0;
    for (int y = 0; y < 41; ++y)
      for (int x = 0; x < 61; ++x) n += frame.At(x, y) != kFace;
    return n;
  }
  // Pixels of the middle row and column, strictly between the first and last
  // that the faces touched, that are not kFace.
  int SeamsAcross() {
    int n = 0;
    for (bool row : {true, false}) {
      const int len = row ? 61 : 41;
      const auto at = [&](int i) { return row ? frame.At(i, 20) : frame.At(30, i); };
      int first = -1, last = -1;
      for (int i = 0; i < len; ++i)
        if (at(i) != kUnder) {
          if (first < 0) first = i;
          last = i;
        }
      for (int i = first + 1; i < last; ++i) n += at(i) != kFace;
    }
    return n;
  }
};

// Faces that meet edge to edge show nothing of what lies under their shared
// edges: flat over the frame, and turned in perspective; faces pulled apart
// keep their smoothed silhouettes.
TEST(DrawFaces, SharedEdgesLeaveNoSeam) {
  GridOverFrame flat;
  flat.scene.DrawMesh(flat.grid, kSmoothLinear);
  EXPECT_EQ(flat.NotFace(), 0);

  GridOverFrame turned;
  Matrix4 view;
  view.m[3][2] = -1.0 / 6;
  turned.scene.SetViewTransform(view);
  turned.scene.SetWorldTransform(Matrix4::RotationY(0.5).Then(Matrix4::RotationX(0.3)).Then(Matrix4::Scaling(0.8)));
  turned.scene.DrawMesh(turned.grid, kSmoothLinear);
  EXPECT_EQ(turned.SeamsAcross(), 0);

  GridOverFrame apart;
  std::vector<QuadFace> faces = apart.grid.GetFaces();
  for (QuadFace& f : faces) {
    const Vec3 c = f.Centroid();
    f.Transform(Matrix4::Translation(c.Scale(-1)).Then(Matrix4::Scaling(0.9)).Then(Matrix4::Translation(c)));
  }
  apart.scene.DrawFaces(faces, SortFacesByDepth(faces), kSmoothLinear);
  int blended = 0;
  for (int x = 0; x < 61; ++x) {
    const uint32_t v = apart.frame.At(x, 20);
    blended += v != kUnder && v != kFace;
  }
  EXPECT_GT(blended, 6);  // both sides of every gap
}

// Two faces folded together along their shared edge lie on one side of it:
// the fold is their outline there, and stays smoothed against what lies
// beyond it (the pixels on the vertical fold are partly covered), while the
// flat pair shares it whole.
TEST(DrawFaces, AFoldIsAnOutline) {
  for (bool folded : {false, true}) {
    TestImage frame(41, 21, kUnder), texture(41, 21, kFace);
    Scene3D scene;
    ASSERT_TRUE(scene.SetTarget(frame.buffer()));
    scene.flags = Scene3D::kTwoSided;
    const std::array<Vec3, 4> c = scene.ViewCorners();
    std::vector<QuadFace> faces =
        QuadMeshCreator().CreateGrid(41, 21, c[0], c[1], c[2], c[3], 2, 1, &texture.buffer(), &texture.buffer(), 3, false)
            .GetFaces();
    ASSERT_EQ(faces.size(), 2u);
    const int edge = static_cast<int>(scene.ToScreen(faces[0].vertices()[1]).x + 0.5);
    if (folded) faces[1].Transform(Matrix4::RotationY(kPi - 0.3));  // about the shared edge at x = 0
    scene.DrawFaces(faces, SortFacesByDepth(faces), kSmoothLinear);
    const uint32_t fold = frame.At(edge, 10);
    if (folded) {
      EXPECT_NE(fold, kFace);
      EXPECT_NE(fold, kUnder);
      EXPECT_EQ(frame.At(edge + 5, 10), kUnder);
    } else {
      EXPECT_EQ(fold, kFace);
    }
    EXPECT_EQ(frame.At(10, 10), kFace);
  }
}

// Every system that draws faces of one grid leaves no seam while its
// pieces still lie at rest.
TEST(DrawFaces, SystemsAtRestLeaveNoSeam) {
  {
    GridOverFrame g;
    BuildRadialPieces(g.grid, 0.5).Draw(g.scene, 0, kSmoothLinear, true);
    EXPECT_EQ(g.NotFace(), 0) << "pieces";
  }
  {
    GridOverFrame g;
    LeaveSystem leaves;
    for (const QuadFace& f : g.grid.faces()) leaves.Add(Leave3D(f, 1, 1, 1, 2, 0.5, 0.5, 1, 0, 0));
    leaves.Draw(g.scene, 0.25, kSmoothLinear);
    EXPECT_EQ(g.NotFace(), 0) << "leaves";
  }
  {
    // Rings need a grid of side 2n - 1.
    TestImage frame(45, 45, kUnder), texture(45, 45, kFace);
    Scene3D scene;
    ASSERT_TRUE(scene.SetTarget(frame.buffer()));
    const std::array<Vec3, 4> c = scene.ViewCorners();
    const QuadMesh grid =
        QuadMeshCreator().CreateGrid(45, 45, c[0], c[1], c[2], c[3], 5, 5, &texture.buffer(), &texture.buffer(), 3, false);
    MemoryAllocator allocator(nullptr);
    RingSystem(grid).Draw(scene, 0, kSmoothLinear, 0.5, 3, 1, 2, &texture.buffer(), &frame.buffer(), &allocator);
    int other = 0;
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < 45; ++x) other += frame.At(x, y) != kFace;
    EXPECT_EQ(other, 0) << "rings";
  }
}

TEST(DrawFace, CullingAndBackFaces) {
  TestImage frame(20, 10), front(20, 10, 0xFF0000FF), back(20, 10);
  // The back: left half green, right half blue.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) back.Set(x, y, x < 10 ? 0xFF00FF00 : 0xFFFF0000);
  Scene3D scene;
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  const QuadFace face = FullFace(scene, &front.buffer(), &back.buffer(), 0);
  scene.SetWorldTransform(Matrix4::RotationY(kPi));  // shows its back

  EXPECT_FALSE(scene.DrawFace(face, fx::imaging::kInterLinear, false));  // culled
  EXPECT_EQ(frame.At(5, 5), 0u);
  EXPECT_FALSE(scene.DrawFace(face, fx::imaging::kInterLinear, true));  // back-only needs two sides

  scene.flags = Scene3D::kTwoSided;
  EXPECT_TRUE(scene.DrawFace(face, fx::imaging::kInterLinear, true));
  EXPECT_EQ(frame.At(3, 5), 0xFF00FF00u);  // texture 2, not mirrored
  EXPECT_EQ(frame.At(16, 5), 0xFFFF0000u);

  // Back mode 1 after a turn about X: top and bottom meet their own rows.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) back.Set(x, y, y < 5 ? 0xFF00FF00 : 0xFFFF0000);
  scene.SetWorldTransform(Matrix4::RotationX(kPi));
  frame.Fill(0);
  EXPECT_TRUE(scene.DrawFace(FullFace(scene, &front.buffer(), &back.buffer(), 1), fx::imaging::kInterLinear, false));
  EXPECT_EQ(frame.At(10, 1), 0xFF00FF00u);
  EXPECT_EQ(frame.At(10, 8), 0xFFFF0000u);

  // A front face is not drawn back-only.
  scene.SetWorldTransform(Matrix4());
  EXPECT_FALSE(scene.DrawFace(face, fx::imaging::kInterLinear, true));
}

TEST(DrawFace, LightScalesTheColourLevels) {
  TestImage frame(8, 8), texture(8, 8, 0xFFC8C8C8);  // 200
  Scene3D scene;
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  LinearLight away({0, 0, 1}, 0.5);
  scene.AddLight(&away);
  EXPECT_TRUE(scene.DrawFace(FullFace(scene, &texture.buffer()), fx::imaging::kInterLinear, false));
  EXPECT_EQ(frame.At(4, 4), 0xFF646464u);  // 200 * 0.5, alpha kept
}

TEST(DrawFace, OffScreenFacesDrawNothingAndSucceed) {
  TestImage frame(16, 16, 0x11111111), texture(16, 16, 0xFFFFFFFF);
  Scene3D scene;
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  scene.SetWorldTransform(Matrix4::Translation(5, 0, 0));  // all four points right of the width
  EXPECT_TRUE(scene.DrawFace(FullFace(scene, &texture.buffer()), kSmoothLinear, false));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(frame.At(x, y), 0x11111111u);

  QuadFace no_texture = FullFace(scene, nullptr);
  EXPECT_FALSE(scene.DrawFace(no_texture, kSmoothLinear, false));
  Scene3D no_target;
  EXPECT_FALSE(no_target.DrawFace(FullFace(scene, &texture.buffer()), kSmoothLinear, false));
}

// Runs on the scratch copy and changes nothing.
class NoOp : public PREffect {
 public:
  void Apply(ImageBuffer&) override {}
};

TEST(DrawFace, ScratchImagesComeFromTheSceneAllocator) {
  testing::FakeHost host(true);
  TestImage frame(16, 16), texture(16, 16, 0xFF808080);
  Scene3D scene;
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  scene.AddPostEffect(new NoOp());  // a copy to run it on
  {
    MemoryAllocator allocator(&host);
    scene.allocator = &allocator;
    EXPECT_TRUE(scene.DrawFace(FullFace(scene, &texture.buffer()), kSmoothLinear, false));
    scene.allocator = nullptr;
  }
  EXPECT_GE(host.allocator.allocations, 1);
  EXPECT_EQ(host.allocator.allocations, host.allocator.frees);
  EXPECT_EQ(frame.At(8, 8), 0xFF808080u);
}

// Post effect that marks the scratch image it is given.
class Marker : public PREffect {
 public:
  explicit Marker(int* applied) : applied_(applied) {}
  void Apply(ImageBuffer& image) override {
    ++*applied_;
    image.PixelAt(0, 0, 0)[0] = 0x42;
  }

 private:
  int* applied_;
};

TEST(DrawFace, PostEffectsRunOnEveryFaceScratch) {
  TestImage frame(16, 16), texture(16, 16, 0xFF808080);
  Scene3D scene;
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  int applied = 0;
  scene.AddPostEffect(new Marker(&applied));
  scene.AddPostEffect(nullptr);
  EXPECT_TRUE(scene.DrawFace(FullFace(scene, &texture.buffer()), fx::imaging::kInterNearest, false));
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(frame.Pixel(0, 0)[0], 0x42);
  EXPECT_EQ(texture.Pixel(0, 0)[0], 0x80);  // the texture itself is untouched
  scene.ClearPostEffects();
  EXPECT_TRUE(scene.post_effects().empty());
}

TEST(DrawFace, InPlaceSamplingDrawsWhatALitCopyDraws) {
  for (int tag : {0, 2}) {
    TestImage texture(40, 30), in_place(48, 36), copied(48, 36);
    texture.FillGradient();
    ImageBuffer tex = texture.buffer();
    tex.tag = tag;
    LinearLight light({0, 0, -1}, 0.35);
    for (TestImage* frame : {&in_place, &copied}) {
      Scene3D scene;
      ASSERT_TRUE(scene.SetTarget(frame->buffer()));
      scene.AddLight(&light);
      Matrix4 view;
      view.m[3][2] = -1.0 / 6;
      scene.SetViewTransform(view);
      scene.SetWorldTransform(Matrix4::RotationY(0.6).Then(Matrix4::RotationX(-0.4)));
      if (frame == &copied) scene.AddPostEffect(new NoOp());
      QuadFace face({scene.TopLeftCorner(), scene.TopRightCorner(), scene.BottomRightCorner(), scene.BottomLeftCorner()},
                    TexRect{0.1, 0.2, 0.8, 0.9}, TexRect{}, &tex, nullptr, 0);
      EXPECT_TRUE(scene.DrawFace(face, fx::imaging::kInterCubic | fx::imaging::kSmoothEdge, false));
    }
    int lit = 0;
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 48; ++x) {
        ASSERT_EQ(in_place.At(x, y), copied.At(x, y)) << tag << " " << x << "," << y;
        lit += in_place.At(x, y) != 0;
      }
    EXPECT_GT(lit, 100);
  }
}

// The scene draws its faces in one pass of strips of rows; each row gets
// what the faces warped one after another give it, on frames of any height,
// also when the faces are textured with the frame they are drawn on (then
// in order, row after row), with post effects too (each face's copy then
// shows the faces before it).
TEST(DrawFaces, OnePassDrawsWhatTheFacesWarpedInTurnDraw) {
  enum Texture { kOwn, kFrame, kFrameWithPostEffect };
  fx::CrtRand r(11);
  const int sizes[][2] = {{9, 1}, {13, 2}, {31, 7}, {40, 33}, {57, 64}, {23, 65}, {70, 97}, {64, 140}};
  int drawn = 0;  // on a frame one row high every face is flat
  for (Texture source : {kOwn, kFrame, kFrameWithPostEffect})
    for (const auto& size : sizes) {
      const int w = size[0], h = size[1];
      TestImage texture(17, 13), passed(w, h), in_turn(w, h);
      texture.FillGradient();
      passed.FillGradient();
      in_turn.FillGradient();
      Scene3D scene;
      ASSERT_TRUE(scene.SetTarget(passed.buffer()));
      if (source == kFrameWithPostEffect) scene.AddPostEffect(new NoOp());
      // Overlapping quads strictly inside the frame, so that no edge is drawn hard.
      std::vector<QuadFace> faces;
      const double a = scene.aspect();
      for (int i = 0; i < 12; ++i) {
        const double cx = a * ((r.Next() % 1000) / 1000.0 - 0.5), cy = (r.Next() % 1000) / 1000.0 - 0.5;
        const double sx = a * (0.05 + (r.Next() % 300) / 1000.0), sy = 0.05 + (r.Next() % 300) / 1000.0;
        const double j = sx / 4 * ((r.Next() % 100) / 100.0);
        faces.push_back(QuadFace({Vec3{cx - sx, cy + sy, 0}, Vec3{cx + sx + j, cy + sy, 0},
                                  Vec3{cx + sx, cy - sy - j, 0}, Vec3{cx - sx + j, cy - sy, 0}},
                                 TexRect{}, TexRect{}, source == kOwn ? &texture.buffer() : &passed.buffer(), nullptr,
                                 0));
      }
      std::vector<int> order(faces.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
      scene.DrawFaces(faces, order, kSmoothLinear);

      Scene3D plain;
      ASSERT_TRUE(plain.SetTarget(in_turn.buffer()));
      for (const QuadFace& face : faces) {
        std::array<ScreenPoint, 4> points;
        for (int k = 0; k < 4; ++k) {
          const ScreenPoint p = plain.ToScreen(face.vertices()[k]);
          points[k] = {SnapNearInteger(p.x), SnapNearInteger(p.y)};
        }
        TestImage copy(w, h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) copy.Set(x, y, in_turn.At(x, y));
        const ImageBuffer& read =
            source == kOwn ? texture.buffer() : (source == kFrame ? in_turn.buffer() : copy.buffer());
        drawn += plain.DrawQuad(points, read, kSmoothLinear);
      }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(passed.At(x, y), in_turn.At(x, y)) << source << " " << w << "x" << h << " " << x << "," << y;
      EXPECT_TRUE(passed.GuardIntact());
    }
  EXPECT_GT(drawn, 150);
}

TEST(DrawFace, RandomFacesNeverWriteOutsideTheTarget) {
  fx::CrtRand r(3);
  auto coord = [&] { return (r.Next() - 16384) / 2000.0; };
  for (int trial = 0; trial < 200; ++trial) {
    const int w = 1 + r.Next() % 24, h = 1 + r.Next() % 24;
    TestImage frame(w, h), texture(w + 3, h + 2);
    texture.FillGradient();
    Scene3D scene;
    ASSERT_TRUE(scene.SetTarget(frame.buffer()));
    scene.flags = trial % 2 ? Scene3D::kTwoSided : 0;
    Matrix4 view;
    view.m[3][2] = -1.0 / 6;
    scene.SetViewTransform(view);
    scene.SetWorldTransform(Matrix4::RotationX(coord()).Then(Matrix4::RotationY(coord())));
    QuadFace face({Vec3{coord(), coord(), coord()}, Vec3{coord(), coord(), coord()}, Vec3{coord(), coord(), coord()},
                   Vec3{coord(), coord(), coord()}},
                  TexRect{0, 0, 1, 1}, TexRect{0.25, 0.1, 0.9, 1}, &texture.buffer(), &texture.buffer(), trial % 3);
    scene.DrawFace(face, trial % 3 == 0 ? fx::imaging::kInterCubic | fx::imaging::kSmoothEdge : kSmoothLinear, false);
    ASSERT_TRUE(frame.GuardIntact()) << trial;
  }
}

}  // namespace
}  // namespace effectlib::engine3d
