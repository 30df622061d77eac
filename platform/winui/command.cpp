/*
 * Stores command and update handlers by id and routes them along a chain of targets. Each
 * CommandTarget keeps one table entry per id, which AddCommand and AddUpdate fill in either order.
 * The Route functions try the targets in chain order and stop at the first that ran a handler,
 * while CommandUI carries the resulting state to the menu and toolbar.
 */
#include "platform/winui/command.h"

#include <commctrl.h>

namespace winui {

void CommandUI::Enable(bool on) {
  enabled_ = on;
  if (menu_) EnableMenuItem(menu_, id_, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  if (toolbar_) SendMessageA(toolbar_, TB_ENABLEBUTTON, id_, MAKELPARAM(on ? TRUE : FALSE, 0));
}

void CommandUI::SetCheck(int state) {
  checked_ = state;
  if (menu_) CheckMenuItem(menu_, id_, MF_BYCOMMAND | (state ? MF_CHECKED : MF_UNCHECKED));
  if (toolbar_) SendMessageA(toolbar_, TB_CHECKBUTTON, id_, MAKELPARAM(state ? TRUE : FALSE, 0));
}

void CommandTarget::AddCommand(UINT id, std::function<void()> handler) {
  for (Entry& e : entries_) {
    if (e.id == id) {
      // Registering an id again replaces its command and keeps its update handler.
      e.command = std::move(handler);
      return;
    }
  }
  entries_.push_back({id, std::move(handler), {}});
}

void CommandTarget::AddUpdate(UINT id, std::function<void(CommandUI&)> handler) {
  for (Entry& e : entries_) {
    if (e.id == id) {
      e.update = std::move(handler);
      return;
    }
  }
  entries_.push_back({id, {}, std::move(handler)});
}

bool CommandTarget::HandlesCommand(UINT id) const {
  for (const Entry& e : entries_) {
    if (e.id == id && e.command) return true;
  }
  return false;
}

bool CommandTarget::RunCommand(UINT id) {
  for (Entry& e : entries_) {
    if (e.id == id && e.command) {
      auto h = e.command;  // the handler may change this table
      h();
      return true;
    }
  }
  return false;
}

bool CommandTarget::RunUpdate(CommandUI& ui) {
  for (Entry& e : entries_) {
    if (e.id == ui.id() && e.update) {
      // Copied for the same reason as in RunCommand: a handler that adds entries can reallocate
      // the table and destroy the function being run.
      auto h = e.update;
      h(ui);
      return true;
    }
  }
  return false;
}

bool RouteCommand(const std::vector<CommandTarget*>& chain, UINT id) {
  for (CommandTarget* t : chain) {
    if (t && t->RunCommand(id)) return true;
  }
  return false;
}

void RouteUpdate(const std::vector<CommandTarget*>& chain, CommandUI& ui) {
  for (CommandTarget* t : chain) {
    if (t && t->RunUpdate(ui)) return;
  }
  // Reached only when no target has an update handler, so a plain command needs none: its item is
  // enabled as long as some target could run it.
  bool handled = false;
  for (CommandTarget* t : chain) {
    if (t && t->HandlesCommand(ui.id())) handled = true;
  }
  ui.Enable(handled);
}

}  // namespace winui
