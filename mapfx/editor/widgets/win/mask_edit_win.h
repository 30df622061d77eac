// The masked edit field: an edit control whose typed characters follow
// MaskEditModel (mask_edit.h); used for time codes.
#pragma once

#include <windows.h>

#include "mapfx/editor/widgets/mask_edit.h"
#include "platform/winui/controls.h"

namespace fxwidgets {

class CMaskEdit : public winui::Edit {
 public:
  void SetMask(const char* mask, const char* templ, const char* valid);
  void SetTimecode(int on, int framesPerSecond) { model_.SetTimecode(on, framesPerSecond); }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  MaskEditModel model_;
};

}  // namespace fxwidgets
