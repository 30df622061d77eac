// KelvoranHost's type library and its dual interface.
#pragma once

#include <windows.h>

#include "effecthost/kelvoran_classes.h"
#include "platform/dxt/dxt.h"

namespace effecthost::kelvoran {

inline constexpr const GUID& LIBID_MAINLib = kelvoran_ids::Library;

// IDXEffect and nothing more.
struct IPlugin : public IDXEffect {};

}  // namespace effecthost::kelvoran

__CRT_UUID_DECL(effecthost::kelvoran::IPlugin, 0x9e94a7d8, 0x92be, 0x44ad, 0xab, 0x8a, 0x41, 0x01, 0x72, 0xb3, 0xdc, 0xf4)
