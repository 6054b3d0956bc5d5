/*
 * Joins folder and name with a backslash; an empty folder gives a path starting with one.
 */
#include "framework/services/RasPath.h"

std::string rasPath(const String& folder, const char* name) {
  std::string path = folder.pText();
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path + "\\" + name;
}

std::string rasPath(const String& folder, const String& name) { return rasPath(folder, name.pText()); }
