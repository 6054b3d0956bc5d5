#pragma once

#include "framework/core/Record.h"
#include "framework/data/Vue.h"

// The report scratch table RPTDUMP: rows that documents copy out for the
// report engine, each run told apart by its run number. Field n of a row is
// column n.
namespace reportdump {

constexpr int kColumns = 52;

// Links every column of the view to the field of its number and opens it
// over the table's path.
void open(Vue& view, const String& path);
// Deletes the rows dated before today, from the first in date order up to
// the first row of today.
void purge(Vue& view);
// Appends the row with a new key; 1 when it was written.
int append(Vue& view, Record& row);

}  // namespace reportdump
