// Registry value functions over one fixed key per deliverable: small
// settings (placements, switches, paths) as REG_BINARY, REG_SZ and REG_DWORD
// values. The wipe keeps them under
// "SOFTWARE\Vuriroz Software\Vovivazo 2.5V\1.0", the library program under
// "SOFTWARE\Vuriroz Software\ZeravivE\1.0\KH", both in HKEY_LOCAL_MACHINE.
//
// The functions check their arguments and hand the work to a backend: the
// Windows registry in the product (win/hklm_backend.h), MemoryBackend in
// tests. No key stays open between calls. Each returns 1 on success, 0 on
// failure; until Configure has given a key and a backend, every call fails.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fx::regvalues {

enum ValueType : uint32_t { kRegSz = 1, kRegBinary = 3, kRegDword = 4 };

// Largest REG_BINARY value, and largest REG_SZ value with its terminator.
constexpr uint32_t kMaxValueBytes = 1024;

class Backend {
 public:
  virtual ~Backend() = default;
  // Reads value `name` of `key`, opened for querying only and never created.
  // `size` is the room at `data` on entry and the stored size on success; a
  // value larger than the room fails.
  virtual bool Query(const std::string& key, const char* name, uint32_t& type, void* data, uint32_t& size) = 0;
  // Creates `key` when it is missing (set-value access only) and stores the value.
  virtual bool Set(const std::string& key, const char* name, uint32_t type, const void* data, uint32_t size) = 0;
};

// The registry in memory; keys and value names compare without ASCII case.
class MemoryBackend : public Backend {
 public:
  bool Query(const std::string& key, const char* name, uint32_t& type, void* data, uint32_t& size) override;
  bool Set(const std::string& key, const char* name, uint32_t type, const void* data, uint32_t size) override;
  bool Has(const std::string& key, const char* name) const;
  size_t writes() const { return writes_; }
  bool read_only = false;  // Set fails, as without write access

 private:
  struct Value {
    uint32_t type;
    std::vector<uint8_t> bytes;
  };
  std::map<std::string, Value> values_;
  size_t writes_ = 0;
};

// Sets the process's fixed key (kept by pointer: pass a constant) and
// backend; null for either turns every function off again.
void Configure(const char* fixed_key, Backend* backend);
Backend* CurrentBackend();

int RegWriteBlock(const char* name, const void* data, uint32_t size);
int RegReadBlock(const char* name, void* buffer, uint32_t size);
// The text with its terminator, strlen + 1 bytes, at most kMaxValueBytes.
int RegWriteString(const char* name, const char* text);
// Reads into `buffer` (`size` at most kMaxValueBytes); on success the text
// is always terminated inside the buffer, also when it was stored without
// a terminator.
int RegReadString(const char* name, char* buffer, uint32_t size);
int RegWriteDword(const char* name, uint32_t value);
// `out` is left as it was on failure.
int RegReadDword(const char* name, uint32_t* out);

}  // namespace fx::regvalues
