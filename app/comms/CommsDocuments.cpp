#include "app/comms/CommsDocuments.h"

#include "app/comms/RasLogWindow.h"
#include "app/documents/DocumentTypes.h"

void addCommsDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  builders[doc::kRasLog] = [](A& a) -> FormWindow* { return new RasLogWindow(a.record, 0); };
}
