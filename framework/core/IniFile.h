#pragma once

#include "framework/core/Api.h"
#include "framework/core/String.h"

// The program's settings file KVO.INI lives in the folder of the running
// program; every reader and writer takes its full path from here.
class KVO_API IniFile {
 public:
  static String path();
  // Points every reader and writer at another file (tests: a temporary
  // folder); an empty text goes back to the program's folder.
  static void setPath(const String& fullPath);
};
