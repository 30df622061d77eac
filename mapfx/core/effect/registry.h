// Registry access of the map-driven core. Every persistent setting except the
// recently-used lists lives under HKEY_LOCAL_MACHINE and goes through the six
// helpers below; they check their arguments and hand the work to a backend
// (the Windows registry in the product, FxMemoryRegistry in tests). Without a
// backend every helper fails.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum FxRegType : uint32_t { FxRegSz = 1, FxRegBinary = 3, FxRegDword = 4 };

class FxRegistry {
 public:
  virtual ~FxRegistry() = default;
  // Reads a value of HKLM\subKey opened for reading only. `size` is the room
  // at `data` on entry and the stored size on success; a larger value fails.
  virtual bool Query(const char* subKey, const char* name, uint32_t& type, void* data, uint32_t& size) = 0;
  // Creates HKLM\subKey if needed (set-value access only) and stores the value.
  virtual bool Set(const char* subKey, const char* name, uint32_t type, const void* data, uint32_t size) = 0;
};

// The process-wide backend; null until start-up (or a test) sets one.
FxRegistry* FxGetRegistry();
void FxSetRegistry(FxRegistry* registry);

// Each answers nonzero on success. Buffers and byte counts are limited to 1024.
int RegWriteBinary(const char* subKey, const char* name, const void* data, uint32_t size);
int RegReadBinary(const char* subKey, const char* name, void* buffer, uint32_t size);
// Text up to 1023 characters, stored with its terminator.
int RegWriteString(const char* subKey, const char* name, const char* text);
// Reads at most size - 1 bytes and always terminates the buffer.
int RegReadString(const char* subKey, const char* name, char* buffer, uint32_t size);
int RegWriteDword(const char* subKey, const char* name, uint32_t value);
int RegReadDword(const char* subKey, const char* name, uint32_t* value);

// An in-memory registry; keys and value names compare without ASCII case.
class FxMemoryRegistry : public FxRegistry {
 public:
  bool Query(const char* subKey, const char* name, uint32_t& type, void* data, uint32_t& size) override;
  bool Set(const char* subKey, const char* name, uint32_t type, const void* data, uint32_t size) override;
  bool readOnly = false;  // Set fails, as without write access

 private:
  struct Value {
    uint32_t type;
    std::vector<uint8_t> bytes;
  };
  std::map<std::string, Value> values_;
};
