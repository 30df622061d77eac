// The software scene every 3-D transition draws with: a render target (the
// destination frame), world and view transforms, lights, per-face post
// effects and the face renderer. There is no depth buffer: renders sort
// faces by depth and paint them back to front.
//
// Camera: the view plane is z = 0 and spans -aspect..aspect horizontally and
// -1 (bottom)..1 (top) vertically whatever the frame's shape; the viewer
// looks along -z. Renders put the perspective into the view transform
// (m[3][2] = -1/6 puts the eye at z = 6).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "effectlib/engine3d/math3d.h"
#include "effectlib/engine3d/post_effect.h"
#include "effectlib/engine3d/quad_mesh.h"
#include "effectlib/framework/image_buffer.h"

namespace effectlib {
class MemoryAllocator;
}  // namespace effectlib

namespace effectlib::engine3d {

class Light3D {
 public:
  virtual ~Light3D() = default;
  virtual double GetIntensity(const Vec3& normal, const Vec3& position, bool two_sided) const = 0;
};

// ambient + f (1 - ambient) with f = -(direction . normal), taken as
// direction . normal instead when two-sided and f < 0, clamped to 0..1.
class LinearLight : public Light3D {
 public:
  LinearLight(const Vec3& direction, double ambient) : direction(direction), ambient(ambient) {}
  double GetIntensity(const Vec3& normal, const Vec3& position, bool two_sided) const override;

  Vec3 direction;
  double ambient;
};

// A non-owning view of the destination frame.
struct RenderTarget {
  ImageBuffer image;
  int32_t width = 0;
  int32_t height = 0;
  double aspect = 1.0;
};

// Index of a pointer in a list, or -1.
template <typename T>
int IndexOfPointer(const std::vector<T*>& list, const T* p) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == p) return static_cast<int>(i);
  return -1;
}

struct ScreenPoint {
  double x = 0, y = 0;
};

class Scene3D {
 public:
  // Draw both sides of every face.
  static constexpr uint32_t kTwoSided = 64;

  Scene3D() = default;
  ~Scene3D();
  Scene3D(const Scene3D&) = delete;
  Scene3D& operator=(const Scene3D&) = delete;

  // Keeps a non-owning copy of the image; true when it has pixels of 4 bytes.
  // Otherwise the target keeps width and height 0 and nothing is drawn.
  bool SetTarget(const ImageBuffer& image);
  const RenderTarget* target() const { return target_.get(); }

  void SetWorldTransform(const Matrix4& m);
  void SetViewTransform(const Matrix4& m);
  const Matrix4& world() const { return world_; }
  const Matrix4& view() const { return view_; }
  const Matrix4& combined() const { return combined_; }  // view x world

  uint32_t flags = 0;
  MemoryAllocator* allocator = nullptr;  // valid during one Process only

  // The target's aspect, 1 without a target.
  double aspect() const { return target_ ? target_->aspect : 1.0; }
  // Pixel position of a view-plane point; (0, 0) without a target.
  ScreenPoint ToScreen(const Vec3& p) const;
  // (-aspect, 1, 0) and so on; (0, 0, 0) without a drawable target.
  Vec3 TopLeftCorner() const;
  Vec3 TopRightCorner() const;
  Vec3 BottomLeftCorner() const;
  Vec3 BottomRightCorner() const;
  // The four corners in the order top-left, top-right, bottom-right, bottom-left.
  std::array<Vec3, 4> ViewCorners() const;

  // Colour 0x00BBGGRR. Black zeroes every byte, alpha included; another
  // colour sets blue, green and red and keeps alpha unless clear_alpha.
  void ClearTarget(uint32_t colour, bool clear_alpha);
  // The image's pixels where it covers the target, the colour with alpha 0
  // elsewhere.
  void DrawBackground(const ImageBuffer& image, uint32_t colour);

