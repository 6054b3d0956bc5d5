"""The clerk's Retry after a failed Save in client/server mode
(server_road.py), on the patient the road added, whose window is still
open: the first name changed, and the first Save fails, so that the form
asks "Problem Detected" with Retry and Cancel. Meanwhile another
workstation (a psql session of its own) may change the patient's row.

- The server refuses the write (a trigger of the step's own raises while a
  flag is set); the other workstation changes the first name and the flag
  is cleared; Retry, its letter typed, says that the record was
  changed by another workstation ("Database Error"): the other one's name
  stays on the server, whole. A second Retry, the clerk told, saves the
  clerk's name.
- The other workstation holds the row's lock: the clerk gives up the lock
  question with Cancel; the other one lets go without a change; Retry,
  taken with Enter, saves at once, with no further box.

After each, the server's rows are read back (psql): one live row of the
patient, holding the name the step expects. A plain Save at the end gives
the patient the name it was added with again.
"""
import select
import subprocess
import time

import claim_steps

# The other workstation's first name for the patient, and the clerk's.
THEIRS = "OTHERSIDE"
CHANGED = ("RITAB", "RITAC")


class ServerRetrySteps:
    def _patient_row(self):
        key = self.facts["road_patient"]["PATKEY"]
        rows = self.server_rows_of("patient", "patkey", key)
        live = [r for r in rows if r["deleted"] == "f"]
        if len(rows) != 1 or len(live) != 1:
            raise self.StepFailed("the server holds %d rows of the patient %s (%d live)" % (len(rows), key, len(live)))
        return live[0]

    def _expect_first_name(self, wanted, what):
        end = time.time() + self.WAIT / 4
        while True:
            held = self._patient_row()["firstname"].rstrip()
            if held == wanted:
                return
            if time.time() > end:
                raise self.StepFailed("after %s the server holds the first name %r, not %r" % (what, held, wanted))
            time.sleep(0.5)

    def _change_first_name(self, text):
        """The first name field holds the caret since the patient was
        saved: its text replaced by the clerk's."""
        self.key("End")
        self.xdo("key", "--delay", "60", *["BackSpace"] * 16)
        self.type(text)
        time.sleep(0.5)

    def _save(self):
        """Alt+S and No to the question about the incomplete patient."""
        self.key("alt+s")
        self.answer(r"^Incomplete patient information$", "n")

    def _no_box(self, what):
        time.sleep(self.DOCUMENT_SETTLE)
        shown = [n for n in self.windows().values()
                 if n in ("Database Error", "Problem Detected", "Record locked", "Incomplete patient information")]
        if shown:
            raise self.StepFailed("%s brought the box %s" % (what, shown))

    def _psql(self, statements):
        parts = dict(p.split("=", 1) for p in self.connection.split(";") if "=" in p)
        return [self.psql, "-q", "-t", "-A", "-h", parts["Server"], "-p", parts["Port"], "-U", parts["Uid"], "-d",
                parts["Database"], "-v", "ON_ERROR_STOP=1"] + (["-c", statements] if statements else [])

    def _run_sql(self, statements):
        result = subprocess.run(self._psql(statements), capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            raise self.StepFailed("psql: " + result.stderr.strip())

    def _patient_lock(self):
        """The expression of the patient row's lock as the client library
        takes it."""
        key = self.facts["road_patient"]["PATKEY"]
        return ("(SELECT ((CAST(CAST(CAST('patient' AS regclass) AS oid) AS bigint) & 2147483647) << 32) | recno "
                "FROM patient WHERE rtrim(patkey) = '%s' AND NOT deleted)" % key)

    def retry_after_refused_save(self):
        key = self.facts["road_patient"]["PATKEY"]
        self._run_sql("CREATE TABLE road_refusal (refused boolean); INSERT INTO road_refusal VALUES (true); "
                      "CREATE FUNCTION road_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "IF (SELECT refused FROM road_refusal) THEN RAISE EXCEPTION 'refused by the road'; END IF; "
                      "RETURN NEW; END $$; "
                      "CREATE TRIGGER road_refuse BEFORE UPDATE ON patient FOR EACH ROW EXECUTE FUNCTION road_refuse()")
        try:
            self._change_first_name(CHANGED[0])
            self._save()
            box = self.wait_window(r"^Problem Detected$")
            self.on_top(box, "Problem Detected")
            self._expect_first_name(claim_steps.ROAD_FIRST, "the refused save")
            self._run_sql("UPDATE road_refusal SET refused = false; UPDATE patient SET firstname = '%s' "
                          "WHERE rtrim(patkey) = '%s' AND NOT deleted" % (THEIRS, key))
            self.xdo("windowfocus", "--sync", box)
            self.key("r")
            self.wait_gone(r"^Problem Detected$", box)
            self.answer(r"^Incomplete patient information$", "n")
            self.answer(r"^Database Error$", "o")
            self._expect_first_name(THEIRS, "Retry over the other workstation's change")
            self.answer(r"^Problem Detected$", "r")
            self.answer(r"^Incomplete patient information$", "n")
            self._no_box("the second Retry")
            self._expect_first_name(CHANGED[0], "the second Retry")
        finally:
            self._run_sql("DROP TRIGGER IF EXISTS road_refuse ON patient; DROP FUNCTION IF EXISTS road_refuse(); "
                          "DROP TABLE IF EXISTS road_refusal")

    def retry_after_locked_save(self):
        other = subprocess.Popen(self._psql(None), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True)
        try:
            other.stdin.write("SELECT pg_advisory_lock(%s); SELECT 'held';\n" % self._patient_lock())
            other.stdin.flush()
            self._wait_line(other, "held")
            self._change_first_name(CHANGED[1])
            self._save()
            self.answer(r"^Record locked$", "c")
            box = self.wait_window(r"^Problem Detected$")
            self.on_top(box, "Problem Detected")
            other.stdin.write("SELECT pg_advisory_unlock(%s); SELECT 'free';\n" % self._patient_lock())
            other.stdin.flush()
            self._wait_line(other, "free")
            self._expect_first_name(CHANGED[0], "the save refused its lock")
            self.xdo("windowfocus", "--sync", box)
            self.key("Return")
            self.wait_gone(r"^Problem Detected$", box)
            self.answer(r"^Incomplete patient information$", "n")
            self._no_box("Retry with no change elsewhere")
            self._expect_first_name(CHANGED[1], "Retry with no change elsewhere")
            # The road's later steps find the patient under the name it was
            # added with: a plain Save gives it back.
            self._change_first_name(claim_steps.ROAD_FIRST)
            self._save()
            self._no_box("a plain Save after the Retries")
            self._expect_first_name(claim_steps.ROAD_FIRST, "a plain Save after the Retries")
        finally:
            other.stdin.close()
            try:
                other.wait(timeout=30)
            except subprocess.TimeoutExpired:
                other.kill()

    def _wait_line(self, process, wanted):
        end = time.time() + self.WAIT
        while time.time() < end:
            ready, _, _ = select.select([process.stdout], [], [], 1.0)
            if ready:
                line = process.stdout.readline()
                if not line:
                    break
                if line.strip() == wanted:
                    return
        raise self.StepFailed("the other workstation's psql did not answer %r" % wanted)


STEPS = ["retry_after_refused_save", "retry_after_locked_save"]
