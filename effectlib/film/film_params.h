// The pipeline's parameter objects and the process-wide registry that holds
// them. Each object describes itself (FillParamInfo: the record cleared, the
// label at most 39 characters and its NUL, then its own fields) and reads its
// value from a host by its listed number (ReadFromHost: a 12-byte buffer, the
// 8-byte cell and the kind word; a refused read keeps the value it had).
// Number cells are kept to 0..1 at the read (NaN reads as 0).
#pragma once

#include <cstdint>

#include "effectlib/framework/protocol.h"

namespace effectlib::cinelka {

// Kind ids answered by IsKind.
enum FilmKindId : int {
  kParamKind = 9000,
  kPercentKind = 9001,
  kIntegerKind = 9002,
  kCheckKind = 9003,
  kMenuKind = 9004,
  kColorKind = 9005,
  kGroupKind = 9006,
};

class CRsFX_Param {
 public:
  CRsFX_Param(int32_t id, const char* label) : id_(id), label_(label) {}
  virtual ~CRsFX_Param() = default;
  virtual void FillParamInfo(ParamInfo* info);
  virtual void ReadFromHost(IVideoHost* /*host*/, int /*index*/) {}
  virtual bool IsKind(int kind_id) const { return kind_id == kParamKind; }

  int32_t id() const { return id_; }
  bool listed() const { return listed_ != 0; }
  const char* label() const { return label_; }

 protected:
  // Asks the host for `index` with `kind` over the 12-byte buffer; true with
  // the cell when the host answered.
  static bool Ask(IVideoHost* host, int index, int kind, ParamValue& cell);
  void MarkListed() { listed_ = 1; }

 private:
  int32_t id_;
  uint8_t listed_ = 0;
  const char* label_;
};

// Shown value·max stored; 0..max from the host, the slider's range min..max.
class CRsFX_PercentSlider final : public CRsFX_Param {
 public:
  CRsFX_PercentSlider(int32_t id, const char* label, float min, float max, float value)
      : CRsFX_Param(id, label), min_(min), max_(max), value_(value) {}
  void FillParamInfo(ParamInfo* info) override;
  void ReadFromHost(IVideoHost* host, int index) override;
  bool IsKind(int kind_id) const override { return kind_id == kPercentKind; }
  float min() const { return min_; }
  float max() const { return max_; }
  float value() const { return value_; }

 private:
  float min_, max_, value_;
};

// round(max·v), halves away from zero.
class CRsFX_IntegerSlider final : public CRsFX_Param {
 public:
  CRsFX_IntegerSlider(int32_t id, const char* label, int32_t min, int32_t max, int32_t value)
      : CRsFX_Param(id, label), min_(min), max_(max), value_(value) {}
  void FillParamInfo(ParamInfo* info) override;
  void ReadFromHost(IVideoHost* host, int index) override;
  bool IsKind(int kind_id) const override { return kind_id == kIntegerKind; }
  int32_t value() const { return value_; }

 private:
  int32_t min_, max_, value_;
};

class CRsFX_CheckBox final : public CRsFX_Param {
 public:
  CRsFX_CheckBox(int32_t id, const char* label, int32_t value) : CRsFX_Param(id, label), value_(value) {}
  void FillParamInfo(ParamInfo* info) override;
  void ReadFromHost(IVideoHost* host, int index) override;
  bool IsKind(int kind_id) const override { return kind_id == kCheckKind; }
  int32_t value() const { return value_; }

 private:
  int32_t value_;
};

struct MenuItem {
  const char* label;  // null ends the list
  int32_t value;
};

// The host's item index selects an item's value; an index outside the items
// keeps the value. The item count is 0 until FillParamInfo counts them.
class CRsFX_Menu final : public CRsFX_Param {
 public:
  CRsFX_Menu(int32_t id, const char* label, const MenuItem* items, int32_t default_value)
      : CRsFX_Param(id, label), items_(items), default_value_(default_value) {}
  void FillParamInfo(ParamInfo* info) override;
  void ReadFromHost(IVideoHost* host, int index) override;
  bool IsKind(int kind_id) const override { return kind_id == kMenuKind; }
  int32_t value() const { return value_; }
  int32_t item_count() const { return item_count_; }

 private:
  const MenuItem* items_;
  int32_t default_value_;
  int32_t value_ = 0;
  int32_t item_count_ = 0;
};

// Stored as 0xAARRGGBB; the host's 0x00BBGGRR is taken opaque.
class CRsFX_ColorPicker final : public CRsFX_Param {
 public:
  CRsFX_ColorPicker(int32_t id, const char* label, uint32_t argb) : CRsFX_Param(id, label), argb_(argb) {}
  void FillParamInfo(ParamInfo* info) override;
  void ReadFromHost(IVideoHost* host, int index) override;
  bool IsKind(int kind_id) const override { return kind_id == kColorKind; }
  uint32_t value() const { return argb_; }

 private:
  uint32_t argb_;
};

// A group's start (1) or end (0); never listed, never read.
class CRsFX_Group final : public CRsFX_Param {
 public:
  CRsFX_Group(int32_t id, const char* label, int32_t start) : CRsFX_Param(id, label), start_(start) {}
  bool IsKind(int kind_id) const override { return kind_id == kGroupKind; }
  bool start() const { return start_ != 0; }

 private:
  int32_t start_;
};

// The registry: up to 40 parameter objects in registry order, walked until a
// null entry.
class ParamRegistry {
 public:
  static constexpr int kCapacity = 40;

  // Appends; false when full.
  bool Add(CRsFX_Param* param);
  int count() const { return count_; }
  CRsFX_Param* const* begin() const { return entries_; }
  CRsFX_Param* at(int i) const { return entries_[i]; }

  // The first entry with this id when it is of this kind, else null.
  CRsFX_Param* Find(int32_t id, int kind_id) const;
  // Each leaves `out` as it was when no entry of the id and kind exists.
  void GetIntegerValue(int32_t id, int32_t& out) const;
  void GetMenuValue(int32_t id, int32_t& out) const;
  void GetCheckValue(int32_t id, int32_t& out) const;
  void GetColorValue(int32_t id, uint32_t& out) const;
  void GetPercentValue(int32_t id, double& out) const;     // the stored value
  void GetPercentFraction(int32_t id, double& out) const;  // (value - min) / (max - min)
  void GetPercentSigned(int32_t id, double& out) const;    // fraction · 2 - 1

 private:
  CRsFX_Param* entries_[kCapacity + 1] = {};
  int count_ = 0;
};

// The process's registry: filled with its 33 entries and described once (every
// non-group entry marked listed, the menu's items counted) on first use,
// whichever thread comes first; never freed.
ParamRegistry& Registry();

// Number of registry entries and of listed parameters.
constexpr int kRegistryEntries = 33;
constexpr int kListedParams = 21;

}  // namespace effectlib::cinelka
