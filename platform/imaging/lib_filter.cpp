// Row and column filters, the float 2-D filter, the 5 × 5 low-pass, and
// grey dilation / erosion of any mask size.
#include <algorithm>
#include <vector>

#include "platform/imaging/lib.h"
#include "platform/imaging/lib_view.h"

namespace fxi {
namespace {

// Shared by the row and column filters: (dx, dy) is the step between taps.
bool Linear(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels, const int32_t* kernel,
            int n, int anchor, int divisor, bool rows) {
  if ((channels != 1 && channels != 3 && channels != 4) || !kernel || n < 1 || divisor < 1) return false;
  const int bpp = channels == 1 ? 1 : 4;
  if (!ViewOk(src, srcStep, roi, bpp) || !ViewOk(dst, dstStep, roi, bpp)) return false;
  const int C = channels == 1 ? 1 : 4, width = roi.width * C;
  std::vector<int64_t> acc(width);
  for (int y = 0; y < roi.height; ++y) {
    std::fill(acc.begin(), acc.end(), 0);
    for (int i = 0; i < n; ++i) {
      const int off = anchor - i;
      const uint8_t* in = rows ? RowOf(src, srcStep, y) + off * C : RowOf(src, srcStep, y + off);
      const int64_t k = kernel[i];
      for (int j = 0; j < width; ++j) acc[j] += k * in[j];
    }
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int j = 0; j < width; ++j) {
      if (channels == 3 && (j & 3) == 3) continue;
      const int64_t s = acc[j];
      out[j] = s <= 0 ? 0 : static_cast<uint8_t>(std::min<int64_t>(255, (s + divisor / 2) / divisor));
    }
  }
  return true;
}

// van Herk / Gil-Werman running extreme over windows of n along a line of
// len values with stride C: out[i] = extreme of in[i .. i + n − 1].
template <bool Max>
void Running(const uint8_t* in, int len, int n, uint8_t* out, std::vector<uint8_t>& g, std::vector<uint8_t>& h) {
  auto pick = [](uint8_t a, uint8_t b) { return Max ? std::max(a, b) : std::min(a, b); };
  const int total = len + n - 1;
  g.resize(total), h.resize(total);
  for (int start = 0; start < total; start += n) {
    const int end = std::min(total, start + n);
    g[start] = in[start];
    for (int i = start + 1; i < end; ++i) g[i] = pick(g[i - 1], in[i]);
    h[end - 1] = in[end - 1];
    for (int i = end - 2; i >= start; --i) h[i] = pick(h[i + 1], in[i]);
  }
  for (int i = 0; i < len; ++i) out[i] = pick(h[i], g[i + n - 1]);
}

template <bool Max>
bool Morph(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int mw, int mh, int ax, int ay) {
  if (!ViewOk(src, srcStep, roi, 4) || !ViewOk(dst, dstStep, roi, 4) || mw < 1 || mh < 1 || ax < 0 || ax >= mw ||
      ay < 0 || ay >= mh || mw > 1 << 16 || mh > 1 << 16)
    return false;
  const int W = roi.width, H = roi.height;
  std::vector<uint8_t> mid(static_cast<size_t>(W) * H * 4), line, res, g, h;
  // Along rows, per channel, on the replicated row.
  line.resize(W + mw - 1), res.resize(W);
  for (int y = 0; y < H; ++y) {
    const uint8_t* in = RowOf(src, srcStep, y);
    for (int c = 0; c < 4; ++c) {
      for (int i = 0; i < W + mw - 1; ++i) line[i] = in[std::clamp(i - ax, 0, W - 1) * 4 + c];
      Running<Max>(line.data(), W, mw, res.data(), g, h);
      for (int x = 0; x < W; ++x) mid[(static_cast<size_t>(y) * W + x) * 4 + c] = res[x];
    }
  }
  // Along columns.
  line.resize(H + mh - 1), res.resize(H);
  for (int x = 0; x < W * 4; ++x) {
    for (int i = 0; i < H + mh - 1; ++i) line[i] = mid[static_cast<size_t>(std::clamp(i - ay, 0, H - 1)) * W * 4 + x];
    Running<Max>(line.data(), H, mh, res.data(), g, h);
    for (int y = 0; y < H; ++y) RowOf(dst, dstStep, y)[x] = res[y];
  }
  return true;
}

}  // namespace

