#pragma once

#include "framework/core/Record.h"
#include "framework/core/String.h"

class FormWindow;

// The Mail Merge command: the patient of the active document, with the
// doctor and the referring doctor it names, as one more line of the list
// TXT\PAT.TXT of the data directory, or as the first line of a new list.
// A list whose first line is not the current header is kept as PAT.BAK
// before a new one is started.
class MailMerge {
 public:
  // patientKey: the active document's patient (empty: none); doctor: the
  // logged-on doctor's record; dataDirectory with its trailing "\".
  MailMerge(FormWindow* active, const String& patientKey, Record doctor, const String& dataDirectory);

  // Asks whether to add to the list or start a new one, and writes.
  void run();
  // The record line of the patient.
  String recordLine();

 private:
  void chooseKeys();
  int write(int addToList);

  FormWindow* active;
  String patientKey;
  Record doctor;
  String dataDirectory;
  String doctorKey;
  String referKey;
};
