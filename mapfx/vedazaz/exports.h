// The nine exported functions of the plug-in (C calling convention, caller
// clean-up). An effect handle is a CFxEffect* made by FxCreateEffect.
#pragma once

#include "mapfx/core/effect/effect.h"
#include "mapfx/core/host/frame.h"
#include "platform/base/wintypes.h"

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

// Binds an effect for the modal editor: the record's block (loaded, and
// written back as the host block), three whole-frame views on its buffers and
// its timing and callbacks. False for a record that cannot describe its buffers.
bool FxBindEditorEffect(CFxEffect& effect, const FxHostFrame& record, CFxFrame views[3]);
