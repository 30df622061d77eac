// fxhost's input pictures: one PNG scaled to the frame size, or a folder of
// numbered PNGs as the frames of a clip.
#pragma once

#include <string>
#include <vector>

#include "testhost/picture.h"

namespace fxhost {

// Decodes a PNG and scales it to width x height; false with a one-line error.
bool LoadPicture(const std::string& path, int width, int height, Picture& out, std::string& error);

// The PNG files in `folder` whose names end in a number ("shot_0007.png"),
// in number order (names break ties), each scaled to width x height. False
// with a one-line error when there is none, one does not decode, or the
// frames would take more than 512 MB.
bool LoadNumberedPictures(const std::string& folder, int width, int height, std::vector<Picture>& out,
                          std::string& error);

}  // namespace fxhost
