/*
 * Builds the view card and ambient level that transitions share, and offers two routes to a dream
 * glow. GlowingPair glows copies of the sources before faces show them, while AddDreamGlow queues
 * the effect on the scene. A failed allocation costs only the glow, as drawing can go on without
 * it.
 */
#include "effectlib/transformations/transitions.h"

#include <cmath>
#include <new>

#include "effectlib/engine3d/dream_glow.h"
#include "effectlib/framework/image_operations.h"
#include "platform/imaging/sample.h"

namespace effectlib::kelvoran {

QuadFace ViewCard(const Scene3D& scene, const ImageBuffer* front, const ImageBuffer* back, int32_t back_mode) {
  return QuadFace(scene.ViewCorners(), TexRect{}, TexRect{}, front, back, back_mode);
}

double ShadingAmbient(float v) {
  const double a = 1 - static_cast<double>(v);
  // Out of range gives 0, not the nearer bound: v = -0.5 makes a = 1.5 and returns 0. NaN fails
  // both comparisons, so it gives 0 too.
  return a >= 0 && a <= 1 ? a : 0;
}

bool GlowingCopy(const ImageBuffer& source, double t, double fog, double glow, MemoryAllocator* allocator,
                 ImageBuffer& copy) {
  if (!copy.Allocate(source.width, source.height, source.bytes_per_pixel, allocator, source.tag)) return false;
  if (!CopyImage(source, copy)) return false;
  const double sigma = std::sin(t * 3.1415);
  PRDreamGlowEffect effect;
  // At t = 0.5 sigma falls just short of 1, so fog 0.5 and height 100 truncate to radius 9.
  effect.radius = fxi::Saturate<int32_t>(sigma * fog * copy.height * 0.2);  // a NaN progress: radius 0
  effect.glowStrength = static_cast<float>(sigma * fog);
  effect.tint = static_cast<float>(sigma * glow);
  effect.allocator = allocator;
  effect.Apply(copy);
  return true;
}

void AddDreamGlow(Scene3D& scene, double radius, double strength, double tint, MemoryAllocator* allocator) {
  auto* effect = new (std::nothrow) PRDreamGlowEffect();
  if (effect == nullptr) return;
  effect->radius = fxi::Saturate<int32_t>(radius);  // NaN reads as 0
  effect->glowStrength = static_cast<float>(strength);
  effect->tint = static_cast<float>(tint);
  effect->allocator = allocator;
  scene.AddPostEffect(effect);
}

GlowingPair::GlowingPair(const ImageBuffer& a, const ImageBuffer& b, bool on, double t, double fog, double glow,
                         MemoryAllocator* allocator)
    : a(&a), b(&b) {
  // If the second copy fails, both pointers keep the plain sources, so glowing and plain pictures
  // never mix.
  if (on && GlowingCopy(a, t, fog, glow, allocator, copy_a_) && GlowingCopy(b, t, fog, glow, allocator, copy_b_)) {
    this->a = &copy_a_;
    this->b = &copy_b_;
  }
}

}  // namespace effectlib::kelvoran
