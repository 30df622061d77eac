// The effect as the keyframe graph sees it: its parameters' keys, value
// limits and view ranges, the progress and the key-follow and auto-key
// flags. The graph's rules and windows work through it, so that effects of
// different families share them; MapfxGraphEffect serves CFxEffect.
#pragma once

#include <cstdint>
#include <memory>

#include "mapfx/core/params/param.h"

// A forward declaration is enough because this header uses the class only by pointer and
// reference; the .cpp includes the full type for the forwarding calls.
class CFxEffect;

namespace fxgraph {

// Parameters are addressed by id, keys by an index from 0 within their parameter. An index among
// the parameters is used just for walking them, through GetParamCount and GetParamID.
class GraphEffect {
 public:
  virtual ~GraphEffect() = default;

  virtual bool HasParam(int id) const = 0;
  virtual int GetParamCount() const = 0;
  virtual int GetParamID(int index) const = 0;
  // The graph's rules treat id 0 as no selection and test for it before they hit-test or fit.
  virtual int GetSelectedParamID() const = 0;
  virtual const char* GetParamLabel(int id) const = 0;
  virtual int GetParamType(int id) const = 0;
  virtual bool IsParamSelected(int id) const = 0;
  // Drawn beside the selected one (state bit 1).
  virtual bool IsParamShown(int id) const = 0;
  virtual bool IsKeyframed(int id) const = 0;
  // At dimension 2 the graph reads a key's interp word as Bezier handles; for other dimensions it
  // joins the keys with straight lines.
  virtual int GetParamDimension(int id) const = 0;
  // A toggle gets a second, dotted curve that mirrors the transition between its two states.
  virtual bool IsParamToggle(int id) const = 0;
  virtual uint32_t GetGraphColor(int id) const = 0;
  // The colour for a parameter that is shown without being selected.
  virtual uint32_t GetGraphColor2(int id) const = 0;

  virtual int GetKeyCount(int id) const = 0;
  virtual int GetCurrentKey(int id) const = 0;
  virtual bool SetCurrentKey(int id, int k) = 0;
  // On false the graph skips the key and carries on with the next, so kp counts only after true.
  virtual bool GetKeyPoint(int id, int k, CFxKeyPoint& kp) const = 0;
  virtual bool SetKeyPoint(int id, int k, CFxKeyPoint& kp) = 0;
  virtual bool GetKeyedValue(int id, double t, double* out) = 0;
  // True has to mean that a key was made and is now the current one, since LeftDown goes on to
  // drag GetCurrentKey.
  virtual bool InsertKeyAtProgress(int id, double t) = 0;
  virtual bool DeleteCurrentKey(int id) = 0;
  virtual void SetKeyMode(int id, int mode) = 0;
  virtual bool ReverseKeys(int id) = 0;

  virtual bool GetLimits(int id, double& lo, double& hi) const = 0;
  virtual bool SetLimits(int id, double lo, double hi) = 0;
  virtual bool GetViewRange(int id, double& lo, double& hi) const = 0;
  virtual bool SetViewRange(int id, double lo, double hi) = 0;
  virtual bool GetSavedViewRange(int id, double& lo, double& hi) const = 0;
  // Lowest and highest key value; the two are equal for a single key or a flat line, and callers
  // have to cope with a range of no height.
  virtual bool GetKeyValueRange(int id, double& lo, double& hi) const = 0;
  // The range that values are held to, where there is one; false sends RefreshLimits to the key
  // values instead.
  virtual bool GetClampRange(int id, double& lo, double& hi) const = 0;

  virtual double GetProgress() const = 0;
  virtual void SetProgress(double p) = 0;
  virtual int GetKeyFollow() const = 0;
  virtual void SetKeyFollow(int on) = 0;
  virtual int GetAutoKey() const = 0;

  // The key clipboard and the key-line clipboard.
  virtual bool CopyKey() = 0;
  virtual bool PasteKey() = 0;
  virtual bool CanPasteKey(int id) const = 0;
  virtual bool CopyKeyLine() = 0;
  virtual bool PasteKeyLine() = 0;
  virtual bool CanPasteKeyLine(int id) const = 0;

