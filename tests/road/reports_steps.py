"""Road steps of the reports: three reports with totals run from the
Reports/Queries window into PDF files named in their print options (Claims
by Doctor, the Claims List of every doctor, the Patient List); each PDF
read back with pdftotext and pdfinfo: its pages numbered one to the last,
as many as the file holds, and its totals those of the tables. Each a
function of the Road object (road.py); office_steps.py names them in the
road's order."""
import datetime
import os
import re
import subprocess
import time

from comms_steps import wait_for

SETTLE = float(os.environ.get("KVO_ROAD_SETTLE", "3"))
FILE_MENU = (14, 30)
# The Reports/Queries window as it opens inside the frame: the first row of
# its report list, which Down moves on (the demo's rows: how many down from
# the first), All Drs., From and Start.
FIRST_REPORT = (99, 396)
REPORT_ROWS = {"Claims by Doctor": 0, "Doctor's Claims": 1, "Patient List": 3}
ALL_DOCTORS = (96, 274)
FROM_DATE = (131, 199)
START = (340, 199)
MINISTRY = "0000000000"
# The claims Claims by Doctor counts as paid: reconciled against a
# remittance, or archived once paid in full.
PAID_STATES = ("E", "A")


class StepFailure(Exception):
    pass


def _money(value):
    return "%.2f" % (round(float(value) * 100) / 100)


def _cents(value):
    return int(round(float(value) * 100))


def run_report(road, description, file_name, written=None, all_doctors=False, first_day=None):
    """Lists > Report/Query, the report's row (its first row clicked, Down to
    it), All Drs. and the first day typed into From where asked, Start, the
    file typed into the print options and OK: the print options come once,
    whatever the doctors. Answers the text of each file written (written:
    their names, file_name alone when not given), once each is whole. The
    window is closed afterwards."""
    written = written or [file_name]
    paths = [os.path.join(road.work, name) for name in written]
    for path in paths:
        if os.path.exists(path):
            os.remove(path)
    road.click(FILE_MENU)
    road.key("l", "r")
    time.sleep(SETTLE)
    road.click(FIRST_REPORT)
    road.key(*["Down"] * REPORT_ROWS[description])
    if all_doctors:
        road.click(ALL_DOCTORS)
    if first_day:
        road.click(FROM_DATE)
        road.key("Home")
        road.type(first_day.strftime("%m%d%y"))
        road.key("Tab")
    road.click(START)
    road.print_into(description, "K:\\" + file_name)
    for path in paths:
        def whole():
            if any(n == description for n in road.windows().values()):
                raise StepFailure("the print options of %s came again" % description)
            if not os.path.isfile(path):
                return None
            size = os.path.getsize(path)
            time.sleep(0.5)
            with open(path, "rb") as f:
                data = f.read()
            return size == len(data) and data.rstrip().endswith(b"%%EOF") and data
        wait_for(road, "the report's file %s" % os.path.basename(path), whole)
    road.key("ctrl+F4")
    time.sleep(1.0)
    return [read_pdf(path) for path in paths]


def read_pdf(path):
    """The PDF's pages as text (pdftotext -layout) after a check that they
    are numbered 1 to the last, as many as pdfinfo counts."""
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, timeout=60)
    pages = re.search(r"^Pages:\s+(\d+)", info.stdout, re.M)
    if info.returncode != 0 or not pages:
        raise StepFailure("pdfinfo cannot read %s: %s" % (path, info.stderr))
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, timeout=60)
    if text.returncode != 0:
        raise StepFailure("pdftotext cannot read %s: %s" % (path, text.stderr))
    sheets = text.stdout.split("\f")
    if sheets and not sheets[-1].strip():
        sheets.pop()
    count = int(pages.group(1))
    numbers = [re.findall(r"Page (\d+) of (\d+)", sheet) for sheet in sheets]
    wanted = [[(str(n), str(count))] for n in range(1, count + 1)]
    if len(sheets) != count or numbers != wanted:
        raise StepFailure("%s has %d pages, numbered %s" % (os.path.basename(path), count, numbers))
    return sheets


def _line(sheets, pattern, what):
    found = re.findall(pattern, "\n".join(sheets), re.M)
    if len(found) != 1:
        raise StepFailure("the report prints %s %d times, not once" % (what, len(found)))
    return found[0]


def _claims_until_today(road, first_day=None):
    today = datetime.date.today()
    return [c for c in road.rows("CLAIM")
            if c["CLAIMDATE"] and (first_day or c["CLAIMDATE"]) <= c["CLAIMDATE"] <= today]


def _day_text(day):
    return day.strftime("%d-") + day.strftime("%b").upper() + day.strftime("-%Y")


