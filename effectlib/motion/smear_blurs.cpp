// Motion Blur, Shear Energy, Spin Blur and Zoom Blur: smears by repeated
// doubling. A working copy is moved by a small step and averaged with itself,
// the step doubled, and so on: after k passes the copy is the mean of 2^k
// evenly spaced positions at the cost of k warps.
#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/motion/filters.h"
#include "effectlib/motion/frame_handling.h"
#include "effectlib/motion/motion_operations.h"

namespace effectlib::gaspeth {

using effectlib::MemoryAllocator;

namespace {

// trunc(log2(x)), -1 for x below 1 (no passes), capped for corrupt sizes.
int PassCount(double x) { return std::clamp(TruncToInt(std::log2(x)), -1, 64); }

// The step transform of one smear: M(step) for a step of the running pass.
struct Smear {
  enum Kind { kShift, kShear, kSpin } kind;
  float angle;           // shift and shear: the direction, radians
  float cx, cy;          // shear and spin: the centre, pixels
  float shear_h = 0.0f;  // shear: the shears a step of 1 stands for
  float shear_v = 0.0f;
  Mat3 At(float step) const {
    switch (kind) {
      case kShift:
        // The two rotations cancel, which leaves a move of step pixels along the angle; a step of
        // 0 moves nothing.
        return Chain(Rotation(angle), Translation(step, 0.0f), Rotation(-angle));
      case kShear:
        // The centre is brought to the origin first and put back last, so it stays in place
        // whatever the shear. A step of 0.25 with shear_h 0.5 shears by 0.125.
        return Chain(Translation(-cx, -cy), Rotation(angle), Shearing(step * shear_h, step * shear_v), Rotation(-angle),
                     Translation(cx, cy));
      case kSpin:
      default:
        // Here the step itself is the angle in radians, so the angle field is not read.
        return Chain(Translation(-cx, -cy), Rotation(step), Translation(cx, cy));
    }
  }
};

// The passes of the shared routine: forward and backward counts and first
// steps, and the forward half's weight (0..255).
struct Passes {
  // May be 0 or -1; the loop then does not run and the half stays a plain copy of the source.
  int forward;
  float forward_step;
  int backward;
  // Negative where it counts, so that doubling it carries the smear the other way.
  float backward_step;
  float weight_forward;
};

// The shared routine of Motion Blur, Shear Energy and Spin Blur.
bool RenderSmear(IVideoHost* host, FramePair& frames, const Smear& smear, const Passes& passes, float blend,
                 int edges) {
  // Declared before the buffers, so it is destroyed after them and outlives the memory they took
  // through it.
  MemoryAllocator allocator(host);
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;
  // The blend is eased, rising fast at first: 0.5 gives 0.75 * 255 = 191.25, 0 gives 0 and 1 gives
  // 255.
  const float bl = 255.0f * (1.0f - (1.0f - blend) * (1.0f - blend));

  ImageBuffer a, b;
  // This comes before the destination is first written: when memory is refused, it keeps its old
  // contents and the call still reports success.
  if (!a.Allocate(w, h, 4, &allocator, 0) || !b.Allocate(w, h, 4, &allocator, 0)) return true;
  // The passes change their picture in place, so they run on a copy; the source is needed again
  // for the second half and for the final mix.
  CopyImageInto(a, h, w, source, 0, 0);
  float step = passes.forward_step;
  // Each pass averages the copy with itself moved by step. From a first step s, three passes give
  // the positions 0 and s, then 0 to 3s, then 0 to 7s: eight in all, evenly weighted.
  for (int i = 0; i < passes.forward; ++i, step *= 2.0f) {
    // The destination serves as scratch here and still holds the last pass's picture, so it is
    // cleared before the warp draws into it.
    ClearImage(destination);
    WarpAffine(smear.At(step), destination, a);
    AverageInto(a, destination);
  }
  // The backward half starts from the source again, not from the forward result, so the two smears
  // stay independent until they are mixed.
  CopyImageInto(b, h, w, source, 0, 0);
  step = passes.backward_step;
  for (int i = 0; i < passes.backward; ++i, step *= 2.0f) {
    ClearImage(destination);
    WarpAffine(smear.At(step), destination, b);
    AverageInto(b, destination);
  }
  const float wa = passes.weight_forward;
  // The cut to int drops fractions: a weight of 127.5 becomes 127 and 127, a sum of 254. The mix
  // lands in a.
  MixImages(a, static_cast<int>(wa), static_cast<int>(255.0f - wa), b);
  // Only now, with both loops done, does the destination stop being scratch and take the picture
  // that the smear is blended into.
  effectlib::CopyImage(source, destination);
  // This must precede the last mix: it fills what the smear left transparent with the picture,
  // inside a.
  if (edges != 0) AlphaOver(a, source);
  MixImages(destination, static_cast<int>(255.0f - bl), static_cast<int>(bl), a);
  return true;
}

bool RenderMotionblur(IVideoHost* host, const VideoFrame& source, VideoFrame& destination, const FrameInfo*) {
  const float blur = ReadSliderOf(host, kMotionblurTable, 0);
  const float angle = ReadSliderOf(host, kMotionblurTable, 1);
  const float direction = ReadSliderOf(host, kMotionblurTable, 2);
  const float blend = ReadSliderOf(host, kMotionblurTable, 3);
  const int edges = ReadCellOf(host, kMotionblurTable, 4).menu();
  FramePair frames;
  if (!frames.Attach(source, destination)) return false;
  const int w = frames.width;
  // At w = 720 and blur 0.5, c is 180 pixels; direction 0.5 splits it into d = 90 forward and k =
  // 90 backward.
  const double c = 0.5 * w * blur, d = c * direction, k = c - d;
  const int f = PassCount(d + 0.5), fb = PassCount(k + 0.5);
  // For d = 90 the count is trunc(log2(90.5)) = 6 and the first step 90 / 128 = 0.70 pixels, so 64
  // positions reach out to 44.3. The step stays below one pixel, which keeps the positions close
  // together. At d = 0 the count is -1 and the divisor 1, never zero.
  const Passes passes{f, static_cast<float>(d / std::exp2(f + 1)), fb, static_cast<float>(-k / std::exp2(fb + 1)),
                      255.0f * direction};
  const Smear smear{Smear::kShift, angle * 6.283185f, 0.0f, 0.0f};
  return RenderSmear(host, frames, smear, passes, blend, edges);
}

bool RenderShearenergy(IVideoHost* host, const VideoFrame& source, VideoFrame& destination, const FrameInfo*) {
  const float hs = ReadSliderOf(host, kShearenergyTable, 0);
  const float vs = ReadSliderOf(host, kShearenergyTable, 1);
  const float angle = ReadSliderOf(host, kShearenergyTable, 2);
  const float direction = ReadSliderOf(host, kShearenergyTable, 3);
  const effectlib::ParamValue centre = ReadCellOf(host, kShearenergyTable, 4);
  const float blend = ReadSliderOf(host, kShearenergyTable, 5);
  const int edges = ReadCellOf(host, kShearenergyTable, 6).menu();
  FramePair frames;
  if (!frames.Attach(source, destination)) return false;
  const int w = frames.width, h = frames.height;
  // The 0.5 keeps the argument above zero when both shears are 0. At w = 720 with shears of 0.5 it
  // is 216.5, which gives 7 passes.
  const int f = PassCount(0.3 * w * (static_cast<double>(hs) + vs) + 0.5);
  // Steps scale the shears (h, v): 1 / 2^(F+1), doubled per pass.
  const float first = static_cast<float>(1.0 / std::exp2(f + 1));
  // Direction changes only the weight here, not the reach of the halves as in RenderMotionblur,
  // and it runs the other way: 0 is all forward.
  const Passes passes{f, first, f, -first, 255.0f * (1.0f - direction)};
  Smear smear{Smear::kShear, angle * 6.283185f, centre.x() * w, (1.0f - centre.y()) * h};
  smear.shear_h = hs;
  smear.shear_v = vs;
  return RenderSmear(host, frames, smear, passes, blend, edges);
}

bool RenderSpinblur(IVideoHost* host, const VideoFrame& source, VideoFrame& destination, const FrameInfo*) {
  const float spin = ReadSliderOf(host, kSpinblurTable, 0);
  const float direction = ReadSliderOf(host, kSpinblurTable, 1);
  const float blend = ReadSliderOf(host, kSpinblurTable, 2);
  const effectlib::ParamValue centre = ReadCellOf(host, kSpinblurTable, 3);
  const int edges = ReadCellOf(host, kSpinblurTable, 4).menu();
  FramePair frames;
  if (!frames.Attach(source, destination)) return false;
  const int w = frames.width, h = frames.height;
  // Spin 0.5 is 2 radians in all, and direction shares them out: at 0.5 each half gets 1 radian.
  const double z = 4.0 * spin, zf = z * (1.0 - direction), zb = z * direction;
  // 0.3 * w * zf is an arc's length at radius 0.3 * w, so the halves get passes to suit their own
  // angles. At w = 720, angles of 0.4 and 1.6 radians give 6 and 8.
  const int f = PassCount(0.3 * w * zf + 0.5), fb = PassCount(0.3 * w * zb + 0.5);
  const Passes passes{f, static_cast<float>(zf / std::exp2(f + 1)), fb, static_cast<float>(-zb / std::exp2(fb + 1)),
                      255.0f * (1.0f - direction)};
  const Smear smear{Smear::kSpin, 0.0f, centre.x() * w, (1.0f - centre.y()) * h};
  return RenderSmear(host, frames, smear, passes, blend, edges);
}

}  // namespace

bool CMotionblur::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame*, VideoFrame* destination,
                          const FrameInfo* info) {
  // Only with Edges at item 0 are YUV frames converted around the render.
  const bool convert = ReadCellOf(host, kMotionblurTable, 4).menu() == 0;
  return ProcessConvertingYuv(host, source_a, destination, info, convert, RenderMotionblur);
}

