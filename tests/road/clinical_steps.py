"""Road steps of the clinical records' and the appointment book's fault
paths: an encounter saved on a machine without a sound device (the road's
Wine prefix has none) with notes typed into the form, a new requisition
saved with only its patient, and an appointment of that patient turned into
a blocking one by erasing the names. Each a function of the Road object
(road.py), named in AFTER where it runs; claim_steps.py takes them into the
step list. Points are in the main frame's client area as the program lays
it out at its start size, as road.py's are.
"""
import time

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


def _patient_to_pick(road, taken=()):
    """A patient whose surname no other patient shares, so that typing it in
    the patients' pick list finds that patient."""
    patients = road.rows("PATIENT")
    counts = {}
    for p in patients:
        counts[p["SURNAME"].strip()] = counts.get(p["SURNAME"].strip(), 0) + 1
    for p in sorted(patients, key=lambda p: p["SURNAME"]):
        surname = p["SURNAME"].strip()
        if counts[surname] == 1 and surname.isalpha() and p["PATKEY"] not in taken:
            return p
    _fail(road, "the demo practice has no patient with a surname of its own")


def _pick_patient(road, surname_field, patient):
    def opener():
        road.click(surname_field)
        road.key("F9")
    road.pick(opener, r"^Lookup: Patients$", patient["SURNAME"].strip())
    time.sleep(1.0)


def encounter_without_sound(road):
    """File > Add > Encounter Record, a patient from the pick list, the reason
    and both notes typed with the mouse in each field, Save: the program
    tells of the missing sound device at most once and keeps answering, and
    VISIT holds every note as typed."""
    patient = _patient_to_pick(road)
    road.facts["encounter_patient"] = patient["PATKEY"]
    road.click(FILE_MENU)
    road.key("a", "e")
    time.sleep(road.DOCUMENT_SETTLE)
    _pick_patient(road, ENCOUNTER_SURNAME, patient)
    road.click(ENCOUNTER_REASON)
    road.type(REASON)
    road.click(ENCOUNTER_ASSESSMENT)
    road.key("ctrl+End")
    road.type(ASSESSMENT)
    road.click(ENCOUNTER_PLAN)
    road.key("ctrl+End")
    road.type(PLAN)
    road.click(ENCOUNTER_SAVE)

    def saved():
        return [v for v in road.rows("VISIT") if v["REASON"].strip() == REASON]
    boxes = 0
    end = time.time() + road.WAIT
    while not saved() and time.time() < end:
        if _answer_if_shown(road, SOUND_BOX, timeout=1.0):
            boxes += 1
    visits = road.wait_for("the saved encounter in VISIT", saved)
    # However long the program idles now, no further box comes.
    for _ in range(3):
        if _answer_if_shown(road, SOUND_BOX, timeout=3.0):
            boxes += 1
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


# Where each step runs: after the road step named.
AFTER = {"claims_list": ["encounter_without_sound", "requisition_with_only_a_patient", "blocking_appointment"]}
