#pragma once

#include <string>

// The line a writing workstation writes for its n-th patient: its own
// health numbers, so that every line of the file tells who wrote it.
std::string childRequestLine(int child, int n);

// Two more workstations: this executable started twice with
// "--child obec-write", each writing `count` request lines into the file
// once both have been told to start. 1 when both wrote all of them.
int runTwoRequestWriters(const std::string& path, int count);

// The child's side; answers its exit code (0: every line written).
int runRequestWriterChild(int argc, char** argv);
