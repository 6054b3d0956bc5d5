#pragma once

#include "framework/core/Record.h"
#include "framework/core/String.h"

namespace kvo::comms {

// Writes the mail message file of a MAIL record (field n = column n) with
// the message text into the sending account's outbox below the frame's data
// directory and completes the record's file name (drawn once, from the
// message file counter, on the first write), header and text lengths; the
// caller writes the row. A message still being composed is left read-only,
// so that no transmission takes it. 0 when no name could be drawn or the
// file could not be written whole; the lengths are then left as they were.
int sendMail(Record& mail, String& text);

}  // namespace kvo::comms
