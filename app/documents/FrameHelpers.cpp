/*
 * Runs modal windows placed in relation to an owner window, and fits a document's height to the
 * MDI client area. The note pad goes through the same modal run as the lookups, with its text
 * carried in field 0 of the record.
 */
#include "app/documents/FrameHelpers.h"

#include <cstdint>

#include "app/documents/rules/ModalPlace.h"
#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/core/Rect.h"
#include "framework/core/Window.h"
#include "framework/ui/NotePad.h"

int runModalLookUp(Window* owner, Window* modal, Record& record, List& rows, String& text) {
  const Rect ownerRect = owner->getWindowRect();
  Rect place = modal->getWindowRect();
  // Only the two widths decide the place; the owner's position and height play no part.
  const kvo::documents::ModalPlace at = kvo::documents::modalPlace(ownerRect.width, place.width);
  place.x = static_cast<std::int16_t>(at.left);
  place.y = static_cast<std::int16_t>(at.top);
  modal->moveWindow(place);
  modal->showWindow(1);
  return modal->begModalLookUp(record, rows, text);
}

String showNotePad(Window* owner, const String& text, int width, int height, bool isEditable) {
  Attr attr(*Qel::pApplic(), Rect(0, 0, width, height), text, 0, isEditable ? static_cast<long>(NotePad::kEditable) : 0);
  CallBack none;
  auto* pad = new NotePad(attr, none);
  Record result;
  // Seeds the result, so a pad that leaves the record alone gives the original text back.
  result.setString(text, 0);
  List rows(1);
  String start;
  runModalLookUp(owner ? owner : *Qel::pApplic(), pad, result, rows, start);
  return result.getString(0);
}

// Returns the new place, or an empty Rect when nothing was moved, as with a maximized child.
Rect fitDocumentHeight(Window* dialog, int width, int least, int most) {
  Window** client = Qel::pMdiClient();
  if (!dialog || !client || !*client || Qel::isMdiChildMaximized()) return Rect();
  const Rect area = (*client)->getClientRect();
  Rect place = dialog->getWindowRect();
  // With a client height of 600 and a top of 40 this gives 558; a most of 500 cuts it to 500. The
  // upper limit is applied last, so it wins over least, and a most of 0 sets no limit.
  int height = area.height - place.y - 2;
  if (height < least) height = least;
  if (most > 0 && height > most) height = most;
  place.width = static_cast<std::int16_t>(width);
  place.height = static_cast<std::int16_t>(height);
  dialog->moveWindow(place);
  return place;
}
