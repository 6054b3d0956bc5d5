#pragma once

#include "framework/core/View.h"
#include "framework/core/WinClassType.h"

// The application window: the first view of the application and the one
// that receives the platform services' notifications. It registers the
// framework's window classes, routes timer and registered messages to their
// owners, asks okClose before closing and ends the application when its
// window is destroyed.
class KVO_API Applic : public View {
 public:
  Applic(Attr& attr, CallBack& callBack);
  // Without a system window; the frame creates its own.
  explicit Applic(int);
  ~Applic() override;

  using Window::close;

  void init(int createWindow, Attr& attr);
  int isA(ClassType t) override;
  void close() override;
  void command(Event& e) override;
  void eventWndProc(Event& e) override;

  static void registerClass(WinClassType type);
  static void unRegisterClass(WinClassType type);
  static void unRegister();
  static const char* winClassName(WinClassType type);
  static const char* winClassNameOld(WinClassType type);
  // The default procedure of a registered class; null for other names.
  static WNDPROC baseProcOf(const char* className);

  // Hooks of the platform services for the notifications routed here; each
  // stays null until its service installs it.
  using NotifyRoutine = void (*)(Event& e);
  static NotifyRoutine commNotify;
  static NotifyRoutine soundNotify;
  static NotifyRoutine rasNotify;
  static NotifyRoutine asyncReadNotify;

 private:
  // The system window is being destroyed (WM_DESTROY is being handled).
  bool destroying = false;
};
