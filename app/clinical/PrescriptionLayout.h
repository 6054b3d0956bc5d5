#pragma once

#include "app/clinical/RecordWalks.h"
#include "schema/PatientHeaderLayout.h"

// Record fields of the prescription document: the patient header (0 to
// 27), the RX columns from 28 on and the related rows' display fields.
namespace rxrec {
constexpr int kKey = 0;
constexpr int kPatientKey = patientheader::kPatientKey;
constexpr int kPatient = 28;
constexpr int kDoctor = 29;
constexpr int kDrug = 30;
constexpr int kDiagnosis = 31;
constexpr int kDate = 32;
constexpr int kExpiry = 33;
constexpr int kStatus = 34;
constexpr int kNumber = 35;
constexpr int kQuantity = 36;
constexpr int kDose = 37;
constexpr int kDuration = 38;
constexpr int kRepeats = 39;
constexpr int kSig = 40;
constexpr int kInterval = 41;
constexpr int kCpp = 42;
constexpr int kNotes = 43;
constexpr int kEditDate = 44;
constexpr int kEditTime = 45;
constexpr int kEndDate = 46;
constexpr int kDoctorSurname = 47;
constexpr int kDoctorAlias = 48;
constexpr int kDin = 49;
constexpr int kDrugCode = 50;
constexpr int kTrade = 51;
constexpr int kGeneric = 52;
constexpr int kStrength = 53;
constexpr int kForm = 54;
constexpr int kManufacturer = 55;
constexpr int kCost = 56;
constexpr int kDiagCode = 57;
constexpr int kDiagDescription = 58;
}  // namespace rxrec

// The walks of the prescription document over the RX indexes.
namespace rxwalk = recordwalk;
namespace rxnode = recordnode;

// The letters of RX.STATUS, by status index (0 to 4).
namespace rxstatus {
constexpr char kLetters[] = {'C', 'I', 'P', 'T', 'A'};
constexpr int kCount = 5;
constexpr char kCompleted = 'C';
constexpr char kIncomplete = 'I';
constexpr char kArchived = 'A';
// The index of a status letter; -1 for any other.
constexpr int indexOf(char letter) {
  for (int n = 0; n < kCount; ++n) {
    if (kLetters[n] == letter) return n;
  }
  return -1;
}
}  // namespace rxstatus

// The drug fields of RXCODE's rows (field n is column n) that others read.
namespace drugrec {
constexpr int kKey = 0;
constexpr int kDin = 1;
constexpr int kGeneric = 4;
constexpr int kSig = 9;
constexpr int kInterval = 10;
constexpr int kEditDate = 11;
constexpr int kEditTime = 12;
constexpr int kLastColumn = 12;
}  // namespace drugrec

// The interval of a frequency row of the "Frequencies" pick list.
namespace frequencyrec {
constexpr int kInterval = 3;
}  // namespace frequencyrec
