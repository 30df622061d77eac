#include "effectlib/engine3d/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib_view.h"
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

// An edge of a face on screen, its ends put in one order and rounded to
// 1/1024 of a pixel so that the same edge of two faces compares equal.
struct EdgeKey {
  int64_t x0, y0, x1, y1;
  uint32_t face;
  int edge;
  bool flipped;  // the ends swapped to put them in order
  bool Same(const EdgeKey& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
  bool operator<(const EdgeKey& o) const {
    if (x0 != o.x0) return x0 < o.x0;
    if (y0 != o.y0) return y0 < o.y0;
    if (x1 != o.x1) return x1 < o.x1;
    return y1 < o.y1;
  }
};

constexpr double kEdgeGrid = 1024;
constexpr double kFarOff = 1e9;  // points farther out than this pair with nothing

// The image's pixels share a byte with the first width x height pixels of the target.
bool Meets(const ImageBuffer& image, const ImageBuffer& target, int width, int height) {
  return fxi::SpansMeet(
      fxi::ByteSpan(image.pixels, image.stride, 0, image.height - 1, 0, int64_t{image.width} * 4 - 1),
      fxi::ByteSpan(target.pixels, target.stride, 0, height - 1, 0, int64_t{width} * 4 - 1));
}

double Cross(const ScreenPoint& a, const ScreenPoint& b, double x, double y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Bit k of entry i: edge k of face i (point k to point k + 1) is also an
// edge of another face, which lies on the other side of it.
std::vector<unsigned> SharedEdges(const std::vector<Scene3D::FaceOnScreen>& faces) {
  std::vector<unsigned> shared(faces.size(), 0);
  std::vector<EdgeKey> keys;
  keys.reserve(faces.size() * 4);
  for (size_t i = 0; i < faces.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      const ScreenPoint& p = faces[i].points[k];
      const ScreenPoint& q = faces[i].points[(k + 1) % 4];
      if (!(std::fabs(p.x) < kFarOff && std::fabs(p.y) < kFarOff && std::fabs(q.x) < kFarOff &&
            std::fabs(q.y) < kFarOff))
        continue;
      int64_t a[2] = {std::llround(p.x * kEdgeGrid), std::llround(p.y * kEdgeGrid)};
      int64_t b[2] = {std::llround(q.x * kEdgeGrid), std::llround(q.y * kEdgeGrid)};
      if (a[0] == b[0] && a[1] == b[1]) continue;
      const bool flipped = b[0] < a[0] || (b[0] == a[0] && b[1] < a[1]);
      if (flipped) std::swap(a, b);
      keys.push_back({a[0], a[1], b[0], b[1], static_cast<uint32_t>(i), k, flipped});
    }
  std::sort(keys.begin(), keys.end());
  // Which side of the edge, taken in its sorted direction, a face's centre lies on.
  const auto side = [&](const EdgeKey& e) {
    const Scene3D::FaceOnScreen& f = faces[e.face];
    double cx = 0, cy = 0;
    for (const ScreenPoint& s : f.points) cx += s.x / 4, cy += s.y / 4;
    const double c = Cross(f.points[e.edge], f.points[(e.edge + 1) % 4], cx, cy) * (e.flipped ? -1 : 1);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
  };
  for (size_t first = 0; first < keys.size();) {
    size_t end = first + 1;
    while (end < keys.size() && keys[end].Same(keys[first])) ++end;
    for (size_t m = first; m < end; ++m)
      for (size_t n = m + 1; n < end; ++n)
        if (keys[m].face != keys[n].face && side(keys[m]) * side(keys[n]) < 0) {
          shared[keys[m].face] |= 1u << keys[m].edge;
          shared[keys[n].face] |= 1u << keys[n].edge;
        }
    first = end;
  }
  return shared;
}

}  // namespace

struct Scene3D::PreparedFace {
  std::unique_ptr<ImageBuffer> scratch;  // the copy post effects ran on, when there are any
  uint8_t levels[256];
  const uint8_t* tables[4] = {};
  fx::imaging::PerspectiveWarp warp;
  int first = 0, end = 0;  // the target rows it can write
  bool apart = false;      // what it reads shares no byte with the target
};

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
  // In bands of rows unless the rows overlap.
  const auto fill = [&](const auto& rows) {
    if (t.stride >= 0 && static_cast<size_t>(t.stride) >= row_bytes) fxbands::RunRowBands(target_->height, rows);
    else rows(0, target_->height);
  };
  if ((colour & 0xFFFFFF) == 0) {
    fill([&](int first, int end) {
      for (int y = first; y < end; ++y) std::memset(t.Row(y), 0, row_bytes);
    });
    return;
  }
  const uint8_t b = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, r = colour & 0xFF;
  fill([&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uint8_t* p = t.Row(y);
      for (int x = 0; x < target_->width; ++x, p += 4) {
        p[0] = b, p[1] = g, p[2] = r;
        if (clear_alpha) p[3] = 0;
      }
    }
  });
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

