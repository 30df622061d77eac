// Parameter storage of the map-driven effects: one parameter's keys in a
// key block (CFxParam), an effect's parameter list (CFxData) and the
// parameter block that carries every key block to the host, to settings
// files and to undo snapshots.
//
// Key block (little-endian, packed):
//   0 id, 4 flags (FxKeyInterp | FxKeyTimes | FxKeyLerp), 8 valueSize (1..1024),
//   12 keyCount (1..128), 16 keys: value, [time double], [interp word].
// Parameter block:
//   0 version, 4 reserved (0), 8 frameCount, 12 bodySize, 16 blockCount (<= 128),
//   20 key blocks; at most 0x8000 bytes in all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int kFxKeyBlockMax = 8192;
constexpr int kFxKeyBlockHeader = 16;
constexpr int kFxValueMax = 1024;
constexpr int kFxKeysMax = 128;
constexpr int kFxBlocksMax = 128;
constexpr int kFxParamBlockMax = 0x8000;
constexpr int kFxParamBlockHeader = 20;
constexpr uint32_t kFxInterpStraight = 0x3F3F3F3F;  // every handle at 63/255: a straight segment
constexpr uint32_t kFxInterpDefault = 0x7F7F7F7F;   // CFxKeyPoint's initial word, also straight

// Key block flags.
enum : uint32_t {
  FxKeyInterp = 1,  // each key carries an interpolation word
  FxKeyTimes = 2,   // each key carries a time
  FxKeyLerp = 4,    // values are interpolated between keys (clear: held)
};

// Parameter types (value size in brackets).
enum : int {
  FxTypeDouble = 1,   // [8] interpolated, clamped, ramped
  FxTypeInt = 5,      // [4] menus, options, counts (2..6 are all 4 bytes)
  FxTypeText = 11,    // [definition] NUL-terminated text
  FxTypeSpecial = 12  // [definition] interpolated by the effect (InterpolateSpecial)
};

// defFlags bits.
enum : int { FxDefClamped = 4, FxDefToggle = 8 };

// Definition record an effect fills for CFxParam::Define.
struct FxParamDef {
  int id = 0;
  int group = 0;
  int controlID = 0;
  int type = 0;
  const char* name = nullptr;
  const char* label = nullptr;
  uint32_t graphColor = 0;
  uint32_t graphColor2 = 0;
  int blockFlags = 0;
  int defFlags = 0;
  const void* initialValue = nullptr;
  int valueSize = 0;  // types 11 and 12 only
};

// What a parameter keeps of its definition.
struct FxParamInfo {
  int group;
  int controlID;
  int type;
  int defFlags;
  int currentKey;
  uint32_t graphColor;
  uint32_t graphColor2;
  int state;  // bit 0: selected
  double limitMin, limitMax;
  double viewMin, viewMax;
  double savedViewMin, savedViewMax;
  char name[64];
  char label[64];
  double clampMin, clampMax;
  double spareMin, spareMax;
};

// One key as the editors exchange it.
class CFxKeyPoint {
 public:
  virtual ~CFxKeyPoint() = default;
  uint32_t interp = kFxInterpDefault;
  double value = 0;
  double time = 0;
};

// Size of a key block from its header, or 0 when the header is out of range
// (keyCount 1..128, valueSize 1..1024, size <= 8192). `hdr` holds 16 bytes.
int FxKeyBlockSize(const uint8_t* hdr);

// Key-marker state word: 0 static, 1 keyframed, 3 keyframed and selected, +4 a key on the current frame.
class CFxParam {
 public:
  CFxParam();
  virtual ~CFxParam() = default;

  bool Define(const FxParamDef& def);
  void SetClampRange(double clampMin, double clampMax, double spareMin, double spareMax);
  void SetLimits(double min, double max);
  void SetViewRange(double min, double max);
  void GetLimits(double& min, double& max) const;
  void GetViewRange(double& min, double& max) const;
  void GetSavedViewRange(double& min, double& max) const;

  // `keyBlock` holds a whole key block (its size comes from its header).
  bool Create(const uint8_t* keyBlock, const FxParamInfo* info);
  // Replaces the current keys; `available` bytes may be read at `keyBlock`.
  bool LoadKeys(const uint8_t* keyBlock, size_t available);

  int GetID() const;
  int GetFlags() const;
  int GetValueSize() const;
  int GetKeyCount() const;
  int GetKeyBlockSize() const;
  int CopyKeyBlock(uint8_t* buffer) const;  // bytes copied, 0 for an invalid block
  const uint8_t* GetKeyBlock() const { return cur_; }

  uint8_t* GetKeyValuePtr(int k);
  const uint8_t* GetKeyValuePtr(int k) const;
  double GetKeyTime(int k) const;  // 0 without times or out of range
  bool SetKeyTime(int k, double t);
  uint32_t GetKeyInterp(int k) const;  // kFxInterpStraight without words
  bool SetKeyInterp(int k, uint32_t word);
  double GetKeyDouble(int k) const;  // the key's value read as a double (type 1)
  void SetKeyDouble(int k, double v);

