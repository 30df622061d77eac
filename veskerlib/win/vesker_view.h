// The icon view: a form view on dialog 101 that shows the current folder's
// veskers.
#pragma once

#include "platform/winui/form_view.h"

namespace veskerlib {

class CVeskerDoc;

class CVeskerView : public winui::ScrollFormView {
 public:
  explicit CVeskerView(CVeskerDoc& doc);
  void OnInitialUpdate();

 private:
  CVeskerDoc& doc_;
};

}  // namespace veskerlib
