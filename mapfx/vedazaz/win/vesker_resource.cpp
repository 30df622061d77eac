/*
 * Registers a callback that hands out the resource's own bytes, uncopied.
 */
#include "mapfx/vedazaz/win/vesker_resource.h"

#include "mapfx/core/vesker/vesker.h"

void FxInstallVeskerResource(HMODULE module) {
  SetVeskerResource([module](size_t* size) -> const uint8_t* {
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(497), "VKG");
    HGLOBAL data = info ? LoadResource(module, info) : nullptr;
    const void* bytes = data ? LockResource(data) : nullptr;
    // Any failed step ends here, with size left unset.
    if (!bytes) return nullptr;
    *size = SizeofResource(module, info);
    return static_cast<const uint8_t*>(bytes);
  });
}
