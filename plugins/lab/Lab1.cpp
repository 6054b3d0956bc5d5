/*
 * Fills the same set of entries as the other laboratories, but only the sign-on uses record data;
 * header, footer and report return an empty String and reconciling changes no test.
 */
#include "framework/core/String.h"
#include "plugins/lab/KvoLab.h"
#include "plugins/lab/LabModule.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "plugins/lab/formats/FixedField.h"

// Laboratory 1: a sign-on line and one fixed line per requisition; it reads
// no reports.

namespace {

String lineEnd() { return String(kvolab::kLineEnd, 1); }

String field(Record& r, int n, unsigned width) {
  return String(kvo::lab::field(r.getString(n).pText(), width).c_str());
}

}  // namespace

String KvoLab::kvoLabReport(String&, Record&, Record&) { return String(); }

String KvoLab::kvoLabReqFoot(Record&, Record&) { return String(); }

// The same text for every requisition, whatever its records hold.
String KvoLab::kvoLabReqReq(Record&, Record&, Vue&) { return String("This is an item") + lineEnd(); }

String KvoLab::kvoLabReqHead(Record&, Record&) { return String(); }

String KvoLab::kvoLabReqSign(Record& requisition) {
  // Before the line end this is 17 characters: 7 of literal, 4 of group and 6 of provider.
  return String("LAB.001") + field(requisition, labreq::kGroup, 4) + field(requisition, labreq::kProvider, 6) +
         lineEnd();
}

BitMap KvoLab::kvoLabBitMap() { return BitMap(1, labModule()); }

void KvoLab::kvoLabReconcile(Record&, Record&, Vue&) {}
