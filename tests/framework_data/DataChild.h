#pragma once

#include "tests/harness/ChildProcess.h"
#include "tests/harness/OwnProgram.h"

using kvo::test::ChildProcess;
using kvo::test::NamedEvent;
using kvo::test::ownProgram;

// Runs the child role named by argv[2]; answers the process's exit code.
int runChildRole(int argc, char** argv);
