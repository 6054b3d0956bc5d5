"""The road test: KVORS699.EXE on a fresh demo practice, driven only through
its windows with keystrokes and clicks sent through the X server as a
user's are, then the tables it wrote are read back.

    road.py <build folder>

Each step is one function of Road, run in the order of STEPS; a step that
fails saves a picture of the screen in the build folder (road-<step>.png)
and the run ends with its message. Points are in the main frame's client
area as the program lays it out at its start size.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import claim_steps  # noqa: E402
import clinical_steps  # noqa: E402
import ministry_steps  # noqa: E402
import office_steps  # noqa: E402
import xshot  # noqa: E402
import xwatch  # noqa: E402
from billing_steps import STEPS as BILLING_STEPS, BillingSteps  # noqa: E402
from inbox_steps import InboxSteps  # noqa: E402
from statement_steps import STEPS as STATEMENT_STEPS, StatementSteps  # noqa: E402
import setup_steps  # noqa: E402
import startup_steps  # noqa: E402

from dbfread import DBF  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WAIT = float(os.environ.get("KVO_ROAD_WAIT", "60"))
# A window that takes no message for this long has hung: the step fails.
HANG = float(os.environ.get("KVO_ROAD_HANG", "15"))
# The program's main frame; any other window still up after a step is a box
# nobody answered, unless the step says it leaves it (LEAVES).
FRAME_TITLE = r"^QIRA \(Ver\. 6\.99\)"

# Points of the claim document as it opens inside the frame.
CLAIM_SURNAME = (149, 107)
CLAIM_SAVE = (495, 155)
CLAIM_FIRST_FEE = (100, 350)
FILE_MENU = (14, 30)
# Points of the M.O.H. Batch window: "Bill Claims", "Completed/Corrected
# Claims", the first doctor of its list (HARTLEY) and "Start".
BATCH_BILL = (122, 177)
BATCH_COMPLETED = (66, 206)
BATCH_FIRST_DOCTOR = (84, 293)
BATCH_START = (372, 177)
# A document window is a child of the frame, with no title of its own on
# the X server: the time it is given to come up.
DOCUMENT_SETTLE = float(os.environ.get("KVO_ROAD_SETTLE", "3"))
# The print options' File field, from the box's own corner.
PRINT_OPTIONS_FILE = (106, 137)
# A diagnostic code of the demo practice, for the fee codes that need one.
DIAGNOSIS = "250.00"


class StepFailed(Exception):
    pass


class Road(InboxSteps, BillingSteps, StatementSteps, setup_steps.SetupSteps, startup_steps.StartupSteps):
    StepFailed = StepFailed
    FILE_MENU = FILE_MENU
    BATCH_FIRST_DOCTOR = BATCH_FIRST_DOCTOR
    DOCUMENT_SETTLE = DOCUMENT_SETTLE
    WAIT = WAIT
    # The program's switches before the data directory (server_road.py: /C).
    SWITCHES = ()

    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.bin = os.path.join(self.build, "bin")
        self.work = tempfile.mkdtemp(prefix="kvo-road-")
        self.data = os.path.join(self.work, "DATA")
        self.processes = []
        self.display = None
        self.env = dict(os.environ)
        self.facts = {}
        self.last_watch = 0.0

    # ---- the machinery: X server, wine, windows, keys ----

    def start_display(self):
        # A display number of its own, away from the ones people and other
        # runs take, tried until one X server stays up.
        first = 200 + os.getpid() % 400
        for number in range(first, first + 50):
            if os.path.exists("/tmp/.X%d-lock" % number):
                continue
            xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            socket = "/tmp/.X11-unix/X%d" % number
            end = time.time() + 10
            while time.time() < end and xvfb.poll() is None and not os.path.exists(socket):
                time.sleep(0.1)
            if xvfb.poll() is None and os.path.exists(socket):
                self.processes.append(xvfb)
                self.display = ":%d" % number
                self.env["DISPLAY"] = self.display
                print("road: X display " + self.display, flush=True)
                return
            if xvfb.poll() is None:
                xvfb.kill()
        raise StepFailed("no X server could be started")

    def wine(self, prefix, *args, background=False, cwd=None):
        env = dict(self.env, KVO_WINEPREFIX=os.path.join(ROOT, ".wine", prefix))
        command = [os.path.join(ROOT, "scripts", "wine-run.sh")] + list(args)
        if background:
            p = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.processes.append(p)
            return p
        return subprocess.run(command, env=env, cwd=cwd, capture_output=True, text=True, timeout=600)

    def xdo(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, text=True).stdout

    def windows(self):
        found = {}
        for line in self.xdo("search", "--onlyvisible", "--name", ".").split():
            name = self.xdo("getwindowname", line).strip()
            if name:
                found[line] = name
        return found

    def watch(self):
        """Fails the step when a window of the program has stopped taking
        its messages: a hang is a failure, not a wait. Asked every few
        seconds while a step waits."""
        if not self.display or time.time() - self.last_watch < 3.0:
            return
        for window, name in self.windows().items():
            if xwatch.answers(self.display, int(window), HANG) is False:
                raise StepFailed('the window "%s" took no message for %.0f s' % (name, HANG))
        self.last_watch = time.time()

    def on_top(self, window, title=None):
        """Fails when another window of the program lies over this one: a
        question must be on top to be seen. A box answered by its title is
        noted as it stood when it came (the start-up's check reads it)."""
        visible = {int(w): n for w, n in self.windows().items()}
        titles, above = xwatch.standing(self.display, int(window), visible)
        if title:
            boxes = [n for n in titles if not re.search(FRAME_TITLE, n)]
            self.facts.setdefault("boxes", []).append((title.strip("^$"), titles[:1], boxes))
        if above:
            raise StepFailed('the box "%s" lies under "%s"' % (visible.get(int(window), title), above[0]))

    def wait_window(self, title, timeout=WAIT):
        pattern = re.compile(title)
        end = time.time() + timeout
        while time.time() < end:
            for window, name in self.windows().items():
                if pattern.search(name):
                    return window
            self.watch()
            time.sleep(0.2)
        raise StepFailed('no window "%s" came; windows: %s' % (title, sorted(self.windows().values())))

    def wait_gone(self, title, window=None, timeout=WAIT):
        """Waits until no window has the title, or, given one, that one is
        gone."""
        pattern = re.compile(title)
        end = time.time() + timeout
        while time.time() < end:
            if not any(pattern.search(n) and window in (None, w) for w, n in self.windows().items()):
                return
            self.watch()
            time.sleep(0.2)
        raise StepFailed('the window "%s" did not close' % title)

    def answer(self, title, key="Return"):
        """Answers the box of the title with a key, once it is on top; the
        next box of the same title may come as soon as this one is gone."""
        window = self.wait_window(title)
        self.on_top(window, title)
        self.xdo("windowfocus", "--sync", window)
        self.xdo("key", key)
        self.wait_gone(title, window)

    def key(self, *keys):
        for k in keys:
            self.xdo("key", k)
            time.sleep(0.15)

    def type(self, text):
        self.xdo("type", "--delay", "60", text)

    def click(self, point):
        self.xdo("mousemove", str(point[0]), str(point[1]), "click", "1")
        time.sleep(0.3)

    def print_into(self, title, file_text):
        """Prints from the print options of the title into the file named:
        the File field (which keeps the last name) cleared and typed, Enter;
        answers once the box is gone."""
        pattern = "^%s$" % re.escape(title)
        box = self.wait_window(pattern)
        self.on_top(box)
        self.xdo("mousemove", "--window", box, str(PRINT_OPTIONS_FILE[0]), str(PRINT_OPTIONS_FILE[1]), "click", "1")
        time.sleep(0.3)
        self.key("End", "shift+Home", "BackSpace")
        self.type(file_text)
        self.key("Return")
        self.wait_gone(pattern, box)

    def pick(self, opener, list_title, text):
        """Opens a pick list (opener sends the keys), types the search text
        and takes the row it finds."""
        end = time.time() + WAIT
        while True:
            opener()
            try:
                self.wait_window(list_title, timeout=min(8.0, max(end - time.time(), 1.0)))
                break
            except StepFailed:
                if time.time() > end:
                    raise
        self.type(text)
        time.sleep(0.5)
        self.key("Return")
        self.wait_gone(list_title)

    def wait_for(self, what, predicate, timeout=WAIT):
        end = time.time() + timeout
        while time.time() < end:
            value = predicate()
            if value:
                return value
            self.watch()
            time.sleep(0.5)
        raise StepFailed("waited in vain for " + what)

    def rows(self, table):
        return list(DBF(os.path.join(self.data, table + ".DBF"), char_decode_errors="replace"))

    # ---- the steps ----

    def make_practice(self):
        result = self.wine("null", os.path.join(self.bin, "KVODATA.EXE"), self.data, "--demo")
        if result.returncode != 0 or not os.path.isfile(os.path.join(self.data, "CLAIM.DBF")):
            raise StepFailed("KVODATA did not make the demo practice: " + result.stdout + result.stderr)

    def prepare_prefix(self):
        """The wine prefix the road's program runs in, made on its first use
        (a fresh clone has none), so that its drive K: can be linked."""
        env = dict(self.env, KVO_WINEPREFIX=os.path.join(ROOT, ".wine", "x11"))
        result = subprocess.run([os.path.join(ROOT, "scripts", "wine-prefix-init.sh"), "x11"], env=env,
                                capture_output=True, text=True, timeout=600)
        if result.returncode != 0:
            raise StepFailed("the wine prefix was not made: " + result.stderr)

    def start_program(self):
        self.prepare_prefix()
        program, folder = self.station_program()
        # The communications station refuses a data path longer than 12
        # characters: the practice's folder is reached as drive K:, as
        # scripts/run.sh does.
        drive = os.path.join(ROOT, ".wine", "x11", "dosdevices", "k:")
        if os.path.lexists(drive):
            os.remove(drive)
        os.symlink(self.work, drive)
        self.program = self.wine("x11", program, "/L", *self.SWITCHES, "K:\\DATA", background=True, cwd=folder)
        self.answer(r"^Security$")

    def log_on(self):
        def open_log_on():
            self.click(FILE_MENU)
            self.key("g")
        self.pick(open_log_on, r"^Lookup: Billing Doctors$", "HART")
        # A doctor who receives through the inbox without a dial-up password
        # is told so at log-on; the note is answered as a user does.
        try:
            note = self.wait_window(r"^QIRA RAS Not SetUp for Doctor$", timeout=5.0)
        except StepFailed:
            note = None
        if note:
            self.xdo("windowfocus", "--sync", note)
            self.xdo("key", "Return")
            self.wait_gone(r"^QIRA RAS Not SetUp for Doctor$")
        self.wait_gone(r"^Lookup: Billing Doctors$")
        doctors = [d for d in self.rows("DOCTOR") if d["SURNAME"].startswith("HART")]
        if not doctors:
            raise StepFailed("the demo practice has no doctor HARTLEY")
        self.facts["doctor"] = doctors[0]

    def choose_patient(self):
        counts = {}
        for claim in self.rows("CLAIM"):
            counts[claim["PATKEY"]] = counts.get(claim["PATKEY"], 0) + 1
        patients = sorted(self.rows("PATIENT"), key=lambda p: (p["SURNAME"], p["FIRSTNAME"]))
        first = patients[0]
        if counts.get(first["PATKEY"], 0) == 0:
            raise StepFailed("the first patient of the list has no earlier claim")
        self.facts["patient"] = first
        self.facts["claims_before"] = counts[first["PATKEY"]]

    def add_claim(self):
        patient = self.facts["patient"]

        def open_claim_and_look_up():
            self.key("F3")
            time.sleep(1.0)
            self.click(CLAIM_SURNAME)
            self.key("F9")
        self.pick(open_claim_and_look_up, r"^Lookup: Patients$", patient["SURNAME"])
        for n, code in enumerate(("A001", "A008")):
            def fee_look_up(first=(n == 0)):
                if first:
                    self.click(CLAIM_FIRST_FEE)
                self.key("F9")
            self.pick(fee_look_up, r"^Lookup: Fee Codes$", code)
            self.key("Tab", "Tab", "ctrl+a")
            self.type(DIAGNOSIS)
            self.key("shift+Tab", "shift+Tab")
            if n == 0:
                self.key("Down")
        self.click(CLAIM_SAVE)
        key = patient["PATKEY"]
        self.wait_for("the new claim in CLAIM",
                      lambda: len([c for c in self.rows("CLAIM") if c["PATKEY"] == key]) > self.facts["claims_before"])

    def close_document(self):
        """Ctrl+F4 closes the active document; a saved claim asks nothing."""
        self.key("ctrl+F4")
        time.sleep(DOCUMENT_SETTLE)
        if any(n == "Record Changed" for n in self.windows().values()):
            raise StepFailed('closing the saved claim asked "Record Changed"')

    def moh_run(self):
        self.click(FILE_MENU)
        self.key("b")
        time.sleep(DOCUMENT_SETTLE)
        for point in (BATCH_BILL, BATCH_COMPLETED, BATCH_FIRST_DOCTOR, BATCH_START):
            self.click(point)
        # Tables not re-indexed today are re-indexed first: both questions
        # are answered Yes, as a user does.
        for title in (r"^Indexing Required$", r"^Indexing$"):
            try:
                box = self.wait_window(title, timeout=8.0)
            except StepFailed:
                break
            self.xdo("windowfocus", "--sync", box)
            self.key("Return")
        # A box for each kind of claim the run wrote a file for, then the
        # end of the run.
        while True:
            found = self.wait_window(r"^(Complete\.|Batch complete$)", timeout=WAIT)
            name = self.windows().get(found, "")
            self.xdo("windowfocus", "--sync", found)
            self.key("Return")
            if name == "Batch complete":
                break
            time.sleep(0.5)
        # The run ends by offering its batch report's print options.
        self.wait_window(r"^Batch Report$")

    # ---- the checks ----

    def check_claim(self):
        key = self.facts["patient"]["PATKEY"]
        claims = [c for c in self.rows("CLAIM") if c["PATKEY"] == key]
        claim = max(claims, key=lambda c: c["CLAIMKEY"])
        items = [s for s in self.rows("SERVICE") if s["CLAIMKEY"] == claim["CLAIMKEY"]]
        codes = sorted(s["FEECODE"].strip() for s in items)
        if codes != ["A001", "A008"]:
            raise StepFailed("the claim holds the items %s, not one each of A001 and A008" % codes)
        total = sum(int(round(float(s["FEESUB"]) * 100)) for s in items)
        if int(round(float(claim["AMOUNT"]) * 100)) != total:
            raise StepFailed("the claim's amount %s is not its items' total %.2f" % (claim["AMOUNT"], total / 100))
        if claim["STATUS"] != "C" or len(claim["CLAIMNO"].strip()) != 8:
            raise StepFailed("the claim is stored with status %r and number %r" % (claim["STATUS"], claim["CLAIMNO"]))
        self.facts["claim"] = claim

    def check_claim_file(self):
        claim = self.facts["claim"]
        number = claim["CLAIMNO"].strip()
        folder = os.path.join(self.data, "REP")
        items = None
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            lines = open(os.path.join(folder, name), "rb").read().decode("latin-1").split("\r\n")
            for n, line in enumerate(lines):
                if line.startswith("HEH") and line[23:31] == number:
                    items = []
                    for item in lines[n + 1:]:
                        if not item.startswith("HET"):
                            break
                        items.append((item[3:7], int(item[10:16])))
        if items is None:
            raise StepFailed("no claim file in %s holds the claim %s" % (folder, number))
        wanted = sorted((s["FEECODE"].strip(), int(round(float(s["FEESUB"]) * 100)))
                        for s in self.rows("SERVICE") if s["CLAIMKEY"] == claim["CLAIMKEY"])
        if sorted(items) != wanted:
            raise StepFailed("the claim file bills %s for the claim, its items are %s" % (sorted(items), wanted))
        stored = [c for c in self.rows("CLAIM") if c["CLAIMKEY"] == claim["CLAIMKEY"]][0]
        if stored["STATUS"] != "T" or not stored["BATCHREF"].strip():
            raise StepFailed("the billed claim has status %r and batch %r" % (stored["STATUS"], stored["BATCHREF"]))

    STEPS = ["make_practice", "start_display", "start_program", "answer_inbox_summary", "log_on",
             "process_demo_inbox", "check_demo_inbox", "choose_patient", "add_claim", "check_claim", "close_document",
             *BILLING_STEPS, *STATEMENT_STEPS, "moh_run", "check_claim_file"]

    # Windows a step leaves up for the next one to answer.
    LEAVES = {"start_program": r"^EDT Responses Processed$", "moh_run": r"^Batch Report$"}

    def check_left_windows(self, step, before):
        """After a step: the program still answers, and no window is up
        that was not up before it, the frame's and the step's own apart."""
        if not self.display:
            return
        self.last_watch = 0.0
        self.watch()
        allowed = [FRAME_TITLE] + ([self.LEAVES[step]] if step in self.LEAVES else [])
        stray = [n for w, n in self.windows().items()
                 if w not in before and not any(re.search(p, n) for p in allowed)]
        if stray:
            raise StepFailed("the step left the windows %s up" % stray)

    def steps(self):
        return setup_steps.steps(office_steps.steps(startup_steps.steps(ministry_steps.steps(
            clinical_steps.steps(claim_steps.steps(self.STEPS))))))

    def run(self):
        try:
            for step in self.steps():
                print("road: " + step, flush=True)
                try:
                    before = self.windows() if self.display else {}
                    if hasattr(self, step):
                        getattr(self, step)()
                    elif office_steps.has(step):
                        office_steps.run(self, step)
                    elif hasattr(ministry_steps, step):
                        getattr(ministry_steps, step)(self)
                    elif hasattr(clinical_steps, step):
                        getattr(clinical_steps, step)(self)
                    else:
                        getattr(claim_steps, step)(self)
                    self.check_left_windows(step, before)
                except (StepFailed, claim_steps.StepFailure, *office_steps.StepFailure, subprocess.TimeoutExpired,
                        OSError, KeyError, ValueError) as failure:
                    picture = os.path.join(self.build, "road-%s.png" % step)
                    if self.display and xshot.screenshot(self.display, picture):
                        print("road: the screen is in " + picture)
                    print("road: FAILED at %s: %s" % (step, failure))
                    return 1
            print("road: passed")
            return 0
        finally:
            self.stop()

    def stop(self):
        prefix = os.path.join(ROOT, ".wine", "x11")
        if os.path.isdir(prefix):
            subprocess.run(["wineserver", "-k"], env=dict(self.env, WINEPREFIX=prefix), capture_output=True)
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(self.work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(Road(sys.argv[1]).run())
