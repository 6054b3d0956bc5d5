"""Road steps of what a clerk bills: the super code FLU made in its window and
applied three ways (typed in the Fee cell, picked and Enter, picked with the
mouse and OK), the doctor's default row deleted, a row whose fee code is
blanked, the day limit, the first field of Add > Billing and the Window
menu's entry of the claim. Each claim saved is read back from the tables.

Road takes these steps through BillingSteps (with Road's machinery: its
windows, keys, facts and StepFailed); STEPS names them, in their order.
Points are in the main frame's client area as the program lays it out at
its start size, as road.py's are.
"""
import datetime
import os
import struct
import time
import zlib

import xshot

# The claim document as Add > Billing opens it.
CLAIM_FIRST_FEE = (100, 350)
CLAIM_FIRST_MARKER = (69, 351)
CLAIM_SAVE = (495, 155)
CLAIM_SUPER_CODES = (430, 280)
# The super code window as the pick list's Add opens it over the claim.
SUPER_FIRST_FEE = (132, 205)
SUPER_SAVE = (503, 176)
# The super codes' pick list: Add, its first row and OK.
LIST_ADD = (519, 397)
LIST_FIRST_ROW = (512, 108)
LIST_OK = (395, 397)
# The menu bar's "Window" and the column its popup opens in.
WINDOW_MENU = (175, 30)
STATUS_BAR = (300, 460)
# Wider than the menu's own items make it (about 150 pixels).
MENU_WITH_TITLE = 200
DIAGNOSIS = "401"
FLU = ["A003", "G590", "G700"]
# The codes the demo bills once a year at most.
PERIOD_RULED = ("A003", "G590", "G700")
FLU_CENTS = 7720 + 450 + 500
STRAY = ("Required field not entered", "Record Changed", "Code does not exists")

STEPS = ["billing_make_super_code", "billing_super_code_typed", "billing_super_code_picked_enter",
         "billing_super_code_picked_ok", "billing_window_menu", "billing_default_row_deleted",
         "billing_blank_row_dropped", "billing_day_limit"]


def _png_pixels(path):
    """Width, height and rows of RGB triples of a PNG as xshot writes it."""
    data = open(path, "rb").read()
    pos, width, height, idat = 8, 0, 0, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    return width, height, [raw[r * stride + 1:(r + 1) * stride] for r in range(height)]


