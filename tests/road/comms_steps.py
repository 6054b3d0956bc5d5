"""Road steps of the communications: a message written in the mail window
to a referring doctor and sent, a transmission from Transmit > Start to a
central server that is a folder (K:\\SERVER beside the data directory), a
colleague's reply placed where the server keeps the account's mail, a
second transmission that fetches it, and the reply opened from the unread
mail list. After each, the tables (MAIL, RASLOG) and the files on both
sides are read back. Each a function of the Road object (road.py);
office_steps.py names them in the road's order."""
import datetime
import os
import re
import shutil
import stat
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SETTLE = float(os.environ.get("KVO_ROAD_SETTLE", "3"))
FILE_MENU = (14, 30)
# The tool bar's mail list button and the add-mail button beside it; the
# mail window's To, Re and text fields and its Send button; the first row
# of the mail list.
MAIL_LIST_BUTTON = (188, 50)
ADD_MAIL_BUTTON = (204, 50)
MAIL_TO = (215, 104)
MAIL_RE = (214, 148)
MAIL_TEXT = (303, 282)
MAIL_SEND = (595, 254)
MAIL_LIST_FIRST_ROW = (300, 122)
# The referring doctor written to, and who answers (the reply is the file
# tests/data/mail/11583800.007, addressed to the demo's first doctor).
PEER = "115838"
PEER_NAME = "CAMPBELL, SUSAN"
SUBJECT = "Road test referral"
TEXT = "Please see Mrs. Smith on Monday."
REPLY = os.path.join(ROOT, "tests", "data", "mail", "11583800.007")
# The server's folders of every practice and of one account (the
# account's name stands for %s); OUT\NT answers the connection test.
SERVER_COMMON = ("OUT/NT", "OUT/MSG", "OUT/CODE", "IN/MOH", "IN/LAB", "IN/OBEC", "IN/MSG")
SERVER_ACCOUNT = ("DRS/%s/OUT/MOH", "DRS/%s/OUT/LAB", "DRS/%s/OUT/OBEC", "DRS/%s/OUT/MSG", "DRS/%s/OUT/CODE")
# The station's settings for a central server that is a folder reached as
# a drive, with no line to dial and no schedule of its own.
SERVER_SETTINGS = ("ScheduleTransmit=0", "Dialler=Network", "Network=Folder", "ShareDrive=K:\\SERVER",
                   "OsFlavour=NT")
KINDS = ("MOH", "LAB", "MSG")


class StepFailure(Exception):
    pass


def account(road):
    doctor = road.facts["doctor"]
    group = doctor["GROUPNO"].strip()
    return doctor["PROVIDER"].strip() if group in ("", "0000") else group


def server(road):
    return os.path.join(road.work, "SERVER")


def local_folder(road, *levels):
    return os.path.join(road.data, "RAS", "DRS", account(road), *levels)


def wait_for(road, what, predicate, timeout=None):
    """The road's wait, which fails at once when the program has ended."""
    def found():
        if road.program.poll() is not None:
            raise StepFailure("the program ended while the step waited for " + what)
        return predicate()
    return road.wait_for(what, found, timeout=timeout or road.WAIT)


def read_only(path):
    return not os.stat(path).st_mode & stat.S_IWUSR


def connect_server(road):
    """The central server as a folder beside the data directory, the copy
    utility beside the program and the station's settings for them: the
    program reads its settings at each use, so the running station takes
    them at its next transmission."""
    for folder in SERVER_COMMON + tuple(f % account(road) for f in SERVER_ACCOUNT):
        os.makedirs(os.path.join(server(road), *folder.split("/")), exist_ok=True)
    with open(os.path.join(server(road), "OUT", "NT", "ONLINE.TXT"), "wb") as f:
        f.write(b"up\r\n")
    folder = os.path.join(road.work, "PROGRAM")
    copier = os.path.join(folder, "KVOCPY00.EXE")
    if not os.path.exists(copier):
        shutil.copy2(os.path.join(road.bin, "KVOCPY00.EXE"), copier)
    ini = os.path.join(folder, "KVO.INI")
    lines = open(ini, "rb").read().decode("latin-1").split("\r\n")
    at = next((n for n, line in enumerate(lines) if line.strip().upper() == "[RAS]"), None)
    if at is None:
        raise StepFailure("the station's KVO.INI has no [RAS] section: %r" % lines)
    keys = {s.split("=")[0].upper() for s in SERVER_SETTINGS}
    kept = [line for line in lines if line.split("=")[0].strip().upper() not in keys]
    kept[at + 1:at + 1] = list(SERVER_SETTINGS)
    with open(ini, "wb") as f:
        f.write("\r\n".join(kept).encode("latin-1"))


