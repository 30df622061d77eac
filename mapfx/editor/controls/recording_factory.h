// A control factory that makes no windows: each control it makes keeps a row
// with its kind, its link (parameter id), the window it was created in and a
// copy of its definition record. Tests and tools read the rows to check an
// effect's layout. One recorder is installed at a time; it restores the
// previous factory when it goes, and must outlive the controls it made.
#pragma once

#include <cstddef>
#include <vector>

#include "mapfx/core/effect/control.h"
#include "mapfx/editor/controls/definitions.h"

namespace fxeditor {

struct RecordedControl {
  int kind = 0;
  int link = 0;
  HWND parent = nullptr;
  ControlDefinition record;
  int picture = 0;  // the last SetBitmap, 0 before any
  int valueUpdates = 0;
  int keyUpdates = 0;
  bool alive = true;  // false once the effect deleted the control

  template <typename Def>
  const Def* As() const {
    return std::get_if<Def>(&record);
  }
};

class ControlRecorder {
 public:
  ControlRecorder();
  ~ControlRecorder();
  ControlRecorder(const ControlRecorder&) = delete;
  ControlRecorder& operator=(const ControlRecorder&) = delete;

  const std::vector<RecordedControl>& Rows() const { return rows_; }
  // Rows of the controls still alive, in creation order.
  std::vector<const RecordedControl*> Alive() const;
  // The first live row with this control id, or null.
  const RecordedControl* Find(int controlID) const;

 private:
  friend class RecordingControl;
  static CFxControl* Make(int kind);

  std::vector<RecordedControl> rows_;
  FxControlFactory previous_;
  ControlRecorder* outer_;
};

}  // namespace fxeditor
