#include "framework/core/Applic.h"
#include "framework/core/View.h"
#include "framework/core/Window.h"

Window* Window::make(ClassType type, Attr& attr, CallBack& callBack) {
  switch (type) {
    case ctApplic: return new Applic(attr, callBack);
    case ctView: return new View(attr, callBack);
    default: return nullptr;
  }
}
