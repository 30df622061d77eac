/*
 * Drives a plug-in effect through a table of function pointers and collects its output as
 * pictures. The clips and an effect must be set before Render; a parameter block is optional.
 * Render refills the source buffers, builds a fresh record that points at them and passes it to
 * the plug-in, which can call back into RequestFrame for other frames meanwhile. Edits to the
 * stored block reach the effect at the next Render. The record holds raw pointers into this
 * object's vectors, so they hold only until the next SetClip.
 */
#include "testhost/mapfx/mapfx_host.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/base/le.h"

namespace fxhost {

const char* const kMapFxEffectNames[13] = {"ZezaRov",   "DevorAdido", "RirodOzedov", "RudeRuduv", "DivorEduze",
                                           "VezozUvev", "DazozeDivov", "ZazurOrara", "VadorOrode", "ZozeDeza",
                                           "ZozeDezaV", "VadorOrodeV", "DizaRozir"};

MapFxHost::MapFxHost(const MapFxExports& exports) : x_(exports), block_(kBlockBytes, 0) {}

MapFxHost::~MapFxHost() { Close(); }

bool MapFxHost::SetClip(SourceClip a, SourceClip b, std::string& error) {
  if (a.empty() || b.empty()) {
    error = "the clip needs at least one frame of each source";
    return false;
  }
  if (a.width() != b.width() || a.height() != b.height()) {
    error = "every frame of the clip must have one size";
    return false;
  }
  // The size is read before the moves below, which can leave a and b empty. The checks above come
  // first so that a refused clip changes no member.
  width_ = a.width();
  height_ = a.height();
  clipA_ = std::move(a);
  clipB_ = std::move(b);
  size_t n = static_cast<size_t>(width_) * height_;
  bufA_.assign(n, 0);
  bufB_.assign(n, 0);
  bufDst_.assign(n, 0);
  return true;
}

bool MapFxHost::SetClip(std::vector<Picture> a, std::vector<Picture> b, std::string& error) {
  SourceClip ca, cb;
  if (a.empty() || b.empty()) {
    error = "the clip needs at least one frame of each source";
    return false;
  }
  // Evaluation stops at the first failure, so the error describes that clip and the current clips
  // stay in place.
  return SourceClip::FromPictures(std::move(a), ca, error) && SourceClip::FromPictures(std::move(b), cb, error) &&
         SetClip(std::move(ca), std::move(cb), error);
}

bool MapFxHost::Open(unsigned type, std::string& error) {
  Close();
  if (!x_.OpenEffect) {
    error = "the plug-in has no OpenEffect";
    return false;
  }
  effect_ = x_.OpenEffect(type);
  if (!effect_) {
    // The comparison with 13 also keeps the index inside the name table.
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
  // An attached effect is only forgotten, since its maker closes it. Clearing the pointer
  // afterwards makes a second Close, such as the destructor's, do nothing.
  if (effect_ && owned_ && x_.CloseEffect) x_.CloseEffect(effect_, type_);
  effect_ = nullptr;
  owned_ = false;
}

bool MapFxHost::DefaultBlock(std::string& error) {
  std::fill(block_.begin(), block_.end(), 0);
  // type_ survives Close, so the defaults can be fetched with no effect open; before any Open or
  // Attach it is 0.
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
  // Rows are packed, so stride and row length are the same number of bytes: 640 pixels give 2560.
  const ptrdiff_t row = static_cast<ptrdiff_t>(width_) * 4;
  clipA_.Write(frame, reinterpret_cast<uint8_t*>(bufA_.data()), row, height_, static_cast<size_t>(row));
  clipB_.Write(frame, reinterpret_cast<uint8_t*>(bufB_.data()), row, height_, static_cast<size_t>(row));
}

int MapFxHost::RequestFrame(int32_t, int32_t frame, void* target, void* context) {
  // A static function has no object of its own; the context is the pointer Render stored in the
  // record.
  auto* host = static_cast<MapFxHost*>(context);
  host->requests_.push_back(frame);
  ++host->calls_;
  const FxHostFrame& r = host->record_;
  // The record keeps pointing at the same two buffers, so this replaces the frame that Render put
  // there.
  if (target == host->effect_) {
    host->FillSources(frame);
  } else {  // a frame buffer of the effect's own: the record's height and stride (a null target takes nothing)
    host->clipA_.Write(frame, static_cast<uint8_t*>(target), static_cast<ptrdiff_t>(r.strideA) * 4, r.height,
                       static_cast<size_t>(r.width) * 4);
  }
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
  requests_.clear();
  FillSources(index);
  // Pixels the effect does not write come out as zero instead of showing the previous frame.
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

namespace {

// Parameter block: 20-byte header (body size at 12, key-block count at 16),
// then key blocks: id, flags, value size, key count, then per key the value,
// a time (flag 2) and an interpolation word (flag 1).
constexpr size_t kHeader = 20, kKeyHeader = 16, kTextBytes = 262;
constexpr uint32_t kTimes = 2, kInterp = 1;

// Returns the whole length of a key block, or 0 when its size or key count is out of range. Two
// 8-byte keys with both flags take 16 + 2 * (8 + 8 + 4) = 56 bytes. The limits cap the result at
// 132624, so it cannot overflow.
size_t KeyBlockSize(const uint8_t* kb) {
  const uint32_t flags = fx::le::U32(kb + 4), size = fx::le::U32(kb + 8), keys = fx::le::U32(kb + 12);
  if (size < 1 || size > 1024 || keys < 1 || keys > 128) return 0;
  return kKeyHeader + size_t{keys} * (size + ((flags & kTimes) ? 8 : 0) + ((flags & kInterp) ? 4 : 0));
}

}  // namespace

bool MapFxHost::KeyBlocks(std::vector<size_t>& offsets) const {
  offsets.clear();
  if (!haveBlock_) return false;
  const uint8_t* b = block_.data();
  // The body length comes from the block itself, so it is capped at the buffer's end.
  const size_t end = std::min<size_t>(kHeader + fx::le::U32(b + 12), block_.size());
  const uint32_t count = fx::le::U32(b + 16);
  size_t at = kHeader;
  for (uint32_t i = 0; i < count && count <= 128; ++i) {
    // The 16 header bytes must fit before KeyBlockSize reads them.
    if (at + kKeyHeader > end) return false;
    const size_t size = KeyBlockSize(b + at);
    if (size == 0 || at + size > end) return false;
    offsets.push_back(at);
    at += size;
  }
  return true;
}

// Rebuilds the body as the bytes before the block, the new block and the bytes after it. The size
// field is kept, so value must have exactly that many bytes. A 56-byte block with two 8-byte keys
// shrinks to 24 and later blocks move up by 32, so offsets taken earlier no longer hold.
bool MapFxHost::ReplaceStatic(size_t at, const std::vector<uint8_t>& value, std::string& error) {
  uint8_t* b = block_.data();
  const size_t old = KeyBlockSize(b + at), bodyEnd = kHeader + fx::le::U32(b + 12);
  std::vector<uint8_t> kb(kKeyHeader);
  std::copy_n(b + at, kKeyHeader, kb.begin());
  // One constant value carries neither a time nor an interpolation word, so both flags go and the
  // key count becomes 1.
  fx::le::PutU32(kb.data() + 4, fx::le::U32(b + at + 4) & ~(kTimes | kInterp));
  fx::le::PutU32(kb.data() + 12, 1);
  kb.insert(kb.end(), value.begin(), value.end());
  std::vector<uint8_t> body(b + kHeader, b + at);
  body.insert(body.end(), kb.begin(), kb.end());
  body.insert(body.end(), b + at + old, b + bodyEnd);
  if (kHeader + body.size() > block_.size()) {
    error = "the parameter block would grow beyond 32768 bytes";
    return false;
  }
  // Clearing first leaves no old bytes behind a body that became shorter.
  std::fill(block_.begin() + kHeader, block_.end(), 0);
  std::copy(body.begin(), body.end(), block_.begin() + kHeader);
  fx::le::PutU32(b + 12, static_cast<uint32_t>(body.size()));
  return true;
}

bool MapFxHost::SetParam(int id, const std::string& text, std::string& error) {
  std::vector<size_t> blocks;
  if (!KeyBlocks(blocks)) {
    error = "the parameter block cannot be read";
    return false;
  }
  for (size_t at : blocks) {
    // Only the first block with this id is changed.
    if (fx::le::I32(block_.data() + at) != id) continue;
    const uint32_t size = fx::le::U32(block_.data() + at + 8);
    std::vector<uint8_t> value(size, 0);
    const char* first = text.data();
    const char* last = first + text.size();
    bool ok = false;
    if (size == 8) {
      double v = 0;
      auto [end, ec] = std::from_chars(first, last, v);
      // The end test refuses trailing text such as "1.5x", and isfinite refuses "inf" and "nan",
      // which from_chars accepts.
      ok = ec == std::errc() && end == last && std::isfinite(v);
      fx::le::PutF64(value.data(), v);
    } else if (size == 4) {
      const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
      int64_t v = 0;
      auto [end, ec] = std::from_chars(first + (hex ? 2 : 0), last, v, hex ? 16 : 10);
      // The range covers signed and unsigned 32-bit values, so -1 and 0xFFFFFFFF are both taken
      // and store the same four bytes.
      ok = ec == std::errc() && end == last && v >= INT32_MIN && v <= UINT32_MAX;
      fx::le::PutU32(value.data(), static_cast<uint32_t>(v));
    } else {
      // Strictly shorter, so a zero byte always ends the text: a 262-byte value holds at most 261
      // characters.
      ok = text.size() < size;
      if (ok) std::copy(text.begin(), text.end(), value.begin());
    }
    if (!ok) {
      error = "parameter " + std::to_string(id) + " does not take '" + text + "'";
      return false;
    }
    return ReplaceStatic(at, value, error);
  }
  error = "the effect has no parameter " + std::to_string(id);
  return false;
}

bool MapFxHost::SetVesker(const std::string& path, std::string& error) {
  // Ids are collected instead of offsets because each SetParam can move the blocks behind the one
  // it rewrites. A block that cannot be walked may leave the list empty and then gets the same
  // error as an effect without such texts.
  std::vector<int> ids;
  std::vector<size_t> blocks;
  if (KeyBlocks(blocks))
    for (size_t at : blocks)
      if (ids.size() < 2 && fx::le::U32(block_.data() + at + 8) == kTextBytes)
        ids.push_back(fx::le::I32(block_.data() + at));
  if (ids.empty()) {
    error = "this effect has no vesker";
    return false;
  }
  for (int id : ids)
    if (!SetParam(id, path, error)) return false;
  return true;
}

}  // namespace fxhost
