/*
 * Copies the frame's directory text and appends a backslash unless it already ends in either
 * slash; unset or empty gives an empty string.
 */
#include "app/ministry/FrameDataFolder.h"

#include "framework/core/Qel.h"
#include "framework/core/String.h"

namespace kvo::ministry {

std::string frameDataFolder() {
  if (!Qel::pStringData || Qel::pStringData->length() == 0) return {};
  std::string folder(Qel::pStringData->pText());
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

}  // namespace kvo::ministry
