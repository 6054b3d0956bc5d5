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
import xshot  # noqa: E402

from dbfread import DBF  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WAIT = float(os.environ.get("KVO_ROAD_WAIT", "60"))

# Points of the claim document as it opens inside the frame.
CLAIM_SURNAME = (149, 107)
CLAIM_SAVE = (495, 155)
CLAIM_FIRST_FEE = (100, 350)
FILE_MENU = (14, 30)
# A diagnostic code of the demo practice, for the fee codes that need one.
DIAGNOSIS = "250.00"


class StepFailed(Exception):
    pass


class Road:
    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.bin = os.path.join(self.build, "bin")
        self.work = tempfile.mkdtemp(prefix="kvo-road-")
        self.data = os.path.join(self.work, "DATA")
        self.processes = []
        self.display = None
        self.env = dict(os.environ)
        self.facts = {}

    # ---- the machinery: X server, wine, windows, keys ----

    def start_display(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = os.read(read, 16).decode().strip()
        os.close(read)
        self.processes.append(xvfb)
        self.display = ":" + number
        self.env["DISPLAY"] = self.display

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

    def wait_window(self, title, timeout=WAIT):
        pattern = re.compile(title)
        end = time.time() + timeout
        while time.time() < end:
            for window, name in self.windows().items():
                if pattern.search(name):
                    return window
            time.sleep(0.2)
        raise StepFailed('no window "%s" came; windows: %s' % (title, sorted(self.windows().values())))

    def wait_gone(self, title, timeout=WAIT):
        pattern = re.compile(title)
        end = time.time() + timeout
        while time.time() < end:
            if not any(pattern.search(n) for n in self.windows().values()):
                return
            time.sleep(0.2)
        raise StepFailed('the window "%s" did not close' % title)

    def answer(self, title, key="Return"):
        window = self.wait_window(title)
        self.xdo("windowfocus", "--sync", window)
        self.xdo("key", key)
        self.wait_gone(title)

    def key(self, *keys):
        for k in keys:
            self.xdo("key", k)
            time.sleep(0.15)

    def type(self, text):
        self.xdo("type", "--delay", "60", text)

    def click(self, point):
        self.xdo("mousemove", str(point[0]), str(point[1]), "click", "1")
        time.sleep(0.3)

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
            time.sleep(0.5)
        raise StepFailed("waited in vain for " + what)

    def rows(self, table):
        return list(DBF(os.path.join(self.data, table + ".DBF"), char_decode_errors="replace"))

    # ---- the steps ----

    def make_practice(self):
        result = self.wine("null", os.path.join(self.bin, "KVODATA.EXE"), self.data, "--demo")
        if result.returncode != 0 or not os.path.isfile(os.path.join(self.data, "CLAIM.DBF")):
            raise StepFailed("KVODATA did not make the demo practice: " + result.stdout + result.stderr)

    def start_program(self):
        self.program = self.wine("x11", os.path.join(self.bin, "KVORS699.EXE"), "/L", "DATA", background=True,
                                 cwd=self.work)
        self.answer(r"^Security$")

    def log_on(self):
        def open_log_on():
            self.click(FILE_MENU)
            self.key("g")
        self.pick(open_log_on, r"^Lookup: Billing Doctors$", "HART")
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

    STEPS = ["make_practice", "start_display", "start_program", "log_on", "choose_patient", "add_claim",
             "check_claim"]

    def run(self):
        try:
            for step in self.STEPS:
                print("road: " + step, flush=True)
                try:
                    getattr(self, step)()
                except (StepFailed, subprocess.TimeoutExpired, OSError, KeyError, ValueError) as failure:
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
