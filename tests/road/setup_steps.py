"""Road steps of the supervisor password: set in the SetUp window, the
program closed and started again, then the guards asked with the password
typed in other letter cases, by mouse and by keyboard, and a wrong one
refused.

Road takes these steps through SetupSteps (with Road's machinery: its
windows, keys, facts and StepFailed); steps() puts them in their place.
"""
import os
import subprocess
import time

from dbfread import DBF
from step_places import placed

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# The SetUp window's buttons as it opens inside the frame: "Log On ...",
# "Log Off" and "PassWord ...".
SETUP_LOG_ON = (111, 127)
SETUP_LOG_OFF = (225, 127)
SETUP_PASSWORD = (337, 127)
PASSWORD = "secret1"


class SetupSteps:
    def open_setup(self):
        self.click(self.FILE_MENU)
        self.key("l", "t")
        time.sleep(self.DOCUMENT_SETTLE)

    def type_password(self, typed, after=None):
        """Answers the "Security" question with the typed text: the box
        that came after the one given (a question follows another under
        the same title); answers the box answered."""
        end = time.time() + self.WAIT
        box = None
        while box is None and time.time() < end:
            box = next((w for w, n in self.windows().items() if n == "Security" and w != after), None)
            time.sleep(0.2)
        if box is None:
            raise self.StepFailed("no Security question came; windows: %s" % sorted(self.windows().values()))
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
        log = os.path.join(self.data, "LOG", "LOG.TXT")
        text = open(log, "rb").read().decode("latin-1") if os.path.exists(log) else ""
        if "Wrong supervisor password refused" not in text:
            raise self.StepFailed("the refused password left no line in LOG\\LOG.TXT")


# Where each step runs: in front of the keyboard walk, which ends the program,
# after the office's steps.
BEFORE = {"keyboard_walk": ["set_supervisor_password", "restart_program", "guards_take_the_password"]}


def steps(road_steps):
    """The road's steps with these ones in their places."""
    return placed(road_steps, before=BEFORE)
