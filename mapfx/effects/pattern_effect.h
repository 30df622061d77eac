// The effect class pattern of Vedazaz: what every effect class adds to
// CFxEffect and the code that is the same in all of them apart from their
// tables (effect_table.h). An effect class derives from PatternEffect (plain
// effects) or VeskerEffect (effects with a vesker map), hands its tables to
// the constructor, overrides the few operations its Part names and writes
// its render as RenderWork inside the common frame.
//
// Render frame: a render nested inside a render of the same effect answers
// null at once; frames that PrepareFrames refuses leave the destination
// untouched; progress is frame / (frames - 1), 0.5 for a single frame; after
// the work come the colour limit ("CCIR Levels") and the split preview
// ("Output").
#pragma once

#include <memory>
#include <string>

#include "mapfx/core/effect/effect.h"
#include "mapfx/effects/editor_services.h"
#include "mapfx/effects/effect_table.h"
#include "mapfx/effects/render_images.h"

namespace fxeffects {

// Command ids 0x80000000 + n as control ids.
constexpr int Command(int n) { return static_cast<int>(0x80000000u | static_cast<unsigned>(n)); }
inline constexpr int kSectionTitle = Command(6);  // + section index
inline constexpr int kKeyframeSwitch = Command(0x19);
// Sent by the keyframe graph after it wrote a curve preset into the curve parameter.
inline constexpr int kCurvePresetCommand = 8192;

class PatternEffect : public CFxEffect {
 public:
  explicit PatternEffect(const EffectSpec& def);
  ~PatternEffect() override;

  int GetFieldOptions() override;
  int CanChooseSettings() override { return def_.canChooseSettings; }
  int CanKeyframe() override { return def_.canKeyframe; }
  int GetCurveParamID() override { return def_.curveParamID; }
  int ImportExportSettings(int* ids, int& count, int includeVesker) override;
  int GetHelpPage(char* page, int context, int x, int y) override;
  int GetKeyableParams(int* list, int& count, int kinds) override;
  int StoreUIState() override;
  int SectionPresetMenu(int controlID, HWND parent) override;
  int IsSectionPresetControl(int controlID) override;
  int GetPanelSize(int index) override;
  void InvalidatePreview() override;
  void DeleteControls() override;
  int GetTabState() override;
  void PersistOptions() override { SaveOptions(); }
  void EnableRedoButton(bool on) override;
  void EnableUndoButton(bool on) override;
  int LoadSettingsFile(const char* path, const int* ids, int n) override;
  int LoadDefaultSettings(const int* ids, int n) override;
  int Reserved34() override { return 1; }
  CFxFrame* Render(int fieldMode) override;
  int GetBlockVersion() override { return 1; }
  int CreateControls(HWND parent, int x, int y) override;

  const EffectSpec& Definition() const { return def_; }
  TabDialog* GetTabDialog() const { return tab_.get(); }
  // The settings base folder: FxProgramFolder when the effect was made.
  const std::string& BaseFolder() const { return baseFolder_; }

 protected:
  // The effect's own steps inside the render frame; false ends the frame
  // without its common tail (a missing map).
  virtual bool RenderWork(RenderImages& frame) = 0;
  // Vesker effects place the picker and the keyframe switch left of the tab dialog.
  virtual bool CreatePicker(HWND, int, int) { return true; }
  // The images the renders keep from frame to frame.
  KeptImages& Kept() { return kept_; }
  // Forgets where the tab dialog was placed (GetHelpPage then measures from 0).
  void ForgetTabLeft() { tabLeft_ = 0; }
  // The keyframe switch at (x, y) and its caption right of it (at captionX).
  bool CreateKeyframeSwitch(HWND parent, int x, int y);
  bool CreateKeyframeSwitch(HWND parent, int x, int y, int captionX);

  // Parameter values at a progress: doubles held to their clamp range, ints as stored.
  double Double(int id, double progress);
  int Int(int id, double progress);
  // The current value of an int parameter (its value buffer); `fallback` without one.
  int CurrentInt(int id, int fallback) const;
  // A stored int held to 0..last: a foreign block may carry any value.
  static int Index(int value, int last);

 private:
  bool CreateRow(const ControlRow& row);
  bool CreatePresetsPane(HWND pane);
  int SectionIndex(int controlID) const;

  const EffectSpec& def_;
  std::string baseFolder_;
  int renderGuard_ = 0;
  std::unique_ptr<TabDialog> tab_;
  int tabLeft_ = 0;
  KeptImages kept_;
};

}  // namespace fxeffects
