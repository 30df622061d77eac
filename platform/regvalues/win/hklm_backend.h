// The registry backend of the product: HKEY_LOCAL_MACHINE, each key opened
// with the least access its operation needs (query for reads, set-value for
// writes, created non-volatile when missing).
#pragma once

#include "platform/regvalues/reg_values.h"

namespace fx::regvalues {

class HklmBackend : public Backend {
 public:
  bool Query(const std::string& key, const char* name, uint32_t& type, void* data, uint32_t& size) override;
  bool Set(const std::string& key, const char* name, uint32_t type, const void* data, uint32_t size) override;
};

}  // namespace fx::regvalues
