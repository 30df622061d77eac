// Pre-translation inside any message loop. Our windows often live in a
// loop that is not ours (the host's), which never calls PreTranslateMessage.
// While a window object of this layer exists on a thread, a WH_GETMESSAGE
// hook on that thread offers each message taken from the queue to the
// target window and its ancestors (innermost first); the first that returns
// true swallows the message (it reaches the loop as WM_NULL).
#pragma once

#include <windows.h>

namespace winui {

// Called as window objects are bound to and released from handles.
void HookWindowAdded();
void HookWindowRemoved();

// The pre-translation walk itself, for loops that call it directly.
bool PreTranslate(MSG* msg);

// True while the hook is installed on the calling thread.
bool HookInstalled();

}  // namespace winui
