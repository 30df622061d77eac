// Effects that render with a vesker map: the pattern plus the vesker source,
// the path resolver and the report of a missing vesker. A render fetches the
// map with FetchMap; a vesker file that is missing, unreadable or too large
// is reported once per path (how: the "Silent" value of the effect's
// registry key, 0 by default) and the default map is used.
#pragma once

#include <string>

#include "mapfx/core/effect/vesker_path.h"
#include "mapfx/core/vesker/vesker.h"
#include "mapfx/effects/map_mask.h"
#include "mapfx/effects/pattern_effect.h"

namespace fxeffects {

class VeskerEffect : public PatternEffect {
 public:
  explicit VeskerEffect(const EffectSpec& def);

  void SetVeskerFile(std::string path) override { missingPath_ = std::move(path); }
  void GetVeskerFile(std::string& path) override { path = missingPath_; }
  CFxVesker& Vesker() { return vesker_; }
  int SilentMode() const { return silentMode_; }

 protected:
  bool CreatePicker(HWND parent, int x, int y) override;
  // Fetches the map of the vesker parameters at the frame's progress and
  // attaches its field as frame.map; false when no map came back.
  bool FetchMap(RenderImages& frame);
  // Command 8192: the curve preset switches the vesker effect (`menuID`) on.
  int SwitchVeskerOn(int menuID);
  // The mask's mixer share, its inversion, the curve's progress and softness (percent sliders) and the fold flag.
  struct MaskIDs {
    int mixer, invertMixer, progress, softness, fold;
  };
  MaskSettings ReadMask(const MaskIDs& ids, double progress);
  // LoadDefaultSettings of the effects that keep the vesker file: without a
  // default file the content ids come back, the vesker's name and path stay.
  int LoadDefaultsKeepingVesker(const int* ids, int n);

 private:
  // Status handling of one fetch; true when the map is to be fetched again.
  bool Report(int status, const std::string& path, int frameWidth);
  // The find-file dialog; 1 when a file was chosen and stored.
  int FindFile(const std::string& missing);

  CFxVesker vesker_;
  CFxVeskerPath resolver_;
  std::string missingPath_;
  int silentMode_ = 0;
};

}  // namespace fxeffects
