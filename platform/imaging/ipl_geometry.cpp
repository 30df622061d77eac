// iplDecimate: area-weighted shrinking.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/imaging/ipl.h"
#include "platform/imaging/ipl_region.h"

namespace {

// The weights of one destination cell for consecutive source indices from first on.
struct Tap {
  int first;  // first source index
  std::vector<double> w;
};

// Source coverage of each of n destination cells of size `ratio` source units.
std::vector<Tap> Coverage(int n, int srcLen, double ratio) {
  std::vector<Tap> taps(n);
  for (int i = 0; i < n; ++i) {
    // With ratio 1.5 and three source pixels, cell 0 spans 0..1.5 and weighs pixels 0 and 1 by 2/3
    // and 1/3; cell 1 weighs pixels 1 and 2 by 1/3 and 2/3. Dividing by b − a makes the weights
    // add up to 1.
    double a = i * ratio, b = std::min((i + 1) * ratio, double(srcLen));
    // ceil(b) − 1 leaves out the pixel that starts exactly where the cell ends.
    int f = static_cast<int>(a), l = std::min(srcLen - 1, static_cast<int>(std::ceil(b)) - 1);
    taps[i].first = f;
    for (int k = f; k <= l; ++k) taps[i].w.push_back((std::min(b, k + 1.0) - std::max(a, double(k))) / (b - a));
  }
  return taps;
}

}  // namespace

void iplDecimate(IplImage* src, IplImage* dst, int xDst, int xSrc, int yDst, int ySrc, int interpolate) {
  fxi::Region s = fxi::RegionOf(src), d = fxi::RegionOf(dst);
  if (!s.ok() || !d.ok() || s.type != d.type || s.channels != d.channels || s.coi || d.coi) return;
  // Only shrinking or equal size is accepted, so a ratio is never below 1.
  if (interpolate != IPL_INTER_SUPER || xDst < 1 || yDst < 1 || xSrc < xDst || ySrc < yDst) return;
  const double rx = double(xSrc) / xDst, ry = double(ySrc) / yDst;
  // Only cells that fit wholly in the source are produced: 10 pixels at ratio 1.5 give 6.
  // Destination pixels beyond w and h keep their values.
  const int w = std::min(d.width, static_cast<int>(std::floor(s.width / rx))),
            h = std::min(d.height, static_cast<int>(std::floor(s.height / ry)));
  if (w < 1 || h < 1) return;
  // The weight of a source pixel is the product of its column and row coverage, so one table per
  // axis serves the whole image.
  const auto cx = Coverage(w, s.width, rx), cy = Coverage(h, s.height, ry);
  fxi::DispatchSample(s.type, [&](auto t) {
    using T = decltype(t);
    const int C = s.channels;
    std::vector<double> acc(static_cast<size_t>(w) * C);
    std::vector<T> out(static_cast<size_t>(w) * C * h);  // written at the end: source may be the destination
    for (int y = 0; y < h; ++y) {
      std::fill(acc.begin(), acc.end(), 0.0);
      for (size_t k = 0; k < cy[y].w.size(); ++k) {
        const T* row = s.Row<const T>(cy[y].first + static_cast<int>(k));
        const double wy = cy[y].w[k];
        for (int x = 0; x < w; ++x)
          for (size_t j = 0; j < cx[x].w.size(); ++j)
            for (int c = 0; c < C; ++c) acc[x * C + c] += wy * cx[x].w[j] * row[(cx[x].first + j) * C + c];
      }
      for (int i = 0; i < w * C; ++i) out[static_cast<size_t>(y) * w * C + i] = fxi::Saturate<T>(std::floor(acc[i] + 0.5));
    }
    for (int y = 0; y < h; ++y) std::copy_n(out.data() + static_cast<size_t>(y) * w * C, w * C, d.Row<T>(y));
  });
}