bool FilterRow_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels,
                  const int32_t* kernel, int kernelSize, int anchor, int divisor) {
  return Linear(src, srcStep, dst, dstStep, roi, channels, kernel, kernelSize, anchor, divisor, true);
}

bool FilterColumn_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels,
                     const int32_t* kernel, int kernelSize, int anchor, int divisor) {
  return Linear(src, srcStep, dst, dstStep, roi, channels, kernel, kernelSize, anchor, divisor, false);
}

bool Filter32f_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const float* kernel,
                      int size, int anchor) {
  if (!kernel || size < 1 || size > 1024 || !ViewOk(src, srcStep, roi, 4) || !ViewOk(dst, dstStep, roi, 4))
    return false;
  const int n = roi.width * 4;
  std::vector<float> acc(n);
  for (int y = 0; y < roi.height; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (int j = 0; j < size; ++j)
      for (int i = 0; i < size; ++i) {
        const float k = kernel[j * size + i];
        const uint8_t* in = RowOf(src, srcStep, y + anchor - j) + (anchor - i) * 4;
        for (int t = 0; t < n; ++t) acc[t] += k * in[t];
      }
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int t = 0; t < n; ++t) {
      const float s = acc[t];
      out[t] = s <= 0 ? 0 : s >= 255.0f ? 255 : static_cast<uint8_t>(s + 0.5f);
    }
  }
  return true;
}

bool FilterLowpass5x5_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  if (!ViewOk(src, srcStep, roi, 1) || !ViewOk(dst, dstStep, roi, 1)) return false;
  std::vector<int> col(roi.width + 4);
  for (int y = 0; y < roi.height; ++y) {
    std::fill(col.begin(), col.end(), 0);
    for (int j = -2; j <= 2; ++j) {
      const uint8_t* in = RowOf(src, srcStep, y + j) - 2;
      for (int x = 0; x < roi.width + 4; ++x) col[x] += in[x];
    }
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int x = 0; x < roi.width; ++x)
      out[x] = static_cast<uint8_t>((col[x] + col[x + 1] + col[x + 2] + col[x + 3] + col[x + 4] + 13) / 25);
  }
  return true;
}

bool Dilate_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int maskW, int maskH,
                   int anchorX, int anchorY) {
  return Morph<true>(src, srcStep, dst, dstStep, roi, maskW, maskH, anchorX, anchorY);
}

bool Erode_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int maskW, int maskH,
                  int anchorX, int anchorY) {
  return Morph<false>(src, srcStep, dst, dstStep, roi, maskW, maskH, anchorX, anchorY);
}

namespace reference {
bool Dilate_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int mw, int mh, int ax,
                   int ay) {
  if (!ViewOk(src, srcStep, roi, 4) || !ViewOk(dst, dstStep, roi, 4) || mw < 1 || mh < 1 || ax < 0 || ax >= mw ||
      ay < 0 || ay >= mh)
    return false;
  std::vector<uint8_t> out(static_cast<size_t>(roi.width) * roi.height * 4);
  for (int y = 0; y < roi.height; ++y)
    for (int x = 0; x < roi.width; ++x)
      for (int c = 0; c < 4; ++c) {
        uint8_t m = 0;
        for (int v = 0; v < mh; ++v)
          for (int u = 0; u < mw; ++u)
            m = std::max(m, RowOf(src, srcStep, std::clamp(y - ay + v, 0, roi.height - 1))
                                [std::clamp(x - ax + u, 0, roi.width - 1) * 4 + c]);
        out[(static_cast<size_t>(y) * roi.width + x) * 4 + c] = m;
      }
  for (int y = 0; y < roi.height; ++y)
    std::copy_n(out.data() + static_cast<size_t>(y) * roi.width * 4, roi.width * 4, RowOf(dst, dstStep, y));
  return true;
}
}  // namespace reference

}  // namespace fxi
