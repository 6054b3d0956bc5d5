#pragma once

class Array;
class DataDocument;

// Points a list's grid at the rows of the document's grid node as it is
// now, from the first, repainted and with nothing selected.
void selectGridNode(DataDocument& doc);

// A list whose whole form is its grid, laid out by the document's grid
// insets.
void addWholeFormGrid(Array& fields, DataDocument& doc);
