// The settings file dialogs apart from their windows: the two switches both
// dialogs add (Include Zadure, Choose Settings), and the open dialog's
// animated preview: a wipe of 30 frames over 128 x 96 pictures (source A
// 0x00B21B00, source B 0x00E0E0E0, rows bottom-up) made with the settings
// file under the cursor, one frame every 30 ms, frame 15 while the
// animation is off, grey (0x00808080) without a file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapfx/core/host/frame.h"
#include "mapwipe/controls/layouts.h"

namespace mapwipe {

class CFxYM;

struct FileDialogSwitches {
  int includeVesker = 1;   // check box 1154
  int chooseSettings = 0;  // check box 1249
};

inline constexpr int kPreviewFrames = 30;
inline constexpr int kPreviewTimerMs = 30;
inline constexpr uint32_t kPreviewGrey = 0x00808080;

class SettingsPreview {
 public:
  static constexpr int kWidth = 128, kHeight = 96;

  SettingsPreview();
  ~SettingsPreview();

  int preview = 1;  // check box 1145
  int animate = 1;  // check box 1123

  // Where the picture goes in a preview area of w x h.
  static ChildBox Place(int w, int h);

  int FrameIndex() const { return frame_; }
  const std::string& PreviewFile() const { return file_; }
  // The destination picture, first stored row first (bottom-up).
  const uint32_t* Picture() const { return dest_; }

  // The file under the cursor: default settings, then the file; a file that
  // is not a settings file greys the preview.
  void LoadFile(const std::string& path);
  // A folder change greys the preview.
  void Clear();
  // Check box 1145 and 1123 flipped; the 30 ms timer runs while AnimationRuns().
  void TogglePreview(const std::string& pathUnderCursor);
  void ToggleAnimate();
  bool AnimationRuns() const { return animate != 0; }
  // A tick: the picture is drawn unless at frame 0; then the next frame. True when it drew.
  bool OnTimer();
  // Renders the current frame into the destination (grey without a file or with the preview off).
  void Draw();

 private:
  std::vector<uint32_t> block_;
  uint32_t *a_ = nullptr, *b_ = nullptr, *dest_ = nullptr;
  CFxFrame frames_[3];
  std::unique_ptr<CFxYM> effect_;
  std::string file_;
  int frame_ = 0;
};

}  // namespace mapwipe
