/*
 * Passes typed reads and writes of named values to one process-wide backend, and holds a map-based
 * backend too. A helper loads the backend pointer once into a local, refuses null arguments and
 * oversized counts before the backend sees them, and turns the outcome into 1 or 0. The backend
 * reports the stored type, and the reading helpers compare it with the type they expect.
 */
#include "mapfx/core/effect/registry.h"

#include <atomic>
#include <cstring>

namespace {

constexpr uint32_t kMaxBytes = 1024;
std::atomic<FxRegistry*> g_registry{nullptr};

// The newline keeps the two parts apart: without it "ab" + "c" and "a" + "bc" would share one key.
// Bytes outside A-Z stay as they are, whatever the locale.
std::string Folded(const char* subKey, const char* name) {
  std::string s = std::string(subKey) + '\n' + name;
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

FxRegistry* FxGetRegistry() { return g_registry.load(); }
void FxSetRegistry(FxRegistry* registry) { g_registry.store(registry); }

int RegWriteBinary(const char* subKey, const char* name, const void* data, uint32_t size) {
  FxRegistry* r = FxGetRegistry();
  if (!r || !subKey || !name || !data || size > kMaxBytes) return 0;
  return r->Set(subKey, name, FxRegBinary, data, size) ? 1 : 0;
}

int RegReadBinary(const char* subKey, const char* name, void* buffer, uint32_t size) {
  FxRegistry* r = FxGetRegistry();
  if (!r || !subKey || !name || !buffer || size > kMaxBytes) return 0;
  uint32_t type = 0;
  // The type is compared after Query has run, so the buffer may already be overwritten when this
  // answers 0.
  return (r->Query(subKey, name, type, buffer, size) && type == FxRegBinary) ? 1 : 0;
}

int RegWriteString(const char* subKey, const char* name, const char* text) {
  FxRegistry* r = FxGetRegistry();
  if (!r || !subKey || !name || !text) return 0;
  size_t len = strnlen(text, kMaxBytes);
  if (len + 1 > kMaxBytes) return 0;
  return r->Set(subKey, name, FxRegSz, text, static_cast<uint32_t>(len + 1)) ? 1 : 0;
}

int RegReadString(const char* subKey, const char* name, char* buffer, uint32_t size) {
  FxRegistry* r = FxGetRegistry();
  if (!r || !subKey || !name || !buffer || size > kMaxBytes || size == 0) return 0;
  // One byte is held back for the terminator, so "abc", stored as 4 bytes, needs a buffer of 5.
  uint32_t type = 0, got = size - 1;
  if (!r->Query(subKey, name, type, buffer, got) || type != FxRegSz) {
    buffer[0] = 0;
    return 0;
  }
  buffer[got] = 0;
  return 1;
}

int RegWriteDword(const char* subKey, const char* name, uint32_t value) {
  FxRegistry* r = FxGetRegistry();
  if (!r || !subKey || !name) return 0;
  return r->Set(subKey, name, FxRegDword, &value, 4) ? 1 : 0;
}

int RegReadDword(const char* subKey, const char* name, uint32_t* value) {
  FxRegistry* r = FxGetRegistry();
  if (!r || !subKey || !name || !value) return 0;
  uint32_t type = 0, size = 4, v = 0;
  // Reading into a local leaves the caller's value untouched on every failure.
  if (!r->Query(subKey, name, type, &v, size) || type != FxRegDword || size != 4) return 0;
  *value = v;
  return 1;
}

bool FxMemoryRegistry::Query(const char* subKey, const char* name, uint32_t& type, void* data, uint32_t& size) {
  auto it = values_.find(Folded(subKey, name));
  // A value that does not fit fails before type, size or data are written.
  if (it == values_.end() || it->second.bytes.size() > size) return false;
  type = it->second.type;
  size = static_cast<uint32_t>(it->second.bytes.size());
  if (size) std::memcpy(data, it->second.bytes.data(), size);
  return true;
}

bool FxMemoryRegistry::Set(const char* subKey, const char* name, uint32_t type, const void* data, uint32_t size) {
  if (readOnly) return false;
  auto& v = values_[Folded(subKey, name)];
  v.type = type;
  v.bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  return true;
}
