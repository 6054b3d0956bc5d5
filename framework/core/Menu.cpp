/*
 * Holds a system menu in a body and changes its items by command number. Load passes through set,
 * which makes the body when needed and swaps the menu in it.
 */
#include "framework/core/Menu.h"

#include "framework/core/Qel.h"

Menu::Menu(int id) { load(id); }

void Menu::makeRep() { pRep = new MenuRep; }

void Menu::load(int id) { set(LoadMenuA(Qel::hInstance(), MAKEINTRESOURCEA(id))); }

void Menu::set(HMENU menu) {
  if (!pRep) makeRep();
  replicate();
  if (!pRep) return;
  auto* body = static_cast<MenuRep*>(pRep);
  // Setting the menu already held must not destroy it.
  if (body->hMenu && body->hMenu != menu) DestroyMenu(body->hMenu);
  body->hMenu = menu;
}

int Menu::setCheck(int command, int check) {
  HMENU menu = handle();
  if (!menu) return 0;
  const DWORD previous = CheckMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
  // CheckMenuItem answers -1 for an unknown command; 0 can thus mean unchecked, not found or no
  // menu.
  return previous == static_cast<DWORD>(-1) ? 0 : static_cast<int>(previous);
}

int Menu::setEnable(int command, int enable) {
  HMENU menu = handle();
  if (!menu) return 0;
  const BOOL previous = EnableMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
  return previous == -1 ? 0 : static_cast<int>(previous);
}

HMENU Menu::handle() const { return pRep ? static_cast<MenuRep*>(pRep)->hMenu : nullptr; }
