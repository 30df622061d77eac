// CFxEffect, the base of every map-driven effect: its parameters, frame
// views, frame count and progress, the values the host hands over with each
// frame, the option words, the effect's texts, its parameter controls and
// the two key clipboards. The core and the editors call an effect only
// through the virtual operations below (in their fixed order) and the base's
// plain members.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapfx/core/effect/control.h"
#include "mapfx/core/host/frame.h"
#include "mapfx/core/params/param.h"
#include "platform/base/wintypes.h"

// Turns a list of keyed parameters into values at one moment of the effect and keeps the frame
// views and host values beside them. Progress is the state that ties the key code together:
// InterpolateAll evaluates keyframed parameters at it into their value buffers, SyncParamValue
// compares it with the current key's time, and SetCurrentKey and SetKeyPoint move it when key
// follow is on. An edited value travels the other way, from the buffer through SyncParamValue into
// a key. Edits that touch key times go through data_ to the parameter's whole group, so that its
// members keep matching keys. The clipboards remember their source by ID and look it up again on
// paste.
class CFxEffect {
 public:
  CFxEffect();
  // The unique_ptr members already rule out a copy; deleting it here says so openly. A copy would
  // also share the host's raw pointers.
  CFxEffect(const CFxEffect&) = delete;
  CFxEffect& operator=(const CFxEffect&) = delete;

  // ---- virtual operations, in table order
  virtual void SetVeskerFile(std::string path);
  virtual void GetVeskerFile(std::string& path);
  virtual int GetFieldOptions();
  virtual int CanChooseSettings();
  virtual int CanKeyframe();
  virtual int GetEffectType();
  virtual int GetHostMode();
  virtual int SetHostMode(int mode);
  virtual int GetCurveParamID();
  virtual int NeedsSourceUpdate();
  virtual int ImportExportSettings(int* ids, int& count, int includeVesker);
  virtual int CanIncludeVesker();
  virtual int OnControlNotify(int a, int b);
  virtual int GetHelpPage(char* page, int context, int x, int y);
  virtual int GetKeyableParams(int* list, int& count, int kinds);
  virtual int StoreUIState();
  virtual int GetParamCount();
  // The number is the zero-based place in the table: SetVeskerFile is 0 and GetParamCount is 16,
  // so this is 17. Removing it, or adding an operation above it, would shift the later ones, and a
  // caller built against the old order would reach the wrong operation.
  virtual int Reserved17();
  virtual int Reserved18();
  virtual int SectionPresetMenu(int controlID, HWND parent);
  virtual int IsSectionPresetControl(int controlID);
  virtual int OnControlCommand(int id);
  virtual int HandlesParamChange(int id);
  virtual int GetPanelSize(int index);
  virtual void InvalidatePreview();
  virtual void DeleteControls();
  virtual int GetTabState();
  virtual int Reserved27();
  virtual int Reserved28();
  virtual void PersistOptions();
  virtual void EnableRedoButton(bool on);
  virtual void EnableUndoButton(bool on);
  virtual int LoadSettingsFile(const char* path, const int* ids, int n);
  virtual int LoadDefaultSettings(const int* ids, int n);
  virtual int Reserved34();
  virtual const char* GetParamLabel(int id);
  // Renders one frame (field mode 1, 2 or 3); the destination view, or null.
  virtual CFxFrame* Render(int fieldMode);
  virtual CFxFrame* RenderFrame(int fieldMode);
  virtual int GetBlockVersion();
  virtual int CreateControls(HWND parent, int x, int y);
  // Gives the area under the value curve from the start up to `progress`, not the value at that
  // point: a parameter with the single key value 3 yields 1.5 at progress 0.5. It works only for
  // double parameters with flag 4 set.
  virtual bool GetRampedValue(int id, double progress, double* out);
  // As above, but each key value x enters the sum as 1 / (x + 1).
  virtual bool GetRampedValueInverse(int id, double progress, double* out);
  // Virtual, so that deleting through a CFxEffect pointer runs the derived destructor first. Its
  // place among the operations is part of the table order as well.
  virtual ~CFxEffect();
  // Reached from GetParamValue for FxTypeSpecial parameters between two keys. value0 and word0
  // belong to the earlier key, value1 and word1 to the later one, and u is the fraction of the way
  // between them. That caller does not look at the returned int, so an override must leave a
  // usable value in `out`.
  virtual int InterpolateSpecial(int id, double u, const void* value0, uint32_t word0, const void* value1,
                                 uint32_t word1, void* out);
  // `out` must have room for the parameter's value size, which is at most kFxValueMax bytes.
  // Progress outside 0 to 1 gives the first or last key's value.
  virtual bool GetParamValue(int id, double progress, void* out);
  virtual bool AddParam(const uint8_t* keyBlock, const FxParamInfo* info);

