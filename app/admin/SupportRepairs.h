#pragma once

#include "app/admin/SupportState.h"

// The support mode's repairs. Each walks its tables through views of its
// own, writes or deletes row by row, and sets the state's found flag where
// it met an inconsistency.

// Packing and links between the main tables.
void reindexTables(SupportState& state, int tableId);
void addMissingPatients(SupportState& state);
void removeOrphanItems(SupportState& state);
void addMissingReferrers(SupportState& state);
void mergeDuplicateReferrers(SupportState& state);
void mergeDuplicatePatients(SupportState& state);
void removeDuplicateScheduleNotes(SupportState& state);
void mergePatientsByHealthNumber(SupportState& state);
// Rewrites the column from the old key to the new one in every row of the
// table that holds the old key (index: a tag ordered by that column).
void moveReferences(SupportState& state, int tableId, int column, int index, const String& oldKey,
                    const String& newKey);

// Memo signatures, with the texts that cannot go home kept in MEMOHOLD.
void repairMemoSignatures(SupportState& state);

// Billing, payments and the counter.
void rebuildSequenceCounter(SupportState& state);
void copyClaimHeaderToItems(SupportState& state);
void resetClaimPayers(SupportState& state);
void clearItemMarks(SupportState& state);
void purgeRejectedClaims(SupportState& state);
void fixCardExpiryCentury(SupportState& state);
void rederiveRaClaimStatus(SupportState& state, bool withArchived);
void markRaRunContinuations(SupportState& state);
void rebuildRaRunRows(SupportState& state);
void reapplyAllPayments(SupportState& state);
void rebuildStatementItems(SupportState& state);
void dateUnpaidArchivedItems(SupportState& state);
