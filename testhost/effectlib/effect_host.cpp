/*
 * Plays the host towards a video effect. Describe walks the effect's name, parameters and presets
 * into plain copies; a ParamTableHost built from those parameters then answers the effect's
 * GetParam calls. Values enter the table as defaults, through Apply from a preset row, or as text,
 * either range-checked or raw, and every text path ends in Set. MakeFrame and MakeFrameInfo build
 * the records for a render, and the last two functions give a repeatable picture and a hash to
 * compare results with.
 */
#include "testhost/effectlib/effect_host.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fxhost::effectlib {

using ::effectlib::kIidUnknown;
using ::effectlib::kIidVideoAllocator;
using ::effectlib::kIidVideoHost;

EffectDescription Describe(IVideoEffect* effect) {
  EffectDescription d;
  const char* name = effect->GetName();
  // The length is capped at 256, so a name without a terminator is not read beyond that. Preset
  // names get the same cap.
  d.name = name != nullptr ? std::string(name, strnlen(name, 256)) : std::string();
  for (int i = 0; i < kMaxParams; ++i) {
    ParamInfo info;
    std::memset(&info, 0, sizeof info);
    // Set before the call, so an effect that leaves decimals alone ends up with 1 while its other
    // untouched fields are zero.
    info.decimals = 1;
    if (!effect->GetParamInfo(i, &info)) break;
    // An effect may fill the whole label array; this guarantees a terminator for later readers.
    info.label[sizeof info.label - 1] = '\0';
    d.params.push_back(info);
  }
  for (int p = 0; p < kMaxPresets; ++p) {
    const char* preset = effect->GetPresetName(p);
    if (preset == nullptr) break;
    d.preset_names.emplace_back(preset, strnlen(preset, 256));
  }
  for (size_t p = 0; p < d.preset_names.size(); ++p) {
    std::vector<ParamValue> row(d.params.size(), ParamValue::Word(0));
    for (size_t k = 0; k < d.params.size(); ++k) {
      // The effect writes into a separate cell, so a call that writes something and then refuses
      // still leaves zero in the row.
      ParamValue cell = ParamValue::Word(0);
      if (effect->GetPresetValue(static_cast<int>(p), static_cast<int>(k), &cell)) row[k] = cell;
    }
    d.preset_cells.push_back(std::move(row));
  }
  return d;
}

// kinds_ and values_ grow together and keep the same length, which is why a bounds check on either
// one covers both.
ParamTableHost::ParamTableHost(const std::vector<ParamInfo>& params) {
  for (const ParamInfo& p : params) {
    kinds_.push_back(p.kind);
    values_.push_back(p.default_value);
  }
}

HRESULT ParamTableHost::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // The allocator is a separate object with its own count, so the reference is taken on it and not
  // on this host.
  if (fx::SameGuid(iid, kIidVideoAllocator)) {
    if (allocator_ == nullptr) return E_NOINTERFACE;
    allocator_->AddRef();
    *out = allocator_;
    return S_OK;
  }
  if (!fx::SameGuid(iid, kIidUnknown) && !fx::SameGuid(iid, kIidVideoHost)) return E_NOINTERFACE;
  AddRef();
  *out = static_cast<IVideoHost*>(this);
  return S_OK;
}

ULONG ParamTableHost::AddRef() { return ++references_; }
// Stops at zero, as the unsigned count would otherwise wrap. Nothing is deleted here, whatever the
// count.
ULONG ParamTableHost::Release() { return references_ > 0 ? --references_ : 0; }

bool ParamTableHost::GetParam(int index, void* value, int kind) {
  // Logged before the checks, so reads() also shows requests that were refused.
  reads_.push_back(index);
  // As unsigned, -1 becomes 4294967295, so one comparison refuses negative and too large indices
  // alike.
  if (value == nullptr || static_cast<unsigned>(index) >= kinds_.size()) return false;
  if (kind != kinds_[static_cast<size_t>(index)]) return false;
  // Copies a full ParamValue whatever the kind, so the caller's buffer must have room for all of
  // it, even for a check box.
  std::memcpy(value, values_[static_cast<size_t>(index)].bytes, sizeof(ParamValue));
  return true;
}

bool ParamTableHost::Set(int index, ParamValue v) {
  if (static_cast<unsigned>(index) >= values_.size()) return false;
  values_[static_cast<size_t>(index)] = v;
  return true;
}