  // ---- progress and frames
  int SetProgress(double p);
  double SnapProgress(double p) const;
  double GetProgress() const { return progress_; }
  int GetFrameCount() const { return frameCount_; }
  int GetCurrentFrame() const { return currentFrame_; }
  void SetFrameCount(int n);
  bool SetCurrentFrame(int f);
  int SetFrameRate(int rate);
  int GetFrameRate() const { return frameRate_; }

  // ---- frame views
  bool BindFrames(const CFxFrame* a, const CFxFrame* b, const CFxFrame* dst, int lastFrame);
  CFxFrame* GetFrame(int index);
  // Sources and destination agree in size, stride and flags and are valid for the field mode.
  bool FramesMatch(int fieldMode) const;
  bool PrepareFrames(int fieldMode);
  int GetLastFrame() const { return lastFrame_; }

  // ---- host values
  void SetHostValue(int v) { hostValue_ = v; }
  int GetHostValue() const { return hostValue_; }
  void SetPixelAspect(double aspect);
  double GetPixelAspect() const { return pixelAspect_; }
  int SetHostFlags(int flags);
  int GetHostFlags() const { return hostFlags_; }
  void SetEditorMode(int mode) { editorMode_ = mode; }
  int GetEditorMode() const { return editorMode_; }
  bool SetFrameCallback(FxFrameRequest fn, void* context);
  // A function without a context counts as no callback, so a host with nothing to pass must still
  // give a non-null pointer.
  bool HasFrameCallback() const { return frameRequest_ && frameContext_; }
  // Asks the host for a frame into `target` (the callback's third argument); false without a callback.
  bool RequestFrame(int frame, void* target);
  bool SetPreviewCallbackA(FxPreviewCallback fn, void* context);
  bool SetPreviewCallbackB(FxPreviewCallback fn, void* context);
  // Only the address is kept, so the block must stay valid for as long as the effect may use it.
  void SetHostBlock(void* block) { hostBlock_ = static_cast<uint8_t*>(block); }
  int WriteHostBlock();

  // ---- parameter block (buffers of 0x8000 bytes; `size` bytes may be read)
  void LoadParamBlock(const void* block, size_t size, const int* ids, int n);
  // Promises that a full kFxParamBlockMax bytes can be read. For a shorter buffer call the
  // overload above with its real size.
  void LoadParamBlock(const void* block, const int* ids, int n) { LoadParamBlock(block, kFxParamBlockMax, ids, n); }
  int SaveParamBlock(void* buffer, const int* ids, int n);
  bool SetMenuParam(int id, int key, int value);
  void RefreshAll(bool selectNearest);
  // Hands out the list itself. Edits made through it skip what this class adds, such as snapping a
  // key's time or moving progress to the key.
  CFxData& Params() { return data_; }

  // ---- forwarders to the parameter list
  CFxParam* FindParam(int id) const { return data_.FindParam(id); }
  int GetKeyCount(int id) const;
  bool GetKeyPoint(int id, int k, CFxKeyPoint& point) const;
  int GetCurrentKey(int id) const;
  bool IsParamSelected(int id) const;
  int GetParamDimension(int id) const;
  uint32_t GetGraphColor(int id) const;
  uint32_t GetGraphColor2(int id) const;
  bool GetLimits(int id, double& min, double& max) const;
  bool GetViewRange(int id, double& min, double& max) const;
  bool GetSavedViewRange(int id, double& min, double& max) const;
  bool SetLimits(int id, double min, double max);
  bool SetViewRange(int id, double min, double max);
  bool GetKeyValueRange(int id, double& min, double& max) const;
  bool SetKeyMode(int id, int mode) { return data_.SetKeyMode(id, mode); }
  bool IsParamToggle(int id) const;
  uint8_t* GetValueBuffer(int id) const;
  bool GetClampRange(int id, double& min, double& max) const;
  bool IsKeyframed(int id) const;
  void RestoreSaved(int id) { data_.RestoreSaved(id); }
  int GetParamID(int index) const { return data_.GetParamID(index); }
  int GetSelectedParamID() const { return data_.GetSelectedParamID(); }
  bool SelectParam(int id) { return data_.SelectParam(id); }
  int GetParamType(int id) const;

  // ---- evaluation and key editing
  void InterpolateAll();
  bool GetKeyedValue(int id, double progress, double* out);
  bool SetCurrentKey(int id, int k);
  bool SetKeyPoint(int id, int k, CFxKeyPoint& point);
  bool DeleteCurrentKey(int id);
  bool InsertKeyAtProgress(int id, double p);
  bool InsertKeyAtCurrentProgress(int id) { return InsertKeyAtProgress(id, progress_); }
  // Stores the value buffer's content in the new key, whereas InsertKeyAtProgress takes the value
  // the existing keys give at p and so leaves the animation as it was.
  bool InsertKeyWithCurrentValue(int id, double p);
  int SyncParamValue(int id, int toBuffer);
  bool CopyKey();
  bool PasteKey();
  bool CanPasteKey(int id) const;
  bool CopyKeyLine();
  bool PasteKeyLine();
  bool CanPasteKeyLine(int id) const;
  bool ReverseKeys(int id);

