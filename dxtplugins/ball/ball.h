// The ball transition's record, presets and pixel work.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/image_view.h"

namespace ball {

// The stored record, 48 bytes little-endian; ranges are the page's.
struct tBALLPROPS {
  int32_t startProgress;  // 0..100: percent of the transition spent shrinking into the ball
  int32_t xPosition;      // 0..100: ball centre at the start of the motion, percent of the width
  int32_t yPosition;      // 0..100: percent of the height
  int32_t radius;         // 1..50: percent of the width
  int32_t angle;          // -720..720 degrees at the start of the motion
  int32_t ground;         // -100..100: ground above the bottom edge, percent of the height
  int32_t gravity;        // -100..100: negative values make the ball rise
  int32_t jumping;        // 0..100: bounce k reaches (jumping * 0.02)^k of the fall height
  int32_t wind;           // -100..100: horizontal drift
  int32_t rotations;      // 0..100 on the page: spin during the motion
  int32_t perspective;    // 0..100: percent the ball recedes after landing
  int32_t reverse;        // 1: backwards with the sources exchanged
};
static_assert(sizeof(tBALLPROPS) == 48 && offsetof(tBALLPROPS, angle) == 16 && offsetof(tBALLPROPS, reverse) == 44);

// Names from string 10000 on, in this order.
inline constexpr tBALLPROPS kBallPresets[] = {
    {20, 50, 50, 15, 90, 10, 50, 10, 15, 20, 80, 0},     // "(Default)"
    {20, 50, 50, 15, 90, 10, 50, 40, 15, 20, 80, 0},     // "Bouncing away right"
    {20, 50, 50, 15, -90, 10, 50, 40, -15, -20, 80, 0},  // "Bouncing away left"
    {20, 50, 50, 10, 90, 10, 50, 30, 15, 20, 0, 0},      // "Bouncing right"
    {20, 50, 50, 10, -90, 10, 50, 30, -15, -20, 0, 0},   // "Bouncing left"
    {20, 50, 50, 10, 90, 10, 50, 0, 15, 25, 80, 0},      // "Roll away right"
    {20, 50, 50, 10, -90, 10, 50, 0, -15, -25, 80, 0},   // "Roll away left"
    {20, 50, 50, 10, 90, 10, 50, 0, 15, 25, 0, 0},       // "Roll right"
    {20, 50, 50, 10, -90, 10, 50, 0, -15, -25, 0, 0},    // "Roll left"
    {20, 50, 50, 10, 90, 50, 10, 0, 0, 30, 0, 0},        // "Fall down"
    {20, 50, 50, 10, 90, 10, -5, 0, 10, 50, 0, 0},       // "Fly away right"
    {20, 50, 50, 10, 90, 10, -5, 0, -10, -50, 0, 0},     // "Fly away left"
    {20, 50, 50, 15, 90, 10, 50, 40, 15, 20, 80, 1},     // "Bouncing in right"
    {20, 50, 50, 15, -90, 10, 50, 40, -15, -20, 80, 1},  // "Bouncing in left"
    {20, 50, 50, 10, 90, -50, 10, 0, 0, 30, 0, 1},       // "Rise up"
};
inline constexpr int kBallPresetCount = 15;

// The working copy a render uses: every field clamped to its page range
// (`reverse` to 0 or 1).
tBALLPROPS SanitizeBall(const tBALLPROPS& props);

// Where the ball is drawn: centre, radii in pixels, rotation in radians, bulge.
struct BallPlacement {
  double cx, cy, rx, ry, rotation, k;
};
// The ball at progress p (already exchanged for a reversed run) on a w × h
// frame of pixel aspect `aspect` (at most 0 or NaN acts as 1). `props` must be sanitised.
BallPlacement PlaceBall(const tBALLPROPS& props, int w, int h, double p, double aspect);

// Draws `ball` (a frame the size of `out`) as a sphere into `out`: pixels of
// the ellipse around (cx, cy) take the source pixel they map to, when it lies
// inside the frame; other pixels keep what `out` held.
void RenderBallSphere(const fx::ConstPixelView& ball, const fx::PixelView& out, const BallPlacement& at);
namespace reference {
// RenderBallSphere testing every pixel of the frame (tests compare the two).
void RenderBallSphere(const fx::ConstPixelView& ball, const fx::PixelView& out, const BallPlacement& at);
}  // namespace reference

// The whole transition on frames the size of `out`: `out` filled with B (A
// when reversed), then the ball carrying A (B when reversed).
void RenderBallTransition(const fx::ConstPixelView& a, const fx::ConstPixelView& b, const fx::PixelView& out,
                          double progress, double aspect, const tBALLPROPS& props);

}  // namespace ball
