// What the effect tests share: editor services that record instead of
// showing windows, frames of 8- or 16-bit pixels, parameter setters and a
// render through the ProcessFrame export with the effect's own block.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "mapfx/core/effect/effect.h"
#include "mapfx/editor/controls/recording_factory.h"
#include "mapfx/effects/editor_services.h"

namespace fxeffects::test {

// Pane windows of the fake tab dialog are these fake handles (1..4).
HWND PaneHandle(int index);

class FakeTabDialog : public TabDialog {
 public:
  void SetRegistryKey(const char* key) override { registryKey = key ? key : ""; }
  void SetTabCount(int count) override { tabCount = count; }
  void SetTabNames(const char* const names[4]) override;
  void SetCurrentTab(int state) override { currentTabState = state; }
  void SetSinglePage(int on) override { singlePage = on; }
  bool Create(HWND parent, int x, int y, int width, int height) override;
  HWND Pane(int index) override { return index >= 1 && index <= 4 ? PaneHandle(index) : nullptr; }
  void SetPaneHelp(int index, int context) override;
  void SetCaptionHelp(int context) override { captionHelp = context; }
  int CurrentTab() override { return current; }
  int SecondTab() override { return second; }
  int DualPane() override { return dual; }
  void EnableButton(int controlID, bool on) override;
  void Repaint() override { ++repaints; }

  std::string registryKey;
  int tabCount = 0, currentTabState = -100, singlePage = 0, captionHelp = 0;
  std::vector<std::string> names;
  HWND parent = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  int paneHelp[5] = {};
  int current = 0, second = 0, dual = 0;
  int undo = -1, redo = -1, repaints = 0;
};

// Answers questions from a script (the last answer repeats) and keeps them.
class ScriptedPrompt : public fx::Prompt {
 public:
  explicit ScriptedPrompt(std::vector<fx::PromptAnswer> answers) : answers_(std::move(answers)) {}
  fx::PromptAnswer Ask(const std::string& text, const std::string& caption, fx::PromptButtons buttons) override;
  struct Question {
    std::string text, caption;
    fx::PromptButtons buttons;
  };
  std::vector<Question> asked;

 private:
  std::vector<fx::PromptAnswer> answers_;
};

// Installed for its lifetime, with a control recorder.
class FakeEditor : public EditorServices {
 public:
  FakeEditor();
  ~FakeEditor() override;
  std::unique_ptr<TabDialog> MakeTabDialog() override;
  bool RunSettingsDialog(fxeditor::FxSettingsItem* items, int count, HWND parent) override;
  bool TrackFileMenu(const FileMenuRequest& request, std::string& chosen) override;
  bool ControlScreenRect(CFxControl* control, int& left, int& top, int& right, int& bottom) override;
  bool ChooseFile(const OpenFileRequest& request, std::string& chosen) override;
  fx::Prompt* RenderPrompt() override { return prompt.get(); }

  fxeditor::ControlRecorder recorder;
  FakeTabDialog* tab = nullptr;  // the last one made
  bool makeTabs = true;
  // The import/export dialog: the items as shown, the answer, and what the user changed.
  std::vector<fxeditor::FxSettingsItem> settingsItems;
  bool settingsAnswer = true;
  std::function<void(fxeditor::FxSettingsItem*, int)> settingsUser;
  std::vector<FileMenuRequest> menus;
  std::string menuChoice;  // empty: dismissed
  std::vector<OpenFileRequest> fileDialogs;
  std::string fileChoice;  // empty: cancelled
  std::unique_ptr<fx::Prompt> prompt;

 private:
  EditorServices* previous_;
};

// A frame of 32-bit (8-bit samples) or 64-bit (16-bit samples) blue-green-red-alpha pixels.
struct Pixels {
  int width = 0, height = 0;
  bool deep = false;
  std::vector<uint8_t> bytes;
  int PixelBytes() const { return deep ? 8 : 4; }
  // Sample c (0 blue .. 3 alpha) of pixel (x, y).
  int At(int x, int y, int c) const;
  void Set(int x, int y, int c, int v);
  bool operator==(const Pixels&) const = default;
};
// FNV-1a of the pixel bytes.
uint32_t Hash(const uint8_t* bytes, size_t n);
inline uint32_t Hash(const Pixels& p) { return Hash(p.bytes.data(), p.bytes.size()); }
// Size and checksum, for test messages.
void PrintTo(const Pixels& p, std::ostream* out);
Pixels Blank(int width, int height, bool deep, uint8_t fill = 0);
// A deterministic opaque picture with gradients and detail.
Pixels Card(int width, int height, bool deep, uint32_t seed = 1);

struct RenderOptions {
  int fieldFlags = 3;
  int lowerFieldFirst = 0;
  int hostFlags = 0;
  int frame = 0;
  int frames = 1;
  bool withBlock = true;  // the effect's own block travels in the record
  bool bottomUp = false;  // rows from the end of each buffer upwards, negative strides
  FxFrameRequest frameRequest = nullptr;
  void* callbackContext = nullptr;
};
// One ProcessFrame of the effect on source A (and B = A) into `out`, which keeps its size.
// The frame-request callback writes `a` itself.
void Render(CFxEffect& effect, const Pixels& a, Pixels& out, const RenderOptions& options = {});
Pixels Render(CFxEffect& effect, const Pixels& a, const RenderOptions& options = {});

// Source A with its borders rebuilt as the edge refill of `clip` pixels
// does; a one-field frame (fieldFlags 1 or 2) holds its rows first, the
// rows after them stay 0xA5.
Pixels Refilled(const Pixels& a, int clip, int fieldFlags);

// A static value of a parameter, as a control writes it.
void SetValue(CFxEffect& effect, int id, double value);
void SetText(CFxEffect& effect, int id, const std::string& text);
// A key at time t (after the others) with the value; the parameter becomes keyframed.
void AddKey(CFxEffect& effect, int id, double t, double value);
double GetDouble(CFxEffect& effect, int id);
int GetInt(CFxEffect& effect, int id);
std::vector<uint8_t> BlockOf(CFxEffect& effect, const int* ids = nullptr, int n = 0);

// The effect of a type (0, 1 or 12) made through the exports' factory.
std::unique_ptr<CFxEffect> Make(unsigned type);

}  // namespace fxeffects::test
