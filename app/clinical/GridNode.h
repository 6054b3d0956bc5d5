#pragma once

class DataDocument;

// Points a list's grid at the rows of the document's grid node as it is
// now, from the first, repainted and with nothing selected.
void selectGridNode(DataDocument& doc);
