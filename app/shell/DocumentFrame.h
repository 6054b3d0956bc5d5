#pragma once

#include "framework/core/Event.h"
#include "framework/core/Record.h"

// What a document asks of the main frame beyond the framework's own window
// questions (table paths, next numbers): the side-bar panel that follows the
// active document, the F9 lookup for the focused field, the logged-on
// doctor and the supervisor guard. The main frame derives from it; without
// such a frame (a test frame that does not, or none at all) the answers are
// the harmless ones below.
class DocumentFrame {
 public:
  virtual ~DocumentFrame() = default;

  // Shows side-bar panel `panel` with button `item` selected.
  virtual void showView(int panel, int item);
  // The lookup (F9) of the focused field of the active document; the event
  // is the form's lookup request.
  virtual void lookUp(Event& e);
  // The logged-on doctor's DOCTOR record; blank when nobody is logged on.
  virtual Record doctorRecord();
  // 1 when the supervisor password was given (or none is set).
  virtual int requireSupervisor();

  // The application window's services, or the harmless default.
  static DocumentFrame& get();
};
