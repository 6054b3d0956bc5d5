"""Road steps of the clinical records' and the appointment book's fault
paths: an encounter saved on a machine without a sound device (the road's
Wine prefix has none) with notes typed into the form, a new requisition
saved with only its patient, and an appointment of that patient turned into
a blocking one by erasing the names. Each a function of the Road object
(road.py), named in AFTER where it runs; road.py takes them into the step
list through steps(). Points are in the main frame's client area as the program lays
it out at its start size, as road.py's are.
"""
import re
import time

from step_places import placed

FILE_MENU = (14, 30)
# The encounter document as it opens alone in the frame (side bar shown).
ENCOUNTER_SURNAME = (146, 106)
ENCOUNTER_REASON = (219, 204)
ENCOUNTER_ASSESSMENT = (303, 345)
ENCOUNTER_PLAN = (303, 394)
ENCOUNTER_SAVE = (603, 154)
# The requisition document as it opens alone in the frame (no side bar).
REQUISITION_SURNAME = (104, 106)
REQUISITION_SAVE = (451, 154)
# The appointment document as it opens over the requisition.
APPOINTMENT_SURNAME = (172, 126)
APPOINTMENT_FIRST = (273, 126)
APPOINTMENT_NEXT_DOCTOR = (218, 225)
APPOINTMENT_MINUTES = (442, 197)
APPOINTMENT_SAVE = (517, 174)

REASON = "ROAD SORE THROAT"
ASSESSMENT = " TONSILS RED"
PLAN = "FLUIDS AND REST"
SOUND_BOX = "Multimedia Error"


def _fail(road, text):
    raise road.StepFailed(text)


def _shown(road, title):
    return any(n == title for n in road.windows().values())


def _answer_with(road, title, *keys):
    """Answers a box with keys pressed in turn (Tab moves to the next
    button, Enter presses the one with the focus)."""
    window = road.wait_window("^%s$" % title)
    road.xdo("windowfocus", "--sync", window)
    road.key(*keys)
    road.wait_gone("^%s$" % title)


def _answer_if_shown(road, title, key="Return", timeout=5.0):
    try:
        road.wait_window("^%s$" % title, timeout=timeout)
    except road.StepFailed:
        return False
    road.answer("^%s$" % title, key)
    return True


def _patient_to_pick(road, taken=(), with_card=False):
    """A patient whose surname no other patient shares, so that typing it in
    the patients' pick list finds that patient; with_card, one with a health
    number (a complete patient, whom nothing asks about)."""
    patients = road.rows("PATIENT")
    counts = {}
    for p in patients:
        counts[p["SURNAME"].strip()] = counts.get(p["SURNAME"].strip(), 0) + 1
    for p in sorted(patients, key=lambda p: p["SURNAME"]):
        surname = p["SURNAME"].strip()
        if counts[surname] == 1 and surname.isalpha() and p["PATKEY"] not in taken and \
                (p["HEALTHNO"].strip() or not with_card):
            return p
    _fail(road, "the demo practice has no patient with a surname of its own")


def _pick_patient(road, surname_field, patient):
    def opener():
        road.click(surname_field)
        road.key("F9")
    road.pick(opener, r"^Lookup: Patients$", patient["SURNAME"].strip())
    time.sleep(1.0)


def _new_encounter(road, patient, reason):
    """File > Add > Encounter Record, the patient from the pick list and the
    reason typed."""
    road.click(FILE_MENU)
    road.key("a", "e")
    time.sleep(road.DOCUMENT_SETTLE)
    _pick_patient(road, ENCOUNTER_SURNAME, patient)
    road.click(ENCOUNTER_REASON)
    road.type(reason)


def _saved_encounter(road, reason):
    """After Save: the VISIT rows of the reason, and how many boxes told of
    the missing sound device meanwhile and in the seconds after (however
    long the program idles, no further box may come)."""
    def saved():
        return [v for v in road.rows("VISIT") if v["REASON"].strip() == reason]
    boxes = 0
    end = time.time() + road.WAIT
    while not saved() and time.time() < end:
        if _answer_if_shown(road, SOUND_BOX, timeout=1.0):
            boxes += 1
    visits = road.wait_for("the saved encounter in VISIT", saved)
    for _ in range(3):
        if _answer_if_shown(road, SOUND_BOX, timeout=3.0):
            boxes += 1
    return visits, boxes


