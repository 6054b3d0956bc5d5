#pragma once

#include "tests/framework_services/CommsFolder.h"

// The stream tests' folder: a fresh folder under the system's temporary
// folder, removed with its files.
class TempFolder : public CommsFolder {
 public:
  TempFolder() : CommsFolder("kvo-streams-") {}
};
