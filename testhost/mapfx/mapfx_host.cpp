#include "testhost/mapfx/mapfx_host.h"

#include <algorithm>
#include <cstring>

namespace fxhost {

const char* const kMapFxEffectNames[13] = {"ZezaRov",   "DevorAdido", "RirodOzedov", "RudeRuduv", "DivorEduze",
                                           "VezozUvev", "DazozeDivov", "ZazurOrara", "VadorOrode", "ZozeDeza",
                                           "ZozeDezaV", "VadorOrodeV", "DizaRozir"};

MapFxHost::MapFxHost(const MapFxExports& exports) : x_(exports), block_(kBlockBytes, 0) {}

MapFxHost::~MapFxHost() { Close(); }

bool MapFxHost::SetClip(std::vector<Picture> a, std::vector<Picture> b, std::string& error) {
  if (a.empty() || b.empty()) {
    error = "the clip needs at least one frame of each source";
    return false;
  }
  int w = a[0].width, h = a[0].height;
  for (const auto* clip : {&a, &b})
    for (const Picture& p : *clip)
      if (p.width != w || p.height != h || w <= 0 || h <= 0) {
        error = "every frame of the clip must have one size";
        return false;
      }
  clipA_ = std::move(a);
  clipB_ = std::move(b);
  width_ = w;
  height_ = h;
  size_t n = static_cast<size_t>(w) * h;
  bufA_.assign(n, 0);
  bufB_.assign(n, 0);
  bufDst_.assign(n, 0);
  return true;
}

bool MapFxHost::Open(unsigned type, std::string& error) {
  Close();
  if (!x_.OpenEffect) {
    error = "the plug-in has no OpenEffect";
    return false;
  }
  effect_ = x_.OpenEffect(type);
  if (!effect_) {
    error = "effect type " + std::to_string(type) +
            (type < 13 ? std::string(" (") + kMapFxEffectNames[type] + ") is not built yet" : " does not exist");
    return false;
  }
  type_ = type;
  owned_ = true;
  return true;
}

void MapFxHost::Attach(void* effect, unsigned type) {
  Close();
  effect_ = effect;
  type_ = type;
  owned_ = false;
}

void MapFxHost::Close() {
  if (effect_ && owned_ && x_.CloseEffect) x_.CloseEffect(effect_, type_);
  effect_ = nullptr;
  owned_ = false;
}

bool MapFxHost::DefaultBlock(std::string& error) {
  std::fill(block_.begin(), block_.end(), 0);
  if (!x_.GetDefaultData || !x_.GetDefaultData(block_.data(), type_)) {
    error = "no default block for effect type " + std::to_string(type_);
    return false;
  }
  haveBlock_ = true;
  return true;
}

bool MapFxHost::SetBlock(const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.size() > static_cast<size_t>(kBlockBytes)) {
    error = "a parameter block holds at most 32768 bytes";
    return false;
  }
  std::fill(block_.begin(), block_.end(), 0);
  std::copy(bytes.begin(), bytes.end(), block_.begin());
  haveBlock_ = true;
  return true;
}

void MapFxHost::FillSources(int frame) {
  auto copy = [&](const std::vector<Picture>& clip, std::vector<uint32_t>& buf) {
    const Picture& p = clip[static_cast<size_t>(std::clamp(frame, 0, static_cast<int>(clip.size()) - 1))];
    std::memcpy(buf.data(), p.bgra.data(), buf.size() * 4);
  };
  copy(clipA_, bufA_);
  copy(clipB_, bufB_);
}

int MapFxHost::RequestFrame(int32_t, int32_t frame, void*, void* context) {
  auto* host = static_cast<MapFxHost*>(context);
  host->requests_.push_back(frame);
  host->FillSources(frame);
  return 1;
}

bool MapFxHost::Render(int index, int frameCount, Picture& out, std::string& error) {
  if (!effect_ || !x_.ProcessFrame) {
    error = "no effect is open";
    return false;
  }
  if (clipA_.empty()) {
    error = "no clip is set";
    return false;
  }
  FillSources(index);
  std::fill(bufDst_.begin(), bufDst_.end(), 0);
  FxHostFrame& r = record_;
  r = FxHostFrame{};
  r.frameRate = 30;
  r.frameCount = frameCount;
  r.currentFrame = index;
  r.fieldFlags = fieldFlags;
  r.lowerFieldFirst = lowerFieldFirst;
  r.hostFlags = hostFlags;
  r.width = width_;
  r.height = height_;
  r.strideA = r.strideB = r.strideDst = width_;  // units of 4 bytes
  r.pixelAspect = pixelAspect;
  r.pixelsA = bufA_.data();
  r.pixelsB = bufB_.data();
  r.pixelsDst = bufDst_.data();
  r.paramBlock = haveBlock_ ? block_.data() : nullptr;
  r.callbackContext = this;
  r.frameRequest = &MapFxHost::RequestFrame;
  x_.ProcessFrame(effect_, &r);
  out = Picture(width_, height_);
  std::memcpy(out.bgra.data(), bufDst_.data(), bufDst_.size() * 4);
  return true;
}

}  // namespace fxhost
