// Metallic: every pixel's brightness drives sine bands painted in the metal
// colour over a share of the picture (the shine of pictova_ops.h).
#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"

namespace effectlib::pictova {

bool CMetallic::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                        VideoFrame* destination, const FrameInfo* /*info*/) {
  const Rgb colour = SplitColour(ReadColour(host, Table(), 0));
  ShineParams p{};
  p.d = ReadSlider(host, 1);
  p.c = ReadSlider(host, 2);
  p.e = ReadSlider(host, 3);
  p.b = ReadSlider(host, 4);
  p.a = ReadSlider(host, 5);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;
  p.kr = colour.r / 256.0;
  p.kg = colour.g / 256.0;
  p.kb = colour.b / 256.0;
  Shine(f.source, f.out, f.w, f.h, p);
  return true;
}

}  // namespace effectlib::pictova