def encounter_without_sound(road):
    """File > Add > Encounter Record, a patient from the pick list, the reason
    and both notes typed with the mouse in each field, Save: the program
    tells of the missing sound device at most once and keeps answering, and
    VISIT holds every note as typed."""
    patient = _patient_to_pick(road)
    road.facts["encounter_patient"] = patient["PATKEY"]
    _new_encounter(road, patient, REASON)
    road.click(ENCOUNTER_ASSESSMENT)
    road.key("ctrl+End")
    road.type(ASSESSMENT)
    road.click(ENCOUNTER_PLAN)
    road.key("ctrl+End")
    road.type(PLAN)
    road.click(ENCOUNTER_SAVE)

    visits, boxes = _saved_encounter(road, REASON)
    if boxes > 1:
        _fail(road, "the missing sound device was told %d times" % boxes)
    visit = visits[0]
    if visit["PATIENT"] != patient["PATKEY"]:
        _fail(road, "the encounter is stored for patient %r, not %r" % (visit["PATIENT"], patient["PATKEY"]))
    for column, typed in (("ASSESSMENT", ASSESSMENT.strip()), ("PLAN", PLAN)):
        if typed not in (visit[column] or ""):
            _fail(road, "the typed %s %r is not in the stored note %r" % (column.lower(), typed, visit[column]))
    if visit["STATE"] != "C":
        _fail(road, "the saved encounter has state %r" % visit["STATE"])
    road.key("ctrl+F4")
    time.sleep(road.DOCUMENT_SETTLE)
    if _shown(road, "Record Changed"):
        _fail(road, 'closing the saved encounter asked "Record Changed"')


def requisition_with_only_a_patient(road):
    """File > Add > Laboratory and a patient from the pick list, nothing else:
    Save asks "Lab Req is incomplete. Retry?"; Retry (Tab, Enter) stores
    nothing, and No (Enter) on the second Save stores it incomplete."""
    patient = _patient_to_pick(road, taken=[road.facts.get("encounter_patient")])
    before = len(road.rows("LABREQ"))
    road.click(FILE_MENU)
    road.key("a", "l")
    time.sleep(road.DOCUMENT_SETTLE)
    _pick_patient(road, REQUISITION_SURNAME, patient)
    road.click(REQUISITION_SAVE)
    _answer_with(road, "Lab Req has no items", "Tab", "Return")
    time.sleep(1.0)
    if len(road.rows("LABREQ")) != before:
        _fail(road, "Retry stored the requisition")
    road.click(REQUISITION_SAVE)
    road.answer(r"^Lab Req has no items$")
    rows = road.wait_for("the requisition in LABREQ", lambda: road.rows("LABREQ")[before:])
    if rows[0]["STATUS"] != "I" or rows[0]["PATIENT"] != patient["PATKEY"]:
        _fail(road, "the requisition is stored with status %r for patient %r" % (rows[0]["STATUS"], rows[0]["PATIENT"]))
    road.facts["requisition_patient"] = patient
    road.facts["requisition_patient_key"] = patient["PATKEY"]


def blocking_appointment(road):
    """File > Add > Schedule over the requisition takes its patient; Next
    (Dr.) finds a time, the names are erased, the minutes typed, Save and Yes
    to "Accept as a blocking appointment?": SCHEDULE holds the row without
    that patient, and the patient's own row keeps its names."""
    patient = road.facts["requisition_patient"]
    before = len(road.rows("SCHEDULE"))
    road.click(FILE_MENU)
    road.key("a", "s")
    time.sleep(road.DOCUMENT_SETTLE)
    road.click(APPOINTMENT_NEXT_DOCTOR)
    time.sleep(1.5)
    for field in (APPOINTMENT_SURNAME, APPOINTMENT_FIRST):
        road.click(field)
        road.key("End", *(["BackSpace"] * 24))
    road.click(APPOINTMENT_MINUTES)
    road.key("End", "BackSpace", "BackSpace", "BackSpace")
    road.type("15")
    road.click(APPOINTMENT_SAVE)
    road.answer(r"^No Patient Specified$")
    rows = road.wait_for("the blocking appointment in SCHEDULE", lambda: road.rows("SCHEDULE")[before:])
    if rows[0]["PATIENT"].strip():
        _fail(road, "the blocking appointment is stored for patient %r" % rows[0]["PATIENT"])
    kept = [p for p in road.rows("PATIENT") if p["PATKEY"] == patient["PATKEY"]]
    if not kept or kept[0]["SURNAME"] != patient["SURNAME"]:
        _fail(road, "the patient whose names were erased on screen lost them in PATIENT")
    for _ in range(2):
        road.key("ctrl+F4")
        time.sleep(1.0)
        if _shown(road, "Record Changed"):
            _answer_with(road, "Record Changed", "Tab", "Return")