def claims_by_doctor(road):
    """Claims by Doctor of the last half year, its first day typed into
    From: the heading names the range; the grand total's count, paid
    (reconciled or archived) count and sums, each doctor's total, and the pages' own billed sums add
    up to the tables' claims of those days."""
    first_day = datetime.date.today() - datetime.timedelta(days=182)
    sheets = run_report(road, "Claims by Doctor", "CLAIMS.PDF", first_day=first_day)[0]
    heading = "Claim dates %s to %s" % (_day_text(first_day), _day_text(datetime.date.today()))
    if not sheets[0].startswith("CLAIMS BY DOCTOR") or heading not in sheets[0]:
        raise StepFailure("CLAIMS.PDF begins %r, not with %r" % (sheets[0][:160], heading))
    claims = _claims_until_today(road, first_day)
    grand = _line(sheets, r"^Grand total: (\d+) claims, (\d+) paid\s+(-?[\d.]+)\s+(-?[\d.]+)$", "the grand total")
    wanted = (str(len(claims)), str(len([c for c in claims if c["STATUS"] in PAID_STATES])),
              _money(sum(_cents(c["AMOUNT"]) for c in claims) / 100),
              _money(sum(_cents(c["PAID"]) for c in claims) / 100))
    if grand != wanted:
        raise StepFailure("Claims by Doctor's grand total is %s, the tables' %s" % (grand, wanted))
    for doctor in road.rows("DOCTOR"):
        own = [c for c in claims if c["DOCTOR"] == doctor["KEY"]]
        if not own:
            continue
        total = _line(sheets, r"^\s*Total for Dr\. %s: (\d+) claims\s+(-?[\d.]+)\s+(-?[\d.]+)$" %
                      re.escape(doctor["SURNAME"].strip()), "Dr. %s's total" % doctor["SURNAME"].strip())
        sums = (str(len(own)), _money(sum(_cents(c["AMOUNT"]) for c in own) / 100),
                _money(sum(_cents(c["PAID"]) for c in own) / 100))
        if total != sums:
            raise StepFailure("Dr. %s's total is %s, the tables' %s" % (doctor["SURNAME"].strip(), total, sums))
    pages = sum(_cents(v) for v in re.findall(r"Billed on this page: (-?[\d.]+)", "\n".join(sheets)))
    if pages != sum(_cents(c["AMOUNT"]) for c in claims):
        raise StepFailure("the pages' billed sums come to %s, not the grand total %s" % (pages / 100, wanted[2]))


def doctors_claims(road):
    """The Claims List for All Drs., Ministry claims from the first to
    today, into DOCCLM.PDF: the print options come once and each doctor's
    list goes to the file named with the doctor's number before the
    extension, its count and its billed and paid totals those of CLAIM."""
    doctors = road.rows("DOCTOR")
    names = ["DOCCLM%s.PDF" % d["PROVIDER"].strip() for d in doctors]
    files = run_report(road, "Doctor's Claims", "DOCCLM.PDF", written=names, all_doctors=True)
    claims = [c for c in _claims_until_today(road) if c["PAYER"] == MINISTRY]
    for doctor, name, sheets in zip(doctors, names, files):
        named = "Dr. %s, %s" % (doctor["SURNAME"].strip(), doctor["FIRSTNAME"].strip())
        if not sheets[0].startswith("CLAIMS LIST") or named not in sheets[0]:
            raise StepFailure("%s begins %r, not for %s" % (name, sheets[0][:160], named))
        own = [c for c in claims if c["DOCTOR"] == doctor["KEY"]]
        listed = _line(sheets, r"^Claims listed: (\d+)$", "the claims listed")
        totals = _line(sheets, r"^Total billed: (-?[\d.]+), paid: (-?[\d.]+)$", "the totals")
        wanted = (str(len(own)), (_money(sum(_cents(c["AMOUNT"]) for c in own) / 100),
                                  _money(sum(_cents(c["PAID"]) for c in own) / 100)))
        if (listed, totals) != wanted:
            raise StepFailure("%s counts %s with totals %s, the tables %s" % (name, listed, totals, wanted))


def patient_list(road):
    """The Patient List: every active patient once, the count those of
    PATIENT, the road's own patient among them."""
    sheets = run_report(road, "Patient List", "PATIENTS.PDF")[0]
    if not sheets[0].startswith("PATIENT LIST"):
        raise StepFailure("PATIENTS.PDF begins %r" % sheets[0][:60])
    active = [p for p in road.rows("PATIENT") if not p["INACTIVE"]]
    listed = _line(sheets, r"^Patients listed: (\d+)$", "the patients listed")
    if listed != str(len(active)):
        raise StepFailure("the Patient List lists %s patients, PATIENT holds %d active" % (listed, len(active)))
    patient = road.facts.get("road_patient")
    if patient and "%s, %s" % (patient["SURNAME"].strip(), patient["FIRSTNAME"].strip()) not in "\n".join(sheets):
        raise StepFailure("the Patient List leaves out the road's patient %s" % patient["SURNAME"].strip())


STEPS = [
    ("claims_by_doctor", claims_by_doctor),
    ("doctors_claims", doctors_claims),
    ("patient_list", patient_list),
]