  // ---- flags
  void SetAutoRender(int v) { autoRender_ = v; }
  int GetAutoRender() const { return autoRender_; }
  void SetAutoUpdate(int v) { autoUpdate_ = v; }
  int GetAutoUpdate() const { return autoUpdate_; }
  // When on, choosing or moving a key also moves progress to that key's time.
  void SetKeyFollow(int v) { keyFollow_ = v; }
  int GetKeyFollow() const { return keyFollow_; }
  // When on, a value changed away from the current key makes a new key at the current progress;
  // see SyncParamValue.
  void SetAutoKey(int v) { autoKey_ = v; }
  int GetAutoKey() const { return autoKey_; }
  int IsModified() const { return modified_; }

  // ---- controls
  bool CreateControl(int kind, int link, const void* definition, HWND parent);
  void RedrawControls();
  bool UpdateControl(int id);
  CFxControl* FindControl(int controlID);
  void ApplyControlOptions();

  // ---- option words (registry key: registryKey)
  int LoadOptions();
  int SaveOptions();

  // ---- option words and state
  int Tooltips = 1;
  int ConfirmDelete = 1;
  int ShowPIPUI = 1;
  int timeDisplay = 0;
  int TimeInFrames = 0;
  int ShowSafe = 0;
  int Acceleration = 0;
  int PreviewDropFrame = 0;
  int PreviewNoUpdateSource = 0;
  int PreviewNoUpdateUI = 0;
  int ConfirmExit = 1;
  int AutoOpen = 1;
  int AutoClose = 0;
  int AutoHide = 1;
  int AutoAdd = 1;
  int MiniUIText = 1;
  int keyframeWindow = 0;

  // Texts set by the effect's constructor.
  const char* displayName = nullptr;
  // These members hold pointers, not copies, so the texts must live as long as the effect, as
  // string literals do.
  const char* versionText = nullptr;
  const char* registryKey = nullptr;
  const char* settingsHeader = nullptr;
  const char* settingsExtension = nullptr;
  const char* fileFilter = nullptr;
  const char* presetListName = nullptr;
  const char* veskerListName = nullptr;
  const char* savedSettingsFolder = nullptr;
  const char* effectFolder = nullptr;
  const char* sectionPresetsFolder = nullptr;
  const char* defaultSettingsName = nullptr;

  int missingPromptsToSkip = 0;
  std::string sectionPaths[4];

 protected:
  int effectType_ = -1;
  // SyncParamValue sets this to 1 as soon as it is asked to store a buffer value, before it looks
  // at the keys.
  int modified_ = 0;

 private:
  // Takes the parameter itself rather than an ID, so InsertKeys can evaluate each group member in
  // turn.
  bool ParamValueAt(const CFxParam& p, double progress, void* out);
  bool InsertKeys(int id, double p, bool currentValue);
  // Success comes back in `ok` because any double, 0 included, can be a valid sum.
  double RampedSum(int id, double progress, bool inverse, double* out, bool& ok);

  int hostValue_ = 0;
  double pixelAspect_ = 1.0;
  int hostMode_ = 0;
  int autoRender_ = 1;
  int autoUpdate_ = 1;
  double progress_ = 0.5;
  // Progress runs from 0 to 1 across the frames, so neighbours lie 1 / (frameCount_ - 1) apart:
  // 101 frames give steps of 0.01. A single frame has no step, and code that divides must check
  // for it.
  int frameCount_ = 1;
  int currentFrame_ = 0;
  int frameRate_ = 30;
  int lastFrame_ = -1;
  int keyFollow_ = 1;
  int autoKey_ = 1;
  CFxData data_;
  CFxFrame frames_[5];  // source A, source B, destination, work view, spare
  // Owns the controls; a raw pointer to one goes stale once its entry is dropped.
  std::vector<std::unique_ptr<CFxControl>> controls_;
  FxFrameRequest frameRequest_ = nullptr;
  void* frameContext_ = nullptr;
  FxPreviewCallback previewA_ = nullptr;
  void* previewContextA_ = nullptr;
  FxPreviewCallback previewB_ = nullptr;
  void* previewContextB_ = nullptr;
  uint8_t* hostBlock_ = nullptr;
  // Key clipboard.
  uint8_t clipValue_[kFxValueMax] = {};
  // 0 means that no key has been copied, which is why CanPasteKey turns ID 0 away.
  int clipID_ = 0;
  uint32_t clipInterp_ = 0;
  // Used when the key goes to a different double parameter; the raw bytes in clipValue_ serve only
  // the parameter they came from.
  CFxKeyPoint clipPoint_;
  // Key-line clipboard: keys per member, member by member.
  std::unique_ptr<CFxKeyPoint[]> lineKeys_;
  int lineID_ = 0;
  int lineKeyCount_ = 0;
  // Key j of member m sits at m * lineKeyCount_ + j: with 3 keys each, the second member's first
  // key is at index 3.
  int lineMembers_ = 0;
  int editorMode_ = 0;
  int hostFlags_ = 0;
};
