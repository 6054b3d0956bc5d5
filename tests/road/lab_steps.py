"""Road steps of the laboratory: a requisition with tests chosen in its boxes
(one through the box's pick list) and typed into its grid, saved and sent,
its batch file compared byte for byte with the golden one; a result file
for it put into the central server's folder and received by a transmission
started from the File menu; the report in the doctor's unread list, opened
from there. Each a function of the Road object (road.py), run as
clinical_steps.py's own (STEPS names them in order). Points are in the main
frame's client area as the program lays it out at its start size.
"""
import datetime
import os
import time

import clinical_steps as clinical
import xshot

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", "lab0-batch.txt")

# The requisition as it opens alone in the frame: test boxes, the grid's
# Code cell, and the button bar's Send.
BOX_GLUCOSE = (20, 222)
BOX_CREATININE = (20, 242)
BOX_CHOLESTEROL = (122, 235)
GRID_CODE = (275, 362)
REQUISITION_SEND = (456, 255)
REQUISITION_CLOSE = (471, 80)
MAXIMIZED_CLOSE = (624, 28)
CHOSEN_GLUCOSE = "GLUF"
GRID_TEST = "FERR"
# The tests the requisition asks for, as LABREQTE holds them: code, box.
TESTS = [("FERR", "00"), ("GLUF", "01"), ("CREA", "02"), ("CHOL", "10")]
# The tool bar's laboratory list button, the laboratory side bar's seventh
# button (the unread reports) and the unread list's first row.
TOOL_BAR_LAB_LISTS = (80, 48)
SIDE_BAR_UNREAD = (21, 247)
UNREAD_FIRST_ROW = (230, 143)
# Points of the frame's client area that any open document covers, and the
# colour of the bare client area.
MDI_CLIENT_POINTS = ((300, 250), (500, 400))
MDI_BACKGROUND = (128, 128, 128)
LAB_CODES = r"^Lookup: CITYLAB Lab Codes$"
FORCE_BOX = r"^Force RAS Transmission$"
RESULT_NAME = "CITYLAB.101"
MONTHS = "JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC".split()

# The golden batch file holds "#" where a field depends on the run: the
# batch file's name and the day it was sent, the requisition's number, and
# the patient's own fields (the demo draws its patients at random and counts
# their ages back from today). Each is filled from the row it comes from:
# (line, offset, width, field).
MASKS = [
    (1, 1, 12, "batch"), (1, 13, 9, "today"),
    (2, 1, 8, "reqno"), (2, 15, 10, "patkey"), (2, 25, 20, "surname"), (2, 45, 15, "first"),
    (2, 60, 30, "address"), (2, 90, 20, "city"), (2, 112, 7, "postal"), (2, 119, 12, "healthno"),
    (2, 131, 2, "version"), (2, 136, 9, "birth"), (2, 145, 14, "phone"), (2, 159, 1, "sex"),
    (3, 1, 8, "reqno"), (4, 1, 8, "reqno"), (5, 1, 8, "reqno"), (6, 1, 8, "reqno"),
    (7, 1, 12, "batch"),
]


def _fail(road, text):
    raise road.StepFailed(text)


def _folder(road):
    doctor = road.facts["doctor"]
    group = doctor["GROUPNO"].strip()
    return group if group and group != "0000" else doctor["PROVIDER"].strip()


def _outbox(road):
    return os.path.join(road.data, "RAS", "DRS", _folder(road), "OUT", "LAB")


def _server(road):
    return os.path.join(road.work, "SERVER")


def _dd_mmm_yy(day):
    return "%02d-%s-%02d" % (day.day, MONTHS[day.month - 1], day.year % 100) if day else " " * 9


def _phone(number):
    digits = (number or "").replace(" ", "")
    if not digits:
        return ""
    if len(digits) < 8:
        return "(   ) %s-%s" % (digits[:3], digits[3:7])
    return "(%s) %s-%s" % (digits[:3], digits[3:6], digits[6:10])


