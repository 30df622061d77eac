// The folder tree: a form view on dialog 136 whose tree shows one node per
// component of the library's folder names, and the tree control's node
// operations, icons, selection and context menus.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/winui/controls.h"
#include "platform/winui/form_view.h"

namespace veskerlib {

class CVeskerDoc;
class CMainFrame;
class CNameView;

class CFolderTreeCtrl : public winui::TreeCtrl {
 public:
  explicit CFolderTreeCtrl(CNameView& view) : view_(view) {}
  ~CFolderTreeCtrl() override;

  // The twelve folder images, made on first use.
  void EnsureImages();
  // Walks the components from the root, inserting what is missing (sorted
  // among its siblings); the last node gets `image` and image + 1.
  HTREEITEM InsertNode(const std::string& name, int image);
  std::string NodeName(HTREEITEM item) const;
  HTREEITEM FindNode(const std::string& name) const;
  // Deletes the node of this name with the nodes below it.
  void RemoveNode(const std::string& name);
  void SetNodeImage(HTREEITEM item, int image) const;
  void SetNodeText(HTREEITEM item, const std::string& text) const;
  int NodeImage(HTREEITEM item) const;
  HTREEITEM Selected() const { return GetNext(nullptr, TVGN_CARET); }
  // The drop highlight shows a node as the target of a click or a drop; on
  // the selected node the selection shows it.
  void Highlight(HTREEITEM item) const;
  HTREEITEM Highlighted() const {
    HTREEITEM drop = GetNext(nullptr, TVGN_DROPHILITE);
    return drop ? drop : Selected();
  }
  void Select(HTREEITEM item) const { Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)); }
  // The node whose label or icon (not its button) is at a client point.
  HTREEITEM NodeAt(POINT client) const;

  // Dragging an icon: a virtual folder's node other than the selected one
  // under the screen point is a drop target (drop-highlighted).
  bool DragOver(POINT screen);
  // Ends a drag: the target's name, which then shows the folder-with-veskers images.
  bool Drop(POINT screen, std::string& name);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  HTREEITEM Child(HTREEITEM parent, const std::string& text) const;
  CNameView& view_;
  HIMAGELIST images_ = nullptr;
};

class CNameView : public winui::ScrollFormView {
 public:
  CNameView(CVeskerDoc& doc, CMainFrame& frame);

  CFolderTreeCtrl& tree() { return tree_; }
  CVeskerDoc& document() { return doc_; }
  void OnInitialUpdate();
  // Rebuilds the tree from the library's visible folders.
  void OnUpdate();
  // After a change of the frame-size filter: nodes for the visible folders
  // that have none, none for the hidden ones, the stored expansions again.
  void UpdateVisibility();
  // Right button on a node: the selected node is remembered for the context menu.
  void RememberSelection();

  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnNotify(int id, NMHDR* hdr, LRESULT& result) override;

 private:
  void LayOut(int cx, int cy);
  void ExpandStoredNodes();
  // True when a menu was shown.
  bool ContextMenu(POINT screen);

  CVeskerDoc& doc_;
  CMainFrame& frame_;
  CFolderTreeCtrl tree_{*this};
  std::string remembered_;
  bool rebuilding_ = false;
};

}  // namespace veskerlib
