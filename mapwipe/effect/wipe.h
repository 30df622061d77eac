// CFxYM, the one effect of Vovivazo: the effect base with the wipe's 57
// parameters, its settings files and vesker paths, and its render.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "mapwipe/core/effect.h"
#include "mapwipe/core/vesker.h"
#include "mapwipe/effect/section_tabs.h"
#include "mapwipe/effect/vesker_path.h"

namespace mapwipe {

// The fixed registry key of the wipe's values.
inline constexpr const char* kWipeRegistryKey = "SOFTWARE\\Vuriroz Software\\Vovivazo 2.5V\\1.0";

// Settings files: a 32-byte header text, then a parameter block of at most 0x8000 bytes.
inline constexpr char kSettingsHeader[] = "Vovivazo Settings V2.5";
inline constexpr char kSettingsHeaderOld[] = "Vovivazo Setings V2.0";
inline constexpr size_t kSettingsHeaderSize = 32;
inline constexpr char kDefaultSettingsFile[] = "\\DefaultYMSettings.ymf";

// Bevel direction rule of every wipe in the process (registry "LiteDirection").
extern std::atomic<int> LiteDirection;

// The editor's ten option words, process-wide, kept as REG_DWORD values.
struct EditorOptions {
  int Tooltips = 1;
  int ConfirmDelete = 1;
  int TimeInFrames = 0;
  int ConfirmExit = 1;
  int ShowPIPUI = 1;
  int ShowSafe = 0;
  int Acceleration = 0;
  int PreviewDropFrame = 0;
  int PreviewNoUpdateSource = 0;
  int PreviewNoUpdateUI = 0;
  int timeDisplay = 0;  // 1 shows frame numbers: set from a stored TimeInFrames of 0
};
EditorOptions& Options();
// Reads the ten words; a value that is missing or not a DWORD leaves its word.
void LoadOptions();

class CFxYM : public CFxEffect {
 public:
  CFxYM();
  ~CFxYM() override;

  int GetHostMode() override;
  int GetTabState() override;
  int GetFieldOptions() override;
  int GetInvertAlpha() override;
  void SaveOptions() override;
  void EnableRedoButton(int on) override;
  void EnableUndoButton(int on) override;
  int LoadSettingsFile(const char* path, const int* ids, int n) override;
  int LoadDefaultSettings(const int* ids, int n) override;
  int HasPlacementHandles() override { return 1; }
  CFxFrame* Render(int fieldMode) override;
  void DeleteControls() override;
  int GetBlockVersion() override { return 1; }
  int CreateControls(HWND parent, int x, int y) override;
  int InterpolateSpecial(int id, double fraction, const void* a, uint32_t wordA, const void* b, uint32_t wordB,
                         void* out) override;

  void DefineParams();
  // A settings file's bytes (header and block), as LoadSettingsFile reads them.
  int LoadSettingsData(const uint8_t* data, size_t size, const int* ids, int n);
  // path: 261 characters or more, rewritten in place with the path to use.
  void ResolveVeskerPath(char* path, const char* full);
  int BrowseVesker();
  void InvalidateTabs();
  int SetSilent(int value);

  void SetHostRender(int on) { hostRender_ = on; }
  CFxVesker& Vesker() { return vesker_; }
  const std::string& Folder() const { return resolver_.Folder(); }
  const std::string& MissingPath() const { return missingPath_; }
  int GetBpp8() const { return bpp8_; }

 private:
  friend class WipeRender;

  int hostRender_ = 0;
  std::unique_ptr<SectionTabs> tab_;  // the editor's tab dialog while controls exist
  CFxVesker vesker_;
  int busy_ = 0;
  std::string missingPath_;
  VeskerPathResolver resolver_;
  int silent_ = 0;
  int bpp8_ = 0;
};

}  // namespace mapwipe
