// fxhost's input pictures: one picture of any format the decoders read
// (chosen by content) scaled to the frame size, or a folder of numbered
// pictures as the frames of a clip.
#pragma once

#include <string>
#include <vector>

#include "testhost/picture.h"

namespace fxhost {

// Decodes a picture and scales it to width x height (0 x 0: its own size);
// false with a one-line error naming the file and what is wrong with it.
bool LoadPicture(const std::string& path, int width, int height, Picture& out, std::string& error);

// The picture files (.png, .bmp, .tga, .pct, .pict, .jpg, .jpeg, .tif, .tiff)
// in `folder` whose names end in a number ("shot_0007.png"),
// in number order (names break ties), each scaled to width x height (0 x 0:
// the first picture's size). False
// with a one-line error when there is none, one does not decode, or the
// frames would take more than 512 MB.
bool LoadNumberedPictures(const std::string& folder, int width, int height, std::vector<Picture>& out,
                          std::string& error);

}  // namespace fxhost