def _fields(road, requisition, batch):
    patient = [p for p in road.rows("PATIENT") if p["PATKEY"] == requisition["PATIENT"]][0]
    return {
        "batch": batch.upper(), "today": _dd_mmm_yy(datetime.date.today()), "reqno": requisition["REQNO"],
        "patkey": patient["PATKEY"], "surname": patient["SURNAME"], "first": patient["FIRSTNAME"],
        "address": patient["ADDR1"] + ", " + patient["ADDR2"], "city": patient["CITY"],
        "postal": patient["POSTAL"], "healthno": patient["HEALTHNO"], "version": patient["VERSION"],
        "birth": _dd_mmm_yy(patient["BIRTHDATE"]), "phone": _phone(patient["PHONENO"]), "sex": patient["SEX"],
    }


def expected_batch(fields):
    """The golden batch file with its masked fields filled from fields; each
    mask must lie on "#" characters of the golden file."""
    lines = open(GOLDEN, "rb").read().decode("latin-1").split("\r\n")
    for line, offset, width, name in MASKS:
        text = lines[line]
        if text[offset:offset + width] != "#" * width:
            raise ValueError("the golden file has no mask for %s at line %d, offset %d" % (name, line, offset))
        value = (fields[name] or "")[:width].ljust(width)
        lines[line] = text[:offset] + value + text[offset + width:]
    return "\r\n".join(lines).encode("latin-1")


def _counter(road, column):
    return road.rows("ODOMETER")[0][column].strip()


def requisition_sent(road):
    """File > Add > Laboratory for a patient from the pick list; Glucose
    clicked opens its box's pick list and GLUF is chosen, Creatinine and
    Cholesterol clicked, FERR typed into the grid's Code; Save, then Send:
    LABREQ holds the requisition sent ("T") with its four tests, and the
    doctor's laboratory outbox a batch file of laboratory 0 whose bytes are
    the golden file's, named after the batch counter."""
    taken = [road.facts.get(k) for k in ("encounter_patient", "requisition_patient_key", "notes_patient")]
    patient = clinical._patient_to_pick(road, taken=taken, with_card=True)
    before = {r["KEY"] for r in road.rows("LABREQ")}
    batches = set(os.listdir(_outbox(road))) if os.path.isdir(_outbox(road)) else set()
    road.click(clinical.FILE_MENU)
    road.key("a", "l")
    time.sleep(road.DOCUMENT_SETTLE)
    clinical._pick_patient(road, clinical.REQUISITION_SURNAME, patient)
    road.pick(lambda: road.click(BOX_GLUCOSE), LAB_CODES, CHOSEN_GLUCOSE)
    time.sleep(0.5)
    for box in (BOX_CREATININE, BOX_CHOLESTEROL):
        road.click(box)
        time.sleep(0.5)
    road.click(GRID_CODE)
    road.type(GRID_TEST)
    road.key("Tab")
    time.sleep(0.5)
    road.click(clinical.REQUISITION_SAVE)

    def new_rows():
        return [r for r in road.rows("LABREQ") if r["KEY"] not in before]
    saved = road.wait_for("the requisition in LABREQ", new_rows)
    if saved[0]["STATUS"] != "C" or saved[0]["PATIENT"] != patient["PATKEY"]:
        _fail(road, "the saved requisition has status %r for patient %r" % (saved[0]["STATUS"], saved[0]["PATIENT"]))
    counter = _counter(road, "LABBATCH")
    road.click(REQUISITION_SEND)
    sent = road.wait_for("the sent requisition in LABREQ",
                         lambda: [r for r in new_rows() if r["STATUS"] == "T"])[0]
    tests = sorted((t["TESTCODE"].strip(), t["BOXNO"]) for t in road.rows("LABREQTE") if t["REQKEY"] == sent["KEY"])
    if tests != sorted(TESTS):
        _fail(road, "LABREQTE holds the tests %s, not %s" % (tests, sorted(TESTS)))
    written = road.wait_for("the batch file in " + _outbox(road),
                            lambda: sorted(set(os.listdir(_outbox(road))) - batches)
                            if os.path.isdir(_outbox(road)) else [])
    value = "%010d" % (int(counter) + 1)
    name = sent["PROVIDER"].strip() + value[5:7] + "." + value[7:10]
    if written != [name]:
        _fail(road, "the send wrote %s, the batch counter names %s" % (written, name))
    data = open(os.path.join(_outbox(road), name), "rb").read()
    wanted = expected_batch(_fields(road, sent, name))
    if data != wanted:
        _fail(road, "the batch file %s differs from the golden one:\n%r\n%r" % (name, data, wanted))
    road.facts["lab_requisition"] = sent
    road.facts["lab_batch"] = (name, data)
    # Closed by the keys, the only document open: its close box is walked
    # in lab_keys_steps.py.
    road.key("ctrl+F4")
    time.sleep(road.DOCUMENT_SETTLE)
    if clinical._shown(road, "Record Changed"):
        _fail(road, 'closing the sent requisition asked "Record Changed"')
    _no_document_left(road, "closing the sent requisition")


