#pragma once

#include <functional>
#include <map>

#include "framework/core/Record.h"

class FormWindow;

// What a document's constructor takes when the frame's openers build it:
// one or two numbers from the caller and the record.
struct DocumentArgs {
  int first = 0;
  int second = 0;
  Record record;
};
using DocumentBuild = std::function<FormWindow*(DocumentArgs& args)>;
// The documents a subsystem builds, by type id: each subsystem fills the
// table with its own and the shell gathers them into its openers.
using DocumentBuilders = std::map<int, DocumentBuild>;
