"""Road steps of the Ministry's received files: a remittance cut short in its
transfer posts what it holds, its whole copy received next posts the rest
and nothing twice, and files from which no record can be read (an error
report of other bytes beside the demo's own, a remittance of noise) go to
the inbox's archive, named in the log. Each step is a function of the Road
object (road.py), named in BEFORE and AFTER where it runs; a step that fails
raises road.StepFailed, so that the road saves its picture."""
import datetime
import os
import time
from step_places import placed

# Points of the M.O.H. Batch window: "Process R.A." and "Start".
BATCH_PROCESS_RA = (268, 177)
BATCH_START = (372, 177)
# Names of the road's own received files, beside the demo's.
CUT_NAME = "PZ%s.981"
WHOLE_NAME = "PZ%s.982"
NOISE_REMITTANCE = "PZ%s.983"
NOISE_REPORT = "EZ%s.981"
NOISE = bytes([0x8F, 0x01, 0x7F]) + bytes([0xA7]) * 400 + b"\r\n"


def _doctor(road):
    """The doctor of the demo's inbox: its first, HARTLEY, whom the road
    logs on as."""
    return road.facts.get("doctor") or road.rows("DOCTOR")[0]


def _folder(road):
    doctor = _doctor(road)
    group = doctor["GROUPNO"].strip()
    return group if group and group != "0000" else doctor["PROVIDER"].strip()


def _inbox(road):
    return os.path.join(road.data, "RAS", "DRS", _folder(road), "IN", "MOH")


def _receive(road, name, data):
    """A file as the transfer leaves it: complete, so read-only."""
    inbox = _inbox(road)
    os.makedirs(inbox, exist_ok=True)
    path = os.path.join(inbox, name % _folder(road))
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, 0o444)
    return os.path.basename(path)


def _archived(road, name):
    return os.path.exists(os.path.join(_inbox(road), "ARC", name))


def _record(kind, texts):
    line = [" "] * 79
    line[0:3] = "HR" + kind
    for column, text in texts:
        line[column - 1:column - 1 + len(text)] = text
    return "".join(line) + "\r\n"


def _cents(amount):
    return int(round(float(amount) * 100))


def _items(road, claim=None):
    key = (claim or road.facts["ra_claim"])["CLAIMKEY"]
    return sorted((s for s in road.rows("SERVICE") if s["CLAIMKEY"] == key), key=lambda s: s["ITEMKEY"])


def _choose_claim(road):
    """A claim of the doctor the Ministry rejected before (else one not yet
    sent) of two or more items, none paid: the remittance pays it."""
    doctor = road.facts["doctor"]["KEY"]
    claims = [c for c in road.rows("CLAIM") if c["DOCTOR"] == doctor and c["PAYPROG"] == 0]
    for status in ("R", "C"):
        for c in claims:
            items = _items(road, c)
            if c["STATUS"] == status and len(items) >= 2 and all(_cents(s["FEEPAID"]) == 0 for s in items):
                road.facts["ra_claim"] = c
                return
    raise road.StepFailed("the doctor has no claim of two unpaid items to pay")


def _remittance(road):
    """The remittance paying the claim in full, one line per item; the cut
    copy ends inside its last item's line. Made once, for the cut step: the
    whole copy is the same file, dated as the cut one even when the road
    passes midnight between the two."""
    claim = road.facts["ra_claim"]
    today = datetime.date.today().strftime("%Y%m%d")
    text = _record("1", [(4, "V03"), (22, today), (60, "%09d " % 0), (70, "CHQROAD1")])
    text += _record("4", [(4, "ROAD0000001"), (16, road.facts["doctor"]["PROVIDER"].strip()),
                          (24, claim["CLAIMNO"].strip()), (51, "ON")])
    last = 0
    for s in _items(road):
        fee = _cents(s["FEESUB"])
        last = len(text)
        text += _record("5", [(16, s["SERVDATE"].strftime("%Y%m%d")), (24, "01"), (26, s["FEECODE"].strip()),
                              (30, s["SUFFIX"].strip()), (32, "%06d" % fee), (38, "%07d" % fee)])
    whole = text.encode("latin-1") + b"\x1a"
    return whole[:last + 40], whole


