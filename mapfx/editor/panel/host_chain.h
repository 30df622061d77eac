// The host's windows around the embedded panel, apart from the window system:
// the panel's parent P, A1 = parent of P, A2 = parent of A1, A3 = parent of A2
// (the host's floating effect window), and the timeline window, a child of A2.
#pragma once

#include <cstdint>
#include <vector>

namespace fxpanel {

using HostWindow = uintptr_t;  // 0: none

// What the chain needs of the window system.
class HostWindows {
 public:
  virtual ~HostWindows() = default;
  virtual HostWindow Parent(HostWindow w) const = 0;
  // The first child of `w` of window class `className` with an empty title.
  virtual HostWindow FindChild(HostWindow w, const char* className) const = 0;
};

struct HostChain {
  HostWindow a1 = 0, a2 = 0, a3 = 0;
  HostWindow timeline = 0;  // "Reriz_TrackView", else "RerizMedia_TrackView", in A2
};

// Follows the links from `parent` as far as they go.
HostChain FindHostChain(const HostWindows& windows, HostWindow parent);
// The same with a timeline window of the one class `timelineClass`.
HostChain FindHostChain(const HostWindows& windows, HostWindow parent, const char* timelineClass);

// A window with the pop-up style bit and without the child bit floats.
bool IsFloating(uint32_t style);

// The host's position for the panel: values of 10000 and above become 9999.
// The compare is unsigned, so a negative value from the host becomes 9999 too.
uint32_t ClampHostPosition(uint32_t position);

struct KeyPost {
  uint32_t message;  // 0x100 key down, 0x101 key up
  uint32_t key;      // virtual-key code
  uint32_t lParam;
};

// The keys posted to the timeline window when the panel opens: eight presses
// of Down, End and Insert when the editor mode has bit 1 and "AutoAdd" is on,
// then Home.
std::vector<KeyPost> TimelineKeys(int editorMode, int autoAdd);

}  // namespace fxpanel
