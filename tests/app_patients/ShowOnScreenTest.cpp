#include <gtest/gtest.h>

#include <cstdlib>

#include "app/patients/PatientCodeWindow.h"
#include "app/patients/PatientInfoDoc.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentFind.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// How long a document stays on screen for its picture (shots/shot.sh).
DWORD showMilliseconds() {
  const char* ms = std::getenv("KVO_DOC_SHOW_MS");
  return ms ? static_cast<DWORD>(std::atol(ms)) : 5000;
}

// The demo practice inside the program's own frame.
DocumentHarness::Options demoInProgram() {
  DocumentHarness::Options o;
  o.demo = true;
  o.mainFrame = true;
  return o;
}

void placeFrame(DocumentHarness& d, const char* title) {
  d.gui().pumpPending();
  SetWindowTextA(d.gui().applicWindow(), title);
  MoveWindow(d.gui().applicWindow(), 0, 0, 800, 560, TRUE);
  d.gui().pumpPending();
}

// Not run by default: the patient code window on the demo practice.
TEST(ShowOnScreen, DISABLED_PatientCodeWindow) {
  DocumentHarness d(demoInProgram());
  placeFrame(d, "KVO patient codes");
  Record blank;
  auto* w = d.open<PatientCodeWindow>(blank, 0);
  d.press(w, Dialog::kFirst);
  d.press(w, Dialog::kNext);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

// Not run by default: a demo patient in the patient information document,
// opened by the program's Add > Patient command.
TEST(ShowOnScreen, DISABLED_PatientInformation) {
  DocumentHarness d(demoInProgram());
  placeFrame(d, "KVO patient information");
  kvo::test::GuiHarness::command(d.gui().applicWindow(), cmd::kAddPatient);
  d.gui().pumpPending();
  auto* doc = dynamic_cast<PatientInfoDoc*>(activeDocument());
  ASSERT_NE(doc, nullptr);
  d.press(doc, Dialog::kFirst);
  d.press(doc, Dialog::kNext);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

}  // namespace