namespace {

bool ParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an older error would spoil the test
  // below. That test also wants the whole text used up: "0.5x" fails, as do "1e999" and "nan".
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end != nullptr && *end == '\0' && std::isfinite(out);
}

bool ParseInt(const std::string& text, int base, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // Base 0 lets the prefix decide: "0x10" is 16, "010" is octal 8 and "10" is ten.
  out = std::strtol(text.c_str(), &end, base);
  return errno == 0 && end != nullptr && *end == '\0';
}

// Any float, NaN and the infinities spelled out; a finite value beyond a float is refused.
bool ParseRawFloat(const std::string& text, float& out) {
  // from_chars accepts no leading plus sign, so one is stepped over when more text follows.
  const char* first = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
  auto [end, ec] = std::from_chars(first, text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && first != end;
}

// Any 32-bit word: decimal (negative too) or 0x hexadecimal.
bool ParseRawWord(const std::string& text, uint32_t& out) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  // from_chars takes no 0x prefix either, so it is skipped. More than 32 bits of hexadecimal comes
  // back as a range error.
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  if (hex) {
    auto [end, ec] = std::from_chars(first, last, out, 16);
    return ec == std::errc() && end == last;
  }
  // Read as 64 bits so that signed and unsigned spellings both fit: -1 and 4294967295 are each
  // stored as 0xFFFFFFFF.
  int64_t v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last || first == last || v < INT32_MIN || v > UINT32_MAX) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

bool ParamTableHost::SetRawFromText(int index, const std::string& text, std::string& error) {
  if (static_cast<unsigned>(index) >= kinds_.size()) {
    error = "parameter " + std::to_string(index) + " does not exist (the effect has " +
            std::to_string(kinds_.size()) + ")";
    return false;
  }
  const int kind = kinds_[static_cast<size_t>(index)];
  float x = 0, y = 0;
  uint32_t w = 0;
  const size_t comma = text.find(',');
  switch (kind) {
    case ::effectlib::kKindSlider:
      if (ParseRawFloat(text, x)) return Set(index, ParamValue::Slider(x));
      error = "parameter " + std::to_string(index) + " is a slider: give a float (nan, inf and -inf too)";
      return false;
    case ::effectlib::kKindPoint:
      // Split at the first comma. With "1,2,3" the second part is "2,3", which does not parse as
      // one float, so the point is refused.
      if (comma != std::string::npos && ParseRawFloat(text.substr(0, comma), x) &&
          ParseRawFloat(text.substr(comma + 1), y))
        return Set(index, ParamValue::Point(x, y));
      error = "parameter " + std::to_string(index) + " is a point: give x,y as floats (nan, inf and -inf too)";
      return false;
    case ::effectlib::kKindMenu:
    case ::effectlib::kKindColour:
    case ::effectlib::kKindCheck:
      if (ParseRawWord(text, w)) return Set(index, ParamValue::Word(w));
      error = "parameter " + std::to_string(index) + " takes a 32-bit word (decimal or 0x hexadecimal)";
      return false;
    default:
      error = "parameter " + std::to_string(index) + " carries no value";
      return false;
  }
}

bool ParamTableHost::SetFromText(int index, const std::string& text, std::string& error) {
  if (static_cast<unsigned>(index) >= kinds_.size()) {
    error = "parameter " + std::to_string(index) + " does not exist (the effect has " +
            std::to_string(kinds_.size()) + ")";
    return false;
  }
  const int kind = kinds_[static_cast<size_t>(index)];
  double d = 0.0, e = 0.0;
  long n = 0;
  switch (kind) {
    case ::effectlib::kKindSlider:
      // The range is tested on the double, before it is narrowed to float.
      if (ParseDouble(text, d) && d >= 0.0 && d <= 1.0) return Set(index, ParamValue::Slider(static_cast<float>(d)));
      error = "parameter " + std::to_string(index) + " is a slider: give a stored value from 0 to 1";
      return false;
    case ::effectlib::kKindMenu:
      if (ParseInt(text, 10, n) && n >= 0 && n < 10) return Set(index, ParamValue::Menu(static_cast<int32_t>(n)));
      error = "parameter " + std::to_string(index) + " is a menu: give an item number";
      return false;
    case ::effectlib::kKindColour:
      if (text.size() == 7 && text[0] == '#' && ParseInt(text.substr(1), 16, n)) {
        const uint32_t rgb = static_cast<uint32_t>(n);  // #RRGGBB
        // The stored word has red in the low byte, so red and blue trade places: #FF8000 is stored
        // as 0x0080FF.
        return Set(index, ParamValue::Colour(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16)));
      }
      // Without the # the number is taken as stored, with no swap: 255 and 0xFF both mean pure
      // red.
      if (ParseInt(text, 0, n) && n >= 0 && n <= 0xFFFFFF) return Set(index, ParamValue::Colour(static_cast<uint32_t>(n)));
      error = "parameter " + std::to_string(index) + " is a colour: give 0xBBGGRR or #RRGGBB";
      return false;
    case ::effectlib::kKindCheck:
      if (text == "0" || text == "1") return Set(index, ParamValue::Check(text == "1"));
      error = "parameter " + std::to_string(index) + " is a check box: give 0 or 1";
      return false;
    case ::effectlib::kKindPoint: {
      const size_t comma = text.find(',');
      if (comma != std::string::npos && ParseDouble(text.substr(0, comma), d) && ParseDouble(text.substr(comma + 1), e) &&
          d >= 0.0 && d <= 1.0 && e >= 0.0 && e <= 1.0) {
        return Set(index, ParamValue::Point(static_cast<float>(d), static_cast<float>(e)));
      }
      error = "parameter " + std::to_string(index) + " is a point: give x,y from 0 to 1";
      return false;
    }
    default:
      error = "parameter " + std::to_string(index) + " carries no value";
      return false;
  }
}

