/*
 * Lets the program's lookups run in a test: owner, active document and table paths are real, the
 * doctor's password is accepted unasked, and calls to log on, beep or open something do nothing.
 * The host keeps a reference to the harness and must not outlive it.
 */
#pragma once

#include "app/documents/DocumentFind.h"
#include "app/documents/ReportQueue.h"
#include "app/reference/LookUpHost.h"
#include "framework/core/Qel.h"
#include "tests/docharness/DocumentHarness.h"

namespace kvo::test {

// The program's lookups, run for the test frame's F9 on the harness's data
// directory: d.frame().onLookUp = [&](Event&) { runLookUp(host); };
class HarnessLookUpHost : public LookUpHost {
 public:
  explicit HarnessLookUpHost(DocumentHarness& d) : d(d) {}
  Window* owner() override { return *Qel::pApplic(); }
  // The leading :: picks the free function; without it the method would call itself.
  FormWindow* activeDocument() override { return ::activeDocument(); }
  String tablePath(int tableId, int) override { return String(d.tablePath(tableId).c_str()); }
  int isDoctorBox(Window*) override { return 0; }
  void logOn() override {}
  void showCalendar() override {}
  void notImplemented() override {}
  void errorBeep() override {}
  int checkDoctorPassword(const String&, int) override { return 1; }
  void open(LookUpWindow, Record&) override {}
  String labName() override { return String(); }
  ReportQueue& reportQueue() override { return queue; }
  void openReportQueryWindow() override {}

  DocumentHarness& d;
  ReportQueue queue;
};

}  // namespace kvo::test
