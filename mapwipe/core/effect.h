// The wipe's effect base: its parameters (the shared CFxData set, which
// refuses a block whose bodySize runs past the 0x8000-byte block), progress
// and frame numbering, the views of the host's frames (0 source A, 1 source
// B, 2 destination, 3 mask), the editor controls and the two key
// clipboards. Twenty virtual operations in a fixed order; no option words,
// texts or effect type of its own. Not thread-safe: one thread uses an
// effect at a time (the render's band workers never call it).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mapfx/core/host/frame.h"
#include "mapfx/core/params/param.h"
#include "mapwipe/core/control.h"
#include "platform/base/wintypes.h"

namespace mapwipe {

class CFxEffect {
 public:
  CFxEffect();
  CFxEffect(const CFxEffect&) = delete;
  CFxEffect& operator=(const CFxEffect&) = delete;

  // ---- virtual operations, in slot order
  virtual int GetHostMode();
  virtual int SetHostMode(int mode);
  virtual int GetTabState();
  virtual int GetFieldOptions();
  virtual int GetInvertAlpha();
  virtual void SaveOptions();
  virtual void EnableRedoButton(int on);
  virtual void EnableUndoButton(int on);
  virtual int LoadSettingsFile(const char* path, const int* ids, int n);
  virtual int LoadDefaultSettings(const int* ids, int n);
  virtual int HasPlacementHandles();
  // The destination view, or null when nothing could be drawn.
  virtual CFxFrame* Render(int fieldMode);
  virtual void DeleteControls();
  virtual int GetBlockVersion();
  virtual int CreateControls(HWND parent, int x, int y);
  virtual int GetRampedValue(int id, double progress, double* out);
  virtual ~CFxEffect();
  virtual int InterpolateSpecial(int id, double fraction, const void* a, uint32_t wordA, const void* b,
                                 uint32_t wordB, void* out);
  virtual int GetParamValue(int id, double progress, void* out);
  virtual int AddParam(const uint8_t* keyBlock, const FxParamInfo* info);

  // ---- parameters
  CFxData& Params() { return data_; }
  CFxParam* FindParam(int id) const { return data_.FindParam(id); }
  int GetParamCount() const { return data_.GetParamCount(); }
  int GetParamID(int index) const { return data_.GetParamID(index); }
  int GetKeyCount(int id) const;
  int GetKeyPoint(int id, int k, CFxKeyPoint* point) const;
  uint32_t GetGraphColor(int id) const;
  uint32_t GetGraphColor2(int id) const;
  int GetCurrentKey(int id) const;
  int IsParamSelected(int id) const;
  int GetParamStateBit1(int id) const;
  int GetParamDimension(int id) const;
  int DeleteCurrentKey(int id) { return data_.DeleteCurrentKeyInGroup(id); }
  int GetSelectedParamID() const { return data_.GetSelectedParamID(); }
  int SelectParam(int id) { return data_.SelectParam(id); }
  const char* GetParamLabel(int id) const;
  int SetKeyMode(int id, int mode) { return data_.SetKeyMode(id, mode); }
  int GetLimits(int id, double* low, double* high) const;
  int GetViewRange(int id, double* low, double* high) const;
  int GetSavedViewRange(int id, double* low, double* high) const;
  int SetLimits(int id, double low, double high);
  int SetViewRange(int id, double low, double high);
  int GetKeyValueRange(int id, double* low, double* high) const;
  int GetClampRange(int id, double* low, double* high) const;
  int IsParamToggle(int id) const;
  uint8_t* GetValueBuffer(int id) const;
  int* GetParamState(int id) const;
  int IsKeyframed(int id) const;
  void RestoreSaved(int id) { data_.RestoreSaved(id); }
  int GetParamType(int id) const;

