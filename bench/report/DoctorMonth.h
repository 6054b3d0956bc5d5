#pragma once
// One doctor's month of claims, with each claim's patient and the doctor,
// grouped by status and printed to PDF out of a large practice: the report
// the report benchmarks time, on a folder and on the database server.
#include <string>

#include "platform/report/core/ReportRunner.h"

namespace bench {

struct Timing {
  double seconds = 0;
  kvo::report::RenderedReport report;
  size_t pdfBytes = 0;
};

// The demo practice of that many patients in the folder (about four claims
// each, three doctors), written unless the folder holds one; false with
// the reason printed when it cannot be written.
bool makePractice(const std::string& folder, int patients);

// Removes the practice's folder; false with the reason printed.
bool removePractice(const std::string& folder);

// The key of the practice's first doctor.
std::string firstDoctor(const std::string& folder);

// Runs the report of the doctor's February over the tables the factory
// opens at the folder's locations; false with the reason printed.
bool runDoctorMonth(const std::string& folder, const std::string& doctor, const kvo::report::RowSourceFactory& open,
                    Timing& timing);

}  // namespace bench
