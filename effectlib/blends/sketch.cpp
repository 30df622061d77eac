// Sketch: the crossfade frame redrawn as ink where its edges are strong and
// paper elsewhere, over a share of the picture set by the strength.
#include "effectlib/blends/blend_frame.h"
#include "effectlib/blends/transitions.h"
#include "effectlib/framework/image_filters.h"

namespace effectlib::mixolve {

namespace {

// The position in this list is the stored value. Render compares the cell with 1, so moving "Grow"
// would change the default as well as the Cartoon and Salt presets, which store 1.
constexpr const char* kLines[] = {"Static", "Grow"};

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR, the menu by item.
constexpr ParamSpec kParams[] = {
    Colour("Paper", 0x64C7DB).At(0, 0, 198, 30),
    Colour("Ink", 0x5A1313).At(66, 0, 198, 30),
    Slider("Density").Range(0, 100).Decimals(1).Stored(0.55f).At(132, 0, 198, 30),
    Slider("Blend").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 90, 198, 30),
    Slider("Tempo").Range(0, 100).Decimals(1).Stored(0.34f).At(66, 90, 198, 30),
    Slider("Crossfade").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 90, 198, 30),
    Menu("Lines", kLines, 1).At(0, 180, 176, 20),
};
constexpr const char* kPresetNames[] = {"Cartoon", "Heat", "Lemon Meringue", "Light Shading", "Night", "Pepper",
    "Reset To None", "Salt", "Subtle"};
// Cells are matched by position: column k belongs to kParams[k] and row i to kPresetNames[i]. A
// new parameter needs a cell in each row, and a new preset needs its name at the same index.
constexpr PresetCell kPresets[][7] = {
    // Paper          Ink            Density    Blend      Tempo      Crossfade  Lines
    {Bgr(0xFFFFFF), Bgr(0x000000), V(0.55f),  V(0.57f),  V(0.7f),   V(0.37f),  V(1)},  // Cartoon
    {Bgr(0x0000FF), Bgr(0x000000), V(0.62f),  V(0.33f),  V(0.3f),   V(0.5f),   V(0)},  // Heat
    {Bgr(0x00FFFF), Bgr(0x295456), V(0.43f),  V(0.63f),  V(0.3f),   V(0.5f),   V(0)},  // Lemon Meringue
    {Bgr(0xFFFFFF), Bgr(0x000000), V(0.43f),  V(0.24f),  V(0.3f),   V(0.5f),   V(0)},  // Light Shading
    {Bgr(0xB97573), Bgr(0x000000), V(0.5f),   V(0.21f),  V(0.3f),   V(0.5f),   V(0)},  // Night
    {Bgr(0x909090), Bgr(0x000000), V(1),      V(0.43f),  V(0.3f),   V(0.5f),   V(0)},  // Pepper
    {Bgr(0xFFFFFF), Bgr(0x000000), V(0.04f),  V(1),      V(0.3f),   V(0.5f),   V(0)},  // Reset To None
    {Bgr(0x5F5F5F), Bgr(0xFFFFFF), V(1),      V(0.43f),  V(0.23f),  V(0.28f),  V(1)},  // Salt
    {Bgr(0xCACACA), Bgr(0x000000), V(0.44f),  V(0.79f),  V(0.3f),   V(0.5f),   V(0)},  // Subtle
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Sketch", .flags = kFlagTransition, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CSketch::Table() { return kTable; }

bool CSketch::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                      VideoFrame* destination, const FrameInfo* info) {
  // Declared before c, which is given its address, so that c is destroyed first and the allocator
  // outlives it.
  MemoryAllocator allocator(host);
  const Rgb paper = SplitColour(ReadColour(host, Table(), 0));
  const Rgb ink = SplitColour(ReadColour(host, Table(), 1));
  const float density = ReadSlider(host, 2);
  const float blend = ReadSlider(host, 3);
  const bool grow = ReadParam(host, 6).menu() == 1;
  Transition t;
  // 4 is the position of Tempo, with Crossfade next at 5. Inserting a parameter above them shifts
  // this index and those in the reads above.
  if (!t.Begin(host, Table(), 4, source_a, source_b, destination, info)) return false;
  Frames& f = t.f;
  const double s = t.s;
  ImageBuffer c;
  // Without C there is nothing to draw from, yet the call still reports success. False is kept for
  // a Begin that refuses.
  if (!t.CrossfadeImage(c, &allocator)) return true;

  // With Grow the density follows the strength: 0.55 at s = 0.5 gives 0.275. With Static it is
  // 0.55 from the first frame.
  const float d = grow ? static_cast<float>(density * s) : density;
  // Falls from 1 at s = 0 to blend at s = 1: blend 0.5 at s = 0.5 gives 0.75. A blend of 1 keeps
  // it at 1 throughout, as in Reset To None.
  const float a = static_cast<float>(1.0 - s * (1.0 - blend));
  // The destination holds the edge result between these two calls, so C has to be an image of its
  // own and the order is fixed. The ring comes last, once ink and paper are in place.
  EdgeFilter(c, f.out, f.w, f.h, d);
  InkOrPaper(c, f.out, f.w, f.h, a, paper, ink);
  ReplicateRing(f.out, f.w, f.h);
  return true;
}

}  // namespace effectlib::mixolve
