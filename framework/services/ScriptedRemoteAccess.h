#pragma once

#include <windows.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "framework/core/Api.h"
#include "framework/services/RemoteAccess.h"

// A remote-access service played from a script, for tests: what loading and
// each dial answer, the progress that follows an accepted dial (each step
// after a delay on the framework clock) and the error texts. pump delivers
// the steps that are due to the dialling object, as the application window
// does with the service's notifications.
class KVO_API ScriptedRemoteAccess : public RemoteAccess {
 public:
  struct Step {
    long delay;           // milliseconds after the previous step (or the dial)
    unsigned state;
    unsigned long error;
  };

  // What a test prepares and reads back; one for the process.
  struct Script {
    int loads = 1;
    std::vector<unsigned long> dialAnswers;  // per dial, in turn; 0 once used up
    std::vector<Step> progress;              // after each accepted dial
    std::map<unsigned long, std::string> errorTexts;  // a code without text fails
    unsigned long hangUpAnswer = 0;

    // What the service was given. The password is not kept, only its length.
    std::vector<std::string> entries;
    std::vector<std::string> users;
    std::vector<std::string> domains;
    std::vector<std::size_t> passwordLengths;
    std::vector<RasConnection> hungUp;
    int loadCount = 0;
    int unloadCount = 0;
  };

  static Script& script();
  // Back to an empty script with nothing pending.
  static void reset();
  // Delivers every step whose time has come on the framework clock.
  static void pump();

  int load() override;
  void unload() override;
  unsigned long dial(const RasDialParams& params, HWND window, RasConnection& connection) override;
  unsigned long errorString(unsigned long code, char* buffer, unsigned size) override;
  unsigned long hangUp(RasConnection connection) override;

 private:
  struct Due {
    DWORD tick;
    unsigned state;
    unsigned long error;
  };
  static std::deque<Due>& pending();
};
