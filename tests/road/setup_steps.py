"""Road steps of the SetUp window and support mode: the supervisor password
set in SetUp, the program closed and started again, then the guards asked
with the password typed in other letter cases, by mouse and by keyboard,
and a wrong one refused; a group of tables re-indexed from SetUp's Indexing
box, the supervisor's question answered with the day access code; support
mode refusing yesterday's code and running a repair with today's.

Road takes these steps through SetupSteps (with Road's machinery: its
windows, keys, facts and StepFailed); steps() puts them in their place.
"""
import datetime
import hashlib
import hmac
import os
import struct
import subprocess
import time

import cdx_walk
import claim_steps
from dbfread import DBF
from step_places import placed

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# The SetUp window's buttons as it opens inside the frame: "Log On ...",
# "Log Off" and "PassWord ...".
SETUP_LOG_ON = (111, 127)
SETUP_LOG_OFF = (225, 127)
SETUP_PASSWORD = (337, 127)
PASSWORD = "secret1"
# SetUp's Indexing box: its "Claims/Services" check box, and the "Start
# Indexing At..." button below the box.
SETUP_INDEX_CLAIMS = (245, 190)
SETUP_START_INDEXING = (275, 384)
# The tables of the "Claims/Services" group, in the order indexed.
CLAIMS_GROUP = ("CLAIM", "SERVICE", "PAYMENT", "PAYXCLAI", "RAHEAD", "RAITEM", "SPECCODE", "ERRCODE", "EXPCODE")
# The support operation that puts the century back on card expiry dates.
CARD_CENTURY = "241"


def day_access_code(secret, day):
    """The day's access code as the program makes it: the HMAC-SHA256 of the
    date's digits (YYYYMMDD) keyed by the practice's own secret, its first
    eight bytes as a number, its last nine decimal digits."""
    mac = hmac.new(secret.encode("latin-1"), day.strftime("%Y%m%d").encode(), hashlib.sha256).digest()
    return "%09d" % (int.from_bytes(mac[:8], "big") % 1000000000)


def _live_rows(path):
    return [dict(r) for r in DBF(path, char_decode_errors="replace")]


def _plant_expiry(data, patient, year):
    """Writes a patient's card expiry with another year into PATIENT.DBF, as
    a two-digit year read wrongly leaves it, and moves the index's change
    counter on as any writer does, so the program reads the row afresh."""
    path = os.path.join(data, "PATIENT.DBF")
    table = cdx_walk.Table(path)
    number = next((n for n, row in table.rows.items() if table.value(row, "PATKEY").decode().strip() == patient), None)
    if number is None:
        raise ValueError("no live row of the patient %s in PATIENT.DBF" % patient)
    _, offset, _ = table.fields["EXPIRY"]
    with open(path, "r+b") as f:
        header = f.read(12)
        count, header_bytes, size = struct.unpack_from("<IHH", header, 4)
        at = header_bytes + (number - 1) * size + offset
        f.seek(at)
        stored = f.read(8).decode()
        f.seek(at)
        f.write(("%04d" % year + stored[4:]).encode())
    with open(os.path.join(data, "PATIENT.CDX"), "r+b") as f:
        f.seek(8)
        counter, = struct.unpack("<I", f.read(4))
        f.seek(8)
        f.write(struct.pack("<I", counter + 1))


