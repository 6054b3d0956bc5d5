#pragma once

#include <functional>

#include "app/documents/DocumentBuilders.h"
#include "app/documents/DocumentTypes.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

class DoctorLogOn;
class FormWindow;
class PasswordGuard;
class SiteSettings;
class TableLocator;

// The one way every document is opened, whoever asks (menu, tool bar, side
// bar, lookup, another document): the opener of the type applies its guard,
// brings an open document of the type forward (reuse 1: it saves its record
// and shows a blank one) and otherwise builds the document with what it is
// given, carrying the active document's patient where the type takes one.
class DocumentOpeners {
 public:
  enum Guard { kNoGuard, kDoctorGuard, kSupervisorGuard, kSupervisorThenDoctor, kMailThenDoctor, kLaboratoryPick };
  // How the patient of the active document is carried into a new one.
  enum Carry { kNoCarry, kCarry, kCarryToPayer, kCarryToHealthCare };
  // What the document is built with instead of the opener's record.
  enum Given { kGivenRecord, kGivenDoctor, kGivenSetup };
  using Args = DocumentArgs;
  using Build = DocumentBuild;
  struct Entry {
    int typeId;
    Guard guard;
    // 1: an open one saves and shows a blank record; 0: only brought
    // forward; -1: the caller says.
    int reuse;
    Carry carry;
    Given given;
  };

  DocumentOpeners(DoctorLogOn& logOn, PasswordGuard& guard, SiteSettings& settings, TableLocator& locator);

  // Opens the document of the type (see Entry); reuse is read only where
  // the caller decides it. A type with no document yet says "Not
  // implemented yet". Answers the document built or brought forward; null
  // when the guard refused or nothing opened.
  FormWindow* open(int typeId, Record& record, int first = 0, int second = 0, int reuse = 0);
  // The screen preview: a new one every time.
  FormWindow* openScreenPreview();
  // Puts the active document's patient into field 28 of a blank record;
  // 1 when it did.
  int carryPatient(Record& record);
  // Tells every open document that another doctor logged on (or off).
  static void tellDoctorChanged();

  static const Entry* entryOf(int typeId);
  // The record field of the patient key in a patient-bound document's
  // current record; -1 for other types.
  static int patientFieldOf(int typeId);

  // The documents that exist, by type id, gathered from the subsystems'
  // own tables.
  DocumentBuilders builders;
  // The laboratories pick list: the button that closed it (8 OK), the
  // chosen row in chosen.
  std::function<int(Record& chosen)> pickLaboratory;
  // Asks for the supervisor password in place of the guard's own question
  // (a frame that answers it itself); unset: the guard asks.
  std::function<int()> askSupervisor;
  // Says that a command's document is not in this version.
  std::function<void()> notImplemented;
  // The laboratory chosen last for the laboratory codes.
  String labId;

  static constexpr int kPatientField = doc::kCarriedPatientField;
  static constexpr int kPayerField = doc::kCarriedPayerField;
  static constexpr int kLabIdField = 15;

 private:
  int passesGuard(const Entry& entry);
  // The active document's patient into a blank record as the type takes
  // it; 1 when a patient key was carried.
  int carryInto(const Entry& entry, Record& record);
  // The carried patient is no change of the user's.
  static void handBackCarried(const Entry& entry, FormWindow& document);
  // An open document of a reused type: it saves its record, then shows
  // the given record, the carried patient or a blank record.
  FormWindow* reuseOpen(const Entry& entry, FormWindow& document, int first, int second, Record& given);
  int requireSupervisor();
  int isRasDisabled();

  DoctorLogOn& logOn;
  PasswordGuard& guard;
  SiteSettings& settings;
  TableLocator& locator;
};
