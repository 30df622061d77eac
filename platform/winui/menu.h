// Menus. A menu object may draw its owner-drawn items: while it is tracked,
// WM_MEASUREITEM and WM_DRAWITEM of menus reach it through the window that
// owns the tracking (by menu handle for drawing, by the tracked menu for
// measuring, which carries no handle).
#pragma once

#include <windows.h>

#include <string>

namespace winui {

class Menu {
 public:
  Menu() = default;
  virtual ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  HMENU handle() const { return menu_; }
  static Menu* FromHandle(HMENU menu);

  bool CreatePopup();
  bool Load(HINSTANCE module, int id);
  // Takes ownership of an existing menu.
  void Attach(HMENU menu);
  HMENU Detach();
  void Destroy();

  // MF_STRING with text, MF_POPUP with a submenu handle as id, MF_OWNERDRAW
  // with `item_data` handed to the draw calls, MF_SEPARATOR.
  bool Append(UINT flags, UINT_PTR id, const char* text = nullptr);
  bool AppendOwnerDrawn(UINT flags, UINT id, ULONG_PTR item_data);
  std::string ItemString(UINT item, UINT by) const;  // by: MF_BYCOMMAND or MF_BYPOSITION
  int ItemCount() const;
  void SetDefaultItem(UINT item, bool by_position = false);
  void Check(UINT id, bool on);
  void Enable(UINT id, bool on);

  // Tracks the popup; with TPM_RETURNCMD returns the chosen id (0 = none).
  int Track(UINT flags, int x, int y, HWND owner);

  virtual void MeasureItem(MEASUREITEMSTRUCT*) {}
  virtual void DrawItem(DRAWITEMSTRUCT*) {}

 private:
  void Register();
  void Unregister();
  HMENU menu_ = nullptr;
};

}  // namespace winui
