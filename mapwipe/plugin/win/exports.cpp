// Vovivazo.dll's seven exports by their C names (see Vovivazo.def).
#include <windows.h>

#include "mapwipe/plugin/exports.h"

extern "C" {
// The mapwipe qualifier is needed in each of these wrappers: without it the name would find the
// global wrapper itself and recurse. Arguments and results pass through unchanged, so argument
// checks are left to the callee.
void* OpenEffect() { return mapwipe::OpenEffect(); }
void CloseEffect(void* effect) { mapwipe::CloseEffect(effect); }
void ProcessFrame(void* effect, const FxHostFrameOld* record) { mapwipe::ProcessFrame(effect, record); }
int GetData(void* panel, void* buffer) { return mapwipe::GetData(panel, buffer); }
void SetData(void* panel, void* data, int kind) { mapwipe::SetData(panel, data, kind); }
void* OpenExtDialog(HWND parent, int mode) { return mapwipe::OpenExtDialog(parent, mode); }
void CloseExtDialog(void* panel) { mapwipe::CloseExtDialog(panel); }
}
