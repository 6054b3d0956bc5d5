/*
 * Fills two slots of the builder table with lambdas that each create a new window from the record
 * in the passed arguments.
 */
#include "app/ministry/MinistryDocuments.h"

#include "app/documents/DocumentTypes.h"
#include "app/ministry/MohBatchWindow.h"
#include "app/ministry/MohProcessingWindow.h"

void addMinistryDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  builders[doc::kMohBatches] = [](A& a) -> FormWindow* { return new MohBatchWindow(a.record, 0); };
  builders[doc::kMohProcessing] = [](A& a) -> FormWindow* { return new MohProcessingWindow(a.record, 0); };
}