bool CShearenergy::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame*, VideoFrame* destination,
                           const FrameInfo* info) {
  const bool convert = ReadCellOf(host, kShearenergyTable, 6).menu() == 0;
  return ProcessConvertingYuv(host, source_a, destination, info, convert, RenderShearenergy);
}

bool CSpinblur::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame*, VideoFrame* destination,
                        const FrameInfo* info) {
  const bool convert = ReadCellOf(host, kSpinblurTable, 4).menu() == 0;
  return ProcessConvertingYuv(host, source_a, destination, info, convert, RenderSpinblur);
}

bool CZoomblur::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame*, VideoFrame* destination_frame,
                        const FrameInfo*) {
  // The pointers are dereferenced below, as this effect does not go through ProcessConvertingYuv.
  if (source_a == nullptr || destination_frame == nullptr) return false;
  MemoryAllocator allocator(host);
  const float zoom = ReadSliderOf(host, kZoomblurTable, 0);
  const float position = ReadSliderOf(host, kZoomblurTable, 1);
  const float blend = ReadSliderOf(host, kZoomblurTable, 2);
  const effectlib::ParamValue centre = ReadCellOf(host, kZoomblurTable, 3);
  FramePair frames;
  if (!frames.Attach(*source_a, *destination_frame)) return false;
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;
  const float cx = centre.x() * w, cy = (1.0f - centre.y()) * h;
  // Scales about the centre, which stays in place; a scale of 1 changes nothing.
  auto enlarge = [&](float s) { return Chain(Translation(-cx, -cy), Scaling(s), Translation(cx, cy)); };

  const float bl = 255.0f * (1.0f - (1.0f - blend) * (1.0f - blend));
  const float zp = zoom * position;
  const int passes = std::clamp(TruncToInt(std::log2(0.6 * h * zoom + 0.5) + 1.0), 0, 64);
  // Chosen so that the last pass enlarges by 1 + zoom: at h = 480 and zoom 0.5 there are 8 passes,
  // with z going from 1/256 to 128/256. Zoom 0 gives log2(0.5) + 1 = 0 passes.
  float z = static_cast<float>(2.0 * zoom / std::exp2(passes));

  ImageBuffer k;
  if (!k.Allocate(w, h, 4, &allocator, 0)) return true;
  CopyImageInto(k, h, w, source, 0, 0);
  for (int i = 0; i < passes; ++i, z *= 2.0f) {
    ClearImage(destination);
    WarpAffine(enlarge(1.0f + z), destination, k);
    AverageInto(k, destination);
  }
  // The sharp picture comes from the untouched source, not from k, and replaces the scratch.
  // Position 0 leaves it at its own size.
  WarpAffine(enlarge(1.0f + zp), destination, source);
  MixImages(destination, static_cast<int>(255.0f - bl), static_cast<int>(bl), k);
  return true;
}

}  // namespace effectlib::gaspeth
