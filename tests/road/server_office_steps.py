"""The office's steps of the road in client/server mode (server_road.py):
the patient the road adds first, through F2 as on a folder, a save of the
claim while the server is away, retried once it is back, and the appointment booked for that patient and made a weekly series; after
each,
the server's own rows (psql) are compared with what the step saved: one
live row each, nothing deleted or written twice beside it, and each date
column equal to a text the engine kept beside it.

ServerRoad takes these steps through ServerOfficeSteps (with its sql() and
StepFailed); the steps themselves are the folder road's (claim_steps.py,
schedule_steps.py), run on the server's rows, which typed_rows() gives as
dbfread gives a folder's.
"""
import datetime
import os
import subprocess
import time

import claim_steps
from road import CLAIM_SAVE

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# After the step's last write the server is read again a moment later, so
# that a second row written behind the first is seen too.
SETTLE = 3.0


def _quoted(text):
    return "'%s'" % str(text).replace("'", "''")


def _value(kind, decimals, text):
    """A server value (a psql text) as dbfread gives the field's value."""
    if kind == "D":
        return datetime.date.fromisoformat(text) if text else None
    if kind == "L":
        return {"t": True, "f": False}.get(text)
    if kind in "NF":
        if not text.strip():
            return None
        return float(text) if decimals or kind == "F" else int(float(text))
    return text


class ServerOfficeSteps:
    def typed_rows(self, table, rows):
        """The server's rows of a table with the values typed as the
        table's fields say (kvo_field): dates, logicals and numbers as
        dbfread gives them, texts as they are."""
        fields = self.sql("SELECT upper(name) AS name, type, decimals FROM kvo_field WHERE upper(tab) = upper(%s)"
                          % _quoted(table))
        kinds = {f["name"]: (f["type"], int(f["decimals"] or 0)) for f in fields}
        return [{k: _value(*kinds.get(k, ("C", 0)), v) for k, v in row.items()} for row in rows]

    def server_rows_of(self, table, column, value):
        """Every row of the table whose column holds value, deleted ones
        too, with each date column beside its kept text."""
        return self.sql("SELECT * FROM %s WHERE rtrim(%s) = %s ORDER BY recno" % (table, column, _quoted(value)))

    def _dates_match(self, table, rows):
        for row in rows:
            for name, value in row.items():
                text = row.get(name + "$text")
                # A date column keeps a text of its own where the engine
                # was given one (NULL otherwise); a text of digits is that
                # date's.
                if not (text and text.strip().isdigit() and len(text.strip()) == 8):
                    continue
                wanted = value.replace("-", "") if value else ""
                if text.strip() != wanted:
                    raise self.StepFailed("the %s row %s holds %s = %r beside its key text %r"
                                          % (table, row.get("recno"), name, value, text))

    def check_patient_on_server(self):
        """The patient added through F2 is one live row on the server, with
        the names typed, the key the step read, and no other row of that
        surname (deleted or not)."""
        time.sleep(SETTLE)
        saved = self.facts["road_patient"]
        rows = self.server_rows_of("patient", "surname", claim_steps.ROAD_SURNAME)
        live = [r for r in rows if r["deleted"] == "f"]
        if len(rows) != 1 or len(live) != 1:
            raise self.StepFailed("the server holds %d rows of the added patient (%d live): %s"
                                  % (len(rows), len(live), [(r["recno"], r["patkey"], r["deleted"]) for r in rows]))
        row = live[0]
        if (row["patkey"].rstrip() != saved["PATKEY"] or row["firstname"].rstrip() != claim_steps.ROAD_FIRST):
            raise self.StepFailed("the added patient is stored as %r %r %r, the step saved %r"
                                  % (row["patkey"], row["surname"], row["firstname"], saved["PATKEY"]))
        self._dates_match("patient", rows)

    def pg_server(self, action):
        result = subprocess.run([os.path.join(ROOT, "scripts", "pg-server.sh"), action, self.state],
                                capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            raise self.StepFailed("pg-server.sh %s: %s" % (action, result.stderr))

    def save_while_server_away(self):
        """Save on the open claim with the server stopped: the program asks
        "Server not reachable. Retry?" on top of its windows; the server
        comes back and Retry saves the claim: still one live row of its key
        with its own doctor and patient, and no further box."""
        self.pg_server("halt")
        self.click(CLAIM_SAVE)
        box = self.wait_window(r"^Database Error$", timeout=self.WAIT * 2)
        self.on_top(box, "Database Error")
        self.pg_server("resume")
        self.xdo("windowfocus", "--sync", box)
        self.key("r")
        self.wait_gone(r"^Database Error$", box)
        time.sleep(self.DOCUMENT_SETTLE)
        shown = [n for n in self.windows().values() if n in ("Database Error", "Record Changed", "Record locked")]
        if shown:
            raise self.StepFailed("Retry after the server came back brought the box %s" % shown)
        self.check_saved_claim_on_server()

    def close_added_patient(self):
        """The added patient's window closed with Ctrl+F4 (No to a question
        about the incomplete patient), so that the claim starts without a
        patient."""
        self.key("ctrl+F4")
        time.sleep(1.0)
        for title in (r"^Record Changed$", r"^Incomplete patient information$"):
            if any(n == title.strip("^$") for n in self.windows().values()):
                self.answer(title, "n")
        time.sleep(1.0)

    def check_booking_on_server(self):
        """The appointment booked and made a series is four live rows of the
        patient on the server, none deleted or twice, a week apart at one
        time, one series; and the patient's row is still the one."""
        time.sleep(SETTLE)
        key = self.facts["road_patient"]["PATKEY"]
        rows = self.server_rows_of("schedule", "patient", key)
        live = [r for r in rows if r["deleted"] == "f"]
        if len(rows) != len(live) or len(live) != 4:
            raise self.StepFailed("the server holds %d rows of the patient's appointments (%d live): %s"
                                  % (len(rows), len(live), [(r["recno"], r["date"], r["deleted"]) for r in rows]))
        dates = sorted(datetime.date.fromisoformat(r["date"]) for r in live)
        week = datetime.timedelta(days=7)
        if (dates != [dates[0] + n * week for n in range(4)] or len({r["start"] for r in live}) != 1 or
                len({r["recurid"] for r in live}) != 1):
            raise self.StepFailed("the series is stored on the server as %s"
                                  % [(r["date"], r["start"], r["recurid"]) for r in live])
        keys = [r["key"] for r in live]
        if len(set(keys)) != len(keys):
            raise self.StepFailed("two appointments of the series share a key: %s" % keys)
        self._dates_match("schedule", rows)
        self.check_patient_on_server()
