/*
 * Stores and fetches typed values under one process-wide key through a replaceable backend. The
 * public functions check pointers and sizes, then pass through Write or Read, which load the
 * configured key and backend and fail while either is null. Read also demands the expected type.
 * MemoryBackend implements the same interface over a map.
 */
#include "platform/regvalues/reg_values.h"

#include <atomic>
#include <cstring>

#include "platform/base/ascii.h"

namespace fx::regvalues {

namespace {

// Both are borrowed pointers: the key text and the backend must outlive their configuration.
std::atomic<const char*> g_key{nullptr};
std::atomic<Backend*> g_backend{nullptr};

// The newline keeps key and name apart, so "ab" with "c" differs from "a" with "bc".
std::string MemoryName(const std::string& key, const char* name) { return AsciiLower(key) + '\n' + AsciiLower(name); }

bool Write(const char* name, uint32_t type, const void* data, uint32_t size) {
  const char* key = g_key.load();
  Backend* b = g_backend.load();
  // The null tests must come first, since Set takes the key as a std::string, which cannot be
  // built from null.
  return name && key && b && b->Set(key, name, type, data, size);
}

// A read of `size` bytes at most into `data`; the stored type must be `type`.
bool Read(const char* name, uint32_t type, void* data, uint32_t& size) {
  const char* key = g_key.load();
  Backend* b = g_backend.load();
  uint32_t stored = 0;
  return name && key && b && b->Query(key, name, stored, data, size) && stored == type;
}

}  // namespace

bool MemoryBackend::Query(const std::string& key, const char* name, uint32_t& type, void* data, uint32_t& size) {
  const auto it = values_.find(MemoryName(key, name));
  // Refused before type, size or data is touched.
  if (it == values_.end() || it->second.bytes.size() > size) return false;
  type = it->second.type;
  size = static_cast<uint32_t>(it->second.bytes.size());
  if (size) std::memcpy(data, it->second.bytes.data(), size);
  return true;
}

bool MemoryBackend::Set(const std::string& key, const char* name, uint32_t type, const void* data, uint32_t size) {
  if (read_only) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  values_[MemoryName(key, name)] = {type, std::vector<uint8_t>(p, p + size)};
  ++writes_;
  return true;
}

bool MemoryBackend::Has(const std::string& key, const char* name) const {
  return values_.count(MemoryName(key, name)) != 0;
}

void Configure(const char* fixed_key, Backend* backend) {
  g_key = fixed_key;
  g_backend = backend;
}

Backend* CurrentBackend() { return g_backend.load(); }

int RegWriteBlock(const char* name, const void* data, uint32_t size) {
  if (!data || size > kMaxValueBytes) return 0;
  return Write(name, kRegBinary, data, size) ? 1 : 0;
}

int RegReadBlock(const char* name, void* buffer, uint32_t size) {
  if (!buffer || size > kMaxValueBytes) return 0;
  // size is a by-value copy, so a shorter stored block succeeds without its length reaching the
  // caller.
  return Read(name, kRegBinary, buffer, size) ? 1 : 0;
}

int RegWriteString(const char* name, const char* text) {
  if (!text) return 0;
  const size_t n = std::strlen(text) + 1;
  if (n > kMaxValueBytes) return 0;
  return Write(name, kRegSz, text, static_cast<uint32_t>(n)) ? 1 : 0;
}

int RegReadString(const char* name, char* buffer, uint32_t size) {
  if (!buffer || size == 0 || size > kMaxValueBytes) return 0;
  char text[kMaxValueBytes + 1];
  uint32_t n = size;
  if (!Read(name, kRegSz, text, n)) return 0;
  const void* end = std::memchr(text, 0, n);
  if (!end) {
    // Eight unterminated bytes read with room for 16 get their zero at text[8]; with room for 8
    // the read fails.
    if (n == size) return 0;  // no room left for the terminator
    text[n] = 0;
  }
  std::memcpy(buffer, text, std::strlen(text) + 1);
  return 1;
}

int RegWriteDword(const char* name, uint32_t value) { return Write(name, kRegDword, &value, sizeof value) ? 1 : 0; }

int RegReadDword(const char* name, uint32_t* out) {
  if (!out) return 0;
  // Reading into a local keeps *out unchanged when the type or length turns out wrong.
  uint32_t v = 0, n = sizeof v;
  if (!Read(name, kRegDword, &v, n) || n != sizeof v) return 0;
  *out = v;
  return 1;
}

}  // namespace fx::regvalues
