#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/core/Object.h"
#include "framework/core/Rect.h"
#include "framework/core/String.h"

class Window;

// The creation attributes every framework window is built from. Copying
// copies every member; the caption shares its text.
class KVO_API Attr : public Object {
 public:
  Attr() = default;
  Attr(Window* parent, const Rect& rect, const String& caption, int id = 0, long style = 0, long exStyle = 0,
       int helpId = 0)
      : pParent(parent),
        rect(rect),
        caption(caption),
        id(static_cast<std::int16_t>(id)),
        style(static_cast<DWORD>(style)),
        exStyle(static_cast<DWORD>(exStyle)),
        helpId(static_cast<std::int16_t>(helpId)) {}
  Attr(const Attr&) = default;
  Attr& operator=(const Attr&) = default;
  ~Attr() override;

  // Window class number; each window class's creation code sets its own.
  std::int16_t winClass = 0;
  Window* pParent = nullptr;
  Rect rect;
  String caption;
  std::int16_t id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::int16_t helpId = 0;
};
