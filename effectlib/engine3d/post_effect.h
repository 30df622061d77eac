// Per-face image effect: the element type of the scene's post-effect list.
#pragma once

namespace effectlib {
struct ImageBuffer;
}  // namespace effectlib

namespace effectlib::engine3d {

class PREffect {
 public:
  virtual void Apply(ImageBuffer& image) = 0;
  virtual ~PREffect() = default;
};

}  // namespace effectlib::engine3d
