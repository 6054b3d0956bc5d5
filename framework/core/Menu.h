#pragma once

#include <windows.h>

#include "framework/core/OcfRep.h"

// Body of a Menu: the system menu, 0 when none. A menu belongs to the window
// it is set on and is destroyed with it, so the body deletes nothing.
class KVO_API MenuRep : public Rep {
 public:
  HMENU hMenu = nullptr;
};

// A menu resource of the running program, shared by value.
class KVO_API Menu : public OcfRep {
 public:
  Menu() = default;
  explicit Menu(int id);
  Menu(const Menu& other) = default;
  Menu& operator=(const Menu& other) = default;
  ~Menu() override = default;

  void makeRep() override;

  // Loads menu resource id of the program; a menu already held is destroyed.
  void load(int id);
  // Takes a menu made elsewhere (tests build menus in memory).
  void set(HMENU menu);
  // The item's previous state; 0 without a menu.
  int setCheck(int command, int check);
  int setEnable(int command, int enable);
  HMENU handle() const;
};
