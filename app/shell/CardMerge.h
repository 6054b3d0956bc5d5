#pragma once

#include <functional>

#include "app/patients/formats/HealthCardTrack.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

class FormWindow;

// A health card read by the card reader, taken over into the practice: the
// card holder found by health number (or, failing that, among patients of
// the same name who have no health number yet), the stored patient updated
// where the card differs when the user agrees, and the patient brought into
// the active document or into a document opened for it.
class CardMerge {
 public:
  // The data directory's PATIENT table (a path without extension).
  explicit CardMerge(const String& patientTable) : patientTable(patientTable) {}

  // The whole merge of a card.
  void mergeCardIntoPatient(const kvo::patients::HealthCard& card);

  // Offers the stored patients of the card's surname who have no health
  // number; Yes gives that patient the card's data. 1 when one was given.
  int findPatientWithoutHealthNumber(const kvo::patients::HealthCard& card);

  // The patient record from the card, in the patient layout.
  static Record patientOfCard(const kvo::patients::HealthCard& card);

  // The documents the merge opens; the program's own by default.
  std::function<FormWindow*(Record& patient)> openPatientInfo;
  std::function<FormWindow*(Record& patient)> openClaim;
  // The active document; the frame's by default.
  std::function<FormWindow*()> activeDocument;
  // Skips the name search (the switch that turns patient name upkeep off).
  int noNameSearch = 0;
  // Opens patient information rather than a claim for a new card holder.
  int opensPatientInfo = 0;

  // What the last merge did, for the frame and its tests.
  int isKnownPatient = 0;
  int isWritten = 0;

 private:
  // The status letters of the patient as the new card leaves them (a
  // changed version code is no longer outdated), then as the eligibility
  // request sets them.
  static void statusOfNewCard(Record& stored, Record& patient);
  void bringToDocument(Record& patient);
  String patientTable;
};
