#pragma once

#include <functional>
#include <string>

// Puts a rebuilt table (its working copy) in place of the live one so that
// an interruption at any moment leaves one whole table: the live files are
// first set aside in CHG\OLD of the data directory, the working copy then
// takes their names, and only then are the set-aside files deleted. The next
// start completes or undoes a swap that was cut off.
namespace tableswap {

enum class Result {
  kDone,
  // A file of the live table is open elsewhere; nothing was changed.
  kInUse,
  // The working copy could not take the live names; the live table was put back.
  kNotSwapped,
};

// dataFolder ends with a backslash; table is the live name ("PATIENT"),
// work the working copy's ("~ATIENT"). afterStep, when set, is called after
// every file operation with its running number.
Result swapIn(const std::string& dataFolder, const std::string& table, const std::string& work,
              const std::function<void(int step)>& afterStep = {});

// Completes or undoes every swap that an interruption left in CHG\OLD.
void restoreInterrupted(const std::string& dataFolder);

// Deletes the working copies ("~*.*") in one pass over the folder; a file
// that cannot be deleted is left.
void deleteWorkingCopies(const std::string& dataFolder);

}  // namespace tableswap
