#pragma once

// The database structure upgrade; its state runs from 0 to 8, 8 = finished.
class DatabaseUpgrade {
 public:
  virtual ~DatabaseUpgrade() = default;

  int state = 0;
};
