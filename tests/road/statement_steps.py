"""Road steps of the payer statement's print: a patient with a Ministry
claim of the logged-on doctor gets a cash receipt from the statement's Add;
with Private chosen the print lists the payment and not the claim, with
HCP the claim and not the payment, each with the totals of its lines.

Road takes these steps through StatementSteps (with Road's machinery);
STEPS names them, in their order. Points are screen points of the windows
as the program lays them out at its start size: the statement opened from
the patient list's patient, the cash receipt over it.
"""
import os
import re
import time

from claim_steps import SIDE_BAR_STATEMENT

# The tool bar's patient list and printer.
PATIENT_LIST = (13, 50)
PRINT = (320, 50)
# The statement's payer radios, and the cash receipt's amount over it.
STATEMENT_HCP = (109, 268)
STATEMENT_PRIVATE = (164, 268)
RECEIPT_AMOUNT = (395, 295)
RECEIPT_TEXT = "20.00"
MINISTRY = "0000000000"
PRIVATE = "9999999999"
LINE = re.compile(r"^(Claim|Payment)\s+(\d{4}-\d\d-\d\d)\s+(\S+\s+)?(-?\d+\.\d\d)\s")
TOTALS = re.compile(r"^Claims: (-?\d+\.\d\d), payments: (-?\d+\.\d\d), adjustments: (-?\d+\.\d\d)$")
CLOSING = re.compile(r"^Closing balance: (-?\d+\.\d\d)$")

STEPS = ["statement_print"]


def _cents(text):
    return int(round(float(str(text).strip() or "0") * 100))


class StatementSteps:
    def _statement_patient(self):
        """The first patient of a surname (the list opens it from the surname
        typed) with a Ministry claim of the logged-on doctor and no other."""
        provider = self.facts["doctor"]["PROVIDER"]
        lines = self.rows("PAYXCLAI")
        patients = sorted(self.rows("PATIENT"), key=lambda p: (p["SURNAME"], p["FIRSTNAME"]))
        firsts = [p for n, p in enumerate(patients)
                  if p["SURNAME"].strip() and (n == 0 or patients[n - 1]["SURNAME"] != p["SURNAME"])]
        for patient in firsts:
            own = [x for x in lines if x["PATKEY"] == patient["PATKEY"] and x["PROVIDER"] == provider]
            if own and all(x["PAYER"] == MINISTRY and not x["ISPAYMENT"] for x in own):
                return patient
        raise self.StepFailed("the demo practice has no patient with only a Ministry claim of the doctor")

    def _statement_lines(self, patient, payer):
        """The lines the statement shows for a payer: the patient's lines of
        the logged-on doctor, the private ones being the patient's own account."""
        provider = self.facts["doctor"]["PROVIDER"]
        key = patient["PATKEY"]
        own = [x for x in self.rows("PAYXCLAI") if x["PATKEY"] == key and x["PROVIDER"] == provider]
        if payer == PRIVATE:
            return [x for x in own if x["PAYER"] == PRIVATE and x["ACCOUNT"].strip() == key]
        return [x for x in own if x["PAYER"] == payer]

    def _print_statement(self, name):
        """Print from the tool bar into a text file named in the print
        options; the file's text."""
        path = os.path.join(self.work, name)
        self.click(PRINT)
        self.print_into("Patient Statement", "Z:" + path.replace("/", "\\"))
        self.wait_for("the statement printed to " + name, lambda: os.path.exists(path) and os.path.getsize(path) > 0)
        time.sleep(1.0)
        with open(path, encoding="latin-1") as f:
            return f.read()

    def _check_printed(self, text, lines, payer):
        """The print lists the window's lines, each once, and totals them."""
        printed = sorted((m.group(1), m.group(2).replace("-", ""), _cents(m.group(4)))
                         for m in map(LINE.match, text.splitlines()) if m)
        shown = sorted(("Payment" if x["ISPAYMENT"] else "Claim", x["ITEMDATE"].strftime("%Y%m%d"),
                        -_cents(x["AMOUNT"]) if x["ISPAYMENT"] else _cents(x["AMOUNT"])) for x in lines)
        if printed != shown:
            raise self.StepFailed("the %s statement printed %s, the window's lines are %s" % (payer, printed, shown))
        totals = [m for m in map(TOTALS.match, text.splitlines()) if m]
        closing = [m for m in map(CLOSING.match, text.splitlines()) if m]
        if len(totals) != 1 or len(closing) != 1:
            raise self.StepFailed("the %s statement printed no totals:\n%s" % (payer, text[:600]))
        claims, payments, adjustments = (_cents(g) for g in totals[0].groups())
        paid = sum(_cents(x["AMOUNT"] if x["ISPAYMENT"] else x["PAID"]) for x in lines)
        if claims != sum(p[2] for p in printed if p[0] == "Claim") or payments != -paid:
            raise self.StepFailed("the %s statement's totals are %s" % (payer, totals[0].group(0)))
        if _cents(closing[0].group(1)) != claims + payments + adjustments:
            raise self.StepFailed("the %s statement closes with %s" % (payer, closing[0].group(0)))

    def statement_print(self):
        """The statement of a patient with a Ministry claim, a cash receipt
        added from it, then printed with Private and with HCP chosen."""
        patient = self._statement_patient()
        key = patient["PATKEY"]
        self.click(PATIENT_LIST)
        time.sleep(self.DOCUMENT_SETTLE)
        self.type(patient["SURNAME"].strip())
        time.sleep(0.5)
        self.key("Return")
        time.sleep(self.DOCUMENT_SETTLE)
        self.click(SIDE_BAR_STATEMENT)
        time.sleep(self.DOCUMENT_SETTLE)
        self.key("alt+a")
        time.sleep(self.DOCUMENT_SETTLE)
        self.click(RECEIPT_AMOUNT)
        self.type(RECEIPT_TEXT)
        self.key("alt+s")
        self.wait_for("the cash receipt in PAYMENT",
                      lambda: [p for p in self.rows("PAYMENT")
                               if p["PATKEY"] == key and _cents(p["AMOUNT"]) == _cents(RECEIPT_TEXT)])
        self.key("ctrl+F4")
        time.sleep(1.0)
        for payer, radio, name in ((PRIVATE, STATEMENT_PRIVATE, "PRIVATE.TXT"), (MINISTRY, STATEMENT_HCP, "HCP.TXT")):
            self.click(radio)
            time.sleep(1.0)
            lines = self._statement_lines(patient, payer)
            if not lines:
                raise self.StepFailed("the statement of %s has no lines for the payer %s" % (key, payer))
            self._check_printed(self._print_statement(name), lines, payer)
        for _ in range(3):
            self.key("ctrl+F4")
            time.sleep(1.0)
