/*
 * Fills the builder table with one lambda for each account document, each returning a new window
 * made from the opener's arguments; only the cash receipt also takes a.first, its walk number.
 */
#include "app/accounts/AccountDocuments.h"

#include "app/accounts/CashReceiptDoc.h"
#include "app/accounts/PayerStatementDoc.h"
#include "app/accounts/PaymentListWindow.h"
#include "app/documents/DocumentTypes.h"

void addAccountDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  builders[doc::kPaymentList] = [](A& a) -> FormWindow* { return new PaymentListWindow(a.record, 0); };
  builders[doc::kCashReceipt] = [](A& a) -> FormWindow* { return new CashReceiptDoc(a.first, a.record, 0); };
  builders[doc::kPayerStatement] = [](A& a) -> FormWindow* { return new PayerStatementDoc(a.record, 0); };
}
