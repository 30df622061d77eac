// What the wipe asks of the editor's section tab dialog (four panes Edge,
// Depth, PIP and Prefs, the layout switch and the Undo and Redo buttons).
// The editor's library installs a maker at start-up; without one no tab
// dialog can be made and the wipe builds no controls.
#pragma once

#include <memory>

#include "platform/base/wintypes.h"

namespace mapwipe {

enum SectionPane : int { kEdgePane = 0, kDepthPane, kPipPane, kPrefsPane, kSectionPanes };

class SectionTabs {
 public:
  virtual ~SectionTabs() = default;
  // The saved state word, before Create; without one the dialog takes its registry values.
  virtual void SetTabState(int state) = 0;
  // A child of `parent`; false when it cannot be made.
  virtual bool Create(HWND parent) = 0;
  virtual void Place(int x, int y, int width, int height) = 0;
  // Pane 0..3, or null.
  virtual HWND Pane(int index) = 0;
  virtual void SetPaneHelp(int index, int context) = 0;
  virtual void SetTabsHelp(int context) = 0;  // both tab controls
  // Bits 0-3 the left selection, 4-7 the right one, bit 8 the dual-pane layout.
  virtual int GetTabState() = 0;
  virtual void EnableUndoButton(int on) = 0;
  virtual void EnableRedoButton(int on) = 0;
  virtual void Invalidate() = 0;  // without erasing
};

using SectionTabsMaker = std::unique_ptr<SectionTabs> (*)();
// Set once at start-up (or by a test); null: none.
void SetSectionTabsMaker(SectionTabsMaker maker);
SectionTabsMaker GetSectionTabsMaker();

}  // namespace mapwipe
