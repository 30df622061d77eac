// Foreign bytes into the three effects: as a settings file (header, then
// block) and as the parameter block of a ProcessFrame, rendered on a small
// frame. Input: type selector, frame flags, width, height, then the block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mapfx/vedazaz/exports.h"
#include "mapfx/effects/tests/effect_fixture.h"
#include "mapfx/settings/settings_file.h"

namespace {

// One file, whatever its path.
class OneFile : public fxsettings::FileStore {
 public:
  explicit OneFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  bool Read(const std::string&, size_t limit, std::vector<uint8_t>& out) override {
    out.assign(bytes_.begin(), bytes_.begin() + static_cast<ptrdiff_t>(std::min(limit, bytes_.size())));
    return true;
  }
  bool WriteReplacing(const std::string&, const std::vector<uint8_t>&) override { return false; }
  bool Remove(const std::string&) override { return false; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fxeffects::test;
  if (size < 4) return 0;
  static constexpr unsigned kTypes[5] = {0, 1, 5, 12, 3};
  auto effect = Make(kTypes[data[0] % 5]);
  const int flags = data[1];
  const int width = 1 + data[2] % 24, height = 1 + data[3] % 24;
  const std::vector<uint8_t> body(data + 4, data + size);

  std::vector<uint8_t> file = (flags & 0x80) ? std::vector<uint8_t>(32, 'x') : fxsettings::MakeHeader(effect->settingsHeader);
  file.insert(file.end(), body.begin(), body.end());
  OneFile store(file);
  fxsettings::LoadSettingsFile(*effect, "settings", nullptr, 0, store);

  const Pixels a = Card(width, height, (flags & 1) != 0, static_cast<uint32_t>(size));
  RenderOptions o;
  o.fieldFlags = 1 + (flags >> 1) % 3;
  o.lowerFieldFirst = (flags >> 3) & 1;
  o.frames = 1 + ((flags >> 4) & 3);
  o.frame = (flags >> 6) & 1;
  Pixels out = Blank(width, height, a.deep);
  Render(*effect, a, out, o);  // the loaded settings as the host's block
  // The raw bytes as the host's block.
  std::vector<uint8_t> block(body);
  block.resize(0x8000);
  FxHostFrame r{};
  r.frameCount = o.frames;
  r.currentFrame = o.frame;
  r.fieldFlags = o.fieldFlags | (a.deep ? 0x100 : 0);
  r.width = width;
  r.height = height;
  r.strideA = r.strideB = r.strideDst = width * a.PixelBytes() / 4;
  r.pixelAspect = 1;
  r.pixelsA = r.pixelsB = const_cast<uint8_t*>(a.bytes.data());
  r.pixelsDst = out.bytes.data();
  r.paramBlock = block.data();
  ProcessFrame(effect.get(), &r);
  return 0;
}
