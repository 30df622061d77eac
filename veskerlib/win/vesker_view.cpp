#include "veskerlib/win/vesker_view.h"

#include "veskerlib/win/resource.h"
#include "veskerlib/win/vesker_doc.h"

namespace veskerlib {

CVeskerView::CVeskerView(CVeskerDoc& doc) : winui::ScrollFormView(IDD_ICON_VIEW), doc_(doc) {}

void CVeskerView::OnInitialUpdate() {
  SetScaleToFit();
  doc_.icon_view = this;
}

}  // namespace veskerlib
