// What the effects need of the editor's windows, behind small interfaces the
// Windows shell implements and tests implement in a few lines: the tab dialog
// of an effect's panel, the import/export dialog, the section-preset file
// menu, the find-file dialog and the questions a render may ask. Without
// installed services no window is made, every dialog answers Cancel and
// nothing is asked.
#pragma once

#include <memory>
#include <string>

#include "mapfx/core/effect/control.h"
#include "mapfx/editor/controls/definitions.h"
#include "platform/base/prompt.h"
#include "platform/base/wintypes.h"

namespace fxeffects {

// The section tab dialog (template 290): two caption rows over up to four
// panes, the "Dual Pane" switch (control 1205) and the "UnDo" (1252) and
// "ReDo" (1253) buttons.
class TabDialog {
 public:
  virtual ~TabDialog() = default;
  // The effect's registry key, for the dialog's own values "WideUI" and "Tab2".
  virtual void SetRegistryKey(const char* key) = 0;
  virtual void SetTabCount(int count) = 0;
  virtual void SetTabNames(const char* const names[4]) = 0;  // null: no tab
  // The packed state of GetTabState; a negative one lets the dialog take its registry values.
  virtual void SetCurrentTab(int packedState) = 0;
  virtual void SetSinglePage(int on) = 0;
  virtual bool Create(HWND parent, int x, int y, int width, int height) = 0;
  // Pane window 1..4 in tab order, or null.
  virtual HWND Pane(int index) = 0;
  virtual void SetPaneHelp(int index, int context) = 0;
  virtual void SetCaptionHelp(int context) = 0;  // both caption rows
  virtual int CurrentTab() = 0;                  // of the one-pane tab control
  virtual int SecondTab() = 0;                   // of the second pane in the dual-pane layout
  virtual int DualPane() = 0;
  virtual void EnableButton(int controlID, bool on) = 0;
  virtual void Repaint() = 0;  // without erasing
};

// The section-preset menu: the folder's sub-folders and its files with the extension.
struct FileMenuRequest {
  std::string folder;
  std::string currentFile;  // shown checked (compared in lower case)
  std::string extension;    // ".zkf": the last four characters of a name, in lower case
  int x = 0, y = 0;         // screen pixels
  HWND owner = nullptr;
};

// One row of a file dialog's filter.
struct FileFilterRow {
  const char* label;
  const char* pattern;
};

struct OpenFileRequest {
  std::string initialFolder;
  const char* defaultExtension = nullptr;
  const FileFilterRow* filter = nullptr;
  int filterRows = 0;
  HWND owner = nullptr;
};

class EditorServices {
 public:
  virtual ~EditorServices() = default;
  // A new tab dialog object (no window yet), or null.
  virtual std::unique_ptr<TabDialog> MakeTabDialog() = 0;
  // Runs the "Import / Export Settings" dialog modally over the items; true on OK.
  virtual bool RunSettingsDialog(fxeditor::FxSettingsItem* items, int count, HWND parent) = 0;
  // Tracks the menu; true with the chosen entry's full path.
  virtual bool TrackFileMenu(const FileMenuRequest& request, std::string& chosen) = 0;
  // Screen rectangle of a control's window.
  virtual bool ControlScreenRect(CFxControl* control, int& left, int& top, int& right, int& bottom) = 0;
  // An open-file dialog with the hide-read-only and overwrite-prompt flags; true with the chosen path.
  virtual bool ChooseFile(const OpenFileRequest& request, std::string& chosen) = 0;
  // Message boxes of the render paths; null: nothing is shown.
  virtual fx::Prompt* RenderPrompt() = 0;
};

// The process's services, or null. Set once at start-up (or by a test).
EditorServices* GetEditorServices();
void SetEditorServices(EditorServices* services);

}  // namespace fxeffects
