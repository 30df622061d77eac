// fxhost's adapter for the wipe: one effect; --preset K picks one of the
// stand-in host's six settings, --param I=VALUE sets parameter I, --vesker
// FILE the vesker file, --block FILE the whole stored block. It renders
// without questions (the plug-in's Silent value 2). Its page is the panel in
// the stand-in host's windows, then the editor the panel opens.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/picture/picture.h"
#include "testhost/adapter.h"
#include "testhost/mapwipe/mapwipe_module.h"
#ifdef _WIN32
#include "testhost/transform/page_frame.h"
#include "testhost/win/fake_host.h"
#endif

namespace fxhost {
namespace {

#ifdef _WIN32
constexpr int kOptionsButton = 1265;

void PumpFor(DWORD ms) {
  const DWORD until = GetTickCount() + ms;
  while (static_cast<int>(until - GetTickCount()) > 0) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(20);
  }
}

// The stand-in host's windows made room for the wipe's 281 x 114 panel.
void FitTree(const FakeHostTree& tree) {
  RECT frame{0, 0, 296, 136};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(tree.effectWindow, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(tree.effectWindow, GWL_EXSTYLE)));
  SetWindowPos(tree.effectWindow, nullptr, 40, 40, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  MoveWindow(tree.pane, 0, 0, 296, 136, TRUE);
  MoveWindow(tree.holder, 4, 4, 288, 128, TRUE);
  MoveWindow(tree.parent, 2, 2, 284, 120, TRUE);
}

// The editor: a shown top-level dialog of this thread other than the host's window.
struct FindEditor {
  HWND host, found = nullptr;
  static BOOL CALLBACK Visit(HWND w, LPARAM self) {
    auto* f = reinterpret_cast<FindEditor*>(self);
    char cls[16] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (w != f->host && IsWindowVisible(w) && std::string(cls) == "#32770") {
      f->found = w;
      return FALSE;
    }
    return TRUE;
  }
};
#endif

// Frames of the sequence for one --progress: fine enough for any position.
constexpr int kProgressFrames = 10001;

class MapWipeAdapter : public Adapter {
 public:
  const char* Family() const override { return "mapwipe"; }
  std::vector<std::string> Deliverables() const override { return {"Vovivazo"}; }

  bool List(const std::string& path, std::vector<EffectEntry>& out, std::string& error) override {
    MapWipeModule m;
    if (!m.Load(path, error)) return false;
    void* e = m.Exports().OpenEffect();
    if (!e) {
      error = "OpenEffect made no effect";
      return false;
    }
    m.Exports().CloseEffect(e);
    out.push_back({"Vovivazo", "0", 2});
    return true;
  }

  std::vector<GalleryItem> Gallery(const std::string&) override {
    std::vector<std::string> names;
    for (const auto& setting : WipeSettings()) names.push_back(setting.name);
    return PresetRows({"Vovivazo", "0", 2}, names);
  }

  bool Render(const std::string& path, const RenderRequest& req, const FrameSink& sink, std::string& error) override {
    if (!req.effect.empty() && req.effect != "0" && req.effect != "Vovivazo") {
      error = "Vovivazo has one effect: 0";
      return false;
    }
    if (!OnlyOptions(req, "Vovivazo", {"--preset", "--param", "--block", "--vesker"}, error)) return false;
    std::vector<std::pair<int, std::string>> params;
    if (req.preset) {
      if (*req.preset >= static_cast<int>(WipeSettings().size())) {
        error = "--preset takes 0 to " + std::to_string(WipeSettings().size() - 1);
        return false;
      }
      params = WipeSettings()[static_cast<size_t>(*req.preset)].params;
    }
    params.insert(params.end(), req.params.begin(), req.params.end());
    if (!req.vesker.empty()) {
      std::error_code ec;
      const std::string full = std::filesystem::absolute(req.vesker, ec).string();
      params.push_back({5, full});
      params.push_back({54, full});
    }
    if (!QuietWipe(error)) return false;
    MapWipeModule m;
    if (!m.Load(path, error)) return false;
    MapWipeHost host(m.Exports());
    if (!host.SetSources(req.a, req.b, error) || !host.Open(error)) return false;
    std::vector<uint8_t> block;
    if (!req.block_file.empty()) {
      if (!params.empty()) {
        error = "--block excludes --param, --preset and --vesker";
        return false;
      }
      if (fx::picture::ReadFileBytes(req.block_file, block) != fx::picture::Result::Ok) {
        error = "cannot read block " + req.block_file;
        return false;
      }
      if (!host.SetBlock(block, error)) return false;
    } else if (!params.empty()) {
      if (!BuildWipeBlock(params, block, error) || !host.SetBlock(block, error)) return false;
    }
    const int frames = req.frames > 1 ? req.frames : kProgressFrames;
    for (size_t i = 0; i < req.positions.size(); ++i) {
      Picture out;
      if (!host.Render(static_cast<int>(req.positions[i] * (frames - 1) + 0.5), frames, out, error)) return false;
      sink(static_cast<int>(i), out);
    }
    return true;
  }

#ifdef _WIN32
  // The panel in the stand-in host's windows, pictured into `shot`; then its
  // Options button opens the editor, pictured into EditorShotPath(shot).
  // Closing the panel closes the editor without a question.
  bool Page(const std::string& path, const std::string& effect, const std::string& shot, std::string& error) override {
    if (!effect.empty() && effect != "0" && effect != "Vovivazo") {
      error = "Vovivazo has one effect: 0";
      return false;
    }
    if (!QuietWipe(error)) return false;
    MapWipeModule m;
    if (!m.Load(path, error)) return false;
    FakeHostTree tree;
    if (!tree.ok()) {
      error = "cannot make the host's windows";
      return false;
    }
    FitTree(tree);
    ShowWindow(tree.effectWindow, SW_SHOWNA);
    void* panel = m.Exports().OpenExtDialog(tree.parent, 0);
    HWND window = GetWindow(tree.parent, GW_CHILD);
    if (!panel || !window) {
      if (panel) m.Exports().CloseExtDialog(panel);
      error = "the panel of Vovivazo did not open";
      return false;
    }
    PumpFor(500);
    FindEditor early{tree.effectWindow};
    EnumThreadWindows(GetCurrentThreadId(), FindEditor::Visit, reinterpret_cast<LPARAM>(&early));
    if (early.found) ShowWindow(early.found, SW_HIDE);  // opened at once ("AutoOpen"): out of the panel's picture
    ShowWindow(tree.effectWindow, SW_SHOWNA);
    bool saved = CaptureWindow(tree.effectWindow, shot, error);
    if (saved) {
      SendMessageA(window, WM_COMMAND, kOptionsButton, 0);
      PumpFor(800);
      FindEditor editor{tree.effectWindow};
      EnumThreadWindows(GetCurrentThreadId(), FindEditor::Visit, reinterpret_cast<LPARAM>(&editor));
      if (!editor.found) {
        error = "the editor of Vovivazo did not open";
        saved = false;
      } else {
        saved = CaptureWindow(editor.found, EditorShotPath(shot), error, true);
        if (saved) std::printf("editor of Vovivazo -> %s\n", EditorShotPath(shot).c_str());
      }
    }
    m.Exports().CloseExtDialog(panel);
    return saved;
  }

  bool PanelPage(const std::string& path, const std::string& effect, const std::string& shot,
                 std::string& error) override {
    return Page(path, effect, shot, error);
  }
#endif
};

}  // namespace

FXHOST_ADAPTER(MapWipeAdapter);

}  // namespace fxhost
