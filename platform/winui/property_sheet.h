// Property sheets with pages. A page is a dialog from a template (WS_CHILD,
// its caption is the tab text) with data exchange; leaving a page or
// pressing OK saves its data and refuses while a field is not a number.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/winui/dialog.h"

namespace winui {

class PropertyPage : public Dialog {
 public:
  using Dialog::Dialog;
  // The page for a sheet; null when its template is missing.
  HPROPSHEETPAGE MakeHandle();

 protected:
  bool OnNotify(int id, NMHDR* hdr, LRESULT& result) override;

 private:
  static INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  std::vector<uint8_t> sheet_template_;  // lives while the sheet runs
};

class PropertySheetDialog {
 public:
  PropertySheetDialog(std::string title, HWND parent) : title_(std::move(title)), parent_(parent) {}
  void AddPage(PropertyPage* page) { pages_.push_back(page); }
  // IDOK (1) or IDCANCEL (2).
  INT_PTR DoModal();

 private:
  std::string title_;
  HWND parent_;
  std::vector<PropertyPage*> pages_;
};

}  // namespace winui