def _bare_frame(road):
    """The frame's client area shows its bare background: no document open."""
    import xread
    colours = [xread.pixel(road.display, point) for point in MDI_CLIENT_POINTS]
    return all(c is None or c == MDI_BACKGROUND for c in colours)


def _no_document_left(road, when):
    if not _bare_frame(road):
        _fail(road, "%s left a window open over the frame" % when)


def _yymmdd(day):
    return "%02d/%02d/%02d" % (day.year % 100, day.month, day.day) if day else " " * 8


def _line(width, *fields):
    text = [" "] * width
    for offset, value in fields:
        text[offset:offset + len(value)] = value
    return "".join(text) + "\r\n"


def result_file(provider, patient, requisition_number, day):
    """Laboratory 0's result file for one report: the sign-on (laboratory
    digit at offset 6, provider number at 11), then the report text with
    the patient on its first line, the requisition number after the third
    line feed, the report date after the fifth, the health number after the
    seventh and the results after the tenth."""
    text = ("LAB.0000000" + provider).ljust(17) + "\r\n"
    text += _line(78, (0, "0000000101"), (16, patient["SURNAME"].strip()[:18]),
                  (34, patient["FIRSTNAME"].strip()[:13]), (47, patient["SEX"][:1]),
                  (52, _yymmdd(patient["BIRTHDATE"])), (62, "CITYLAB"))
    text += _line(78, (0, "CITY MEDICAL LABORATORIES"), (40, "TORONTO ON"))
    text += _line(78, (0, "ORDERED BY PROVIDER " + provider))
    text += _line(78, (0, "REQUISITION"), (66, requisition_number))
    text += _line(78, (0, "COLLECTED " + _yymmdd(day)))
    text += _line(78, (0, "REPORTED"), (50, "REPORT DATE"), (67, _yymmdd(day)))
    text += _line(78, (0, "STATUS: FINAL"))
    text += _line(78, (0, "PATIENT"), (50, "HEALTH #"), (66, patient["HEALTHNO"].strip()[:10]))
    text += _line(78, (0, "-" * 78))
    text += _line(78, (0, "TEST"), (25, "RESULT"), (37, "FLAG"), (43, "REFERENCE"), (57, "UNITS"))
    text += _line(78, (0, "GLUCOSE - FASTING"), (25, "5.1"), (43, "3.6-6.0"), (57, "mmol/L"))
    text += _line(78, (0, "FERRITIN"), (25, "84"), (43, "15-200"), (57, "ug/L"))
    return (text + "\x1a").encode("latin-1")


def _make_server(road):
    """The central server's folders, as the demo's (scripts/run.sh): its
    OUT\\NT answers the connection test."""
    server = _server(road)
    for folder in ("OUT/NT", "OUT/MSG", "OUT/CODE", "IN/MOH", "IN/LAB", "IN/OBEC", "IN/MSG"):
        os.makedirs(os.path.join(server, folder), exist_ok=True)
    doctor = os.path.join(server, "DRS", _folder(road), "OUT")
    for folder in ("MOH", "LAB", "OBEC", "MSG", "CODE"):
        os.makedirs(os.path.join(doctor, folder), exist_ok=True)
    with open(os.path.join(server, "OUT", "NT", "ONLINE.TXT"), "wb") as f:
        f.write(b"up\r\n")
    return os.path.join(doctor, "LAB")


