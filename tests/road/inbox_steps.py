"""Road steps of the demo inbox. The program runs as the practice's
communications station (a KVO.INI of its own beside the program says so), so
that it processes the first doctor's error report by itself as it idles; the
steps answer its summary, run the remittance through the M.O.H. Batch window
and then read the tables to check the claims' statuses, the Error Claims list
and the MONEY rows.

Road takes these steps through InboxSteps (with Road's machinery: its
windows, keys, facts and StepFailed); STEPS names them.
"""
import datetime
import glob
import os
import subprocess
import time

from dbfread import DBF

# Points of the M.O.H. Batch window: "Process R.A." and "Start".
BATCH_PROCESS_RA = (268, 177)
BATCH_START = (372, 177)


class InboxSteps:
    def station_program(self):
        """The program linked into a folder of its own with the KVO.INI of
        the communications station; answers the program and the folder."""
        folder = os.path.join(self.work, "PROGRAM")
        os.makedirs(folder, exist_ok=True)
        programs = [os.path.join(self.bin, name) for name in ("KVORS699.EXE", "KVOCPY00.EXE")]
        for path in glob.glob(os.path.join(self.bin, "*.DLL")) + programs:
            target = os.path.join(folder, os.path.basename(path))
            if not os.path.exists(target):
                try:
                    os.link(path, target)
                except OSError:
                    subprocess.run(["cp", "-f", path, target], check=True)
        # The central server is the folder SERVER beside the practice's (as
        # the demo's is), reached without a line; the station keeps no
        # schedule, so that only Transmit > Start transmits.
        with open(os.path.join(folder, "KVO.INI"), "w", newline="") as ini:
            ini.write("[RAS]\r\nEnableServer=1\r\nScheduleTransmit=0\r\nDialler=Network\r\nNetwork=Folder\r\n"
                      "ShareDrive=K:\\SERVER\r\nOsFlavour=NT\r\n")
        return os.path.join(folder, "KVORS699.EXE"), folder

    def inbox(self):
        doctor = self.facts["doctor"]
        return os.path.join(self.data, "RAS", "DRS", doctor["PROVIDER"].strip(), "IN", "MOH")

    # ---- the steps ----

    def answer_inbox_summary(self):
        """The sweep reads the error report record by record as the program
        idles, then says what it found."""
        self.answer(r"^EDT Responses Processed$")

    def process_demo_inbox(self):
        if not any(n.upper().startswith("P") for n in os.listdir(self.inbox())):
            raise self.StepFailed("the demo inbox holds no remittance")
        self.facts["inbox_run_day"] = datetime.date.today()
        self.click(self.FILE_MENU)
        self.key("b")
        time.sleep(self.DOCUMENT_SETTLE)
        for point in (self.BATCH_FIRST_DOCTOR, BATCH_PROCESS_RA, BATCH_START):
            self.click(point)
        # The run's notes and its question whether to print the reports
        # that follow a remittance are all answered with Escape: a note
        # closes, the question answers No. The run is over when the
        # remittance is archived and no box comes any more.
        end = time.time() + self.WAIT * 2
        while time.time() < end:
            try:
                box = self.wait_window(r"^(Complete\.|Batch complete|Indexing Required|Indexing)$", timeout=5.0)
            except self.StepFailed:
                if self.remittance_posted():
                    # The window closes, so that the billing run opens it afresh.
                    self.key("ctrl+F4")
                    time.sleep(self.DOCUMENT_SETTLE)
                    return
                continue
            name = self.windows().get(box, "")
            self.xdo("windowfocus", "--sync", box)
            self.key("Return" if name.startswith("Indexing") else "Escape")
            time.sleep(0.5)
        raise self.StepFailed("the remittance run did not end")

    def remittance_posted(self):
        arc = os.path.join(self.inbox(), "ARC")
        return os.path.isdir(arc) and any(n.upper().startswith("P") for n in os.listdir(arc))

    def check_demo_inbox(self):
        problems = check_inbox(self.data, self.inbox(), self.facts["inbox_run_day"])
        if problems:
            raise self.StepFailed("; ".join(problems))


def check_inbox(data, inbox, run_day):
    """The tables and folders after the steps, the remittance run begun on
    run_day: the problems found."""
    problems = []
    left = [n for n in os.listdir(inbox) if os.path.isfile(os.path.join(inbox, n))]
    if left:
        problems.append("files left in the inbox: %s" % left)
    arc = os.path.join(inbox, "ARC")
    names = os.listdir(arc) if os.path.isdir(arc) else []
    error_files = [n for n in names if n.upper().startswith("E")]
    ra_files = [n for n in names if n.upper().startswith("P")]
    if not error_files or not ra_files:
        problems.append("the archive holds %s" % names)

    def lines(name):
        with open(os.path.join(arc, name), "rb") as f:
            return f.read().decode("latin-1").splitlines()

    claims = list(DBF(os.path.join(data, "CLAIM.DBF"), char_decode_errors="replace"))
    by_number = {c["CLAIMNO"].strip(): c for c in claims}
    # The claims the error report refuses are rejected, each on the Error
    # Claims list (status X with its error mark).
    refused = [l[23:31] for n in error_files for l in lines(n) if l.startswith("HXH")]
    if not refused:
        problems.append("the error report refuses no claim")
    error_list = {c["CLAIMNO"].strip() for c in claims if c["STATUS"] == "X" and c["EDTERROR"]}
    for number in refused:
        if number not in error_list:
            c = by_number.get(number)
            problems.append("claim %s is not on the Error Claims list: %s" % (number, c and (c["STATUS"], c["EDTERROR"])))
    # The claims the remittance pays are paid and name the remittance.
    paid = sorted({l[23:31] for n in ra_files for l in lines(n) if l.startswith("HR4")})
    if not paid:
        problems.append("the remittance pays no claim")
    for number in paid:
        c = by_number.get(number)
        if c is None or c["STATUS"] not in ("A", "R") or not c["RAFILE"].strip():
            problems.append("claim %s after the remittance: %s" % (number, c and (c["STATUS"], c["RAFILE"])))
    # One journal row of the remittance, dated the day of its run (the day
    # it began, or the next if the run passed midnight), and never two.
    today = datetime.date.today()
    stems = [n[1:].upper() for n in ra_files]
    money = [m for m in DBF(os.path.join(data, "MONEY.DBF"))
             if m["ROWTYPE"] == 2 and run_day <= m["DATE"] <= today and m["FILENAME"].strip()[1:].upper() in stems]
    if len(money) != 1:
        problems.append("remittance MONEY rows of the run's day: %d" % len(money))
    return problems
