// The frame every Mixolve transition starts from: the frames wrapped, the
// progress, the strength that swells towards the middle of the transition,
// and the crossfade frame C from A to B; and the steps several transitions
// share.
#pragma once

#include <cstdint>

#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/effect_table.h"
#include "effectlib/framework/protocol.h"

namespace effectlib::mixolve {

// Source A, source B and the destination as 4-byte images (bottom-up frames
// seen top-down), and the working size: the area the three have in common
// (a smaller source B would leave part of C unwritten).
struct Frames {
  ImageBuffer a, b, out;
  int w = 0, h = 0;
};
// False when a frame or its pixels is missing, or a frame is not 4 bytes a pixel.
bool AttachFrames(const VideoFrame* source_a, const VideoFrame* source_b, VideoFrame* destination, Frames& f);

// The record's progress kept to 0..1 (NaN reads 0).
double ProgressOf(const FrameInfo& info);

// t = 2p up to the middle, 2 - 2p after it; s = 1 - (1 - t)^(1 + 3 tempo):
// 0 at both ends, 1 in the middle, rising sooner for a larger tempo.
double Strength(double p, float tempo);

// The crossfade frame over the working area into `c` (the destination's own
// area or a work image): with g = 0.5 - x / 2, a copy of A for p < g, of B for
// p > g + x, else A (1 - k) + B k through BlendImages with k = (p - g) / x
// (x = 0 divides by 0.000001).
void Crossfade(const Frames& f, ImageBuffer& c, double p, float x);

// C as a work image of the working size from `allocator`. When it cannot be
// had, the crossfade frame is drawn into the destination instead and the
// answer is false (the transition then leaves it there).
bool CrossfadeImage(const Frames& f, ImageBuffer& c, MemoryAllocator* allocator, double p, float x);

// What every transition's Process starts from: its Tempo and Crossfade
// sliders (parameters tempo_index and tempo_index + 1), the frames wrapped,
// the progress p and the strength s.
struct Transition {
  Frames f;
  double p = 0, s = 0;
  float crossfade = 0;
  // False for a missing frame record or a frame AttachFrames refuses.
  bool Begin(IVideoHost* host, const EffectTable& table, int tempo_index, const VideoFrame* source_a,
             const VideoFrame* source_b, VideoFrame* destination, const FrameInfo* info);
  // The crossfade frame C: into the destination's working area, or as a
  // work image (CrossfadeImage below).
  void CrossfadeIntoDestination() { Crossfade(f, f.out, p, crossfade); }
  bool CrossfadeImage(ImageBuffer& c, MemoryAllocator* allocator) const;
};

// The crossfade frame as the destination's result: C copied into the working area.
void ShowCrossfade(const Frames& f, const ImageBuffer& c);

// The w x h area of `image` through HSV in place: saturation x gain (at
// most 255) and value + (target - value) x s, each cut toward zero; hue kept.
void SaturateAndPull(ImageBuffer& image, int w, int h, double gain, double target, double s);

// The last step of several transitions: with L = trunc((1 - s) 255) > 0 the
// destination's working area becomes C x L / 255 + destination x (255 - L) / 255
// (the constant-weight mix; C changes too).
void MixBackByStrength(const Frames& f, ImageBuffer& c, double s);

}  // namespace effectlib::mixolve
