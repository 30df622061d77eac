// The icon view: a scrolling form on dialog 101 that shows the current
// folder's veskers as a grid of icons. A 50 ms timer turns every map into a
// wipe from a dark to a light gray picture; clicks choose a vesker for the
// plug-in (or the clipboard), the icon menu deletes, animates and colours.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/winui/form_view.h"
#include "veskerlib/library_file.h"
#include "veskerlib/preview.h"
#include "veskerlib/win/vesker_icon.h"

namespace veskerlib {

class CVeskerDoc;

inline constexpr UINT kAnimationTickMs = 50;
inline constexpr const char* kClipboardFailedMessage = "Can't open clipboard.";

class CVeskerView : public winui::ScrollFormView {
 public:
  explicit CVeskerView(CVeskerDoc& doc);

  // Build: one icon per entry of the current folder (unless a folder
  // selection is waiting), then the timer.
  void OnInitialUpdate();
  // Layout: icons at their cells, their pictures and labels.
  void OnUpdate();
  // The working lists: every icon window and preview buffer.
  void DeleteIcons();
  // One tick of the animation.
  void AnimationStep();

  size_t icon_count() const { return icons_.size(); }
  CVeskerIcon* icon(size_t i) const { return icons_[i]; }
  const std::optional<PreviewBuffer>& buffer(size_t i) const { return buffers_[i]; }
  const PreviewClock& clock() const { return clock_; }
  PreviewClock& clock() { return clock_; }
  bool built() const { return built_; }
  bool timer_running() const { return timer_; }
  int content_height() const { return content_height_; }
  int image_width() const;
  int image_height() const;
  int highlighted_index() const;

  // What the icons report.
  void IconPressed(CVeskerIcon& icon);
  void IconDoubleClicked(CVeskerIcon& icon);
  void IconMenu(CVeskerIcon& icon, POINT screen);
  bool DragOver(POINT screen);
  void IconDropped(CVeskerIcon& icon, POINT screen);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void LayOut();
  void SetSizes(int cx, int cy);
  // The entry of an icon in the current folder, or null.
  CVeskerData* EntryOf(const CVeskerIcon& icon) const;
  void DeleteIcon(size_t index);
  void KillAnimationTimer();

  CVeskerDoc& doc_;
  PreviewClock clock_;
  std::vector<uint8_t> start_, end_;
  bool timer_ = false;
  bool built_ = false;
  bool laying_out_ = false;
  int content_height_ = 144;
  std::vector<CVeskerIcon*> icons_;  // each deletes itself with its window
  std::vector<std::optional<PreviewBuffer>> buffers_;
};

}  // namespace veskerlib
