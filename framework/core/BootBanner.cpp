/*
 * Shows a centred popup picture and removes it when its timer fires or a mouse button is pressed.
 * Qel::onModal is set before anything is built and cleared on each way out, including the
 * destructor. Both ways of closing end in closeBanner, which is the timer's callback.
 */
#include "framework/core/BootBanner.h"

#include "framework/core/BitMap.h"
#include "framework/core/Qel.h"
#include "framework/ui/Recess.h"

BootBanner::BootBanner(Attr& attr, CallBack& callBack) : View(*Qel::pApplic()) {
  Qel::onModal = 1;
  if (Qel::pBrushBkgdSteel) brushWindow = *Qel::pBrushBkgdSteel;
  BitMap picture(Qel::isAL ? kPictureAL : kPicture, 0);
  const Rect size = picture.rect();
  const Rect area = pParent ? pParent->getClientRect() : Rect();
  attr.rect = Rect((area.width - size.width) / 2, (area.height - size.height) / 2, size.width, size.height);
  attr.style = WS_POPUP;
  attr.pParent = pParent;
  make(attr, callBack);
  Attr frame(this, Rect(0, 0, size.width, size.height), String());
  CallBack none;
  Recess* recess = new Recess(frame, none);
  if (recess) {
    Rect centred(-32768, 0, 0, 0);
    recess->setBitMap(picture, centred);
  }
  insertCallBack(CallBack(&BootBanner::closeForce, this, evLButtonDown));
  insertCallBack(CallBack(&BootBanner::closeForce, this, evRButtonDown));
  showWindow(1);
  timer.callBack = CallBack(&BootBanner::closeBanner, this, evDefault);
  timer.start(kDisplayPeriod);
}

BootBanner::~BootBanner() { Qel::onModal = 0; }

void BootBanner::closeBanner(Event&) {
  Qel::onModal = 0;
  close();
}

void BootBanner::closeForce(Event&) {
  Qel::onModal = 0;
  timer.kill();
  // Restarting with the shortest period leaves the closing to the timer's callback, outside the
  // mouse event still being handled.
  timer.start(1);
}
