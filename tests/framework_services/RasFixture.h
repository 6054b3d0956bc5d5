#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/core/CallBack.h"
#include "framework/core/Clock.h"
#include "framework/core/Event.h"
#include "framework/core/IniFile.h"
#include "framework/core/Object.h"
#include "framework/core/Timer.h"
#include "framework/services/QelRas.h"
#include "framework/services/ScriptedRemoteAccess.h"
#include "tests/framework_services/CommsFolder.h"
#include "tests/harness/GuiHarness.h"

// A QelRas with a listener that records every event it raises, with the
// status text at that moment. The log outlives the QelRas, whose destruction
// still raises an event.
class RasListener : public Object {
 public:
  RasListener() {
    CallBack error(&RasListener::onError, this, evRasError);
    CallBack status(&RasListener::onStatus, this, evRasStatus);
    CallBack connected(&RasListener::onConnected, this, evRasConnected);
    ras.insertCallBack(error);
    ras.insertCallBack(status);
    ras.insertCallBack(connected);
  }
  void onError(Event&) { log.emplace_back(evRasError, ras.statusText.pText()); }
  void onStatus(Event&) { log.emplace_back(evRasStatus, ras.statusText.pText()); }
  void onConnected(Event&) { log.emplace_back(evRasConnected, ras.statusText.pText()); }

  std::vector<std::pair<int, std::string>> log;
  QelRas ras;
};

// The framework running with a KVO.INI that picks a dialler, on the
// harness's fixed clock, with an empty script.
class RasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    useDialler("Scripted");
    ScriptedRemoteAccess::reset();
  }
  void TearDown() override {
    ScriptedRemoteAccess::reset();
    IniFile::setPath(String());
  }

  void useDialler(const char* dialler, const char* domain = "CENTRAL") {
    const std::string ini = folder.at("KVO.INI");
    WritePrivateProfileStringA("RAS", "Dialler", dialler, ini.c_str());
    WritePrivateProfileStringA("RAS", "Domain", domain, ini.c_str());
    IniFile::setPath(String(ini.c_str()));
  }

  static ScriptedRemoteAccess::Script& script() { return ScriptedRemoteAccess::script(); }

  // Moves the clock on, delivering the timer ticks that fall due, then the
  // script's progress that has come.
  void advance(QelRas&, long milliseconds) {
    h.advanceClock(milliseconds);
    ScriptedRemoteAccess::pump();
  }

  CommsFolder folder;
  kvo::test::GuiHarness h;
};