def mail_file_bytes(row):
    """A mail message file as the program must write it for the MAIL row:
    nine header lines, then the text."""
    time_of_day = int(row["TIME"].strip()) - 1000000
    header = ["KVO MAIL TYPE ID: M",
              (row["TOGROUP"].strip() + row["TOPROV"].strip()).ljust(10)[:10],
              row["TONAME"].ljust(40)[:40],
              (row["FROMGROUP"].strip() + row["FROMPROV"].strip()).ljust(10)[:10],
              row["FROMNAME"].ljust(40)[:40],
              row["SUBJECT"].ljust(50)[:50],
              row["DATE"].strftime("%y%m%d"),
              str(time_of_day).ljust(30),
              " " * 30]
    return ("".join(line + "\r\n" for line in header) + TEXT).encode("latin-1")


def mail_text(row):
    """The message text of a MAIL row, without the reference line the
    memo field begins with."""
    text = row["TEXT"]
    return re.sub(r"^Note Ref\. #: \d+\r\n", "", text)


def write_and_send_mail(road):
    """The add-mail button, the To field's F9 list of referring doctors,
    the subject and the text typed, Send: MAIL holds the message as sent
    to the colleague, and the account's mail outbox its file, byte for
    byte, with normal attributes so that the next transmission takes it."""
    road.click(ADD_MAIL_BUTTON)
    time.sleep(SETTLE)

    def look_up():
        road.click(MAIL_TO)
        road.key("F9")
    road.pick(look_up, r"^Lookup: Receipients$", PEER_NAME.split(",")[0])
    road.click(MAIL_RE)
    road.type(SUBJECT)
    road.click(MAIL_TEXT)
    road.type(TEXT)
    time.sleep(0.5)
    road.click(MAIL_SEND)
    doctor = road.facts["doctor"]

    def sent():
        return [m for m in road.rows("MAIL") if m["STATE"] == "S" and m["SUBJECT"].strip() == SUBJECT]
    rows = wait_for(road, "the sent message in MAIL", sent)
    row = rows[0]
    wanted = {"DOCTOR": doctor["PROVIDER"].strip(), "TYPE": "M", "TOPROV": PEER, "TOGROUP": "0000",
              "TONAME": PEER_NAME, "FROMPROV": doctor["PROVIDER"].strip(),
              "FROMGROUP": doctor["GROUPNO"].strip() or "0000",
              "FROMNAME": "%s, %s" % (doctor["SURNAME"].strip(), doctor["FIRSTNAME"].strip()[:1]),
              "HEADLEN": 253, "TEXTLEN": len(TEXT)}
    found = {k: (row[k].strip() if isinstance(row[k], str) else row[k]) for k in wanted}
    if len(rows) != 1 or found != wanted or row["DATE"] != datetime.date.today() or mail_text(row) != TEXT:
        raise StepFailure("the sent message is stored as %s" % [dict(m) for m in rows])
    name = row["FILENAME"].strip()
    outbox = "RAS\\DRS\\%s\\OUT\\MSG\\" % account(road)
    if not name.upper().startswith(outbox) or "\\" in name[len(outbox):]:
        raise StepFailure("the sent message names the file %r, not one of the outbox %s" % (name, outbox))
    path = os.path.join(road.data, *name.split("\\"))
    if not os.path.isfile(path) or open(path, "rb").read() != mail_file_bytes(row):
        raise StepFailure("the outbox file %s is not the message's file: %r" %
                          (name, open(path, "rb").read() if os.path.isfile(path) else None))
    if read_only(path):
        raise StepFailure("the sent message's file %s is still held read-only" % name)
    road.facts["mail_file"] = os.path.basename(path)
    road.key("ctrl+F4")
    time.sleep(1.0)


