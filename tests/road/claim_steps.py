"""Road steps of the start, the patient, the claims list and the accounts:
each a function of the Road object (road.py), named in CLAIM_STEPS where it
runs. Points are in the main frame's client area as the program lays it
out at its start size, as road.py's are."""
import os
import subprocess
import time

from step_places import placed

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FILE_MENU = (14, 30)
SETTLE = float(os.environ.get("KVO_ROAD_SETTLE", "3"))

# The side bar's patient panel: its seventh button opens the payer statement
# of the patient on show.
SIDE_BAR_STATEMENT = (21, 265)
# The claims list's first row, and the cash receipt's amount field and Save
# button as they open over the payer statement.
LIST_FIRST_ROW = (120, 155)
RECEIPT_AMOUNT = (373, 274)
RECEIPT_SAVE = (539, 195)
ROAD_SURNAME = "ROADWAY"
ROAD_FIRST = "RITA"
RECEIPT_TEXT = "25.00"
# Boxes that a step must not bring.
STRAY_BOXES = ("Required field not entered", "Record Changed", "Security", "QIRA (Ver. 6.99)")


class StepFailure(Exception):
    pass


def _fail(road, text):
    raise StepFailure(text)


def _stop_prefix(road, prefix):
    subprocess.run(["wineserver", "-k"], env=dict(road.env, WINEPREFIX=os.path.join(ROOT, ".wine", prefix)),
                   capture_output=True)


def _no_stray_boxes(road, when):
    shown = [n for n in road.windows().values() if n in STRAY_BOXES]
    if shown:
        _fail(road, "%s brought the box %s" % (when, shown))


def refused_without_launcher(road):
    """Started without "/L", one box says so, and answering it ends the
    program; no start-up step runs under it."""
    program = road.wine("x11", os.path.join(road.bin, "KVORS699.EXE"), "DATA", background=True, cwd=road.work)
    road.wait_window(r"^Error$")
    time.sleep(3.0)
    others = [n for n in road.windows().values() if n != "Error"]
    if others:
        _fail(road, "besides the error box the start showed %s" % others)
    # The box has the focus: the key goes to it without looking for it.
    road.xdo("key", "Return")
    try:
        program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        _fail(road, "the program did not end when its error box was answered")


def second_copy_refused(road):
    """A second copy started while the program runs ends at once and shows
    nothing."""
    second = road.wine("x11", os.path.join(road.bin, "KVORS699.EXE"), "/L", "DATA", background=True, cwd=road.work)
    try:
        second.wait(timeout=30)
    except subprocess.TimeoutExpired:
        _fail(road, "a second copy of the program kept running")
    _no_stray_boxes(road, "the second copy")


def card_swipe(road):
    """F4, then a keyboard reader's swipe of a card of another issuer: the
    reader says so."""
    road.key("F4")
    time.sleep(0.5)
    road.type("%B6100551234567890^SMITH/JOHN^2612000119800415AB?")
    road.key("Return")
    road.answer(r"^Error$")


def add_patient(road):
    """F2, a surname and a first name typed, Alt+S and No to the question
    about the incomplete patient: the patient is in PATIENT."""
    road.key("F2")
    time.sleep(SETTLE)
    road.type(ROAD_SURNAME)
    road.key("Tab")
    road.type(ROAD_FIRST)
    road.key("alt+s")
    road.answer(r"^Incomplete patient information$")
    found = road.wait_for("the typed patient in PATIENT",
                          lambda: [p for p in road.rows("PATIENT") if p["SURNAME"].strip() == ROAD_SURNAME])
    road.facts["road_patient"] = found[0]


def payer_statement_and_cash_receipt(road):
    """The new patient's payer statement from the side bar; its Add opens a
    cash receipt for that patient, whose amount is typed and saved."""
    road.click(SIDE_BAR_STATEMENT)
    time.sleep(SETTLE)
    road.key("alt+a")
    time.sleep(SETTLE)
    road.click(RECEIPT_AMOUNT)
    road.key("ctrl+a")
    road.type(RECEIPT_TEXT)
    road.click(RECEIPT_SAVE)
    key = road.facts["road_patient"]["PATKEY"]

    def receipts():
        return [p for p in road.rows("PAYMENT") if p["PATKEY"] == key]
    found = road.wait_for("the cash receipt of the patient in PAYMENT", receipts)
    amount = found[0]["AMOUNT"]
    if abs(float(amount) - float(RECEIPT_TEXT)) > 0.001:
        _fail(road, "the cash receipt holds %r, not %s" % (amount, RECEIPT_TEXT))
    _no_stray_boxes(road, "the cash receipt")
    for _ in range(3):
        road.key("ctrl+F4")
        time.sleep(1.0)
        for title in (r"^Record Changed$", r"^Incomplete patient information$"):
            if any(n.startswith(title.strip("^$")) for n in road.windows().values()):
                road.answer(title, "n")


def claims_list(road):
    """A new claim open, then the claims list: Enter on its first row shows
    that claim in the claim document, with no question."""
    road.key("F3")
    time.sleep(SETTLE)
    road.click(FILE_MENU)
    road.key("l", "b")
    time.sleep(SETTLE)
    road.click(LIST_FIRST_ROW)
    road.key("Return")
    time.sleep(SETTLE)
    _no_stray_boxes(road, "opening a listed claim in the open claim document")
    for _ in range(2):
        road.key("ctrl+F4")
        time.sleep(1.0)
    _no_stray_boxes(road, "closing the claim and the list")


def keyboard_walk(road):
    """The keyboard walk (keyboard_walk.sh) on this display, in the desktop
    prefix, once the road's own program has ended."""
    _stop_prefix(road, "x11")
    out = os.path.join(road.build, "keyboard-walk")
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "keyboard_walk.sh")
    command = 'source "%s" && keyboard_walk "%s" "%s"' % (script, road.build, out)
    try:
        result = subprocess.run(["bash", "-c", command], env=road.env, capture_output=True, text=True, timeout=600)
    finally:
        _stop_prefix(road, "desktop")
    if result.returncode != 0:
        _fail(road, "the keyboard walk failed: " + (result.stderr or result.stdout).strip()[-400:])


# Where each step runs: before the road step named, or after it.
BEFORE = {"start_program": ["refused_without_launcher"]}
AFTER = {
    "log_on": ["second_copy_refused", "card_swipe", "add_patient", "payer_statement_and_cash_receipt"],
    "close_document": ["claims_list"],
    "check_claim_file": ["keyboard_walk"],
}


def steps(road_steps):
    """The road's steps with these ones in their places."""
    return placed(road_steps, before=BEFORE, after=AFTER)
