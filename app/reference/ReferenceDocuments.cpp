/*
 * Registers how the code-table documents are opened: each document number gets a small function
 * that makes its window. Whoever opens a document looks up the number in the builder table and
 * calls the function with the document's arguments, whose record becomes the window's initial one.
 * The functions keep no state and no pointer to the window they return.
 */
#include "app/reference/ReferenceDocuments.h"

#include "app/documents/DocumentTypes.h"
#include "app/reference/DefaultWindow.h"
#include "app/reference/DoctorHoursWindow.h"
#include "app/reference/DoctorWindow.h"
#include "app/reference/FeeCodeWindow.h"
#include "app/reference/LabCodeWindow.h"
#include "app/reference/ReferringDoctorWindow.h"
#include "app/reference/SimpleCodeWindows.h"
#include "app/reference/SuperCodeWindow.h"

void addReferenceDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  // The stated return type gives the lambdas one signature although they make windows of different
  // classes. The constructors take the record by reference, so it must exist until the call
  // returns.
  builders[doc::kHospitals] = [](A& a) -> FormWindow* { return new HospitalWindow(a.record, 0); };
  builders[doc::kDiagCodes] = [](A& a) -> FormWindow* { return new DiagCodeWindow(a.record, 0); };
  builders[doc::kAddresses] = [](A& a) -> FormWindow* { return new AddressWindow(a.record, 0); };
  builders[doc::kInsurers] = [](A& a) -> FormWindow* { return new InsurerWindow(a.record, 0); };
  builders[doc::kReferringDoctors] = [](A& a) -> FormWindow* { return new ReferringDoctorWindow(a.record, 0); };
  builders[doc::kDefaults] = [](A& a) -> FormWindow* { return new DefaultWindow(a.record, 0); };
  builders[doc::kLabCodes] = [](A& a) -> FormWindow* { return new LabCodeWindow(a.record, 0); };
  builders[doc::kSuperCodes] = [](A& a) -> FormWindow* { return new SuperCodeWindow(a.record, 0); };
  builders[doc::kFeeCodes] = [](A& a) -> FormWindow* { return new FeeCodeWindow(a.record, 0); };
  builders[doc::kDoctors] = [](A& a) -> FormWindow* { return new DoctorWindow(a.record, 0); };
  builders[doc::kDoctorHours] = [](A& a) -> FormWindow* { return new DoctorHoursWindow(a.record, 0); };
}
