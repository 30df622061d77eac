/*
 * Prepares source pictures for the transitions: a fade from A to B, and a copy of A with the dream
 * glow applied. Both builders allocate their output first and return false if that fails.
 */
#include "effectlib/explosions/texture_fade.h"

#include "effectlib/engine3d/dream_glow.h"
#include "effectlib/framework/image_operations.h"
#include "platform/base/saturate.h"

namespace effectlib::kaboral {

uint32_t TransparentColour(const VideoFrame& source_a) { return source_a.tag == 2 ? 0x008080u : 0u; }

bool FadeTexture(const TransitionFrame& frame, MemoryAllocator* allocator, double p, double lo, double hi,
                 double width, ImageBuffer& t) {
  const ImageBuffer& d = frame.destination;
  if (!t.Allocate(d.width, d.height, d.bytes_per_pixel, allocator, frame.a.tag)) return false;
  if (p <= lo) return CopyImage(frame.a, t), true;
  if (p >= hi) return CopyImage(frame.b, t), true;
  const float w = static_cast<float>((p - lo) / width);
  BlendImages(frame.a, frame.b, t, 1 - w, w);
  return true;
}

// Works in place. Height 300, fog 0.5 and s 1 give radius 30; s = 0 brings radius, strength and
// tint to 0.
void ApplyDreamGlow(ImageBuffer& image, int32_t height, float fog, float glow, double s, MemoryAllocator* allocator) {
  PRDreamGlowEffect effect;
  effect.radius = fx::TruncSat<int32_t>(height * fog * s * static_cast<double>(0.2f));
  effect.glowStrength = static_cast<float>(fog * s);
  effect.tint = static_cast<float>(glow * s);
  effect.allocator = allocator;
  effect.Apply(image);
}

bool GlowingCopyOfA(const TransitionFrame& frame, float fog, float glow, double s, MemoryAllocator* allocator,
                    ImageBuffer& g) {
  const ImageBuffer& d = frame.destination;
  if (!g.Allocate(d.width, d.height, d.bytes_per_pixel, allocator, frame.a.tag)) return false;
  // The glow overwrites its image, so it runs on the copy and source A stays as it was.
  CopyImage(frame.a, g);
  ApplyDreamGlow(g, g.height, fog, glow, s, allocator);
  return true;
}

}  // namespace effectlib::kaboral