void Scene3D::AddPostEffect(PREffect* effect) {
  try {
    post_effects_.push_back(effect);
  } catch (...) {
    delete effect;
    throw;
  }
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
                       const uint8_t* const channel_tables[4], unsigned hard_edges) {
  if (!Drawable() || image.pixels == nullptr || image.bytes_per_pixel != 4) return false;
  double quad[4][2];
  for (int i = 0; i < 4; ++i) quad[i][0] = points[i].x, quad[i][1] = points[i].y;
  double coeffs[3][3];
  if (!fx::imaging::GetPerspectiveTransform(image.width, image.height, quad, coeffs)) return false;
  const ImageBuffer& t = target_->image;
  return fx::imaging::WarpPerspective_8u_C4R(image.pixels, image.width, image.height, image.stride, t.pixels,
                                             target_->width, target_->height, t.stride, coeffs, interpolation,
                                             channel_tables, hard_edges);
}

void Scene3D::DrawMesh(const QuadMesh& mesh, int interpolation) {
  if (!target_) return;
  DrawFaces(mesh.faces(), SortFacesByDepth(mesh), interpolation);
}

void Scene3D::DrawFaces(const std::vector<QuadFace>& faces, const std::vector<int>& order, int interpolation) {
  if (!target_) return;
  std::vector<FaceOnScreen> shown;
  std::vector<int> drawn;
  shown.reserve(order.size());
  drawn.reserve(order.size());
  for (int i : order) {
    if (i < 0 || static_cast<size_t>(i) >= faces.size()) continue;
    FaceOnScreen s;
    if (ProjectFace(faces[static_cast<size_t>(i)], false, s) != 1) continue;
    shown.push_back(s);
    drawn.push_back(i);
  }
  const std::vector<unsigned> shared = SharedEdges(shown);
  std::vector<std::unique_ptr<PreparedFace>> prepared;
  for (size_t k = 0; k < shown.size(); ++k) {
    auto face = std::make_unique<PreparedFace>();
    if (!PrepareFace(faces[static_cast<size_t>(drawn[k])], shown[k], interpolation,
                     shared[k] | BorderEdges(shown[k].points), *face))
      continue;
    const bool copied = face->scratch != nullptr;
    prepared.push_back(std::move(face));
    // A face drawn from a copy is drawn before the next copy is made, as if
    // faces were drawn one by one: copies never pile up, and a copy of the
    // target's own pixels shows the faces before it.
    if (copied) {
      DrawPrepared(prepared);
      prepared.clear();
    }
  }
  DrawPrepared(prepared);
}

bool Scene3D::DrawFace(const QuadFace& face, int interpolation, bool back_only) {
  FaceOnScreen s;
  const int r = ProjectFace(face, back_only, s);
  if (r == 1) PaintFace(face, s, interpolation, BorderEdges(s.points));
  return r >= 0;
}

unsigned Scene3D::BorderEdges(const std::array<ScreenPoint, 4>& points) const {
  if (!Drawable()) return 0;
  const double right = target_->width - 1, bottom = target_->height - 1;
  unsigned edges = 0;
  for (int k = 0; k < 4; ++k) {
    const ScreenPoint& p = points[k];
    const ScreenPoint& q = points[(k + 1) % 4];
    if ((p.x <= 0 && q.x <= 0) || (p.x >= right && q.x >= right) || (p.y <= 0 && q.y <= 0) ||
        (p.y >= bottom && q.y >= bottom))
      edges |= 1u << k;
  }
  return edges;
}

int Scene3D::ProjectFace(const QuadFace& face, bool back_only, FaceOnScreen& out) const {
  const bool two_sided = (flags & kTwoSided) != 0;
  if (!two_sided && back_only) return -1;
  if (face.vertices().empty() || face.texture1 == nullptr || !target_) return -1;
  const std::vector<Vec3> v = face.TransformedVertices(combined_);
  if (v.empty()) return -1;

  // A top-left, B top-right, C bottom-right, D bottom-left.
  const Vec3 normal = Vec3::TriangleNormal(v[0], v[3], v[1]);
  const bool front = normal.z >= 0;
  if (!two_sided && !front) return -1;
  if (back_only && front) return -1;
  const Vec3 centre = v[0].Add(v[1]).Add(v[2]).Add(v[3]).Scale(0.25);
  out.intensity = LightIntensity(normal, centre, two_sided);

  out.back = !front;
  const std::array<int, 4> order = face.CornerOrder(out.back);
  int left = 0, right = 0, above = 0, below = 0;
  for (int i = 0; i < 4; ++i) {
    const ScreenPoint s = ToScreen(v[order[i]]);
    out.points[i] = {SnapNearInteger(s.x), SnapNearInteger(s.y)};
    left += out.points[i].x < 0;
    right += out.points[i].x > target_->width;
    above += out.points[i].y < 0;
    below += out.points[i].y > target_->height;
  }
  if (left == 4 || right == 4 || above == 4 || below == 4) return 0;
  return 1;
}

