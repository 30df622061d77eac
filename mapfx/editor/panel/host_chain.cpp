/*
 * Finds the host's windows by climbing parent links from the panel's parent, and prepares the key
 * messages for the timeline found on the way. The climb ends at the first 0 and leaves the later
 * links 0. The functions keep no state and post nothing themselves.
 */
#include "mapfx/editor/panel/host_chain.h"

namespace fxpanel {

namespace {
constexpr uint32_t kKeyDown = 0x100, kKeyUp = 0x101;
constexpr uint32_t kVkEnd = 0x23, kVkHome = 0x24, kVkDown = 0x28, kVkInsert = 0x2D;
constexpr uint32_t kStylePopup = 0x80000000u, kStyleChild = 0x40000000u;
}  // namespace

HostChain FindHostChain(const HostWindows& windows, HostWindow parent, const char* timelineClass) {
  HostChain c;
  if (!parent) return c;
  c.a1 = windows.Parent(parent);
  if (!c.a1) return c;
  c.a2 = windows.Parent(c.a1);
  if (!c.a2) return c;
  c.a3 = windows.Parent(c.a2);
  c.timeline = windows.FindChild(c.a2, timelineClass);
  return c;
}

HostChain FindHostChain(const HostWindows& windows, HostWindow parent) {
  HostChain c = FindHostChain(windows, parent, "Reriz_TrackView");
  // Asked only when a2 was reached, because the class is looked for among the children of a2.
  if (c.a2 && !c.timeline) c.timeline = windows.FindChild(c.a2, "RerizMedia_TrackView");
  return c;
}

bool IsFloating(uint32_t style) { return (style & kStylePopup) && !(style & kStyleChild); }

uint32_t ClampHostPosition(uint32_t position) { return position >= 10000 ? 9999 : position; }

std::vector<KeyPost> TimelineKeys(int editorMode, int autoAdd) {
  std::vector<KeyPost> keys;
  auto press = [&](uint32_t key, uint32_t down, uint32_t up) {
    keys.push_back({kKeyDown, key, down});
    keys.push_back({kKeyUp, key, up});
  };
  for (int i = 0; i < 8; ++i) press(kVkDown, 0x01500001u, 0xC1500001u);
  // Tests bit 1 of the mode: 2 and 3 pass, 1 does not. With these two keys the list has 22
  // entries, otherwise 18.
  if ((editorMode & 2) && autoAdd) {
    press(kVkEnd, 1, 1);
    press(kVkInsert, 1, 1);
  }
  press(kVkHome, 1, 1);
  return keys;
}

}  // namespace fxpanel