  bool GetKeyPoint(int k, CFxKeyPoint& point) const;
  bool SetKeyPoint(int k, const CFxKeyPoint& point);
  bool InsertKey(int k, double t, void* value, uint32_t interp);
  bool DeleteCurrentKey();
  int GetCurrentKey() const;
  bool SetCurrentKey(int k);
  bool SetKeyMode(int mode);  // 3 keyframed, 4 static
  bool Select(bool on);

  bool IsSelected() const { return (info_.state & 1) != 0; }
  bool IsKeyframed() const { return (GetFlags() & FxKeyTimes) != 0; }
  bool HasKeyInterp() const { return (GetFlags() & FxKeyInterp) != 0; }
  bool HasFlag4() const { return (GetFlags() & FxKeyLerp) != 0; }
  bool IsToggle() const { return (info_.defFlags & FxDefToggle) != 0; }
  int GetDimension() const { return HasKeyInterp() ? 2 : 1; }
  int GetGroup() const { return info_.group; }
  int GetType() const { return info_.type; }
  int GetControlID() const { return info_.controlID; }
  const char* GetName() const { return info_.name; }
  const char* GetLabel() const { return info_.label; }
  uint32_t GetGraphColor() const { return info_.graphColor; }
  uint32_t GetGraphColor2() const { return info_.graphColor2; }
  int* GetState() { return &marker_; }
  uint8_t* GetValueBuffer() { return value_; }
  const FxParamInfo& GetInfo() const { return info_; }

  void SyncCurrentValue(bool toBuffer);
  void ClampValue(double& v) const;
  bool GetClampRange(double& min, double& max) const;

  void UpdateKeyState(int frame, int frameCount, bool selectNearest);
  int FindNearestKey(double t) const;
  bool GetKeyValueRange(double& min, double& max) const;
  void UpdateViewRange();
  void RestoreSaved();

 private:
  int RecordSize() const;
  uint8_t* KeyPtr(int k);
  const uint8_t* KeyPtr(int k) const;
  void UpdateMarker();
  void ClampBytes(uint8_t* p) const;
  void TerminateText();

  alignas(8) uint8_t cur_[kFxKeyBlockMax];
  alignas(8) uint8_t def_[kFxKeyBlockMax];
  FxParamInfo info_;
  int marker_ = 0;
  alignas(8) uint8_t value_[kFxValueMax];
};

// An id list selects parameters only when 0 < n < 128; otherwise every parameter.
bool FxIdSelected(int id, const int* ids, int n);

// How a parameter set treats a block whose bodySize word runs past the
// 0x8000-byte block: the walk cut at the block's end (the core's rule), or
// the whole block refused (the wipe's rule). Either way the walk stays
// inside min(20 + bodySize, 0x8000) and a key block ending exactly there loads.
enum class FxBodyRule { CutAtBlockEnd, RefuseOversized };

class CFxData {
 public:
  CFxData() = default;
  virtual ~CFxData() = default;
  CFxData(const CFxData&) = delete;
  CFxData& operator=(const CFxData&) = delete;

  void AddParam(std::unique_ptr<CFxParam> p) { params_.push_back(std::move(p)); }
  int GetParamCount() const { return static_cast<int>(params_.size()); }
  int GetParamID(int index) const;
  CFxParam* FindParam(int id) const;
  CFxParam* ParamAt(int index) const { return params_[static_cast<size_t>(index)].get(); }
  bool SelectParam(int id);
  int GetSelectedParamID() const;

  // Header plus the key blocks of the selected parameters.
  int GetParamBlockSize(const int* ids, int n) const;
  // Writes the selected key blocks from buffer + 20 (the buffer has room for
  // 0x8000 bytes) and answers the body size; 0 when there is nothing to write,
  // it does not fit (buffer untouched) or a block is invalid (header zeroed).
  int SaveParamBlock(uint8_t* buffer, int& blockCount, const int* ids, int n) const;
  // Walks the key blocks of a parameter block of `size` bytes (version already checked).
  void LoadParamBlock(const uint8_t* block, size_t size, const int* ids, int n);
  void SetBodyRule(FxBodyRule rule) { bodyRule_ = rule; }
  void UpdateKeyStates(int frame, int frameCount, bool selectNearest);
  void RestoreSaved(int id);

  // Group operations: every parameter whose group equals that of `id`.
  bool SetCurrentKeyInGroup(int id, int k);
  bool SetKeyPointInGroup(int id, int k, const CFxKeyPoint& point);
  bool DeleteCurrentKeyInGroup(int id);
  bool SyncValueInGroup(int id, bool toBuffer);
  bool SetKeyMode(int id, int mode);
  template <typename F>
  void ForGroup(int id, F f) const {
    const CFxParam* p = FindParam(id);
    if (!p) return;
    int g = p->GetGroup();
    for (auto& q : params_)
      if (q->GetGroup() == g) f(*q);
  }
  int GroupSize(int id) const;

 private:
  std::vector<std::unique_ptr<CFxParam>> params_;
  FxBodyRule bodyRule_ = FxBodyRule::CutAtBlockEnd;
};
