#include "effectlib/engine3d/scene.h"

#include <algorithm>
#include <cstring>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "platform/imaging/perspective.h"

namespace effectlib::engine3d {
namespace {

// The table of ScaleImageLevels: low 8 bits of trunc(factor i + 0.5).
void LevelTable(double factor, uint8_t table[256]) {
  for (int i = 0; i < 256; ++i) {
    double v = factor * i + 0.5;
    if (!(v > 0.0)) v = 0.0;
    if (v > 2147483647.0) v = 2147483647.0;
    table[i] = static_cast<uint8_t>(static_cast<int64_t>(v) & 0xFF);
  }
}

}  // namespace

double LinearLight::GetIntensity(const Vec3& normal, const Vec3&, bool two_sided) const {
  const double d = direction.Dot(normal);
  double f = -d;
  if (two_sided && f < 0) f = d;
  f = f < 0 ? 0 : (f > 1 ? 1 : f);
  return ambient + f * (1 - ambient);
}

Scene3D::~Scene3D() { ClearPostEffects(); }

bool Scene3D::SetTarget(const ImageBuffer& image) {
  if (!target_) target_ = std::make_unique<RenderTarget>();
  target_->image = image;
  target_->image.owned = false;  // the frame belongs to the caller
  target_->aspect = 1.0;
  target_->width = target_->height = 0;
  if (image.pixels == nullptr || image.bytes_per_pixel != 4 || image.width < 1 || image.height < 1) return false;
  target_->width = image.width;
  target_->height = image.height;
  return true;
}

void Scene3D::SetWorldTransform(const Matrix4& m) {
  world_ = m;
  world_.Multiply(combined_, view_);
}

void Scene3D::SetViewTransform(const Matrix4& m) {
  view_ = m;
  world_.Multiply(combined_, view_);
}

ScreenPoint Scene3D::ToScreen(const Vec3& p) const {
  if (!target_) return {};
  const double hx = (target_->width - 1) / 2.0, hy = (target_->height - 1) / 2.0;
  return {hx + hx * p.x / target_->aspect, hy - hy * p.y};
}

Vec3 Scene3D::TopLeftCorner() const { return Drawable() ? Vec3{-aspect(), 1, 0} : Vec3{}; }
Vec3 Scene3D::TopRightCorner() const { return Drawable() ? Vec3{aspect(), 1, 0} : Vec3{}; }
Vec3 Scene3D::BottomLeftCorner() const { return Drawable() ? Vec3{-aspect(), -1, 0} : Vec3{}; }
Vec3 Scene3D::BottomRightCorner() const { return Drawable() ? Vec3{aspect(), -1, 0} : Vec3{}; }
std::array<Vec3, 4> Scene3D::ViewCorners() const {
  return {TopLeftCorner(), TopRightCorner(), BottomRightCorner(), BottomLeftCorner()};
}

void Scene3D::ClearTarget(uint32_t colour, bool clear_alpha) {
  if (!Drawable()) return;
  ImageBuffer& t = target_->image;
  const size_t row_bytes = static_cast<size_t>(target_->width) * 4;
  if ((colour & 0xFFFFFF) == 0) {
    for (int y = 0; y < target_->height; ++y) std::memset(t.Row(y), 0, row_bytes);
    return;
  }
  const uint8_t b = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, r = colour & 0xFF;
  for (int y = 0; y < target_->height; ++y) {
    uint8_t* p = t.Row(y);
    for (int x = 0; x < target_->width; ++x, p += 4) p[0] = b, p[1] = g, p[2] = r;
  }
  if (clear_alpha) SetChannel(t, 3, 0);
}

void Scene3D::DrawBackground(const ImageBuffer& image, uint32_t colour) {
  if (!Drawable() || image.pixels == nullptr || image.bytes_per_pixel != 4) return;
  ImageBuffer& t = target_->image;
  if (image.width >= target_->width && image.height >= target_->height) {
    CopyImage(image, t);
    return;
  }
  const uint8_t fill[4] = {uint8_t((colour >> 16) & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t(colour & 0xFF), 0};
  const int covered_w = std::min(image.width, target_->width);
  for (int y = 0; y < target_->height; ++y) {
    uint8_t* row = t.Row(y);
    int x = 0;
    if (y < image.height && covered_w > 0) {
      std::memcpy(row, image.Row(y), static_cast<size_t>(covered_w) * 4);
      x = covered_w;
    }
    for (; x < target_->width; ++x) std::memcpy(row + x * 4, fill, 4);
  }
}

void Scene3D::AddLight(Light3D* light) {
  if (light != nullptr && IndexOfPointer(lights_, light) < 0) lights_.push_back(light);
}

double Scene3D::LightIntensity(const Vec3& normal, const Vec3& position, bool two_sided) const {
  if (lights_.empty()) return 1.0;
  double sum = 0;
  for (const Light3D* light : lights_) sum += light->GetIntensity(normal, position, two_sided);
  return sum / static_cast<double>(lights_.size());
}

void Scene3D::ApplyPostEffects(ImageBuffer& image) {
  if (image.pixels == nullptr) return;
  for (PREffect* effect : post_effects_)
    if (effect != nullptr) effect->Apply(image);
}

void Scene3D::ClearPostEffects() {
  for (PREffect* effect : post_effects_) delete effect;
  post_effects_.clear();
}

bool Scene3D::DrawQuad(const std::array<ScreenPoint, 4>& points, const ImageBuffer& image, int interpolation,
                       const uint8_t* const channel_tables[4]) {
  if (!Drawable() || image.pixels == nullptr || image.bytes_per_pixel != 4) return false;
  double quad[4][2];
  for (int i = 0; i < 4; ++i) quad[i][0] = points[i].x, quad[i][1] = points[i].y;
  double coeffs[3][3];
  if (!fx::imaging::GetPerspectiveTransform(image.width, image.height, quad, coeffs)) return false;
  const ImageBuffer& t = target_->image;
  return fx::imaging::WarpPerspective_8u_C4R(image.pixels, image.width, image.height, image.stride, t.pixels,
                                             target_->width, target_->height, t.stride, coeffs, interpolation,
                                             channel_tables);
}

void Scene3D::DrawMesh(const QuadMesh& mesh, int interpolation) {
  if (!target_) return;
  for (int i : SortFacesByDepth(mesh)) DrawFace(mesh.faces()[i], interpolation, false);
}

bool Scene3D::DrawFace(const QuadFace& face, int interpolation, bool back_only) {
  const bool two_sided = (flags & kTwoSided) != 0;
  if (!two_sided && back_only) return false;
  if (face.vertices().empty() || face.texture1 == nullptr || !target_) return false;
  const std::vector<Vec3> v = face.TransformedVertices(combined_);
  if (v.empty()) return false;

  // A top-left, B top-right, C bottom-right, D bottom-left.
  const Vec3 normal = Vec3::TriangleNormal(v[0], v[3], v[1]);
  const bool front = normal.z >= 0;
  if (!two_sided && !front) return false;
  if (back_only && front) return false;
  const Vec3 centre = v[0].Add(v[1]).Add(v[2]).Add(v[3]).Scale(0.25);
  const double intensity = LightIntensity(normal, centre, two_sided);

  const bool back = !front;
  const std::array<int, 4> order = face.CornerOrder(back);
  std::array<ScreenPoint, 4> points;
  int left = 0, right = 0, above = 0, below = 0;
  for (int i = 0; i < 4; ++i) {
    const ScreenPoint s = ToScreen(v[order[i]]);
    points[i] = {SnapNearInteger(s.x), SnapNearInteger(s.y)};
    left += points[i].x < 0;
    right += points[i].x > target_->width;
    above += points[i].y < 0;
    below += points[i].y > target_->height;
  }
  if (left == 4 || right == 4 || above == 4 || below == 4) return true;

  PixelRect rect = face.TextureRect(back);
  const ImageBuffer* texture = face.TextureFor(back);
  if (texture == nullptr || texture->pixels == nullptr || texture->bytes_per_pixel != 4) return true;
  // The rectangle is measured on texture 1; keep it inside the texture in use
  // so that every scratch pixel is copied.
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = static_cast<int>(std::min<int64_t>(int64_t{rect.x} + rect.width, texture->width));
  const int y1 = static_cast<int>(std::min<int64_t>(int64_t{rect.y} + rect.height, texture->height));
  rect = {x0, y0, x1 - x0, y1 - y0};
  if (rect.width < 1 || rect.height < 1) return true;
  if (post_effects_.empty()) {
    // Nothing to run on a copy: the rectangle is sampled in place and lit
    // through the level table, which draws the same pixels as a lit copy.
    ImageBuffer view;
    view.Attach(texture->PixelAt(rect.x, rect.y, 0), rect.width, rect.height, texture->stride, 4, texture->tag);
    uint8_t levels[256];
    const uint8_t* tables[4] = {};
    if (intensity < 1) {
      LevelTable(intensity, levels);
      tables[0] = levels;
      if (texture->tag != 2) tables[1] = tables[2] = levels;
    }
    DrawQuad(points, view, interpolation, intensity < 1 ? tables : nullptr);
    return true;
  }
  ImageBuffer scratch;
  if (!scratch.Allocate(rect.width, rect.height, 4, allocator, texture->tag) ||
      !CopyImageRect(*texture, rect.x, rect.y, rect.width, rect.height, scratch, 0, 0))
    return true;
  ApplyPostEffects(scratch);
  if (intensity < 1) ScaleImageLevels(scratch, intensity);
  DrawQuad(points, scratch, interpolation);
  return true;
}

}  // namespace effectlib::engine3d
