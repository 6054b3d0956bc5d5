/*
 * Registers a builder for each administration document under its document type. Registering
 * creates no window: a builder makes one when it is called, from the record in its arguments.
 */
#include "app/admin/AdminDocuments.h"

#include "app/admin/AccessCodeWindow.h"
#include "app/admin/CardReaderSetupWindow.h"
#include "app/admin/CommSetupWindow.h"
#include "app/admin/RefreshSetupWindow.h"
#include "app/admin/ReportDefinitionWindow.h"
#include "app/admin/ReportQueryWindow.h"
#include "app/admin/SetupWindow.h"
#include "app/documents/DocumentTypes.h"

void addAdminDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  // The builder returns a newly allocated window as a plain pointer, so the caller takes it over.
  // Assigning to a type that already has a builder replaces that builder.
  builders[doc::kAccessCode] = [](A& a) -> FormWindow* { return new AccessCodeWindow(a.record, 0); };
  builders[doc::kRefreshSetup] = [](A& a) -> FormWindow* { return new RefreshSetupWindow(a.record, 0); };
  builders[doc::kSetup] = [](A& a) -> FormWindow* { return new SetupWindow(a.record, 0); };
  builders[doc::kCardReaderSetup] = [](A& a) -> FormWindow* { return new CardReaderSetupWindow(a.record, 0); };
  builders[doc::kCommSetup] = [](A& a) -> FormWindow* { return new CommSetupWindow(a.record, 0); };
  builders[doc::kReportQuery] = [](A& a) -> FormWindow* { return new ReportQueryWindow(a.record, 0); };
  builders[doc::kReportDefinitions] = [](A& a) -> FormWindow* { return new ReportDefinitionWindow(a.record, 0); };
}
