#pragma once

class Array;
class DataDocument;
class Rect;

// The document's record grid as a field of its form: a table control at
// place (all zero: laid out by the document), with the table's style flags
// and the field's style, that becomes the document's gridTable.
void addRecordGrid(Array& fields, DataDocument* doc, const Rect& place, unsigned long tableStyle, long fieldStyle);
