#pragma once

// Kind of change a record action announces to the open windows.
enum RecordActionType : int {
  raAdded = 1,
  raChanged = 2,
  raDeleted = 3,
};
