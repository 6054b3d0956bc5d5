#pragma once

#include "tests/harness/ChildProcess.h"

namespace kvo::test {

// Runs the child role named by argv[2]; answers the process's exit code.
int runChildRole(int argc, char** argv);

}  // namespace kvo::test
