// The editor's companions as Vedazaz.dll makes them: the preview pane, the
// keyframe navigator and the keyframe graph, the graph's key dialogs and its
// curve preset chooser.
#include "mapfx/vedazaz/win/companions.h"

#include <memory>

#include "mapfx/core/win/editor_dialog.h"
#include "mapfx/editor/dialogs/win/preset_dialog.h"
#include "mapfx/editor/dialogs/win/preview_pane.h"
#include "mapfx/editor/graph/win/graph_dialog.h"
#include "mapfx/editor/navigator/win/key_dialog.h"

namespace {

// The graph of the editor it is made in, with the navigator's key dialogs
// and the preset chooser behind its prompts.
class EditorGraph final : public fxgraph::CFxGraphDlg {
 public:
  EditorGraph() {
    graph().prompts.enterKey = CFxDlgEnterKey::Ask;
    graph().prompts.scaleMove = CFxKeyLineArrDlg::Ask;
    choosePreset = [](HWND owner, POINT at) {
      fxdialogs::CFxDialogPreset d;
      d.SetPosition(at.x, at.y);
      d.DoModal(owner);
      return d.result();
    };
  }
  bool CreateIn(HWND editor) override {
    if (auto* owner = dynamic_cast<CFxDialog*>(winui::Window::FromHandle(editor))) SetEffect(owner->effect());
    if (!fxgraph::CFxGraphDlg::CreateIn(editor)) return false;
    SetHelpID(3);
    return true;
  }
};

std::unique_ptr<CFxCompanion> MakeCompanion(CFxCompanion::Kind kind) {
  switch (kind) {
    case CFxCompanion::Preview: return std::make_unique<fxdialogs::CFxPreviewDlg>();
    case CFxCompanion::Navigator: return std::make_unique<CFxKeyDlg>();
    case CFxCompanion::Graph: return std::make_unique<EditorGraph>();
  }
  return nullptr;
}

}  // namespace

void FxInstallEditorCompanions() { FxSetCompanionMaker(&MakeCompanion); }
