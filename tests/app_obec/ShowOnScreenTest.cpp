#include <gtest/gtest.h>

#include "app/patients/PatientInfoDoc.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"
#include "schema/PatientHeaderLayout.h"
#include "tests/app_obec/ObecFixture.h"

// Not run by default: a patient whose new version code was just saved with
// eligibility checking on, its caption saying the request is pending.
TEST(ShowOnScreen, DISABLED_PatientPending) {
  ObecFixture f;
  Qel::dupChart = 0;
  f.d.placeForPicture("KVO eligibility pending");
  const std::string key = f.addPatient("9876543217", "AA");
  Record initial;
  initial.setString(String(key.c_str()), 0);
  auto* doc = f.d.open<PatientInfoDoc>(1, -1, initial, 0);
  f.d.setText(doc, patientheader::kVersion, "BB");
  f.d.press(doc, Dialog::kSave);
  f.d.keepOnScreen();
}
