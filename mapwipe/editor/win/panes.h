// The editor window's three child views (placement preview, transport bar,
// keyframe graph pane) as the editor sees them, and the editor messages they
// and the controls send. The library installs a maker for the real panes;
// without one the editor makes stand-ins that only remember what they were
// asked.
#pragma once

#include <windows.h>

#include <memory>

namespace mapwipe {

class CFxEffect;

// Editor messages (WM_USER + 1 .. + 7).
enum : UINT {
  kMsgParamNotify = WM_USER + 1,  // wParam sender (1 graph, 2 transport, 3 control or preview, 5 live, 6 follow-up)
  kMsgSelection,                  // 1026: key selection changed; to the panel: the editor closed
  kMsgIdle,                       // 1027
  kMsgTime,                       // 1028: position changed
  kMsgKeyCommand,                 // 1029: wParam parameter id, lParam action 1..6
  kMsgTabRequest,                 // 1030: wParam 1 layout, 2 undo, 3 redo
  kMsgCommit,                     // 1031: record an undo step and redraw the graph
};

// Refresh reasons: values changed, selection or whole set changed, time
// changed, and (preview only) a live edit.
enum : int { kRefreshValues = 1025, kRefreshSelection = 1026, kRefreshTime = 1028, kRefreshLive = 5 };

class EditorPane {
 public:
  virtual ~EditorPane() = default;
  virtual void SetEffect(CFxEffect* effect) = 0;
  // A child window of `editor`; false when it cannot be made.
  virtual bool CreateIn(HWND editor) = 0;
  virtual HWND Window() const = 0;
  virtual void Refresh(int reason) = 0;
};

class PreviewPane : public EditorPane {
 public:
  // Where the pane sits in the editor's client area.
  virtual void SetPreviewRect(int left, int top, int right, int bottom) = 0;
  virtual void UpdateHandles() = 0;
  virtual int GetZoom() = 0;
  virtual void SetZoom(int zoom) = 0;
};

class TransportPane : public EditorPane {
 public:
  virtual void UpdateTimeText() = 0;
  virtual void SetPlaying(int on) = 0;
  // The process-wide "Time In Frames" word of the transport bar.
  virtual void SetTimeInFrames(int on) = 0;
};

class GraphPane : public EditorPane {
 public:
  virtual void UpdateRanges() = 0;
};

struct PaneMakers {
  std::unique_ptr<PreviewPane> (*preview)() = nullptr;
  std::unique_ptr<TransportPane> (*transport)() = nullptr;
  std::unique_ptr<GraphPane> (*graph)() = nullptr;
};
// Set once at start-up (or by a test); a null maker gives the stand-in.
void SetPaneMakers(const PaneMakers& makers);
const PaneMakers& GetPaneMakers();

}  // namespace mapwipe
