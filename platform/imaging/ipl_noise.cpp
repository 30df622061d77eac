// iplNoiseImage.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/bands/bands.h"
#include "platform/imaging/ipl.h"
#include "platform/imaging/ipl_region.h"
#include "platform/imaging/noise.h"

// Adds seeded random noise, uniform or Gaussian, in place to the samples of an image's window. The
// window, the channel range and the number of random values per row are settled first. Bands of
// rows then run separately, each with its own generator, and share only the image and these
// settings. An unusable image, a null parameter or another noise kind returns with nothing
// changed.
void iplNoiseImage(IplImage* image, const IplNoiseParam* param) {
  fxi::Region d = fxi::RegionOf(image);
  if (!d.ok() || !param || (param->noise != IPL_NOISE_UNIFORM && param->noise != IPL_NOISE_GAUSSIAN)) return;
  const int skip = d.coi ? -1 : image->alphaChannel - 1;  // channel left alone, −1 none
  const int c0 = d.coi ? d.coi - 1 : 0, c1 = d.coi ? d.coi : d.channels;
  // Four channels with alphaChannel 4 give skip = 3 and used = 3; with a channel of interest used
  // is 1.
  const int used = c1 - c0 - (skip >= c0 && skip < c1 ? 1 : 0);
  // Every row takes the same number of values, so a band of rows starts its
  // own generator where the sequence stands at its first row.
  const uint64_t perRow = uint64_t(d.width) * uint64_t(used) * (param->noise == IPL_NOISE_UNIFORM ? 1 : 2);
  fxi::DispatchSample(d.type, [&](auto t) {
    using T = decltype(t);
    fxbands::RunRowBands(d.height, [&](int first, int end) {
      fxi::Noise gen(param->seed);
      gen.Skip(perRow * uint64_t(first));
      for (int y = first; y < end; ++y) {
        T* row = d.Row<T>(y);
        for (int x = 0; x < d.width; ++x)
          for (int c = c0; c < c1; ++c) {
            if (c == skip) continue;
            T& v = row[x * d.channels + c];
            int64_t n = param->noise == IPL_NOISE_UNIFORM
                            ? gen.Uniform(param->first, param->second)
                            : static_cast<int64_t>(std::clamp(std::floor(gen.Gaussian(param->first, param->second) + 0.5), -1e12, 1e12));
            v = fxi::Saturate<T>(int64_t{v} + n);
          }
      }
    });
  });
}
