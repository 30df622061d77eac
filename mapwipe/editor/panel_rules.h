// The host panel apart from its window: what the four panel exports need of
// it (ExtPanel), the host-integration switch, the load command's folders and
// file checks (over the editor's settings rules), and the reload of a block
// into the panel's effect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace mapwipe {

class CFxEffect;
class CFxYM;

// The preview block: four 240 x 180 frames of 32-bit pixels, 960 bytes a
// row, one after the other: source A, source B, destination, mask.
inline constexpr int kPanelFrameWidth = 240, kPanelFrameHeight = 180;
inline constexpr int kPanelFramePixels = kPanelFrameWidth * kPanelFrameHeight;
inline constexpr size_t kPanelBlockPixels = size_t{4} * kPanelFramePixels;

// The panel as the exports see it. The handle the host holds is the
// panel's address; the panel keeps the preview block itself, so closing
// frees exactly the block the opening allocated.
class ExtPanel {
 public:
  virtual ~ExtPanel() = default;
  // The window as a child of `parent`, the host's window; false when it cannot be made.
  virtual bool Create(HWND parent) = 0;
  virtual void Show() = 0;
  // Shows the host's floating window again when handling it, then destroys the window.
  virtual void DestroyPanel() = 0;
  virtual void SetHostData(const void* block) = 0;
  // Already held within 0..9999.
  virtual void SetHostPosition(uint32_t position) = 0;

  void SetEffect(CFxYM* effect) { effect_ = effect; }
  CFxYM* effect() const { return effect_; }
  void SetPreviewBlock(std::unique_ptr<uint32_t[]> block) { block_ = std::move(block); }
  std::unique_ptr<uint32_t[]> TakePreviewBlock() { return std::move(block_); }
  const uint32_t* previewBlock() const { return block_.get(); }
  // Set as the first step of the panel's destruction.
  bool closing() const { return closing_ != 0; }

 protected:
  int closing_ = 0;

 private:
  CFxYM* effect_ = nullptr;  // not owned: the closing export deletes it after the panel
  std::unique_ptr<uint32_t[]> block_;
};

// Made by the Windows shell at start-up (or a test); without a maker no panel opens.
using ExtPanelMaker = std::unique_ptr<ExtPanel> (*)();
void SetExtPanelMaker(ExtPanelMaker maker);
ExtPanelMaker GetExtPanelMaker();

// The host-window integration of a panel made now: 1, or the stored "FxExt"
// when it reads, and 0 whatever is stored while Ctrl is down.
int HostIntegration(bool ctrlDown);

// The load dialog's first folder: the program folder's "\Saved Settings\",
// or the stored "Load Settings Path" when it lies in the program folder
// (compared in lower case).
std::string LoadDialogFolder(const std::string& programFolder);
// Stores the chosen file's folder (with its trailing backslash) as "Load
// Settings Path" when the path and the file name are not empty.
void RememberLoadFolder(const std::string& path, const std::string& fileName);

// Reads a settings file for the panel's load: null with `bytes` holding
// the header and what follows (at most 0x8000 bytes more), or the message
// that ends the command: "Error opening file!", "Error reading file!" (fewer
// than 32 bytes), "Not a Vovivazo 2 file!" (neither header text, exactly,
// within the 32 bytes).
const char* ReadPanelSettings(const std::string& path, std::vector<uint8_t>& bytes);

// Loads a block into the effect (`size` bytes at most), keeping the
// selected parameter when it stays keyframed, else selecting the first.
void ReloadBlock(CFxEffect& effect, const void* block, size_t size, const int* ids, int n);

}  // namespace mapwipe