class SetupSteps:
    def open_setup(self):
        self.click(self.FILE_MENU)
        self.key("l", "t")
        time.sleep(self.DOCUMENT_SETTLE)

    def type_password(self, typed, after=None, title="Security"):
        """Answers the question of the title with the typed text: the box
        that came after the one given (a question follows another under
        the same title); answers the box answered."""
        end = time.time() + self.WAIT
        box = None
        while box is None and time.time() < end:
            box = next((w for w, n in self.windows().items() if n == title and w != after), None)
            time.sleep(0.2)
        if box is None:
            raise self.StepFailed("no %s question came; windows: %s" % (title, sorted(self.windows().values())))
        self.on_top(box, title)
        # The box takes a moment to give its answer field the focus.
        time.sleep(0.8)
        self.xdo("windowfocus", "--sync", box)
        self.type(typed)
        self.key("Return")
        gone = time.time() + self.WAIT
        while box in self.windows() and time.time() < gone:
            time.sleep(0.2)
        return box

    def no_security_box(self, when):
        if any(n == "Security" for n in self.windows().values()):
            raise self.StepFailed("%s: a Security box is still up (the password was refused)" % when)

    def end_program(self):
        """Ends the program as a power cut would: its prefix's wine server
        is stopped."""
        prefix = os.path.join(ROOT, ".wine", "x11")
        subprocess.run(["wineserver", "-k"], env=dict(self.env, WINEPREFIX=prefix), capture_output=True)
        try:
            self.program.wait(timeout=self.WAIT)
        except subprocess.TimeoutExpired:
            raise self.StepFailed("the program did not end with its wine server")

    def start_station(self, expect_note):
        program, folder = self.station_program()
        self.program = self.wine("x11", program, "/L", "K:\\DATA", background=True, cwd=folder)
        if expect_note:
            self.answer(r"^Security$")
        else:
            self.wait_window(r"^QIRA")
        time.sleep(self.DOCUMENT_SETTLE)

    def stored_supervisor_password(self):
        return list(DBF(os.path.join(self.data, "SETUP.DBF"), char_decode_errors="replace"))[0]["SUPERVPASS"]

    # ---- the steps ----

    def set_supervisor_password(self):
        """Lists > Setup, "PassWord ...": Yes, the new password twice, Save;
        the table holds it scrambled, never as typed or as plain hash. The
        program left at the billing run's print question is ended and
        started afresh first, with its note of an unguarded practice."""
        self.end_program()
        self.start_station(expect_note=True)
        self.open_setup()
        self.click(SETUP_PASSWORD)
        self.answer(r"^Creating Permanent Password$")
        first = self.type_password(PASSWORD)
        self.type_password(PASSWORD, after=first)
        time.sleep(1.0)
        self.no_security_box("setting the password")
        self.key("alt+s")
        stored = self.wait_for("the supervisor password in SETUP", lambda: self.stored_supervisor_password().strip())
        if PASSWORD.upper() in stored.upper() or stored.startswith("$p2$"):
            raise self.StepFailed("SETUP holds the supervisor password as %r" % stored[:20])
        self.key("ctrl+F4")
        time.sleep(1.0)

    def restart_program(self):
        """File > Exit, then the program started again on the practice: no
        note of an unguarded practice now."""
        self.click(self.FILE_MENU)
        self.key("x")
        end = time.time() + self.WAIT
        while self.program.poll() is None and time.time() < end:
            for window, name in self.windows().items():
                if name in ("Security", "Indexing", "Backup Reminder"):
                    self.xdo("windowfocus", "--sync", window)
                    self.xdo("key", "Escape")
            time.sleep(0.5)
        if self.program.poll() is None:
            raise self.StepFailed("the program did not end at File > Exit")
        self.start_station(expect_note=False)
        self.no_security_box("the start with a password set")

    def guards_take_the_password(self):
        """Lists > Financial with the password as typed in SetUp (no doctor
        is logged on since the start, which it says once the password is
        taken); SetUp's Log Off, then its Log On by mouse in capitals; Log
        Off again and a wrong password refused with one box."""
        self.click(self.FILE_MENU)
        self.key("l", "f")
        self.type_password(PASSWORD)
        time.sleep(1.0)
        self.no_security_box("Lists > Financial with %r" % PASSWORD)
        self.answer(r"^Error$")
        self.open_setup()
        self.click(SETUP_LOG_OFF)
        self.click(SETUP_LOG_ON)
        self.type_password(PASSWORD.upper())
        time.sleep(1.0)
        self.no_security_box("SetUp's Log On with %r" % PASSWORD.upper())
        self.click(SETUP_LOG_OFF)
        self.click(SETUP_LOG_ON)
        self.type_password("secret2")
        refused = self.wait_window(r"^Security$")
        self.xdo("windowfocus", "--sync", refused)
        self.xdo("key", "Return")
        self.wait_gone(r"^Security$")
        self.key("ctrl+F4")
        time.sleep(1.0)
        if "Wrong supervisor password refused" not in self.log_text():
            raise self.StepFailed("the refused password left no line in LOG\\LOG.TXT")

    def day_code(self, day=None):
        secret = list(DBF(os.path.join(self.data, "SETUP.DBF"), char_decode_errors="replace"))[0]["SITESECRET"]
        if not secret.strip():
            raise self.StepFailed("the practice has no secret of the day access code")
        return day_access_code(secret.strip(), day or datetime.date.today())

    def log_text(self):
        log = os.path.join(self.data, "LOG", "LOG.TXT")
        return open(log, "rb").read().decode("latin-1") if os.path.exists(log) else ""

    def answer_lasting(self, title, key="Return", settle=2.0):
        """Answers the box of the title that stays up: the notes of a long
        job under the same title, which close by themselves, are let go
        (the caller waits first until the job's work is in the tables)."""
        end = time.time() + self.WAIT
        seen = {}
        while time.time() < end:
            now = time.time()
            shown = [w for w, n in self.windows().items() if n == title]
            seen = {w: seen.get(w, now) for w in shown}
            lasting = [w for w, first in seen.items() if now - first >= settle]
            if lasting:
                box = lasting[0]
                self.on_top(box, title)
                self.xdo("windowfocus", "--sync", box)
                self.xdo("key", key)
                self.wait_gone("^%s$" % title, box)
                return
            self.watch()
            time.sleep(0.3)
        raise self.StepFailed('no box "%s" stayed up' % title)

    def support_mode(self, typed, done=None):
        """Lists > "KVO Support", the typed access code, and the box that
        ends it answered: a refusal, or the end of the operation once its
        work is in the tables (done) and its wait note has closed."""
        self.click(self.FILE_MENU)
        self.key("l", "o")
        self.type_password(typed, title="QIRA Support")
        if done:
            self.wait_for("the support operation's work in the tables", done, timeout=self.WAIT * 3)
        self.answer_lasting("QIRA Support")

    def index_claims_group(self):
        """SetUp's Indexing box: "Claims/Services" ticked by mouse, "Start
        Indexing At..." at the time the window shows (now), the supervisor's
        question answered with the day access code, Yes to the lengthy
        operation, OK to "Indexing complete". Every table of the group is
        packed: no deleted row is left and the live rows are as they were;
        its index was written again and finds every row by each tag (a walk
        of its leaves and a seek of each row's key). The program still
        opens the claims list and a claim from it."""
        before = {t: _live_rows(os.path.join(self.data, t + ".DBF")) for t in CLAIMS_GROUP}
        counters = {t: cdx_walk.counter(open(os.path.join(self.data, t + ".CDX"), "rb").read()) for t in CLAIMS_GROUP}
        had_deleted = {t: len(cdx_walk.Table(os.path.join(self.data, t + ".DBF")).deleted) for t in CLAIMS_GROUP}
        self.open_setup()
        self.click(SETUP_INDEX_CLAIMS)
        self.click(SETUP_START_INDEXING)
        self.type_password(self.day_code())
        self.answer(r"^Indexing$", "y")

        def indexed():
            return all(cdx_walk.counter(open(os.path.join(self.data, t + ".CDX"), "rb").read()) != counters[t]
                       for t in CLAIMS_GROUP)
        self.wait_for("every table of the group indexed", indexed, timeout=self.WAIT * 3)
        self.answer_lasting("Indexing")
        self.no_security_box("indexing with the day access code")
        if "Day access code accepted" not in self.log_text():
            raise self.StepFailed("the day access code taken for the supervisor's password left no line in the log")
        for table in CLAIMS_GROUP:
            dbf = os.path.join(self.data, table + ".DBF")
            cdx = os.path.join(self.data, table + ".CDX")
            stored = cdx_walk.Table(dbf)
            if stored.deleted:
                raise self.StepFailed("%s holds %d deleted rows after its indexing (%d before)"
                                      % (table, len(stored.deleted), had_deleted[table]))
            if _live_rows(dbf) != before[table]:
                raise self.StepFailed("the indexing changed the live rows of %s" % table)
            if cdx_walk.counter(open(cdx, "rb").read()) == counters[table]:
                raise self.StepFailed("the index of %s was not written by the indexing" % table)
            problems = cdx_walk.problems(dbf, cdx)
            if problems:
                raise self.StepFailed("the index of %s after its indexing: %s" % (table, "; ".join(problems)))
        self.key("ctrl+F4")
        time.sleep(1.0)
        claim_steps.claims_list(self)

    def support_mends_card_century(self):
        """Lists > "KVO Support" with yesterday's day code after an operation
        number: one box refuses it and the log says so. Again with 241 and
        today's code: the card expiry dates get their century back (a year
        below 50 is 20xx), so a patient's expiry stored as 19xx by a
        two-digit year becomes 20xx, and every other patient is as before."""
        patients = _live_rows(os.path.join(self.data, "PATIENT.DBF"))
        patient = next((p for p in patients if p["EXPIRY"] and p["EXPIRY"].year % 100 < 50), None)
        if not patient:
            raise self.StepFailed("the demo practice has no patient with a card expiry")
        key = patient["PATKEY"]
        _plant_expiry(self.data, key, 1900 + patient["EXPIRY"].year % 100)
        planted_rows = _live_rows(os.path.join(self.data, "PATIENT.DBF"))
        planted = [p for p in planted_rows if p["PATKEY"] == key]
        if not planted or planted[0]["EXPIRY"].year >= 2000:
            raise self.StepFailed("the card expiry of the patient %s could not be set back a century" % key)
        yesterday = self.day_code(datetime.date.today() - datetime.timedelta(days=1))
        self.support_mode(CARD_CENTURY + yesterday)
        if "Support access refused" not in self.log_text():
            raise self.StepFailed("yesterday's day code was refused without a line in the log")
        if _live_rows(os.path.join(self.data, "PATIENT.DBF")) != planted_rows:
            raise self.StepFailed("support mode refused yesterday's code, yet changed PATIENT")

        def mended():
            return [p for p in _live_rows(os.path.join(self.data, "PATIENT.DBF"))
                    if p["PATKEY"] == key and p["EXPIRY"] == patient["EXPIRY"]]
        self.support_mode(CARD_CENTURY + self.day_code(), done=mended)
        if "Support operation " + CARD_CENTURY not in self.log_text():
            raise self.StepFailed("the support operation %s left no line in the log" % CARD_CENTURY)
        after = {p["PATKEY"]: p for p in _live_rows(os.path.join(self.data, "PATIENT.DBF"))}
        if after[key]["EXPIRY"] != patient["EXPIRY"]:
            raise self.StepFailed("the support operation left the expiry %s of the patient %s, not %s"
                                  % (after[key]["EXPIRY"], key, patient["EXPIRY"]))
        changed = [p["PATKEY"] for p in patients
                   if p["PATKEY"] != key and (p["PATKEY"] not in after or after[p["PATKEY"]]["EXPIRY"] != p["EXPIRY"])]
        if changed:
            raise self.StepFailed("the support operation changed the expiry of the patients %s" % changed[:8])



# Where each step runs: in front of the keyboard walk, which ends the program,
# after the office's steps.
BEFORE = {"keyboard_walk": ["set_supervisor_password", "restart_program", "guards_take_the_password",
                            "index_claims_group", "support_mends_card_century"]}


def steps(road_steps):
    """The road's steps with these ones in their places."""
    return placed(road_steps, before=BEFORE)
