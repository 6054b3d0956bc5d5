/*
 * Builds the available-times picker through one registered function pointer. Registration must
 * come before the first request, and a later one replaces it; a null picker leaves the list
 * untouched.
 */
#include "app/reference/AvailableTimesLookUp.h"

#include "app/reference/LookUpHost.h"
#include "app/reference/PickListBuilders.h"

namespace {

AvailableTimesMaker registeredMaker = nullptr;

}  // namespace

void setAvailableTimesMaker(AvailableTimesMaker maker) { registeredMaker = maker; }

int makeAvailableTimesLookUp(LookUpHost& host, PickList& list) {
  if (!registeredMaker) {
    host.notImplemented();
    return 0;
  }
  Window* picker = registeredMaker(host.activeDocument());
  if (!picker) return 0;
  list.adopt(picker);
  return 1;
}