void ParamTableHost::Apply(const EffectDescription& description, int preset) {
  // An unknown preset, negative ones included, leaves the table as it is.
  if (static_cast<unsigned>(preset) >= description.preset_cells.size()) return;
  const auto& row = description.preset_cells[static_cast<size_t>(preset)];
  // Stops at the shorter of row and table, so a description with another parameter count can't
  // write outside values_. Kinds are not compared; the description should be the one the table was
  // built from.
  for (size_t k = 0; k < row.size() && k < values_.size(); ++k) values_[k] = row[k];
}

VideoFrame MakeFrame(uint8_t* data, int width, int height, int stride, int bytes_per_pixel) {
  VideoFrame f;
  // Clears the fields not assigned below, so the effect sees zeros there and not stack contents.
  std::memset(&f, 0, sizeof f);
  f.data = data;
  f.width = width;
  f.height = height;
  f.stride = stride;
  f.bytes_per_pixel = bytes_per_pixel;
  return f;
}

FrameInfo MakeFrameInfo(double progress, double time, double rate) {
  FrameInfo info;
  std::memset(&info, 0, sizeof info);
  info.size = static_cast<int32_t>(sizeof(FrameInfo));
  info.valid_mask = 31;
  info.progress = progress;
  info.time = time;
  // Derived from the two arguments: 2 seconds at progress 0.25 gives a duration of 8. At progress
  // 0 there is nothing to divide by, so it is 1.
  info.duration = progress > 0.0 ? time / progress : 1.0;
  info.frame_rate = rate;
  const double frame = time * rate;
  // Converting a double that doesn't fit an int32 is undefined, so such values, and NaN, become 0.
  // Otherwise the fraction is dropped: 1.5 seconds at 25 frames per second is frame 37.
  info.frame_number = frame > 0.0 && frame < 2147483647.0 ? static_cast<int32_t>(frame) : 0;
  info.closing = 3;
  return info;
}

std::vector<uint8_t> FixturePicture(int width, int height) {
  std::vector<uint8_t> p(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* q = &p[(static_cast<size_t>(y) * width + x) * 4];
      // Rises from 0 to 255 across the width; a width of 1 divides by 1 instead of 0. Changing any
      // of these formulas changes every hash taken from the picture.
      q[0] = static_cast<uint8_t>((x * 255) / (width > 1 ? width - 1 : 1));
      q[1] = static_cast<uint8_t>((y * 255) / (height > 1 ? height - 1 : 1));
      q[2] = static_cast<uint8_t>(((x / 8 + y / 8) % 2) ? 220 : 30);
      // Alpha stays between 128 and 255, so no pixel is fully transparent.
      q[3] = static_cast<uint8_t>(128 + (x * 7 + y * 3) % 128);
    }
  }
  return p;
}

uint64_t Fnv1a(const uint8_t* data, size_t size) {
  uint64_t h = 14695981039346656037ull;
  // The xor comes before the multiplication, which is what sets FNV-1a apart from FNV-1. The
  // product wraps at 64 bits by design, and an empty block returns the starting value.
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

}  // namespace fxhost::effectlib
