#pragma once

#include "framework/core/String.h"
#include "framework/data/Vue.h"

// The views the laboratory results are written through. folder is the
// data directory (ending with a backslash), the frame's tables when empty.
namespace labreportviews {

// LABREPOR joined with its PATIENT and its LABREQXR row, in the report
// layout (LabReportLayout.h), walking the reports by key. A write of a new
// report numbers it and its cross-reference row; a report whose patient
// key is empty gets a new patient from its patient header fields.
void openReports(Vue& view, const String& folder = String());

// LABREPOR with its LABREQXR row, in the report layout, walking by key:
// a write changes only the report's read state with its state date and
// time, and the cross-reference row's read state with it.
void openReadStates(Vue& view, const String& folder = String());

// DOCTOR by provider number, in the layout of labdoctor (LabReportLayout.h).
void openDoctors(Vue& view, const String& folder = String());

// PATIENT by health number: field 1 the key (read-only), the patient
// header's fields 2-8 and its stamp fields 20 and 21.
void openPatients(Vue& view, const String& folder = String());

// LABREQ with its LABREQXR row, in the requisition layout, with the node
// (provider number, requisition number): its status and reported flag are
// written, and the status goes into the cross-reference row too.
void openRequisitions(Vue& view, const String& folder = String());

// Puts the requisitions view on the requisition of the provider number and
// number; answers it (blank when there is none).
Record requisitionOf(Vue& view, const String& provider, const String& number);

}  // namespace labreportviews
