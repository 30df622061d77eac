// The editor exports: the panel inside a host window (OpenExtDialog, GetData,
// SetData, CloseExtDialog) and the modal editor on the host's frames
// (DoExtDialog).
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "mapfx/core/win/editor_dialog.h"
#include "mapfx/editor/panel/win/panel_dialog.h"
#include "mapfx/vedazaz/effect_types.h"
#include "mapfx/vedazaz/exports.h"

namespace {

constexpr uint32_t kRedBrown = 0xFF963838u, kLightGrey = 0xFFE0E0E0u;

// Gives null for no panel, a panel without an effect or one that is closing. CloseExtDialog does
// not use it, because it must free such panels too.
CFxRerizDlg* Usable(void* panel) {
  auto* p = static_cast<CFxRerizDlg*>(panel);
  return p && p->effect() && !p->closing() ? p : nullptr;
}

}  // namespace

extern "C" void* OpenExtDialog(HWND parent, int editorMode, unsigned type) {
  std::unique_ptr<CFxRerizDlg> panel(new (std::nothrow) CFxRerizDlg);
  if (!panel || type > kFxLastEffectType) return nullptr;
  std::unique_ptr<CFxEffect> effect(FxCreateEffect(type));
  if (!effect) return nullptr;
  auto frames = std::unique_ptr<CFxPanelFrames>(new (std::nothrow) CFxPanelFrames);
  if (!frames) return nullptr;
  // One block holds the pixels of all three views, which start n pixels apart.
  frames->pixels.reset(new (std::nothrow) uint32_t[CFxPanelFrames::kBytes / 4]);
  if (!frames->pixels) return nullptr;
  effect->SetEditorMode(editorMode);
  constexpr int n = CFxPanelFrames::kPixels;
  uint32_t* px = frames->pixels.get();
  std::fill(px, px + n, editorMode ? kRedBrown : kLightGrey);
  std::fill(px + n, px + 2 * n, kRedBrown);
  for (int i = 0; i < 3; ++i)
    frames->views[i].Init(CFxPanelFrames::kWidth, CFxPanelFrames::kHeight, CFxPanelFrames::kWidth * 4, px + i * n,
                          0x10003);
  effect->BindFrames(&frames->views[0], &frames->views[1], &frames->views[2], 49);
  effect->SetFrameCount(100);
  effect->SetCurrentFrame(49);
  effect->SetHostFlags(1);
  // The effect keeps using these views. Only the owning pointer moves, so their addresses stay
  // valid as long as the panel holds them.
  panel->SetFrames(std::move(frames));
  panel->SetEffect(effect.get());
  if (!panel->Create(parent)) {
    // The locals are destroyed in reverse order, the effect before the panel, so the panel must
    // drop its pointer first.
    panel->SetEffect(nullptr);
    return nullptr;
  }
  panel->Show(SW_SHOW);
  effect.release();  // deleted by CloseExtDialog
  return panel.release();
}

extern "C" void CloseExtDialog(void* handle) {
  auto* panel = static_cast<CFxRerizDlg*>(handle);
  if (!panel) return;
  // The window goes first, while its effect and frames still exist.
  panel->DestroyPanel();
  std::unique_ptr<CFxPanelFrames> frames = panel->TakeFrames();
  std::unique_ptr<CFxEffect> effect(panel->effect());
  // The panel is deleted without its effect, then the effect goes, and the frames it was bound to
  // are freed last, on return.
  panel->SetEffect(nullptr);
  delete panel;
  effect.reset();
}

extern "C" int GetData(void* panel, void* buffer) {
  CFxRerizDlg* p = Usable(panel);
  if (!p || !buffer) return 0;
  return p->effect()->SaveParamBlock(buffer, nullptr, 0) > 0 ? 1 : 0;
}

extern "C" void SetData(void* panel, void* data, int kind) {
  CFxRerizDlg* p = Usable(panel);
  if (!p || !data) return;
  // Kind 0 passes the host's data on, kind 1 carries a 32-bit position, and other kinds are
  // ignored.
  if (kind == 0) {
    p->SetHostData(data);
  } else if (kind == 1) {
    uint32_t position;
    // Copied bytewise, so the host's buffer needs no alignment.
    std::memcpy(&position, data, sizeof position);
    p->SetHostPosition(fxpanel::ClampHostPosition(position));
  }
}

extern "C" int DoExtDialog(void*, const FxHostFrame* record, unsigned type) {
  if (!record || type > kFxLastEffectType) return 0;
  std::unique_ptr<CFxEffect> effect(FxCreateEffect(type));
  if (!effect) return 0;
  std::unique_ptr<CFxDialog> dialog(new (std::nothrow) CFxDialog);
  if (!dialog) return 0;
  dialog->SetEffect(effect.get());
  // The effect is bound to these local views, so they must last until the modal loop has ended.
  CFxFrame views[3];
  if (!FxBindEditorEffect(*effect, *record, views)) return 0;
  const INT_PTR result = dialog->DoModal(nullptr);
  // The dialog holds a plain pointer to the effect and must go before it.
  dialog.reset();
  return result == IDOK ? 1 : 0;
}
