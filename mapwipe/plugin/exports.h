// The seven exported functions of Vovivazo as plain functions (the DLL's
// win/exports.cpp gives them their C names). An effect handle is a CFxYM*,
// a panel handle the panel the start-up's maker made (an ExtPanel). None
// throws; without a panel maker no panel opens.
#pragma once

#include "mapwipe/plugin/host_frame_old.h"
#include "platform/base/wintypes.h"

namespace mapwipe {

void* OpenEffect();
void CloseEffect(void* effect);
// Renders one frame into the record's destination; nothing for null
// arguments, a size that is not positive, a stride shorter than a row, or
// buffers beyond what 32-bit sizes can hold.
void ProcessFrame(void* effect, const FxHostFrameOld* record);
// The buffer must hold 0x8000 bytes (the host's contract).
int GetData(void* panel, void* buffer);
void SetData(void* panel, void* data, int kind);
void* OpenExtDialog(HWND parent, int mode);
void CloseExtDialog(void* panel);

// A record whose geometry can describe its buffers.
bool RecordUsable(const FxHostFrameOld& record);

}  // namespace mapwipe
