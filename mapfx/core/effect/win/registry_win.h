// The registry backend of the product: HKEY_LOCAL_MACHINE, each key opened
// with the least access its operation needs.
#pragma once

#include "mapfx/core/effect/registry.h"

class FxWinRegistry : public FxRegistry {
 public:
  bool Query(const char* subKey, const char* name, uint32_t& type, void* data, uint32_t& size) override;
  bool Set(const char* subKey, const char* name, uint32_t type, const void* data, uint32_t size) override;
};
