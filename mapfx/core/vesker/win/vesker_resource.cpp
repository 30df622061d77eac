/*
 * Hands the vesker code a callback that returns a pointer into the module's own mapped resource,
 * so nothing is freed and the module must stay loaded.
 */
#include "mapfx/core/vesker/win/vesker_resource.h"

#include "mapfx/core/vesker/vesker.h"

void FxInstallVeskerResource(HMODULE module, int id) {
  SetVeskerResource([module, id](size_t* size) -> const uint8_t* {
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), "VKG");
    HGLOBAL data = info ? LoadResource(module, info) : nullptr;
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes) return nullptr;
    *size = SizeofResource(module, info);
    return static_cast<const uint8_t*>(bytes);
  });
}