# The encounter's diagnoses grid (its first two rows' text), the "Visit #"
# field, the navigation bar's Last and the buttons to other functions.
ENCOUNTER_DIAGNOSIS_ROWS = ((460, 226), (460, 244))
ENCOUNTER_VISIT_NO = (300, 176)
ENCOUNTER_LAST = (322, 430)
ENCOUNTER_PRESCRIPTION = (513, 140)
ENCOUNTER_CPP = (487, 178)
NOTES_REASON = "ROAD EAR ACHE"
ASSESSMENT_LINES = ("LEFT EAR RED", "NO FEVER")
PLAN_LINES = ("DROPS TWICE DAILY", "REVIEW IN 3 DAYS")
DIAGNOSIS_CODE = "462.00"
TYPED_DIAGNOSIS = "EAR INFECTION SUSPECTED"
# The title of the program's own boxes, the frame's caption without its
# communications part.
PROGRAM_BOX = "QIRA (Ver. 6.99)"
MEMO_SIGNATURE = "Note Ref. #: "


def _memo(text, key):
    """A memo as the program means it: the stored text without the line
    that signs it for its row."""
    text = text or ""
    signature = MEMO_SIGNATURE + key + "\r\n"
    return text[len(signature):] if text.startswith(signature) else text


def _default_note(road, prefix):
    """The logged-on doctor's default text of a note (its DEFAULT row)."""
    location = prefix + road.facts["doctor"]["PROVIDER"].strip()
    for row in road.rows("DEFAULT"):
        if row["LOCATION"].strip() == location and row["DESC"].strip() == "DEFAULT":
            return _memo(row["TEXT"], row["KEY"])
    return ""


def _typed_notes(road):
    """The lines of each note as the steps typed them after the doctor's
    default text (which ends its last line)."""
    def lines(prefix, typed):
        default = _default_note(road, prefix).rstrip("\r\n")
        return (default.split("\r\n") if default else []) + list(typed)
    return {"ASSESSMENT": lines("9700", ASSESSMENT_LINES), "PLAN": lines("9701", PLAN_LINES)}


def _note_lines(text, key):
    """A stored note's lines, split at its CR LF."""
    return _memo(text, key).split("\r\n")


def _shown_text(road, point, select):
    """The text a field shows, read as a user copies it: a click into it,
    the keys that select it, Ctrl+C, then the clipboard."""
    import xread
    road.click(point)
    road.key(*select)
    road.key("ctrl+c")
    time.sleep(0.5)
    text = xread.text(road.display)
    road.key("Home")
    if text is None:
        _fail(road, "the text at %s could not be copied from the screen" % (point,))
    return text.replace("\r\n", "\n")


def _program_box(road, press):
    """Presses a button that answers with the program's own box: the box
    comes on top, says its text, and Enter closes it."""
    # The frame's caption may be the same text (no communications station).
    before = set(road.windows())
    road.click(press)
    end = time.time() + road.WAIT
    box = None
    while box is None and time.time() < end:
        box = next((w for w, n in road.windows().items() if n == PROGRAM_BOX and w not in before), None)
        road.watch()
        time.sleep(0.2)
    if box is None:
        _fail(road, "the button at %s brought no box; windows: %s" % (press, sorted(road.windows().values())))
    road.on_top(box)
    road.xdo("windowfocus", "--sync", box)
    road.key("Return")
    road.wait_gone("^%s$" % re.escape(PROGRAM_BOX), box)