  // Lights are not owned; AddLight ignores a light already in the list.
  void AddLight(Light3D* light);
  void ClearLights() { lights_.clear(); }
  const std::vector<Light3D*>& lights() const { return lights_; }
  // 1 without lights, else the mean of the lights' intensities.
  double LightIntensity(const Vec3& normal, const Vec3& position, bool two_sided) const;

  // Post effects are owned by the list; one the list has no room for is
  // deleted before the failure goes on.
  void AddPostEffect(PREffect* effect);
  void ApplyPostEffects(ImageBuffer& image);
  void ClearPostEffects();
  const std::vector<PREffect*>& post_effects() const { return post_effects_; }

  // Warps the whole image onto the four screen points (its corners top-left,
  // top-right, bottom-right, bottom-left in that order), clipped to the
  // target, each byte of channel k read through channel_tables[k] when given,
  // the edges named in `hard_edges` (bit k: from point k to point k + 1) not
  // smoothed. False when nothing could be drawn (no target, degenerate quad).
  bool DrawQuad(const std::array<ScreenPoint, 4>& points, const ImageBuffer& image, int interpolation,
                const uint8_t* const channel_tables[4] = nullptr, unsigned hard_edges = 0);
  // Projects, culls, lights and draws one face; false when the face was not
  // drawn because of its sides or missing vertices, texture or target. The
  // texture rectangle goes through a scratch copy only when post effects are
  // to run on it; otherwise it is sampled in place with the same result.
  // Smoothed edges stay sharp where they lie along or beyond the target's
  // border: nothing beyond it is seen, so nothing is blended in from there.
  bool DrawFace(const QuadFace& face, int interpolation, bool back_only);
  // DrawFace (not back-only) on faces[i] for each i of `order` in turn. An
  // edge that two of the drawn faces share on screen, one on each side of
  // it, is not smoothed: the pixels along it are drawn whole, so what lies
  // behind the faces never shows through the seam.
  void DrawFaces(const std::vector<QuadFace>& faces, const std::vector<int>& order, int interpolation);
  // The mesh's faces farthest first (SortFacesByDepth); nothing without a target.
  void DrawMesh(const QuadMesh& mesh, int interpolation);

  // A face as it is drawn: its screen points matched to the texture's
  // corners (top-left, top-right, bottom-right, bottom-left), the side shown
  // and its light.
  struct FaceOnScreen {
    std::array<ScreenPoint, 4> points;
    bool back = false;
    double intensity = 1;
  };

 private:
  bool Drawable() const { return target_ && target_->width >= 1 && target_->height >= 1; }
  // Steps 1 to 9 of drawing a face: -1 when it is refused (DrawFace answers
  // false), 0 when there is nothing to draw, 1 when `out` is to be painted.
  int ProjectFace(const QuadFace& face, bool back_only, FaceOnScreen& out) const;
  // The rest: the texture rectangle warped onto the points, the edges named
  // in `hard_edges` (bit k: from point k to point k + 1) not smoothed.
  void PaintFace(const QuadFace& face, const FaceOnScreen& on_screen, int interpolation, unsigned hard_edges);
  // PaintFace up to the warp, which is left ready in `out`; false when the
  // face draws nothing.
  struct PreparedFace;
  bool PrepareFace(const QuadFace& face, const FaceOnScreen& on_screen, int interpolation, unsigned hard_edges,
                   PreparedFace& out);
  // The faces in order, in one pass of bands over the target's rows, each
  // band drawing every face clipped to its rows.
  void DrawPrepared(const std::vector<std::unique_ptr<PreparedFace>>& faces);
  // The edges of a face whose ends both lie on or beyond one border line of
  // the target (x <= 0, x >= width - 1, y <= 0 or y >= height - 1).
  unsigned BorderEdges(const std::array<ScreenPoint, 4>& points) const;

  std::unique_ptr<RenderTarget> target_;
  Matrix4 world_, view_, combined_;
  std::vector<Light3D*> lights_;
  std::vector<PREffect*> post_effects_;
};

}  // namespace effectlib::engine3d
