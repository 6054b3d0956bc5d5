#pragma once

#include "framework/core/String.h"

class DataBase;

// The column of a sealed link (Link::linkSealed): the record holds the clear
// text, the row its sealed form.
namespace sealedcolumn {

// The clear text of the current row's column; empty when the column is
// empty or its sealed value cannot be opened here.
String load(DataBase& table, int column);
// Puts the clear text into the current row's column, sealed. A column that
// already holds it, and a sealed value this workstation cannot open while
// the record brings no new text, stay as they are: the value another user
// sealed is not lost by writing a row that never showed it. A column too
// narrow for the sealed form (a table the structure upgrade has not widened
// yet) keeps the older shifted form. 1 when the column was assigned.
int store(DataBase& table, int column, const String& clear);

}  // namespace sealedcolumn