  // ---- progress and frames
  double GetProgress() const { return progress_; }
  int SetProgress(double p);
  double SnapProgress(double p) const;
  void SetFrameSnapping(int on) { snapping_ = on; }
  void SetFrameCount(int n);
  int GetFrameCount() const { return frameCount_; }
  int SetCurrentFrame(int f);
  int GetCurrentFrame() const { return currentFrame_; }
  int GetFrameRate() const { return frameRate_; }
  int GetLastFrame() const { return lastFrame_; }
  void SetLastFrame(int f) { lastFrame_ = f; }
  int BindFrames(const CFxFrame* a, const CFxFrame* b, const CFxFrame* dst, int frame);
  int SetMaskFrame(const CFxFrame* mask);
  CFxFrame* GetFrame(int index);
  int PrepareFrames(int fieldMode);
  // Held within 0.1..10; NaN gives 0.1.
  void SetHostAspect(double aspect);
  double GetHostAspect() const { return hostAspect_; }
  void SetEditorMode(int mode) { editorMode_ = mode; }
  int GetEditorMode() const { return editorMode_; }
  int SetBackgroundMode(int mode);
  int GetBackgroundMode() const { return backgroundMode_; }
  uint32_t GetBackgroundColour() const { return backgroundColour_; }
  void SetKeyFollow(int v) { keyFollow_ = v; }
  int GetKeyFollow() const { return keyFollow_; }
  void SetAutoKey(int v) { autoKey_ = v; }
  int GetAutoKey() const { return autoKey_; }
  void SetAutoRender(int v) { autoRender_ = v; }
  int GetAutoRender() const { return autoRender_; }
  void SetAutoUpdate(int v) { autoUpdate_ = v; }
  int GetAutoUpdate() const { return autoUpdate_; }

  // ---- keys and values
  int SetCurrentKey(int id, int k);
  int SetKeyPoint(int id, int k, CFxKeyPoint* point);
  int InsertKeyAtProgress(int id, double progress);
  int InsertKeyAtCurrentProgress(int id) { return InsertKeyAtProgress(id, progress_); }
  int InsertKeyWithCurrentValue(int id, double progress);
  int GetKeyedValue(int id, double progress, double* out);
  void InterpolateAll();
  int SyncParamValue(int id, int direction);
  int ReverseKeys(int id);
  int CopyKey();
  int PasteKey();
  int CanPasteKey(int id) const;
  int CopyGroupKeys();
  int PasteGroupKeys();
  int CanPasteGroupKeys(int id) const;

  // ---- parameter blocks (FxParamBlock; a buffer holds 0x8000 bytes)
  int SaveParamBlock(void* buffer, const int* ids, int n);
  // Reads at most `size` bytes, never past min(20 + bodySize, 0x8000); the
  // host's block holds 0x8000.
  void LoadParamBlock(const void* block, size_t size, const int* ids, int n);
  void LoadParamBlock(const void* block, const int* ids, int n) { LoadParamBlock(block, kFxParamBlockMax, ids, n); }
  int WriteHostBlock() { return 0; }

  // ---- controls
  int CreateControl(int kind, int controlID, const void* definition, HWND parent);
  CFxControl* FindControl(int controlID) const;
  int UpdateControl(int id);
  void RedrawControls();
  void RefreshAll(int selectNearest);

 private:
  int InsertKeys(int id, double p, bool currentValue);
  void Rebuild(int id, const CFxKeyPoint* points, int count);

  double hostAspect_ = 1.0;
  int hostMode_ = 0;
  int autoRender_ = 1;
  int autoUpdate_ = 1;
  double progress_ = 0.5;
  int frameCount_ = 1;
  int currentFrame_ = 0;
  int frameRate_ = 30;
  int lastFrame_ = -1;
  int snapping_ = 1;
  int keyFollow_ = 1;
  int autoKey_ = 1;
  CFxData data_;
  CFxFrame frames_[4];
  std::vector<std::unique_ptr<CFxControl>> controls_;
  uint8_t clipValue_[kFxValueMax] = {};
  int clipID_ = 0;
  uint32_t clipInterp_ = 0;
  CFxKeyPoint clipPoint_;
  std::unique_ptr<CFxKeyPoint[]> groupKeys_;
  int groupID_ = 0;
  int groupKeyCount_ = 0;
  int editorMode_ = 0;
  int backgroundMode_ = 0;
  uint32_t backgroundColour_ = 0;
};

}  // namespace mapwipe
