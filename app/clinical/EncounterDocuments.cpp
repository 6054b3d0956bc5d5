/*
 * Fills the builder table so that each of the four document types gets a function creating its
 * window from the opener's arguments.
 */
#include "app/clinical/EncounterDocuments.h"

#include "app/clinical/CompletedEncounterListWindow.h"
#include "app/clinical/EncounterDoc.h"
#include "app/clinical/EncounterListWindow.h"
#include "app/clinical/HealthCareDoc.h"
#include "app/documents/DocumentTypes.h"

void addEncounterDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  // The opener's two numbers become the walk and the state selector; the other three builders use
  // only its record.
  builders[doc::kEncounter] = [](A& a) -> FormWindow* { return new EncounterDoc(a.first, a.second, a.record, 0); };
  builders[doc::kEncounterList] = [](A& a) -> FormWindow* { return new EncounterListWindow(a.record, 0); };
  builders[doc::kCompletedEncounters] = [](A& a) -> FormWindow* {
    return new CompletedEncounterListWindow(a.record, 0);
  };
  builders[doc::kHealthCare] = [](A& a) -> FormWindow* { return new HealthCareDoc(a.record, 0); };
}
