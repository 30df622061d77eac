// The shape of every record fuzz target of the transform plug-ins. An input
// is two stored keys (bytes missing from them come from the first preset), a
// key fraction, then the frame: width and height (1..24), progress (0..1),
// pixel aspect and frame time. A target works as its plug-in does:
// interpolates the keys, makes the working copy and renders a small frame
// through the portable kernel. Each target's traits give
//   using Props;  static std::span<const Props> Presets();
//   static void Interpolate(Props& out, const Props& a, const Props& b, double t);
//   static Props Sanitize(const Props& stored);
//   static void Render(const Props& p, FuzzFrame& frame);
// Traps: a key changed by the interpolation, a working copy that changes when
// made again, a source changed, or a byte written beside the destination.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/base/image_view.h"

namespace dxtfuzz {

// A destination between canary bytes (each row padded too), two sources of
// its size and the frame's host values.
class FuzzFrame {
 public:
  static constexpr uint8_t kCanary = 0xA5;
  static constexpr int kPad = 8;  // bytes after each row and before and after the frame

  FuzzFrame(int w, int h, float progress, double aspect, int64_t time)
      : width(w), height(h), progress(progress), aspect(aspect), time(time), pitch_(w * 4 + kPad),
        a_(static_cast<size_t>(w) * h * 4), b_(a_.size()), out_(static_cast<size_t>(pitch_) * h + 2 * kPad, kCanary) {
    for (size_t i = 0; i < a_.size(); ++i) {
      a_[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : i * 37 + 11);
      b_[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 - i % 7 : i * 53 + 200);
    }
    a0_ = a_;
    b0_ = b_;
  }

  fx::ConstByteView A() const { return {a_.data(), width * 4, width, height}; }
  fx::ConstByteView B() const { return {b_.data(), width * 4, width, height}; }
  fx::ConstPixelView PixelsA() const { return fx::AsPixels(A()); }
  fx::ConstPixelView PixelsB() const { return fx::AsPixels(B()); }
  fx::ByteView Out() { return {out_.data() + kPad, pitch_, width, height}; }
  fx::PixelView PixelsOut() { return fx::AsPixels(Out()); }
  // The destination filled with source A, for filters that work in place.
  void CopyAToOut() { fx::CopyPixels(PixelsA(), PixelsOut()); }
  // The destination's own bytes all `v` (the canaries beside it stay).
  void FillOut(uint8_t v) {
    for (int y = 0; y < height; ++y) std::memset(Out().Row(y), v, static_cast<size_t>(width) * 4);
  }
  // Whether the colour bytes of pixel (x, y) all hold `v`.
  bool Holds(int x, int y, uint8_t v) {
    const uint8_t* p = Out().Row(y) + x * 4;
    return p[0] == v && p[1] == v && p[2] == v;
  }
  bool OutEqualsA() {
    for (int y = 0; y < height; ++y)
      if (std::memcmp(Out().Row(y), A().Row(y), static_cast<size_t>(width) * 4) != 0) return false;
    return true;
  }

  // The sources as they came and no canary byte overwritten.
  bool Intact() const {
    if (a_ != a0_ || b_ != b0_) return false;
    for (size_t i = 0; i < out_.size(); ++i) {
      const size_t at = i < kPad ? 0 : (i - kPad) % pitch_;
      const bool inside = i >= kPad && i < out_.size() - kPad && at < static_cast<size_t>(width) * 4;
      if (!inside && out_[i] != kCanary) return false;
    }
    return true;
  }

  const int width, height;
  const float progress;
  const double aspect;
  const int64_t time;

 private:
  int pitch_;
  std::vector<uint8_t> a_, b_, a0_, b0_, out_;
};

// Input bytes read in order; what is missing keeps the fallback.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <class T>
  T Take(const T& fallback) {
    T value = fallback;
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &fallback, sizeof bytes);
    for (size_t i = 0; i < sizeof bytes && at_ < size_; ++i) bytes[i] = data_[at_++];
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_, at_ = 0;
};

template <class Traits>
int RunRecordFuzz(const uint8_t* data, size_t size) {
  using Props = typename Traits::Props;
  FuzzInput in(data, size);
  const Props a = in.Take(Traits::Presets()[0]), b = in.Take(Traits::Presets()[0]);
  const double t = in.Take(0.5);
  const int w = 1 + in.Take<uint8_t>(16) % 24, h = 1 + in.Take<uint8_t>(8) % 24;
  const float progress = in.Take<uint16_t>(32768) / 65535.0f;
  const double aspect = in.Take(1.0);
  const int64_t time = in.Take<int64_t>(0);

  const Props a0 = a, b0 = b;
  Props key = a;
  Traits::Interpolate(key, a, b, t);
  if (std::memcmp(&a, &a0, sizeof a) || std::memcmp(&b, &b0, sizeof b)) __builtin_trap();
  const Props props = Traits::Sanitize(key), again = Traits::Sanitize(props);
  if (std::memcmp(&props, &again, sizeof props)) __builtin_trap();

  FuzzFrame frame(w, h, progress, aspect, time);
  Traits::Render(props, frame);
  if (!frame.Intact()) __builtin_trap();
  return 0;
}

// The defaults of plug-ins that neither interpolate nor sanitise.
struct NoKeys {
  template <class Props>
  static void Interpolate(Props& out, const Props& a, const Props&, double) { out = a; }
};
struct Stored {
  template <class Props>
  static Props Sanitize(const Props& p) { return p; }
};

}  // namespace dxtfuzz

#define FX_RECORD_FUZZ_TARGET(Traits) \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return dxtfuzz::RunRecordFuzz<Traits>(data, size); }
