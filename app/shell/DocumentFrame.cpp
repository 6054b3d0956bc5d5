#include "app/shell/DocumentFrame.h"

#include "framework/core/Qel.h"
#include "framework/core/Window.h"

void DocumentFrame::showView(int, int) {}
void DocumentFrame::lookUp(Event&) {}
Record DocumentFrame::doctorRecord() { return Record(); }
int DocumentFrame::requireSupervisor() { return 0; }

DocumentFrame& DocumentFrame::get() {
  static DocumentFrame none;
  Window** applic = Qel::pApplic();
  auto* frame = applic ? dynamic_cast<DocumentFrame*>(*applic) : nullptr;
  return frame ? *frame : none;
}