def transmit(road):
    """File > Transmit > Start, Yes to the question; answers the RASLOG
    session row of the cycle once it is completed, and the rows written
    after it (its files)."""
    before = {r["KEY"] for r in road.rows("RASLOG")}
    road.facts["transmit_started"] = datetime.datetime.now()
    road.click(FILE_MENU)
    road.key("t", "s")
    road.answer(r"^Force RAS Transmission$")

    def done():
        new = [r for r in road.rows("RASLOG") if r["KEY"] not in before]
        sessions = [r for r in new if r["DESCR"].strip() == "Session"]
        return sessions and all(s["STATUS"].strip() == "Completed" for s in sessions) and new
    new = wait_for(road, "a completed session in RASLOG", done, timeout=road.WAIT * 2)
    sessions = [r for r in new if r["DESCR"].strip() == "Session"]
    if len(sessions) != 1:
        raise StepFailure("the cycle wrote the session rows %s" % [dict(r) for r in sessions])
    check_row(road, sessions[0], "Session")
    return sessions[0], [r for r in new if r is not sessions[0]]


def check_row(road, row, descr, name="", size=""):
    """A RASLOG row as the session writes it: its key drawn, the day and
    the start time (1000000 + seconds since midnight) of the step, elapsed
    seconds, the description, the file and its size, and "Completed"."""
    started = road.facts["transmit_started"]
    start = row["START"].strip()
    seconds = int(start) - 1000000 if start.isdigit() and len(start) == 7 else -1
    earliest = started.hour * 3600 + started.minute * 60 + started.second - 1
    problems = []
    if not row["KEY"].strip().isdigit():
        problems.append("key %r" % row["KEY"])
    if row["DATE"] != started.date() or not (earliest <= seconds < 86400):
        problems.append("begun %s at %r" % (row["DATE"], start))
    if not row["SECONDS"].strip().isdigit():
        problems.append("seconds %r" % row["SECONDS"])
    if (row["DESCR"].strip(), row["FILE"].strip().upper(), row["SIZE"].strip()) != (descr, name.upper(), str(size)):
        problems.append("logged as %r %r %r, not %r %r %r" %
                        (row["DESCR"], row["FILE"], row["SIZE"], descr, name, size))
    if row["STATUS"].strip() != "Completed":
        problems.append("status %r" % row["STATUS"])
    if problems:
        raise StepFailure("the RASLOG row %s: %s" % (dict(row), "; ".join(problems)))


def waiting_files(road):
    """The files of the account's outboxes that the next cycle sends (not
    held read-only): (kind, name, bytes)."""
    files = []
    for kind in KINDS:
        folder = local_folder(road, "OUT", kind)
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not read_only(path):
                files.append((kind, name, open(path, "rb").read()))
    return files


def transmit_mail(road):
    """The first cycle: every file waiting in the account's outboxes (the
    message, and the claim file of the M.O.H. run) lands in the server's
    inbox of its kind, byte for byte, each with its completed RASLOG row,
    and is held read-only afterwards so that it is not sent twice."""
    waiting = waiting_files(road)
    if not any(kind == "MSG" and name == road.facts["mail_file"] for kind, name, _ in waiting):
        raise StepFailure("the message's file is not waiting in the outbox: %s" % [w[:2] for w in waiting])
    _, rows = transmit(road)
    by_file = {r["FILE"].strip().upper(): r for r in rows}
    for kind, name, data in waiting:
        landed = os.path.join(server(road), "IN", kind, name)
        if not os.path.isfile(landed) or open(landed, "rb").read() != data:
            raise StepFailure("the %s file %s did not land on the server as it was sent" % (kind, name))
        row = by_file.get(name.upper())
        if row is None:
            raise StepFailure("the cycle logged no row for %s; it logged %s" % (name, [dict(r) for r in rows]))
        check_row(road, row, "Snd: " + kind, name, len(data))
        if not read_only(local_folder(road, "OUT", kind, name)):
            raise StepFailure("the sent file %s is not held back from the next cycle" % name)
    if len(rows) != len(waiting):
        raise StepFailure("the cycle logged %d files for %d sent: %s" % (len(rows), len(waiting), [dict(r) for r in rows]))