bool Scene3D::PrepareFace(const QuadFace& face, const FaceOnScreen& on_screen, int interpolation,
                          unsigned hard_edges, PreparedFace& out) {
  if (!Drawable()) return false;
  const bool back = on_screen.back;
  const double intensity = on_screen.intensity;
  PixelRect rect = face.TextureRect(back);
  const ImageBuffer* texture = face.TextureFor(back);
  if (texture == nullptr || texture->pixels == nullptr || texture->bytes_per_pixel != 4) return false;
  // The rectangle is measured on texture 1; keep it inside the texture in use
  // so that every scratch pixel is copied.
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = static_cast<int>(std::min<int64_t>(int64_t{rect.x} + rect.width, texture->width));
  const int y1 = static_cast<int>(std::min<int64_t>(int64_t{rect.y} + rect.height, texture->height));
  rect = {x0, y0, x1 - x0, y1 - y0};
  if (rect.width < 1 || rect.height < 1) return false;
  ImageBuffer view;
  if (post_effects_.empty()) {
    // Nothing to run on a copy: the rectangle is sampled in place.
    view.Attach(texture->PixelAt(rect.x, rect.y, 0), rect.width, rect.height, texture->stride, 4, texture->tag);
  } else {
    out.scratch = std::make_unique<ImageBuffer>();
    ImageBuffer& scratch = *out.scratch;
    if (!scratch.Allocate(rect.width, rect.height, 4, allocator, texture->tag) ||
        !CopyImageRect(*texture, rect.x, rect.y, rect.width, rect.height, scratch, 0, 0))
      return false;
    ApplyPostEffects(scratch);
    view.Attach(scratch.pixels, scratch.width, scratch.height, scratch.stride, 4, scratch.tag);
  }
  // The face is lit through the level table, which draws the same pixels as
  // a copy with its levels scaled.
  const uint8_t* const* tables = nullptr;
  if (intensity < 1) {
    LevelTable(intensity, out.levels);
    out.tables[0] = out.levels;
    if (view.tag != 2) out.tables[1] = out.tables[2] = out.levels;
    tables = out.tables;
  }
  double quad[4][2];
  for (int i = 0; i < 4; ++i) quad[i][0] = on_screen.points[i].x, quad[i][1] = on_screen.points[i].y;
  double coeffs[3][3];
  if (view.pixels == nullptr || !fx::imaging::GetPerspectiveTransform(view.width, view.height, quad, coeffs) ||
      !out.warp.Prepare(view.pixels, view.width, view.height, view.stride, coeffs, interpolation, tables, hard_edges))
    return false;
  out.warp.Rows(target_->height, out.first, out.end);
  out.apart = !Meets(view, target_->image, target_->width, target_->height);
  return out.first < out.end;
}

void Scene3D::DrawPrepared(const std::vector<std::unique_ptr<PreparedFace>>& faces) {
  if (faces.empty()) return;
  const ImageBuffer& t = target_->image;
  const int width = target_->width, height = target_->height;
  int first = height, end = 0;
  bool apart = std::abs(int64_t{t.stride}) >= int64_t{width} * 4;  // rows of the target apart
  for (const auto& f : faces) {
    first = std::min(first, f->first);
    end = std::max(end, f->end);
    apart = apart && f->apart;
  }
  // Every face over rows first..end - 1 (of the target).
  const auto draw = [&](int from, int to) {
    for (const auto& f : faces)
      if (f->first < to && from < f->end) f->warp.DrawRows(t.pixels, width, height, t.stride, from, to);
  };
  // A face read from the target itself draws as one band, in order.
  if (!apart) {
    draw(first, end);
    return;
  }
  // Strips of rows, each band taking strips spread over the whole height, so
  // that bands share the work where faces crowd into part of the frame.
  // Up to 16 rows a strip, fewer on a low frame so that it still has about 32.
  const int strip_rows = std::clamp((end - first + 31) / 32, 1, 16);
  const int strips = (end - first + strip_rows - 1) / strip_rows;
  int step = std::max(1, static_cast<int>(strips * 0.618));
  while (std::gcd(step, strips) != 1) --step;
  fxbands::RunRowBands(strips, [&](int a, int b) {
    for (int j = a; j < b; ++j) {
      const int strip = static_cast<int>(int64_t{j} * step % strips);
      const int from = first + strip * strip_rows;
      draw(from, std::min(end, from + strip_rows));
    }
  });
}

void Scene3D::PaintFace(const QuadFace& face, const FaceOnScreen& on_screen, int interpolation,
                        unsigned hard_edges) {
  std::vector<std::unique_ptr<PreparedFace>> prepared;
  prepared.push_back(std::make_unique<PreparedFace>());
  if (PrepareFace(face, on_screen, interpolation, hard_edges, *prepared.back())) DrawPrepared(prepared);
}

}  // namespace effectlib::engine3d
