/*
 * Registers one builder for each of three document types; a builder makes a new window from the
 * record in its arguments and returns it as a plain pointer.
 */
#include "app/comms/CommsDocuments.h"

#include "app/comms/MailDocument.h"
#include "app/comms/MailListWindow.h"
#include "app/comms/RasLogWindow.h"
#include "app/documents/DocumentTypes.h"

void addCommsDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  builders[doc::kRasLog] = [](A& a) -> FormWindow* { return new RasLogWindow(a.record, 0); };
  builders[doc::kMail] = [](A& a) -> FormWindow* { return new MailDocument(a.record, 0); };
  builders[doc::kMailList] = [](A& a) -> FormWindow* { return new MailListWindow(a.record, 0); };
}