def receive_reply(road):
    """The colleague's reply placed where the server keeps the account's
    mail; the second cycle fetches it (one completed "Rec: MSG" row), the
    mail processor archives it unchanged and stores it as unread mail of
    the doctor, with the fields its header gives."""
    name = os.path.basename(REPLY)
    data = open(REPLY, "rb").read()
    shutil.copyfile(REPLY, os.path.join(server(road), "DRS", account(road), "OUT", "MSG", name))
    _, rows = transmit(road)
    if len(rows) != 1:
        raise StepFailure("the second cycle logged %s, not the one reply" % [dict(r) for r in rows])
    check_row(road, rows[0], "Rec: MSG", name, len(data))
    archived = local_folder(road, "IN", "MSG", "ARC", name)

    def unread():
        return [m for m in road.rows("MAIL") if m["STATE"] == "U" and m["FROMPROV"].strip() == PEER]
    found = wait_for(road, "the reply as unread mail in MAIL", unread)
    row = found[0]
    text = data[253:].decode("latin-1")
    wanted = {"DOCTOR": road.facts["doctor"]["PROVIDER"].strip(), "TOPROV": road.facts["doctor"]["PROVIDER"].strip(),
              "TOGROUP": "0000", "FROMGROUP": "0000", "FROMNAME": PEER_NAME, "SUBJECT": "Re: " + SUBJECT,
              "TIME": "1043200", "HEADLEN": 253, "TEXTLEN": len(text),
              "FILENAME": "RAS\\DRS\\%s\\IN\\MSG\\ARC\\%s" % (account(road), name)}
    stored = {k: (row[k].strip() if isinstance(row[k], str) else row[k]) for k in wanted}
    if len(found) != 1 or stored != wanted or row["DATE"] != datetime.date(2026, 12, 1) or mail_text(row) != text:
        raise StepFailure("the reply is stored as %s, not %s" % ([dict(m) for m in found], wanted))
    if not os.path.isfile(archived) or open(archived, "rb").read() != data:
        raise StepFailure("the reply's archived copy %s is not the file received" % archived)
    if os.listdir(local_folder(road, "IN", "MSG")) != ["ARC"]:
        raise StepFailure("the mail inbox still holds %s" % os.listdir(local_folder(road, "IN", "MSG")))
    road.facts["reply_key"] = row["KEY"]


def read_reply(road):
    """The tool bar's mail list (unread mail) and a double click on its
    first row: the reply opens and MAIL holds it as read; the mail window
    and the list are closed."""
    road.click(MAIL_LIST_BUTTON)
    time.sleep(SETTLE)
    road.xdo("mousemove", str(MAIL_LIST_FIRST_ROW[0]), str(MAIL_LIST_FIRST_ROW[1]),
             "click", "--repeat", "2", "--delay", "80", "1")
    key = road.facts["reply_key"]

    def read():
        return [m for m in road.rows("MAIL") if m["KEY"] == key and m["STATE"] == "R"]
    wait_for(road, "the reply marked read in MAIL", read)
    for _ in range(2):
        road.key("ctrl+F4")
        time.sleep(1.0)


STEPS = [
    ("connect_server", connect_server),
    ("write_and_send_mail", write_and_send_mail),
    ("transmit_mail", transmit_mail),
    ("receive_reply", receive_reply),
    ("read_reply", read_reply),
]
