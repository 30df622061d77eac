/*
 * Renders a settings file as a small picture, using an effect of its own over two plain source
 * frames and a destination. The three frames share one allocation, and the effect is bound to them
 * once, at construction. Loading, toggling and the timer all end in Draw, which either renders the
 * current frame or greys the destination.
 */
#include "mapwipe/editor/settings_preview.h"

#include <algorithm>

#include "mapwipe/controls/vesker_picker.h"
#include "mapwipe/effect/wipe.h"

namespace mapwipe {

SettingsPreview::SettingsPreview() : block_(3 * kWidth * kHeight), effect_(std::make_unique<CFxYM>()) {
  a_ = block_.data();
  b_ = a_ + kWidth * kHeight;
  dest_ = b_ + kWidth * kHeight;
  std::fill(a_, b_, 0x00B21B00u);
  std::fill(b_, dest_, 0x00E0E0E0u);
  std::fill(dest_, dest_ + kWidth * kHeight, kPreviewGrey);
  constexpr int kWholeFrameBottomUp = 0x10003;
  frames_[0].Init(kWidth, kHeight, kWidth * 4, a_, kWholeFrameBottomUp);
  frames_[1].Init(kWidth, kHeight, kWidth * 4, b_, kWholeFrameBottomUp);
  frames_[2].Init(kWidth, kHeight, kWidth * 4, dest_, kWholeFrameBottomUp);
  effect_->SetSilent(2);
  effect_->BindFrames(&frames_[0], &frames_[1], &frames_[2], frame_);
  effect_->SetFrameCount(kPreviewFrames);
  effect_->SetCurrentFrame(frame_);
}

SettingsPreview::~SettingsPreview() = default;

ChildBox SettingsPreview::Place(int w, int h) { return PlacePreviewPicture(w, h); }

void SettingsPreview::LoadFile(const std::string& path) {
  // Defaults go in first, so values from the previously shown file do not carry over into this
  // one.
  effect_->LoadDefaultSettings(nullptr, 0);
  if (effect_->LoadSettingsFile(path.c_str(), nullptr, 0)) {
    file_ = path;
    frame_ = 0;
  } else {
    file_.clear();
  }
  Draw();
}

void SettingsPreview::Clear() {
  std::fill(dest_, dest_ + kWidth * kHeight, kPreviewGrey);
}

void SettingsPreview::TogglePreview(const std::string& pathUnderCursor) {
  preview = !preview;
  if (preview) {
    LoadFile(pathUnderCursor);
    return;
  }
  Draw();
}

void SettingsPreview::ToggleAnimate() {
  animate = !animate;
  frame_ = animate ? 0 : 15;
  Draw();
}

bool SettingsPreview::OnTimer() {
  // Frame 0 is skipped here, since loading a file or switching animation on has already drawn it;
  // the tick only advances the counter.
  const bool drew = frame_ != 0;
  if (drew) Draw();
  frame_ = frame_ >= kPreviewFrames - 1 ? 0 : frame_ + 1;
  return drew;
}

void SettingsPreview::Draw() {
  // Set again on each draw, because the timer advances the frame even while animation is off; the
  // still picture therefore stays at frame 15.
  if (!animate) frame_ = 15;
  if (file_.empty() || !preview) {
    Clear();
    return;
  }
  effect_->SetCurrentFrame(frame_);
  effect_->Render(3);
}

}  // namespace mapwipe
