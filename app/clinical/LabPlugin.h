#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "framework/core/String.h"

// One laboratory plug-in, loaded while the object lives: the library named
// by the laboratory's prefix followed by "699.DLL", from the program's own
// folder only (never the current or the data directory), with its
// operations bound by ordinal. The module is released when the object goes.
class LabPlugin {
 public:
  LabPlugin() = default;
  ~LabPlugin();
  LabPlugin(const LabPlugin&) = delete;
  LabPlugin& operator=(const LabPlugin&) = delete;

  // Loads the plug-in of the prefix and binds every ordinal; 1 on success.
  // A prefix that is not plain letters and digits, a missing library (no
  // system message box comes up) or a missing ordinal leaves nothing loaded.
  int load(const String& prefix, std::initializer_list<int> ordinals);
  void unload();
  int isLoaded() const { return module != nullptr; }

  // The bound operation of the ordinal, as the caller's type.
  template <class Entry>
  Entry entry(int ordinal) const {
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(bound(ordinal)));
  }

  // The folder of the running program, with its trailing backslash.
  static std::string programFolder();
  // The plug-in's full path for the prefix.
  static std::string pathOf(const String& prefix);

 private:
  FARPROC bound(int ordinal) const;

  HMODULE module = nullptr;
};
