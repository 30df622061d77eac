// Per-face image effect: the element type of the scene's post-effect list.
#pragma once

namespace effectlib {

struct ImageBuffer;

class PREffect {
 public:
  virtual void Apply(ImageBuffer& image) = 0;
  virtual ~PREffect() = default;
};

}  // namespace effectlib
