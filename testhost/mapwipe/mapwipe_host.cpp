/*
 * Plays the host for a wipe effect reached through a table of function pointers. SetSources keeps
 * two pictures and sizes the pixel buffers, Open creates the effect, and Render fills the buffers
 * and the frame record, calls ProcessFrame and copies the result out. Render needs both earlier
 * steps; a parameter block is optional. BuildWipeBlock turns pairs of id and text into bytes that
 * SetBlock accepts, and WipeSettings offers named lists of such pairs.
 */
#include "testhost/mapwipe/mapwipe_host.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "mapfx/core/params/param.h"
#include "mapwipe/effect/param_table.h"
#include "platform/base/le.h"

namespace fxhost {

bool MapWipeHost::SetSources(const Picture& a, const Picture& b, std::string& error) {
  // Checked before anything is stored, so a refused pair leaves the earlier sources and buffers in
  // place.
  if (a.width <= 0 || a.height <= 0 || a.width != b.width || a.height != b.height) {
    error = "both sources need one size";
    return false;
  }
  a_ = a;
  b_ = b;
  width_ = a.width;
  height_ = a.height;
  const size_t n = static_cast<size_t>(width_) * height_;
  bufA_.assign(n, 0);
  bufB_.assign(n, 0);
  bufDst_.assign(n, 0);
  return true;
}

bool MapWipeHost::Open(std::string& error) {
  // Releases an effect that is still open, so that opening again does not lose its handle.
  Close();
  effect_ = x_.OpenEffect ? x_.OpenEffect() : nullptr;
  if (!effect_) error = "OpenEffect made no effect";
  return effect_ != nullptr;
}

void MapWipeHost::Close() {
  if (effect_ && x_.CloseEffect) x_.CloseEffect(effect_);
  effect_ = nullptr;
}

bool MapWipeHost::SetBlock(const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.size() > block_.size()) {
    error = "a parameter block holds at most 32768 bytes";
    return false;
  }
  // Clears the whole block first; otherwise the tail of a longer earlier block would stay behind a
  // shorter new one.
  std::fill(block_.begin(), block_.end(), 0);
  std::copy(bytes.begin(), bytes.end(), block_.begin());
  haveBlock_ = true;
  return true;
}

bool MapWipeHost::Render(int index, int frameCount, Picture& out, std::string& error) {
  if (!effect_ || !x_.ProcessFrame || a_.width == 0) {
    error = "no effect is open or no sources are set";
    return false;
  }
  for (int y = 0; y < height_; ++y) {
    // The same BufferRow mapping is applied when the result is read back, so the output has the
    // row order of the sources whichever way the buffers run. Refilling on each call also discards
    // anything the effect wrote into them.
    const size_t row = static_cast<size_t>(BufferRow(y)) * width_;
    std::memcpy(&bufA_[row], a_.row(y), static_cast<size_t>(width_) * 4);
    std::memcpy(&bufB_[row], b_.row(y), static_cast<size_t>(width_) * 4);
  }
  // Pixels the effect does not write come out as 0 instead of showing the previous render.
  std::fill(bufDst_.begin(), bufDst_.end(), 0);
  FxHostFrameOld& r = record_;
  r = FxHostFrameOld{};
  r.frameCount = frameCount;
  r.currentFrame = index;
  r.bottomUp = bottomUp;
  r.mode = mode;
  r.width = width_;
  r.height = height_;
  r.strideA = r.strideB = r.strideDst = width_;
  r.pixelsA = mode == 3 ? nullptr : bufA_.data();
  r.pixelsB = bufB_.data();
  r.pixelsDst = bufDst_.data();
  r.paramBlock = haveBlock_ ? block_.data() : nullptr;
  r.pixelAspect = pixelAspect;
  x_.ProcessFrame(effect_, &r);
  out = Picture(width_, height_);
  for (int y = 0; y < height_; ++y)
    std::memcpy(out.row(y), &bufDst_[static_cast<size_t>(BufferRow(y)) * width_], static_cast<size_t>(width_) * 4);
  return true;
}

