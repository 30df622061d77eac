// The windows of the keyframe graph: the two rulers, the plotting panel with
// its 16-bit off-screen bitmap, the container with the zoom corner, the frame
// and the graph window that a dialog embeds. The rules live in GraphModel,
// which the graph window owns; these classes paint and forward input.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "mapfx/editor/graph/graph_model.h"
#include "platform/winui/controls.h"
#include "platform/winui/gdi.h"
#include "platform/winui/tracker.h"
#include "platform/winui/window.h"

namespace fxgraph {

constexpr UINT kPanelMessage = 50000;
constexpr int kZoomCursor = 353;

class CGraphWnd;

// A ruler strip beside the plot; `model` is set for the time ruler only.
class FRuler : public winui::Window {
 public:
  bool Create(HWND parent);
  void SetRange(double minimum, double maximum, bool redraw);
  void SetCaption(const std::string& unit, const std::string& tip);
  void SetFixedColors(int flag) { fixedColors_ = flag; }
  virtual int GetThickness() const { return 0; }
  virtual int GetTickCount(HDC, const RECT&) const { return 0; }
  // trunc(inches x LOGPIXELSX or LOGPIXELSY), at least 1.
  static int ToDevicePixels(HDC dc, double inches, bool horizontal);

  GraphModel* model = nullptr;
  // Whose Tooltips option the ruler's tip follows (both rulers).
  const GraphModel* tipsModel = nullptr;
  std::string unit, tip;
  double rangeMin = 1.0, rangeMax = 100.0;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PreTranslateMessage(MSG* msg) override;
  virtual void Draw(HDC, const RECT&) {}
  // The labels' font: height 12 in a variable-pitch roman face.
  HFONT MakeFont() const;
  // Width of `sample` in the ruler's font.
  int SampleWidth(HDC dc, const char* sample) const;
  void Background(HDC dc, const RECT& r, int fromY) const;

 private:
  winui::Tooltip tips_;
  int tipState_ = 1;
  int fixedColors_ = 0;
};

class FHRuler : public FRuler {
 public:
  int GetThickness() const override { return 13; }
  int GetTickCount(HDC dc, const RECT& r) const override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Draw(HDC dc, const RECT& r) override;

 private:
  bool dragging_ = false;
};

class FVRuler : public FRuler {
 public:
  int GetThickness() const override { return 32; }
  int GetTickCount(HDC dc, const RECT& r) const override;

 protected:
  void Draw(HDC dc, const RECT& r) override;
};

// The off-screen bitmap: a bottom-up 16-bit DIB section in a memory DC.
class CGraphDib {
 public:
  ~CGraphDib() { Destroy(); }
  bool Create(int width, int height);
  bool Resize(int width, int height);
  HDC GetDC() const { return bits_ ? dc_ : nullptr; }
  void Blit(HDC target, int left, int top, int right, int bottom) const;
  void Destroy();
  bool valid = false;

 private:
  bool Allocate();
  int w_ = 0, h_ = 0;
  BITMAPINFOHEADER header_{};
  void* bits_ = nullptr;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr, old_ = nullptr;
};

class CGraphPanel : public winui::Window, public GraphSink {
 public:
  CGraphPanel(FVRuler* vertical, FHRuler* horizontal);
  ~CGraphPanel() override;
  bool Create(HWND container);
  CGraphWnd* GetGraphWnd() const;
  GraphModel* Model() const;

  // GraphSink
  void Notify(int code, const int* data) override;
  void Redraw() override;
  void RepaintRulers() override;
  void RepaintTimeRuler() override;
  void Capture(bool on) override;
  void InvalidateRect(int l, int t, int r, int b) override;
  void ShowZoomCursor() override;
  bool EnterKey(double& timePercent, double& value) override;
  bool ScaleMove(double& multiply, double& add) override;
  bool ConfirmDelete() override;

  void Render(HDC dc);
  void ShowContextMenu(int x, int y);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // Graph commands 4097..4144 from the graph menu.
  bool OnCommand(int id, int code, HWND control) override;

 private:
  void PaintFromBuffer(HDC dc, const RECT* r);
  void SyncRulers();
  void OnPanelMessage(WPARAM code, LPARAM lp);
  void RunPropertySheet();

  CGraphDib dib_;
  FVRuler* vRuler_;
  FHRuler* hRuler_;
  winui::RectTracker tracker_;
  winui::GdiObject<HFONT> readoutFont_;
  std::string registryKey_;
  bool captured_ = false;
};

// Records of panel message 50000.
struct PanelViewRecord {
  double t0, t1, b0, b1;
  uint32_t flags;
  int redraw;
  void* sender;
};
struct PanelLabelRecord {
  int axis, redraw;
  void* sender;
};

class CGraphContainer : public winui::Window {
 public:
  CGraphContainer();
  ~CGraphContainer() override;
  bool Create(HWND frame, const RECT& r);
  void SendPanelMessage(int code, LPARAM record);
  void Redraw(int bits) { SendPanelMessage(10, bits); }
  void SetFixedColors(int flag);
  CGraphPanel* panel() const { return panel_.get(); }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PreTranslateMessage(MSG* msg) override;

 private:
  void DrawCorner(HDC dc);
  int HalfAt(int x, int y) const;  // 1 zoom in, 2 zoom out, 0 outside the corner
  void CornerSize(int& w, int& d, int& h) const;

  FVRuler vRuler_;
  FHRuler hRuler_;
  winui::Tooltip tips_;
  int tipText_ = -1;
  std::unique_ptr<CGraphPanel> panel_;
  int pressed_ = 0, pressedLook_ = 0, fixedColors_ = 0, tipState_ = 1;
};

class CGraphFrame : public winui::Window {
 public:
  bool Create(HWND parent, const RECT& r);
  CGraphContainer& container() { return container_; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  CGraphContainer container_;
};

// What the panel's modal questions use; unset: the answer is Cancel.
struct GraphPrompts {
  std::function<bool(HWND, double&, double&)> enterKey;   // Time %, Value
  std::function<bool(HWND, double&, double&)> scaleMove;  // Multiply, Add
};

class CGraphWnd : public winui::Window {
 public:
  CGraphWnd();
  // With the rules of another editor's graph.
  explicit CGraphWnd(std::unique_ptr<GraphModel> model);
  ~CGraphWnd() override;
  void SetEffect(CFxEffect* effect);
  CFxEffect* GetEffect() const { return model_->GetEffect(); }
  // Any effect; not owned.
  void SetGraphEffect(GraphEffect* effect);
  bool Create(const char* title, const RECT& r, HWND parent, int id, DWORD style);

  void SetShowFlags(uint32_t word, bool redraw);
  uint32_t GetShowFlags() const;
  void SetViewRange(double t0, double t1, double b0, double b1, bool redraw);
  bool GetViewRange(double& t0, double& t1, double& b0, double& b1) const;
  void SetAxisLabel(const char* name, const char* unit, int decimals, int axis, bool redraw);
  void Refresh(int bits);
  // Sends the notification to the parent (nothing without one, or for 1029 without data).
  void NotifyParent(int code, const int* data);

  GraphModel& model() { return *model_; }
  const GraphModel& model() const { return *model_; }
  CGraphPanel* panel() const { return frame_ ? frame_->container().panel() : nullptr; }
  GraphPrompts prompts;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  std::unique_ptr<GraphModel> model_;
  std::unique_ptr<CGraphFrame> frame_;
};

}  // namespace fxgraph
