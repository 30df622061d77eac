// Random stored blocks rendered on a small frame: the first 320 bytes are the
// block (missing bytes come from the default block); the next bytes, when
// present, pick the frame size and the render mode.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lens/lens_frame.h"
#include "lens/lens_params.h"
#include "lens/render_lens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fx::lens;
  uint8_t bytes[kLensParamsSize];
  LensParamsToBytes(DefaultLensParams(), bytes);
  std::memcpy(bytes, data, size < kLensParamsSize ? size : kLensParamsSize);
  const tLENSPARAMS block = LensParamsFromBytes(bytes);
  auto extra = [&](size_t i, int fallback) { return kLensParamsSize + i < size ? data[kLensParamsSize + i] : fallback; };
  const int w = 1 + extra(0, 23) % 24, h = 1 + extra(1, 17) % 24, mode = extra(2, 1) % 5;

  std::vector<uint8_t> source(static_cast<size_t>(w) * h * 4), output(source.size());
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i % 4 == 0 ? 255 : i * 37);
  const std::vector<uint8_t> card = source;
  RenderLens(mode, 1, block, output.data(), source.data(), w, h);
  if (source != card) __builtin_trap();  // the source must come back unchanged

  std::vector<uint8_t> surface(card);
  RenderLensFrame(fx::AsPixels(fx::ByteView{surface.data(), w * 4, w, h}), block);
  return 0;
}