def _diagnosis_text(road, code):
    rows = [d for d in road.rows("DIAGCODE") if d["CODE"].strip() == code]
    if not rows:
        _fail(road, "the demo practice has no diagnostic code %s" % code)
    return rows[0]["DESC"].strip()


def encounter_notes_and_diagnoses(road):
    """File > Add > Encounter Record for a patient from the pick list: the
    reason typed, two lines typed into each note after its default text
    (Enter between them), one diagnosis chosen with F9 in the grid and one
    typed in the row below, Save. VISIT holds the notes as typed and
    VISITDIA both diagnoses with the encounter's key; closing asks nothing."""
    taken = [road.facts.get(k) for k in ("encounter_patient", "requisition_patient_key")]
    patient = _patient_to_pick(road, taken=taken, with_card=True)
    road.facts["notes_patient"] = patient["PATKEY"]
    chosen = _diagnosis_text(road, DIAGNOSIS_CODE)
    _new_encounter(road, patient, NOTES_REASON)
    for point, lines in ((ENCOUNTER_ASSESSMENT, ASSESSMENT_LINES), (ENCOUNTER_PLAN, PLAN_LINES)):
        road.click(point)
        road.key("ctrl+End")
        road.type(lines[0])
        road.key("Return")
        road.type(lines[1])

    def grid_look_up():
        road.click(ENCOUNTER_DIAGNOSIS_ROWS[0])
        road.key("F9")
    road.pick(grid_look_up, r"^Lookup: Diagnostic Codes$", DIAGNOSIS_CODE[:3])
    time.sleep(0.5)
    road.key("Down")
    road.type(TYPED_DIAGNOSIS)
    road.click(ENCOUNTER_SAVE)
    visits, boxes = _saved_encounter(road, NOTES_REASON)
    # The missing sound device is told once in a run: here only when the
    # road's first encounter did not run before.
    allowed = 0 if "encounter_patient" in road.facts else 1
    if boxes > allowed:
        _fail(road, "the missing sound device was told again")
    if len(visits) != 1:
        _fail(road, "one Save stored %d encounters" % len(visits))
    visit = visits[0]
    for column, wanted in _typed_notes(road).items():
        if _note_lines(visit[column], visit["KEY"]) != wanted:
            _fail(road, "VISIT.%s holds %r, typed was %r" % (column, visit[column], wanted))
    if visit["PATIENT"] != patient["PATKEY"] or visit["STATE"] != "C" or not visit["VISITNO"].strip():
        _fail(road, "the encounter is stored for %r with state %r and number %r"
              % (visit["PATIENT"], visit["STATE"], visit["VISITNO"]))
    diagnoses = sorted(d["DIAGNOSIS"].strip() for d in road.rows("VISITDIA") if d["VISIT"] == visit["KEY"])
    if diagnoses != sorted([chosen, TYPED_DIAGNOSIS]):
        _fail(road, "VISITDIA holds %s for the encounter, not %r and %r" % (diagnoses, chosen, TYPED_DIAGNOSIS))
    road.facts["notes_visit"] = visit
    road.facts["notes_diagnoses"] = [chosen, TYPED_DIAGNOSIS]
    road.key("ctrl+F4")
    time.sleep(road.DOCUMENT_SETTLE)
    if _shown(road, "Record Changed"):
        _fail(road, 'closing the saved encounter asked "Record Changed"')


