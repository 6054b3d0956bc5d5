/*
 * Asks the framework's clock afresh at each call; neither value is kept between calls.
 */
#include "app/comms/Today.h"

#include "framework/core/Date.h"
#include "framework/core/Time.h"

namespace commsclock {

long secondsNow() {
  Time now;
  now.dosTime(0);
  return now.seconds;
}

long today() {
  Date d;
  d.today();
  return d.checkRange().dayNumber;
}

}  // namespace commsclock