class BillingSteps:
    def _claims_of(self, patient_key):
        return [c for c in self.rows("CLAIM") if c["PATKEY"] == patient_key]

    def _no_stray_box(self, when):
        shown = [n for n in self.windows().values() if n in STRAY]
        if shown:
            raise self.StepFailed("%s brought the box %s" % (when, shown))

    def _accept_rule_boxes(self):
        """The patient's own history may break a period rule of the flu
        codes: the clerk accepts it, as the box's first button does."""
        for _ in range(4):
            try:
                box = self.wait_window(r"^[A-Z][0-9]{3}:  ", timeout=4.0)
            except self.StepFailed:
                return
            self.xdo("windowfocus", "--sync", box)
            self.key("Return")
            time.sleep(0.5)

    def _patient_for(self, step):
        """A patient of its own for each step, the first of a surname, without
        a code of the claims' period rules billed yet and without an A007
        today, so that only the rule a step means to break does."""
        if "billing_patients" not in self.facts:
            today = datetime.date.today()
            billed = {s["PATKEY"] for s in self.rows("SERVICE")
                      if s["FEECODE"].strip() in PERIOD_RULED or
                      (s["FEECODE"].strip() == "A007" and s["SERVDATE"] == today)}
            patients = sorted(self.rows("PATIENT"), key=lambda p: (p["SURNAME"], p["FIRSTNAME"]))
            # The list finds the first patient of a surname typed whole.
            firsts = [p for n, p in enumerate(patients) if n == 0 or patients[n - 1]["SURNAME"] != p["SURNAME"]]
            self.facts["billing_patients"] = [p for p in firsts if p["PATKEY"] not in billed and p["SURNAME"].strip()]
        found = self.facts["billing_patients"]
        if len(found) < len(STEPS):
            raise self.StepFailed("the demo practice has only %d patients for the billing steps" % len(found))
        return found[STEPS.index(step)]

    def _new_claim(self, step):
        """Add > Billing from the empty frame, then the step's patient by
        surname and F9 from the field the claim starts on."""
        patient = self._patient_for(step)
        self.facts["patient_billed"] = patient
        self.facts["billing_claims"] = len(self._claims_of(patient["PATKEY"]))
        self.key("F3")
        time.sleep(self.DOCUMENT_SETTLE)

        self.type(patient["SURNAME"].strip())
        self.key("F9")
        try:
            self.wait_window(r"^Lookup: Patients$", timeout=15.0)
        except self.StepFailed:
            raise self.StepFailed("the surname typed after Add > Billing opened no patient list: the claim "
                                  "starts elsewhere")
        time.sleep(0.5)
        self.key("Return")
        self.wait_gone(r"^Lookup: Patients$")
        time.sleep(1.0)
        self._no_stray_box("the patient typed where the claim starts")

    def _first_row_a003(self):
        self.click(CLAIM_FIRST_FEE)
        self.key("ctrl+a")
        self.type("A003")
        self.key("Tab", "Tab", "ctrl+a")
        self.type(DIAGNOSIS)
        self.key("shift+Tab", "shift+Tab", "Down")
        time.sleep(0.5)

    def _save_and_read(self, what, no_items=False):
        """Save, then the claim stored; a claim without items is offered
        "Claim is incomplete. Retry?", which No (the box's first button)
        stores."""
        patient = self.facts["patient_billed"]
        before = self.facts["billing_claims"]
        self.click(CLAIM_SAVE)
        self._no_stray_box(what)
        if no_items:
            self.answer(r"^Claim has no items$")
        self._accept_rule_boxes()
        self._no_stray_box(what)
        self.wait_for("the claim of " + what + " in CLAIM", lambda: len(self._claims_of(patient["PATKEY"])) > before)
        claims = self._claims_of(patient["PATKEY"])
        self.facts["billing_claims"] = len(claims)
        claim = max(claims, key=lambda c: c["CLAIMKEY"])
        items = [s for s in self.rows("SERVICE") if s["CLAIMKEY"] == claim["CLAIMKEY"]]
        # The saved claim closes without a question; the next one starts from
        # the empty frame.
        self.key("ctrl+F4")
        time.sleep(1.0)
        self._no_stray_box("closing the saved claim")
        return claim, items

    def _check_flu_claim(self, what):
        claim, items = self._save_and_read(what)
        codes = sorted(s["FEECODE"].strip() for s in items)
        if codes != FLU:
            raise self.StepFailed("%s: the claim holds %s, not one each of %s" % (what, codes, FLU))
        total = int(round(float(claim["AMOUNT"]) * 100))
        if total != FLU_CENTS or total != sum(int(round(float(s["FEESUB"]) * 100)) for s in items):
            raise self.StepFailed("%s: the claim is stored with %s, not its items' 86.70" % (what, claim["AMOUNT"]))
        if any(s["DIAGCODE"].strip() != DIAGNOSIS for s in items):
            raise self.StepFailed("%s: the items' diagnoses are %s" % (what, [s["DIAGCODE"] for s in items]))

    # ---- the steps ----

    def billing_make_super_code(self):
        """FLU = G590 + G700, added from the claim's super code list."""
        self._new_claim('billing_make_super_code')
        self.click(CLAIM_SUPER_CODES)
        self.wait_window(r"^Lookup: SuperCodes$")
        self.click(LIST_ADD)
        self.wait_gone(r"^Lookup: SuperCodes$")
        time.sleep(self.DOCUMENT_SETTLE)
        self.type("FLU")
        self.key("Tab")
        self.type("FLU SHOT")
        self.click(SUPER_FIRST_FEE)
        self.type("G590")
        self.key("Down")
        time.sleep(0.5)
        self.type("G700")
        self.key("Down")
        time.sleep(0.5)
        self.click(SUPER_SAVE)
        codes = self.wait_for("FLU in SUPERCOD", lambda: [c for c in self.rows("SUPERCOD") if c["CODE"].strip() == "FLU"])
        items = sorted(s["FEECODE"].strip() for s in self.rows("SERVICE") if s["CLAIMKEY"] == codes[0]["KEY"])
        if items != ["G590", "G700"]:
            raise self.StepFailed("the super code FLU holds %s" % items)
        self.key("ctrl+F4")
        time.sleep(1.0)
        self._no_stray_box("closing the super code window")

    def billing_super_code_typed(self):
        """FLU typed in the Fee cell of the row below A003."""
        self._first_row_a003()
        self.type("FLU")
        self.key("Tab")
        time.sleep(1.0)
        self._no_stray_box("FLU typed in the Fee cell")
        self._check_flu_claim("FLU typed")

    def billing_super_code_picked_enter(self):
        """FLU picked from the super codes' list with its name and Enter."""
        self._new_claim('billing_super_code_picked_enter')
        self._first_row_a003()
        self.click(CLAIM_SUPER_CODES)
        self.wait_window(r"^Lookup: SuperCodes$")
        self.type("FLU")
        time.sleep(0.5)
        self.key("Return")
        self.wait_gone(r"^Lookup: SuperCodes$")
        time.sleep(1.0)
        self._no_stray_box("FLU picked with Enter")
        self._check_flu_claim("FLU picked with Enter")

    def billing_super_code_picked_ok(self):
        """FLU clicked in the super codes' list, then OK."""
        self._new_claim('billing_super_code_picked_ok')
        self._first_row_a003()
        self.click(CLAIM_SUPER_CODES)
        self.wait_window(r"^Lookup: SuperCodes$")
        time.sleep(0.5)
        self.click(LIST_FIRST_ROW)
        self.click(LIST_OK)
        self.wait_gone(r"^Lookup: SuperCodes$")
        time.sleep(1.0)
        self._no_stray_box("FLU clicked and OK")
        self._check_flu_claim("FLU clicked and OK")

    def billing_window_menu(self):
        """The Window menu lists the open claim by its title: its popup is as
        wide as "1 Patient Claim (By Doctor) ...", not as wide as "1"."""
        self.key("F3")
        time.sleep(self.DOCUMENT_SETTLE)
        closed = os.path.join(self.build, "road-window-menu-closed.png")
        picture = os.path.join(self.build, "road-window-menu.png")
        if not xshot.screenshot(self.display, closed):
            raise self.StepFailed("no picture of the screen")
        self.click(WINDOW_MENU)
        time.sleep(1.0)
        shot = xshot.screenshot(self.display, picture)
        # A click on the status bar ends the menu (a key would go on in it).
        self.click(STATUS_BAR)
        if not shot:
            raise self.StepFailed("no picture of the Window menu")
        width, height, before = _png_pixels(closed)
        _, _, after = _png_pixels(picture)
        changed = [x for y in range(WINDOW_MENU[1] + 8, min(height, WINDOW_MENU[1] + 140))
                   for x in range(width) if before[y][3 * x:3 * x + 3] != after[y][3 * x:3 * x + 3]]
        popup = max(changed) - min(changed) if changed else 0
        self.key("ctrl+F4")
        time.sleep(1.0)
        if popup < MENU_WITH_TITLE:
            raise self.StepFailed("the Window menu is %d pixels wide: the claim has no title in it (%s)" %
                                  (popup, picture))

    def billing_default_row_deleted(self):
        """The doctor's default row deleted with its row marker: no new
        default row comes, and the claim left without items is asked about."""
        self._new_claim('billing_default_row_deleted')
        self.click(CLAIM_FIRST_MARKER)
        self.answer(r"^Delete Record$")
        time.sleep(0.5)
        claim, items = self._save_and_read("the deleted default row", no_items=True)
        codes = [s["FEECODE"].strip() for s in items if s["FEECODE"].strip()]
        if codes or claim["STATUS"] != "I":
            raise self.StepFailed("with its default row deleted the claim holds %s with status %r" %
                                  (codes, claim["STATUS"]))

    def billing_blank_row_dropped(self):
        """The default row's fee code blanked: the save drops the row and asks
        about the claim left without items, not for the fee code."""
        self._new_claim('billing_blank_row_dropped')
        self.click(CLAIM_FIRST_FEE)
        self.key("ctrl+a", "BackSpace")
        claim, items = self._save_and_read("the blanked row", no_items=True)
        codes = [s["FEECODE"].strip() for s in items if s["FEECODE"].strip()]
        if codes:
            raise self.StepFailed("the blanked row was saved: the claim holds %s" % codes)

    def billing_day_limit(self):
        """A007 may be billed once a day: the default A007 and a second A007
        typed below it break the rule at the save; Cancel holds the claim, and
        nothing is stored."""
        self._new_claim('billing_day_limit')
        before = len(self.rows("CLAIM"))
        self.click(CLAIM_FIRST_FEE)
        self.key("Down")
        time.sleep(0.5)
        self.type("A007")
        self.key("Tab")
        self.click(CLAIM_SAVE)
        box = self.wait_window(r"^A007:  Billed Too Many Times Today")
        self.xdo("windowfocus", "--sync", box)
        self.key("Escape")
        self.wait_gone(r"^A007:  Billed Too Many Times Today")
        time.sleep(1.0)
        if len(self.rows("CLAIM")) != before:
            raise self.StepFailed("the claim that breaks the day limit was stored")
        self.key("ctrl+F4")
        try:
            self.answer(r"^Record Changed$", "n")
        except self.StepFailed:
            pass
        if len(self.rows("CLAIM")) != before:
            raise self.StepFailed("closing the claim that breaks the day limit stored it")