  virtual void RestoreSaved(int id) = 0;
  virtual void RefreshAll(bool selectNearest) = 0;
};

// Holds nothing but the reference, so it is cheap to make anew for each binding.
class MapfxGraphEffect final : public GraphEffect {
 public:
  explicit MapfxGraphEffect(CFxEffect& e) : e_(e) {}
  CFxEffect& effect() const { return e_; }

  bool HasParam(int id) const override;
  int GetParamCount() const override;
  int GetParamID(int index) const override;
  int GetSelectedParamID() const override;
  const char* GetParamLabel(int id) const override;
  int GetParamType(int id) const override;
  bool IsParamSelected(int id) const override;
  // No map-driven parameter is drawn beside the selected ones, so GetGraphColor2 is not asked for
  // in Curves with this adapter.
  bool IsParamShown(int) const override { return false; }
  bool IsKeyframed(int id) const override;
  int GetParamDimension(int id) const override;
  bool IsParamToggle(int id) const override;
  uint32_t GetGraphColor(int id) const override;
  uint32_t GetGraphColor2(int id) const override;
  int GetKeyCount(int id) const override;
  int GetCurrentKey(int id) const override;
  bool SetCurrentKey(int id, int k) override;
  bool GetKeyPoint(int id, int k, CFxKeyPoint& kp) const override;
  bool SetKeyPoint(int id, int k, CFxKeyPoint& kp) override;
  bool GetKeyedValue(int id, double t, double* out) override;
  bool InsertKeyAtProgress(int id, double t) override;
  bool DeleteCurrentKey(int id) override;
  void SetKeyMode(int id, int mode) override;
  bool ReverseKeys(int id) override;
  bool GetLimits(int id, double& lo, double& hi) const override;
  bool SetLimits(int id, double lo, double hi) override;
  bool GetViewRange(int id, double& lo, double& hi) const override;
  bool SetViewRange(int id, double lo, double hi) override;
  bool GetSavedViewRange(int id, double& lo, double& hi) const override;
  bool GetKeyValueRange(int id, double& lo, double& hi) const override;
  bool GetClampRange(int id, double& lo, double& hi) const override;
  double GetProgress() const override;
  void SetProgress(double p) override;
  int GetKeyFollow() const override;
  void SetKeyFollow(int on) override;
  int GetAutoKey() const override;
  bool CopyKey() override;
  bool PasteKey() override;
  bool CanPasteKey(int id) const override;
  bool CopyKeyLine() override;
  bool PasteKeyLine() override;
  bool CanPasteKeyLine(int id) const override;
  void RestoreSaved(int id) override;
  void RefreshAll(bool selectNearest) override;

 private:
  // Not owned; being a reference, it can't be pointed at another effect, which is why BindMapfx
  // builds a new adapter each time.
  CFxEffect& e_;
};

// The effect a part of the graph works on: any GraphEffect (not owned), or
// a map-driven effect through a MapfxGraphEffect of its own.
class GraphEffectBinding {
 public:
  // Each call replaces the adapter, even for the same effect, so a pointer got from view() earlier
  // must not be kept across it. Null unbinds, leaving view() and mapfx() both null.
  void BindMapfx(CFxEffect* e) {
    own_ = e ? std::make_unique<MapfxGraphEffect>(*e) : nullptr;
    mapfx_ = e;
    view_ = own_.get();
  }
  // After this mapfx() is null even though view() isn't, so code that needs the CFxEffect itself
  // must test mapfx() separately.
  void BindView(GraphEffect* e) {
    // Drops the adapter of an earlier BindMapfx, which nothing would point to any more.
    own_.reset();
    mapfx_ = nullptr;
    view_ = e;
  }
  GraphEffect* view() const { return view_; }
  CFxEffect* mapfx() const { return mapfx_; }

 private:
  // Points either into own_ or at a caller's object that must stay alive while bound.
  GraphEffect* view_ = nullptr;
  CFxEffect* mapfx_ = nullptr;
  std::unique_ptr<MapfxGraphEffect> own_;
};

}  // namespace fxgraph
