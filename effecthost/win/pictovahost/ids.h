// PictovaHost's type library and its dual interface.
#pragma once

#include <windows.h>

#include "effecthost/pictova_classes.h"
#include "platform/dxt/dxt.h"

namespace effecthost::pictova {

inline constexpr const GUID& LIBID_MAINLib = pictova_ids::Library;

// IDXEffect and nothing more.
struct IPlugin : public IDXEffect {};

}  // namespace effecthost::pictova

__CRT_UUID_DECL(effecthost::pictova::IPlugin, 0x8cce0efb, 0xc7f5, 0x4c39, 0x8b, 0xca, 0x08, 0xe6, 0x4e, 0x31, 0x51, 0xbc)
