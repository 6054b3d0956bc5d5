/*
 * Builds the text that tells why a claim was refused, and shows it in a note pad. The text starts
 * with the claim's number and date, goes on with the claim's own error codes and ends with its
 * refused items. One Reasons object serves one such text and keeps the error-code view open, so
 * codes of the claim and of its items are explained through the same view. Each step appends to
 * one output string, so the order of calls is the order of the text.
 */
#include "app/claims/RejectionReasons.h"

#include "app/claims/ClaimLayout.h"
#include "app/claims/RejectionText.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/TableViews.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "schema/Columns.h"

using tableviews::addLink;
using tableviews::openView;

namespace {

constexpr long kCharacter = Link::linkCharacter;
constexpr long kKey = 0x88;
constexpr long kNode0 = 0x10000000;
const String kLineEnd("\r\n");

String text(int id) { return String(id, 1); }

// Takes its string by value because trim changes the string it is called on, and callers go on to
// use the code untrimmed.
int isEmpty(String s) { return s.trim().length() == 0; }

String dateText(long day) { return Date(day).string(); }

// Walks a view's node from its first row while a move succeeds.
template <class Visit>
void walk(Vue& view, Visit visit) {
  for (Record row = view.goBeg(); !row.isBlank();) {
    visit(row);
    // Set afresh for each move, since goOffSet may change it. Anything but 1 afterwards means the
    // step was not made in full, and the walk ends there. A node without rows gives a blank first
    // record and no visit.
    int n = 1;
    row = view.goOffSet(row, n, 0);
    if (n != 1) break;
  }
}

class Reasons {
 public:
  explicit Reasons(const String& folder) : folder(folder) {
    List links(1);
    // Field numbers equal column numbers in this view, which is why explain reads its record with
    // a column constant.
    for (int c : {col::errcode::kKey, col::errcode::kCode, col::errcode::kDesc})
      addLink(links, c, c == 0 ? kKey : kCharacter, c, 0);
    openView(codeView, links, {tbl::kErrcode}, tag::errcode::kCode, folder);
  }

  // The code's description, the code sought as it is stored.
  String explain(String code) {
    int found = 0;
    Record row = codeView.seek(code, found);
    if (!found) return text(rejectiontext::kCodeNotRecognized);
    return row.getString(col::errcode::kDesc);
  }

  void items(Record& claim, String& out) {
    namespace sc = col::service;
    Vue itemView;
    {
      List links(1);
      addLink(links, itemrec::kItemKey, kKey, sc::kItemkey, 0);
      // The node field: the record handed to setNodeRecord below fills this one, which limits the
      // walk to the claim's own items.
      addLink(links, itemrec::kClaimKey, kCharacter | kNode0, sc::kClaimkey, 0, 0);
      addLink(links, itemrec::kFeeCode, kCharacter, sc::kFeecode, 0);
      addLink(links, itemrec::kSuffix, kCharacter, sc::kSuffix, 0);
      addLink(links, itemrec::kDiagCode, kCharacter, sc::kDiagcode, 0);
      addLink(links, itemrec::kServiceDate, Link::linkDate, sc::kServdate, 0);
      addLink(links, itemrec::kEdtExplain, kCharacter, sc::kEdtexpl, 0);
      // The columns are named one by one, while their record fields must be consecutive from
      // kEdtError1, as the loops in item count on.
      const int errors[] = {sc::kEdterr1, sc::kEdterr2, sc::kEdterr3, sc::kEdterr4, sc::kEdterr5};
      for (int i = 0; i < 5; ++i) addLink(links, itemrec::kEdtError1 + i, kCharacter, errors[i], 0);
      openView(itemView, links, {tbl::kService}, tag::service::kClaimkey, folder);
    }
    Record node;
    node.setString(claim.getString(claimrec::kClaimKey), itemrec::kClaimKey);
    itemView.setNodeRecord(node);
    walk(itemView, [&](Record& item) { this->item(item, out); });
  }

 private:
  void item(Record& item, String& out) {
    // An item is reported when its explanation code or one of its five error codes is not blank;
    // otherwise it adds nothing to the text.
    int hasError = !isEmpty(item.getString(itemrec::kEdtExplain));
    for (int i = 0; i < 5; ++i) hasError = hasError || !isEmpty(item.getString(itemrec::kEdtError1 + i));
    if (!hasError) return;
    out += text(rejectiontext::kItemRejected) + item.getString(itemrec::kFeeCode) + String(" ") +
           item.getString(itemrec::kSuffix) + String(" ") + item.getString(itemrec::kDiagCode) + String(" ") +
           dateText(item.getLong(itemrec::kServiceDate)) + kLineEnd + kLineEnd;
    if (!isEmpty(item.getString(itemrec::kEdtExplain))) {
      explanations(item, out);
      out += kLineEnd;
    }
    for (int i = 0; i < 5; ++i) {
      const String code = item.getString(itemrec::kEdtError1 + i);
      if (isEmpty(code)) continue;
      out += text(rejectiontext::kItemErrorCode) + code + kLineEnd + explain(code) + kLineEnd + kLineEnd;
    }
  }

  void explanations(Record& item, String& out) {
    namespace ec = col::expcode;
    // Opened at the first item with an explanation code and kept for later ones, so a claim
    // without such items does not open this table.
    if (!isExplainViewMade) {
      isExplainViewMade = 1;
      List links(1);
      addLink(links, ec::kKey, kKey, ec::kKey, 0);
      addLink(links, ec::kItemkey, kCharacter | kNode0, ec::kItemkey, 0, 0);
      addLink(links, ec::kExplcode, kCharacter | kNode0, ec::kExplcode, 0, 1);
      addLink(links, ec::kText, kCharacter, ec::kText, 0);
      openView(explainView, links, {tbl::kExpcode}, tag::expcode::kItem, folder);
    }
    Record node;
    node.setString(item.getString(itemrec::kItemKey), ec::kItemkey);
    node.setString(item.getString(itemrec::kEdtExplain), ec::kExplcode);
    explainView.setNodeRecord(node);
    walk(explainView, [&](Record& row) { out += row.getString(ec::kText) + kLineEnd; });
  }

  String folder;
  Vue codeView;
  Vue explainView;
  int isExplainViewMade = 0;
};

}  // namespace

String rejectionReasonsText(Record& claim, const String& dataDirectory) {
  Reasons reasons(dataDirectory);
  String out = text(rejectiontext::kClaimRejected) + claim.getString(claimrec::kClaimNo) +
               text(rejectiontext::kRejectedOnDate) + dateText(claim.getLong(claimrec::kEdtDate)) + kLineEnd + kLineEnd;
  // Blank codes are skipped rather than ending the loop, so a gap between codes hides none after
  // it.
  for (int i = 0; i < 5; ++i) {
    const String code = claim.getString(claimrec::kErrorCode1 + i);
    if (isEmpty(code)) continue;
    out += text(rejectiontext::kHeaderErrorCode) + code + kLineEnd + reasons.explain(code) + kLineEnd + kLineEnd;
  }
  reasons.items(claim, out);
  return out;
}

void showRejectionReasons(Window* owner, Record& claim) {
  showNotePad(owner, rejectionReasonsText(claim), 540, 400, false);
}
