// The nine exported functions of the plug-in (C calling convention, caller
// clean-up) and the factory by effect type. An effect handle is a CFxEffect*.
#pragma once

#include "mapfx/core/effect.h"
#include "mapfx/core/frame.h"
#include "platform/base/wintypes.h"

// The effect of a type 0..12, or null (also for a type whose effect is not built yet).
CFxEffect* FxCreateEffect(unsigned type);

extern "C" {
void* OpenEffect(unsigned type);
void CloseEffect(void* effect, unsigned type);
void ProcessFrame(void* effect, const FxHostFrame* record);
// Writes the default block of a type; answers 1 whenever the effect could be
// made, also when its block does not fit (the buffer is then untouched).
int GetDefaultData(void* buffer, unsigned type);
void* OpenExtDialog(HWND parent, int editorMode, unsigned type);
void CloseExtDialog(void* panel);
int GetData(void* panel, void* buffer);
void SetData(void* panel, void* data, int kind);
int DoExtDialog(void* reserved, const FxHostFrame* record, unsigned type);
}

// A record whose geometry cannot describe its buffers (width or height not
// positive, a stride shorter than a row) is refused.
bool FxRecordUsable(const FxHostFrame& record);
