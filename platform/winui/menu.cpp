/*
 * Owns a menu handle and keeps a process-wide map from handles to their Menu objects, so that code
 * given only a handle can find the object. Creating, loading or attaching first destroys the menu
 * held before, then registers the new one. The mutex guards the map, not the lifetime of the
 * objects found through it.
 */
#include "platform/winui/menu.h"

#include <mutex>
#include <unordered_map>

#include "platform/winui/window.h"

namespace winui {

namespace {
std::mutex g_lock;
// Built on first use; callers hold g_lock while they touch the map.
std::unordered_map<HMENU, Menu*>& Menus() {
  static std::unordered_map<HMENU, Menu*> m;
  return m;
}
}  // namespace

Menu::~Menu() { Destroy(); }

Menu* Menu::FromHandle(HMENU menu) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = Menus().find(menu);
  return it == Menus().end() ? nullptr : it->second;
}

void Menu::Register() {
  std::lock_guard<std::mutex> lock(g_lock);
  Menus()[menu_] = this;
}

void Menu::Unregister() {
  std::lock_guard<std::mutex> lock(g_lock);
  Menus().erase(menu_);
}

bool Menu::CreatePopup() {
  Destroy();
  menu_ = CreatePopupMenu();
  if (menu_) Register();
  return menu_ != nullptr;
}

bool Menu::Load(HINSTANCE module, int id) {
  Destroy();
  menu_ = LoadMenuA(module, MAKEINTRESOURCEA(id));
  if (menu_) Register();
  return menu_ != nullptr;
}

void Menu::Attach(HMENU menu) {
  Destroy();
  menu_ = menu;
  if (menu_) Register();
}

HMENU Menu::Detach() {
  HMENU m = menu_;
  if (m) Unregister();
  menu_ = nullptr;
  return m;
}

void Menu::Destroy() {
  // Detach removes the map entry before the handle dies, so a reused handle value cannot lead to
  // this object.
  if (HMENU m = Detach()) DestroyMenu(m);
}

bool Menu::Append(UINT flags, UINT_PTR id, const char* text) { return AppendMenuA(menu_, flags, id, text) != 0; }

bool Menu::AppendOwnerDrawn(UINT flags, UINT id, ULONG_PTR item_data) {
  // With MF_OWNERDRAW Windows stores this value as item data and does not read it as text.
  return AppendMenuA(menu_, flags | MF_OWNERDRAW, id, reinterpret_cast<LPCSTR>(item_data)) != 0;
}

std::string Menu::ItemString(UINT item, UINT by) const {
  char buf[256] = {};
  const int n = GetMenuStringA(menu_, item, buf, sizeof buf, by);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

int Menu::ItemCount() const { return GetMenuItemCount(menu_); }

void Menu::SetDefaultItem(UINT item, bool by_position) { SetMenuDefaultItem(menu_, item, by_position); }

void Menu::Check(UINT id, bool on) { CheckMenuItem(menu_, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

void Menu::Enable(UINT id, bool on) { EnableMenuItem(menu_, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); }

int Menu::Track(UINT flags, int x, int y, HWND owner) {
  // The outer menu is remembered because TrackPopupMenu runs its own message loop, in which a
  // handler may track another menu. Restoring it lets the outer one go on receiving its messages.
  Menu* outer = TrackedMenu();
  SetTrackedMenu(this);
  const int r = static_cast<int>(TrackPopupMenu(menu_, flags, x, y, 0, owner, nullptr));
  SetTrackedMenu(outer);
  return r;
}

}  // namespace winui