namespace {

const mapwipe::WipeParamRow* RowOf(int id) {
  for (const auto& r : mapwipe::kWipeParams)
    if (r.id == id) return &r;
  return nullptr;
}

// Accepts a value only if the whole text is used: "12px" stops early and fails, as do empty text
// and numbers out of range. Integers may be hexadecimal: "0x10" skips two characters and reads 16,
// because from_chars does not take the prefix itself. For floating-point types "inf" and "nan" are
// refused.
template <typename T>
bool Parse(const std::string& s, T& v) {
  const char* b = s.data();
  const char* e = b + s.size();
  int base = 10;
  if constexpr (std::is_integral_v<T>) {
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) b += 2, base = 16;
    auto [end, ec] = std::from_chars(b, e, v, base);
    return ec == std::errc() && end == e && b != e;
  } else {
    auto [end, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && end == e && b != e && std::isfinite(v);
  }
}

}  // namespace

// Each pair becomes one record of four 32-bit numbers and the value, appended after the header in
// the order given. On failure block may hold a partial result and must not be used.
bool BuildWipeBlock(const std::vector<std::pair<int, std::string>>& params, std::vector<uint8_t>& block,
                    std::string& error) {
  using namespace fx::le;
  block.assign(kFxParamBlockHeader, 0);
  for (const auto& [id, text] : params) {
    const mapwipe::WipeParamRow* row = RowOf(id);
    if (!row || id == mapwipe::kEdgeColors) {
      error = "the wipe takes no --param " + std::to_string(id);
      return false;
    }
    // A double record takes 16 + 8 = 24 bytes and a plain integer 16 + 4 = 20; text and special
    // values take the size set in the table.
    const int size = row->type == FxTypeDouble ? 8 : row->type == FxTypeText || row->type == FxTypeSpecial ? row->size : 4;
    std::vector<uint8_t> key(16 + static_cast<size_t>(size), 0);
    PutI32(key.data(), id);
    PutI32(key.data() + 4, row->blockFlags & FxKeyLerp);
    PutI32(key.data() + 8, size);
    PutI32(key.data() + 12, 1);
    bool ok = true;
    if (row->type == FxTypeDouble) {
      double v = 0;
      ok = Parse(text, v);
      PutF64(key.data() + 16, v);
    } else if (row->type == FxTypeText) {
      // Leaves at least two zero bytes after the text: a size of 16 admits up to 14 characters.
      ok = text.size() < static_cast<size_t>(size) - 1;
      if (ok) std::memcpy(key.data() + 16, text.data(), text.size());
    } else if (row->type == FxTypeSpecial) {
      // Only the first four value bytes are set; the rest of the record stays zero.
      uint32_t v = 0;
      ok = Parse(text, v);
      PutU32(key.data() + 16, v);
    } else {
      int32_t v = 0;
      ok = Parse(text, v);
      PutI32(key.data() + 16, v);
    }
    if (!ok) {
      error = "--param " + std::to_string(id) + " cannot take '" + text + "'";
      return false;
    }
    block.insert(block.end(), key.begin(), key.end());
  }
  if (block.size() > static_cast<size_t>(kFxParamBlockMax)) {
    error = "the parameters do not fit a parameter block";
    return false;
  }
  PutI32(block.data(), 1);
  // The length excludes the header, so a single double parameter gives length 24 and count 1. An
  // id given twice is stored and counted twice.
  PutI32(block.data() + 12, static_cast<int32_t>(block.size() - kFxParamBlockHeader));
  PutI32(block.data() + 16, static_cast<int32_t>(params.size()));
  return true;
}

// The list is built on the first call and shared afterwards. Values are text because they go
// through the same parsing as typed parameters, which allows the hexadecimal colour.
const std::vector<WipeSetting>& WipeSettings() {
  using namespace mapwipe;
  static const std::vector<WipeSetting> settings = {
      {"hard cut", {{kSoftness, "0"}}},
      {"soft edge", {{kSoftness, "60"}, {kMaskSoftness, "30"}}},
      {"glow", {{kSoftness, "10"}, {kGlowType, "1"}, {kGlowTransparency, "100"}, {kGlowSoftness, "80"},
                {kGlowColor, "0x00FF40FF"}}},
      {"border", {{kSoftness, "5"}, {kEdgeWidth, "12"}, {kEdgeSoftness, "20"}, {kEdgeLight, "0"}}},
      {"picture in picture",
       {{kMode, "1"}, {kMaskX, "0.2"}, {kMaskY, "0.15"}, {kMaskScale, "60"}, {kSoftness, "8"}, {kEdgeWidth, "6"}}},
      {"bevel", {{kSoftness, "15"}, {kBevelType, "1"}, {kLite, "80"}, {kBevelSoftness, "40"}, {kShift, "30"}}},
  };
  return settings;
}

}  // namespace fxhost