def encounter_read_back(road):
    """File > Add > Encounter Record and Last: the doctor's newest encounter
    is the one just saved, its number, notes and diagnoses on screen as
    typed; its Prescription and C.P.P. buttons each answer "Not implemented
    yet" in a box on top; closing it asks nothing."""
    visit = road.facts["notes_visit"]
    road.click(FILE_MENU)
    road.key("a", "e")
    time.sleep(road.DOCUMENT_SETTLE)
    road.click(ENCOUNTER_LAST)
    time.sleep(road.DOCUMENT_SETTLE)
    whole = ("ctrl+Home", "ctrl+shift+End")
    line = ("Home", "shift+End")
    shown = _shown_text(road, ENCOUNTER_VISIT_NO, line)
    if shown.strip() != visit["VISITNO"].strip():
        _fail(road, "Last shows the encounter %r, the one saved is %r" % (shown, visit["VISITNO"]))
    for column, point in (("ASSESSMENT", ENCOUNTER_ASSESSMENT), ("PLAN", ENCOUNTER_PLAN)):
        stored = _memo(visit[column], visit["KEY"]).replace("\r\n", "\n")
        shown = _shown_text(road, point, whole)
        if shown != stored:
            _fail(road, "the reopened encounter shows the %s %r, VISIT holds %r" % (column.lower(), shown, stored))
    shown = sorted(_shown_text(road, point, line).strip() for point in ENCOUNTER_DIAGNOSIS_ROWS)
    if shown != sorted(road.facts["notes_diagnoses"]):
        _fail(road, "the reopened encounter shows the diagnoses %s" % shown)
    for button in (ENCOUNTER_PRESCRIPTION, ENCOUNTER_CPP):
        _program_box(road, button)
    road.key("ctrl+F4")
    time.sleep(road.DOCUMENT_SETTLE)
    if _shown(road, "Record Changed"):
        _fail(road, 'closing the reopened encounter asked "Record Changed"')
    kept = [v for v in road.rows("VISIT") if v["KEY"] == visit["KEY"]]
    if len(kept) != 1 or kept[0]["ASSESSMENT"] != visit["ASSESSMENT"] or kept[0]["PLAN"] != visit["PLAN"]:
        _fail(road, "reading the encounter back changed its row: %s" % kept)


def check_encounter_on_server(road):
    """In client/server mode: the server holds the encounter the steps saved
    once, for its patient and doctor, with the notes as the tables gave them
    back, and its two diagnoses once each under its key."""
    visit = road.facts["notes_visit"]
    stored = road.sql("SELECT patient, doctor, visitno, state, assessment, plan FROM visit "
                      "WHERE key = '%s' AND NOT deleted" % visit["KEY"])
    if len(stored) != 1:
        _fail(road, "the server holds %d rows of the encounter %s" % (len(stored), visit["KEY"]))
    row = {k: (v or "").rstrip() for k, v in stored[0].items()}
    wanted = {"patient": road.facts["notes_patient"], "doctor": road.facts["doctor"]["KEY"],
              "visitno": visit["VISITNO"].strip(), "state": "C"}
    for column, value in wanted.items():
        if row[column] != value:
            _fail(road, "the server's encounter has %s %r, the steps gave %r" % (column, row[column], value))
    for column, text in _typed_notes(road).items():
        if _note_lines(stored[0][column.lower()], visit["KEY"]) != text:
            _fail(road, "the server's encounter holds the %s %r, typed was %r" % (column, stored[0][column.lower()], text))
    diagnoses = sorted(d["diagnosis"].rstrip() for d in road.sql(
        "SELECT diagnosis FROM visitdia WHERE visit = '%s' AND NOT deleted" % visit["KEY"]))
    if diagnoses != sorted(road.facts["notes_diagnoses"]):
        _fail(road, "the server holds the diagnoses %s for the encounter" % diagnoses)


ENCOUNTER_STEPS = ["encounter_notes_and_diagnoses", "encounter_read_back"]
# The encounter's steps in client/server mode (server_road.py), each once.
SERVER_STEPS = [*ENCOUNTER_STEPS, "check_encounter_on_server"]

# The laboratory's steps (lab_steps.py) run as this module's own; that file
# takes the helpers above from this one.
import lab_steps  # noqa: E402
from lab_steps import requisition_sent, lab_result_received, unread_report_shown  # noqa: E402,F401
import lab_keys_steps  # noqa: E402
from lab_keys_steps import requisition_closed_by_keys  # noqa: E402,F401


# Where each step runs: after the road step named.
AFTER = {"claims_list": ["encounter_without_sound", "requisition_with_only_a_patient", "blocking_appointment",
                         *ENCOUNTER_STEPS, *lab_steps.STEPS, *lab_keys_steps.STEPS]}


def steps(road_steps):
    """The road's steps with these ones in their places."""
    return placed(road_steps, after=AFTER)
