// What line drawing and pastel sketch share: the edge filter of
// pictova_ops.h marks the lines, each filter turns the edge response into ink
// on paper; the one-pixel ring repeats the pixels next to it, and frames under
// 3 pixels a side have no edges.
#pragma once

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"

namespace effectlib::pictova {

// Both filters' parameters: paper (0), ink (1), density (2) and the fourth
// slider (contrast or blend, 3), defaults alike.
struct InkOnPaper {
  Rgb paper, ink;
  float density, fourth;
};
template <class Filter>
InkOnPaper ReadInkOnPaper(IVideoHost* host) {
  const effectlib::EffectTable& table = Filter::Table();
  InkOnPaper p{SplitColour(ReadColour(host, table, 0)), SplitColour(ReadColour(host, table, 1)), 0, 0};
  p.density = Filter::ReadSlider(host, 2);
  p.fourth = Filter::ReadSlider(host, 3);
  return p;
}

// Edge response of the source in the destination's colour bytes: zero
// everywhere when the frame has no interior.
void Edges(FramePair& f, float density);

// Both filters' first steps: the parameters read, the frames attached and the
// edge response drawn; false, writing nothing, for frames AttachFrames refuses.
template <class Filter>
bool StartInkOnPaper(IVideoHost* host, const VideoFrame* source, VideoFrame* destination, InkOnPaper& p,
                     FramePair& f) {
  p = ReadInkOnPaper<Filter>(host);
  if (!AttachFrames(source, destination, f)) return false;
  Edges(f, p.density);
  return true;
}
// The one-pixel ring of the destination repeats the pixels next to it.
void ReplicateRing(FramePair& f);

}  // namespace effectlib::pictova