def _run_remittance(road, name):
    """The M.O.H. Batch window's R.A. run for the first doctor, with the
    mouse; every note and question of its end is answered with Escape (a
    note closes, a question answers No). Over when the file is archived and
    no box comes any more."""
    road.click(road.FILE_MENU)
    road.key("b")
    time.sleep(road.DOCUMENT_SETTLE)
    for point in (road.BATCH_FIRST_DOCTOR, BATCH_PROCESS_RA, BATCH_START):
        road.click(point)
    titles = []
    end = time.time() + road.WAIT * 2
    while time.time() < end:
        try:
            box = road.wait_window(r"^(Complete\.|Batch complete|Indexing Required|Indexing)$", timeout=5.0)
        except road.StepFailed:
            if _archived(road, name):
                road.key("ctrl+F4")
                time.sleep(road.DOCUMENT_SETTLE)
                return titles
            continue
        title = road.windows().get(box, "")
        titles.append(title)
        road.xdo("windowfocus", "--sync", box)
        road.key("Return" if title.startswith("Indexing") else "Escape")
        time.sleep(0.5)
    raise road.StepFailed("the remittance run of %s did not end" % name)


def _paid(road):
    return [_cents(s["FEEPAID"]) for s in _items(road)]


def _claim_row(road):
    key = road.facts["ra_claim"]["CLAIMKEY"]
    return [c for c in road.rows("CLAIM") if c["CLAIMKEY"] == key][0]


# ---- the steps ----

def unreadable_error_report(road):
    """Beside the demo's error report, one of other bytes, for the sweep
    at the program's start."""
    road.facts["noise_report"] = _receive(road, NOISE_REPORT, NOISE)


def check_unreadable_error_report(road):
    name = road.facts["noise_report"]
    if not _archived(road, name):
        raise road.StepFailed("the error report of no record %s is not in the archive" % name)
    with open(os.path.join(road.data, "LOG", "LOG.TXT"), "rb") as f:
        log = f.read().decode("latin-1")
    if ("no records read from " not in log) or name not in log:
        raise road.StepFailed("the log does not name the error report %s of no record" % name)


def cut_remittance(road):
    """The cut copy posts every item but the one whose line it ends in."""
    _choose_claim(road)
    cut, road.facts["ra_whole"] = _remittance(road)
    name = _receive(road, CUT_NAME, cut)
    titles = _run_remittance(road, name)
    if "Batch complete" not in titles:
        raise road.StepFailed("the run of the cut remittance showed %s" % titles)
    wanted = [_cents(s["FEESUB"]) for s in _items(road)][:-1] + [0]
    if _paid(road) != wanted:
        raise road.StepFailed("after the cut remittance the items are paid %s, not %s" % (_paid(road), wanted))
    if _claim_row(road)["STATUS"] != "R":
        raise road.StepFailed("after the cut remittance the claim has status %r" % _claim_row(road)["STATUS"])
    if "R" + name[1:] not in [m["FILENAME"].strip() for m in road.rows("MONEY") if m["ROWTYPE"] == 2]:
        raise road.StepFailed("the cut remittance has no journal row")


def whole_remittance(road):
    """The whole copy posts the last item alone: every item paid once."""
    name = _receive(road, WHOLE_NAME, road.facts["ra_whole"])
    titles = _run_remittance(road, name)
    if "Batch complete" not in titles:
        raise road.StepFailed("the run of the whole remittance showed %s" % titles)
    wanted = [_cents(s["FEESUB"]) for s in _items(road)]
    claim = _claim_row(road)
    if _paid(road) != wanted or claim["STATUS"] != "A" or _cents(claim["PAID"]) != sum(wanted):
        raise road.StepFailed("after the whole remittance the items are paid %s of %s, the claim %s with %s"
                              % (_paid(road), wanted, claim["STATUS"], claim["PAID"]))
    runs = [m for m in road.rows("MONEY") if m["ROWTYPE"] == 2 and m["FILENAME"].strip() == "R" + name[1:]]
    if len(runs) != 1:
        raise road.StepFailed("the whole remittance has %d journal rows" % len(runs))
    road.facts["paid"] = _paid(road)


def unreadable_remittance(road):
    """A remittance of noise posts nothing and goes to the archive."""
    name = _receive(road, NOISE_REMITTANCE, NOISE)
    _run_remittance(road, name)
    if _paid(road) != road.facts["paid"] or _claim_row(road)["STATUS"] != "A":
        raise road.StepFailed("the remittance of no record changed the claim: %s" % _paid(road))
    left = [n for n in os.listdir(_inbox(road)) if os.path.isfile(os.path.join(_inbox(road), n))]
    if left:
        raise road.StepFailed("files left in the inbox: %s" % left)


# Where each step runs: before the road step named, or after it.
BEFORE = {"start_program": ["unreadable_error_report"]}
AFTER = {
    "check_demo_inbox": ["check_unreadable_error_report", "cut_remittance", "whole_remittance",
                         "unreadable_remittance"],
}


def steps(road_steps):
    """The road's steps with these ones in their places."""
    return placed(road_steps, before=BEFORE, after=AFTER)
