// The panes the editor makes when no maker is installed: empty child
// windows that only remember what they were asked. Make*Pane give the
// installed maker's pane, or the stand-in when there is no maker or it
// makes nothing.
#pragma once

#include <memory>

#include "mapwipe/editor/win/panes.h"
#include "platform/winui/window.h"

namespace mapwipe {

template <class Pane>
class StandInPane : public Pane {
 public:
  void SetEffect(CFxEffect* e) override { effect = e; }
  bool CreateIn(HWND editor) override {
    return window_.CreateEx(0, "", "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, editor, 0);
  }
  HWND Window() const override { return window_.hwnd(); }
  void Refresh(int reason) override {
    lastRefresh = reason;
    ++refreshes;
  }

  CFxEffect* effect = nullptr;
  int lastRefresh = 0, refreshes = 0;

 private:
  winui::Window window_;
};

class StandInPreview : public StandInPane<PreviewPane> {
 public:
  void SetPreviewRect(int l, int t, int r, int b) override { rect = {l, t, r, b}; }
  void UpdateHandles() override { ++handleUpdates; }
  int GetZoom() override { return zoom; }
  void SetZoom(int z) override { zoom = z; }

  RECT rect{};
  int handleUpdates = 0, zoom = 0;
};

class StandInTransport : public StandInPane<TransportPane> {
 public:
  void UpdateTimeText() override { ++timeTextUpdates; }
  void SetPlaying(int on) override { playing = on, ++playingSets; }
  void SetTimeInFrames(int on) override { timeInFrames = on; }

  int timeTextUpdates = 0, playing = 0, playingSets = 0, timeInFrames = 0;
};

class StandInGraph : public StandInPane<GraphPane> {
 public:
  void UpdateRanges() override { ++rangeUpdates; }

  int rangeUpdates = 0;
};

std::unique_ptr<PreviewPane> MakePreviewPane();
std::unique_ptr<TransportPane> MakeTransportPane();
std::unique_ptr<GraphPane> MakeGraphPane();

}  // namespace mapwipe
