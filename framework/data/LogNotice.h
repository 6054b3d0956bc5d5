#pragma once

#include "framework/core/Event.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"

// A notice of the database log in the application window's title: the
// title shows the text while the program beeps for a while, then comes
// back; a quiet wait may follow. A timer drives it, so the program stays
// usable meanwhile.
class KVO_API LogNotice : public Object {
 public:
  // done(context) is called once the notice has ended.
  LogNotice(const String& text, long beepMilliseconds, long quietMilliseconds, void (*done)(void*), void* context);
  LogNotice(const LogNotice&) = delete;
  LogNotice& operator=(const LogNotice&) = delete;
  ~LogNotice() override;

  void tick(Event& e);
  bool isRunning() const { return isActive; }

  static constexpr int kBeepPeriod = 250;

 private:
  void restoreTitle();

  String savedTitle;
  Timer timer;
  DWORD started;
  long beepTime;
  long quietTime;
  bool isTitleShown = true;
  bool isActive = true;
  void (*pDone)(void*);
  void* pContext;
};
