"""The road's claim steps in client/server mode: the demo practice copied to
a throwaway PostgreSQL server (scripts/pg-server.sh, KVODATA --server
--copy), the program started with /C and the server named in the KVO.INI
beside it, then the claim saved through its windows and the server's tables
read back with psql: the claim is there once, with its own doctor and
patient, no claim check rewrote it, and a claim opened and closed without
Save left nothing behind.

    server_road.py <build folder>
"""
import csv
import glob
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clinical_steps  # noqa: E402
import road  # noqa: E402
from server_office_steps import ServerOfficeSteps  # noqa: E402
from server_retry_steps import ServerRetrySteps, STEPS as RETRY_STEPS  # noqa: E402

ROOT = road.ROOT
# The claim check looks for a saved claim a second after the save; a
# missing one brings its warning into the frame's caption at once.
CHECK_WAIT = 6.0
PHANTOM = "Phantom Claim"


class ServerRoad(ServerRetrySteps, ServerOfficeSteps, road.Road):
    SWITCHES = ("/C",)

    def __init__(self, build):
        super().__init__(build)
        self.state = tempfile.mkdtemp(prefix="kvo-road-pg-")
        self.connection = None
        self.psql = None

    # ---- the server ----

    def start_server(self):
        result = subprocess.run([os.path.join(ROOT, "scripts", "pg-server.sh"), "start", self.state],
                                capture_output=True, text=True, timeout=120)
        path = os.path.join(self.state, "connection")
        if result.returncode != 0 or not os.path.isfile(path):
            raise road.StepFailed("the throwaway server did not start: " + result.stdout + result.stderr)
        self.connection = open(path).read().strip()
        found = sorted(glob.glob("/usr/lib/postgresql/*/bin/psql"))
        self.psql = found[-1] if found else "psql"

    def stop_server(self):
        subprocess.run([os.path.join(ROOT, "scripts", "pg-server.sh"), "stop", self.state], capture_output=True,
                       timeout=120)
        shutil.rmtree(self.state, ignore_errors=True)

    def sql(self, statement):
        """The rows of a statement as dictionaries of texts."""
        parts = dict(p.split("=", 1) for p in self.connection.split(";") if "=" in p)
        command = [self.psql, "-q", "-h", parts["Server"], "-p", parts["Port"], "-U", parts["Uid"], "-d",
                   parts["Database"], "-v", "ON_ERROR_STOP=1", "-c",
                   "COPY (%s) TO STDOUT WITH CSV HEADER" % statement]
        result = subprocess.run(command, capture_output=True, timeout=60)
        if result.returncode != 0:
            raise road.StepFailed("psql: " + result.stderr.decode("latin-1").strip())
        # Read as bytes: a text's CR LF (a memo's lines) stays as stored.
        return list(csv.DictReader(io.StringIO(result.stdout.decode("latin-1"), newline="")))

    def rows(self, table):
        """The live rows of a table on the server, named and trimmed as
        dbfread gives a folder's rows."""
        out = []
        # Quoted: some table names (DEFAULT) are words of SQL.
        for row in self.sql('SELECT * FROM "%s" WHERE NOT deleted ORDER BY recno' % table.lower()):
            out.append({k.upper(): (v or "").rstrip() for k, v in row.items()
                        if k not in ("recno", "deleted") and not k.endswith("$text")})
        return self.typed_rows(table, out)

    # ---- the steps ----

    def make_practice(self):
        super().make_practice()
        result = self.wine("null", os.path.join(self.bin, "KVODATA.EXE"), self.data, "--server", self.connection,
                           "--copy")
        if result.returncode != 0:
            raise road.StepFailed("KVODATA did not copy the demo to the server: " + result.stdout + result.stderr)
        if not self.sql("SELECT claimkey FROM claim LIMIT 1"):
            raise road.StepFailed("the server holds no claim of the demo")

    def station_program(self):
        """The program's folder as the folder road has it, with a KVO.INI
        that names the server and no communications station."""
        program, folder = super().station_program()
        with open(os.path.join(folder, "KVO.INI"), "w", newline="") as ini:
            ini.write("[Servers]\r\nS4SERVER=%s\r\n" % self.connection)
        self.program_folder = folder
        return program, folder

    def claim_logs(self):
        text = ""
        for folder in (self.data, self.program_folder):
            path = os.path.join(folder, "LOG", "CLAIMLOG.TXT")
            if os.path.isfile(path):
                text += open(path, "rb").read().decode("latin-1")
        return text

    def watch_caption(self, seconds):
        """No caption of the program tells of a phantom claim meanwhile."""
        end = time.time() + seconds
        while time.time() < end:
            shown = [n for n in self.windows().values() if PHANTOM in n]
            if shown:
                raise road.StepFailed("the program says %r" % shown[0])
            time.sleep(0.3)

    def check_saved_claim_on_server(self):
        """The claim just saved is on the server once, with the doctor and
        the patient the steps gave it, and the claim check left it alone."""
        self.watch_caption(CHECK_WAIT)
        claim = self.facts["claim"]
        stored = self.sql("SELECT claimkey, doctor, patkey, deleted FROM claim WHERE claimkey = '%s'"
                          % claim["CLAIMKEY"])
        if len(stored) != 1:
            raise road.StepFailed("the server holds %d rows of the claim %s: %s"
                                  % (len(stored), claim["CLAIMKEY"], stored))
        row = stored[0]
        doctor = self.facts["doctor"]["KEY"]
        patient = self.facts["patient"]["PATKEY"]
        if row["doctor"].rstrip() != doctor or row["patkey"].rstrip() != patient:
            raise road.StepFailed("the claim is stored for doctor %r and patient %r, the steps gave %r and %r"
                                  % (row["doctor"], row["patkey"], doctor, patient))
        swapped = self.sql("SELECT claimkey FROM claim WHERE doctor = '%s' OR patkey = '%s'" % (patient, doctor))
        if swapped:
            raise road.StepFailed("rows with the doctor and the patient swapped: %s" % swapped)
        if "Rewrite" in self.claim_logs():
            raise road.StepFailed("the claim log rewrote a claim: " + self.claim_logs())

    def save_again_after_restart(self):
        """The server stopped and started under the running program, then
        Save on the claim still open: the program connects again by itself,
        the claim stays one row with its own doctor and patient, and no box
        asks anything."""
        for action in ("halt", "resume"):
            result = subprocess.run([os.path.join(ROOT, "scripts", "pg-server.sh"), action, self.state],
                                    capture_output=True, text=True, timeout=120)
            if result.returncode != 0:
                raise road.StepFailed("pg-server.sh %s: %s" % (action, result.stderr))
        self.click(road.CLAIM_SAVE)
        time.sleep(road.DOCUMENT_SETTLE)
        boxes = [n for n in self.windows().values() if n in ("Database Error", "Record Changed", "Record locked")]
        if boxes:
            raise road.StepFailed("saving after the restart brought the box %s" % boxes)
        self.check_saved_claim_on_server()

    def unsaved_claim_leaves_nothing(self):
        """F3 opens a new claim, Ctrl+F4 closes it unsaved: after the claim
        check's time no row was added to CLAIM or SERVICE."""
        before = (self.sql("SELECT count(*) AS n FROM claim")[0]["n"],
                  self.sql("SELECT count(*) AS n FROM service")[0]["n"])
        self.key("F3")
        time.sleep(road.DOCUMENT_SETTLE)
        self.key("ctrl+F4")
        time.sleep(1.0)
        for title in (r"^Record Changed$",):
            if any(re.search(title, n) for n in self.windows().values()):
                self.answer(title, "n")
        self.watch_caption(CHECK_WAIT)
        after = (self.sql("SELECT count(*) AS n FROM claim")[0]["n"],
                 self.sql("SELECT count(*) AS n FROM service")[0]["n"])
        if after != before:
            raise road.StepFailed("a claim nobody saved was written: rows of CLAIM and SERVICE %s, before %s"
                                  % (after, before))

    STEPS = ["start_server", "make_practice", "start_display", "start_program", "log_on",
             "add_patient", "check_patient_on_server", *RETRY_STEPS, "close_added_patient", "choose_patient",
             "add_claim", "check_claim", "check_saved_claim_on_server", "save_again_after_restart", "save_while_server_away",
             "close_document",
             "unsaved_claim_leaves_nothing", "check_saved_claim_on_server", "book_and_recur", "check_booking_on_server",
             *clinical_steps.SERVER_STEPS]

    def stop(self):
        super().stop()
        self.stop_server()

    def steps(self):
        return self.STEPS


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(ServerRoad(sys.argv[1]).run())
