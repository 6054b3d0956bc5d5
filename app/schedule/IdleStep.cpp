/*
 * Keeps at most one idle step alive in the application frame: start first calls stop, which blanks
 * the inserted callback in place.
 */
#include "app/schedule/IdleStep.h"

#include "framework/core/Qel.h"
#include "framework/core/Window.h"

void IdleStep::start(const CallBack& step) {
  stop();
  if (Window* frame = *Qel::pApplic()) registered = frame->insertCallBack(step);
  Qel::onIdle = 1;
}

void IdleStep::stop() {
  if (!registered) return;
  registered->pObject = nullptr;
  registered->memberFunction = nullptr;
  registered = nullptr;
}
