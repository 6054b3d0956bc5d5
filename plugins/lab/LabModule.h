#pragma once

#include <windows.h>

// The plug-in's own module, kept when the system loads it, for its bitmap.
HINSTANCE labModule();