def lab_result_received(road):
    """The laboratory's result for the sent requisition put into the central
    server's folder; File > Transmit > Start and Yes: the transmission sends
    the batch file to the server and receives the result, which the program
    stores as an unread report of the requisition's patient, marking the
    requisition reported and its tests done."""
    requisition = road.facts["lab_requisition"]
    patient = [p for p in road.rows("PATIENT") if p["PATKEY"] == requisition["PATIENT"]][0]
    provider = requisition["PROVIDER"].strip()
    reports = {r["KEY"] for r in road.rows("LABREPOR")}
    inbox = _make_server(road)
    with open(os.path.join(inbox, RESULT_NAME), "wb") as f:
        f.write(result_file(provider, patient, requisition["REQNO"], datetime.date.today()))
    road.click(clinical.FILE_MENU)
    road.key("t", "s")
    road.answer(FORCE_BOX)

    def stored():
        return [r for r in road.rows("LABREPOR") if r["KEY"] not in reports]
    new = road.wait_for("the received report in LABREPOR", stored, timeout=road.WAIT * 2)
    report = new[0]
    if len(new) != 1 or report["PATIENT"] != patient["PATKEY"] or report["READSTATE"] != "R":
        _fail(road, "the result was stored as %s" % [(r["PATIENT"], r["READSTATE"]) for r in new])
    arc = os.path.join(road.data, "RAS", "DRS", _folder(road), "IN", "LAB", "ARC", RESULT_NAME)
    if not os.path.isfile(arc):
        _fail(road, "the received result file is not in the laboratory inbox's ARC")
    done = road.wait_for("the requisition reported in LABREQ",
                         lambda: [r for r in road.rows("LABREQ") if r["KEY"] == requisition["KEY"] and
                                  r["STATUS"] == "R"])
    if not done[0]["REPORTED"]:
        _fail(road, "the reported requisition has no reported mark")
    undone = [t["TESTCODE"] for t in road.rows("LABREQTE") if t["REQKEY"] == requisition["KEY"] and not t["DONE"]]
    if undone:
        _fail(road, "the report left the tests %s of its requisition undone" % undone)
    name, data = road.facts["lab_batch"]
    sent = os.path.join(_server(road), "IN", "LAB", name)
    road.wait_for("the batch file on the server", lambda: os.path.isfile(sent))
    if open(sent, "rb").read() != data:
        _fail(road, "the server received the batch file %s with other bytes" % name)
    road.wait_for("the transmission's end", lambda: not any("Transmit:" in n for n in road.windows().values()))
    road.facts["lab_report"] = report


def unread_report_shown(road):
    """The tool bar's laboratory list button, then the side bar's unread
    reports: the list's first row is the new report (the newest); a double
    click opens it in the report document, which marks it read (LABREPOR
    "P"), and leaves the other unread reports unread."""
    report = road.facts["lab_report"]
    unread = {r["KEY"] for r in road.rows("LABREPOR") if r["READSTATE"] == "R"} - {report["KEY"]}
    road.click(TOOL_BAR_LAB_LISTS)
    time.sleep(road.DOCUMENT_SETTLE)
    road.click(SIDE_BAR_UNREAD)
    time.sleep(road.DOCUMENT_SETTLE)
    xshot.screenshot(road.display, os.path.join(road.build, "road-lab-unread.png"))
    road.xdo("mousemove", str(UNREAD_FIRST_ROW[0]), str(UNREAD_FIRST_ROW[1]), "click", "--repeat", "2",
             "--delay", "80", "1")

    def read():
        return [r for r in road.rows("LABREPOR") if r["KEY"] == report["KEY"] and r["READSTATE"] == "P"]
    shown = road.wait_for("the opened report marked read in LABREPOR", read)[0]
    if shown["STATEDATE"] != datetime.date.today():
        _fail(road, "the report was marked read with the date %s" % shown["STATEDATE"])
    still = {r["KEY"] for r in road.rows("LABREPOR") if r["READSTATE"] == "R"}
    if still != unread:
        _fail(road, "opening one report changed the unread ones from %s to %s" % (sorted(unread), sorted(still)))
    time.sleep(road.DOCUMENT_SETTLE)
    xshot.screenshot(road.display, os.path.join(road.build, "road-lab-report.png"))
    # The report, the unread list and the requisitions' list the tool bar
    # opened.
    for _ in range(3):
        road.key("ctrl+F4")
        time.sleep(1.0)
    if clinical._shown(road, "Record Changed"):
        _fail(road, 'closing the report and its lists asked "Record Changed"')
    _no_document_left(road, "closing the report and its lists")


STEPS = ["requisition_sent", "lab_result_received", "unread_report_shown"]
