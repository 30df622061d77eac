// The colour models the channel sliders of several effects follow: 0 RGB,
// 1 HSV, 2 HLS, 3 YUV, 4 XYZ, and the pictures of their three sliders.
#pragma once

namespace fxeffects {

inline constexpr int kColourModels = 5;

// Slider pictures of the first, second and third channel by model.
inline constexpr int kModelPictures[kColourModels][3] = {
    {448, 439, 438},  // R, G, B
    {440, 447, 444},  // H, S, V
    {440, 441, 447},  // H, L, S
    {446, 443, 444},  // Y, U, V
    {445, 446, 442},  // X, Y, Z
};

}  // namespace fxeffects
