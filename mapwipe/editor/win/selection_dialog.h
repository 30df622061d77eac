// The settings selection dialog (template 335): one check box per flag of
// LSSelection, an On/Off pair per group and All on/All off. Its only output
// is the list of the checked groups' parameter ids.
#pragma once

#include <windows.h>

#include "mapwipe/editor/settings_rules.h"
#include "platform/winui/dialog.h"

namespace mapwipe {

inline constexpr int kSelectionTemplate = 335;

class CFxLSDlg : public winui::Dialog {
 public:
  explicit CFxLSDlg(HWND parent = nullptr);

  void DoDataExchange(winui::DataExchange& dx) override;

  // The caller sets it before running the dialog or taking the list.
  int& VeskerFile() { return selection.VeskerFile(); }
  int GetSelectedIDs(int* ids, int* count) const { return selection.GetSelectedIDs(ids, count); }
  // Shown modally over the parent given at construction.
  INT_PTR DoModal() { return winui::Dialog::DoModal(parent_); }

  LSSelection selection;

 private:
  void Apply(void (*change)(LSSelection&, LSGroup, int), LSGroup group, int on);
  HWND parent_;
};

}  // namespace mapwipe
