// The editor exports. The embedded panel is not built yet: OpenExtDialog
// answers null and the panel exports do nothing; DoExtDialog runs the full
// editor modally.
#include <memory>
#include <new>

#include "mapfx/core/win/editor_dialog.h"
#include "mapfx/vedazaz/effect_types.h"
#include "mapfx/vedazaz/exports.h"

extern "C" void* OpenExtDialog(HWND, int, unsigned) { return nullptr; }
extern "C" void CloseExtDialog(void*) {}
extern "C" int GetData(void*, void*) { return 0; }
extern "C" void SetData(void*, void*, int) {}

extern "C" int DoExtDialog(void*, const FxHostFrame* record, unsigned type) {
  if (!record || type > kFxLastEffectType) return 0;
  std::unique_ptr<CFxEffect> effect(FxCreateEffect(type));
  if (!effect) return 0;
  std::unique_ptr<CFxDialog> dialog(new (std::nothrow) CFxDialog);
  if (!dialog) return 0;
  dialog->SetEffect(effect.get());
  CFxFrame views[3];
  if (!FxBindEditorEffect(*effect, *record, views)) return 0;
  const INT_PTR result = dialog->DoModal(nullptr);
  dialog.reset();
  return result == IDOK ? 1 : 0;
}
