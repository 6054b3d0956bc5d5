#pragma once

#include <windows.h>

#include <string>

#include "tests/harness/TempFolder.h"

using kvo::test::TempFolder;

// The path of the running test program.
std::string ownProgram();
