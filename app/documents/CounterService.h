#pragma once

#include "framework/core/String.h"
#include "framework/data/Vue.h"

class TableLocator;

// The ten counters of the one-row ODOMETER table. Every number is taken
// under the row's lock and read back from the file before it is handed out,
// so workstations sharing the data directory never get the same number and
// a number whose write failed is never given.
class CounterService {
 public:
  explicit CounterService(TableLocator& locator);

  // Links record field n to column n (n = 0 to 9) and opens the view on the
  // ODOMETER table the locator names.
  void open();

  // The counter's next value as decimal text, empty when no number could be
  // taken (the caller refuses its save). useDataSource takes counter 0 from
  // the data source's own ODOMETER when one is given. A blank counter 1
  // starts from a ten-digit seed, so claim numbers never come out short;
  // startIfBlank does the same for any other counter.
  String nextNumber(int counter, int useDataSource, int startIfBlank);

  // Text counters (chart numbers, encounter numbers): answers the stored
  // value and leaves the next one behind, counted up as a counter text
  // ("A0099" leaves "A0100"). A blank counter answers empty and stays
  // blank. ok is 0 when the row could not be locked or written; the value
  // is then empty too.
  String takeText(int counter, int& ok);
  // Stores the value the next takeText answers; 1 when it was written.
  int storeText(int counter, const String& value);

  Vue odometerVue;

  // Tells the user that no number could be taken, so the record is not
  // saved (the caller keeps the user in the form).
  static void tellNoNumber();

  // Attempts of one number before the caller is told there is none.
  static constexpr int kAttempts = 3;

 private:
  Vue dataSourceCounters();
  TableLocator& locator;
};
