/*
 * Ties the dialog's check boxes to the flags of `selection`, with the group and all-on/all-off
 * buttons changing the flags and then showing them.
 */
#include "mapwipe/editor/win/selection_dialog.h"

namespace mapwipe {

CFxLSDlg::CFxLSDlg(HWND parent) : winui::Dialog(kSelectionTemplate), parent_(parent) {
  auto group = [](LSSelection& s, LSGroup g, int on) { s.SetGroup(g, on); };
  // Ignores the group; the Main passed below merely fills the parameter.
  auto all = [](LSSelection& s, LSGroup, int on) { on ? s.AllOn() : s.AllOff(); };
  for (const LSGroupButtons& b : kLSGroupButtons) {
    OnCommandId(b.on, [this, g = b.group, group] { Apply(group, g, 1); });
    OnCommandId(b.off, [this, g = b.group, group] { Apply(group, g, 0); });
  }
  OnCommandId(kLSAllOn, [this, all] { Apply(all, LSGroup::Main, 1); });
  OnCommandId(kLSAllOff, [this, all] { Apply(all, LSGroup::Main, 0); });
}

void CFxLSDlg::DoDataExchange(winui::DataExchange& dx) {
  for (int f = 0; f < kLSFlags; ++f) dx.Check(kLSChecks[static_cast<size_t>(f)].box, selection.Flag(f));
}

void CFxLSDlg::Apply(void (*change)(LSSelection&, LSGroup, int), LSGroup group, int on) {
  // Boxes ticked by hand are read first, or the write-back would undo them.
  UpdateData(true);
  change(selection, group, on);
  UpdateData(false);
}

}  // namespace mapwipe
