"""Road steps of the schedule: the logged-on doctor's monthly view from the
tool bar, a day blocked from it, and the daily, detailed, weekly and
multi-doctor views from the schedule side bar, a picture of each in the
build folder (road-schedule-<view>.png). Each a function of the Road object
(road.py); office_steps.py names them in the road's order. Points are on the
screen as the program lays itself out at its start size."""
import datetime
import os
import time

import xshot

SETTLE = float(os.environ.get("KVO_ROAD_SETTLE", "3"))
# The tool bar's schedule button; the monthly view's date field and its
# "Blk." button.
SCHEDULE_BUTTON = (152, 50)
MONTH_DATE = (136, 106)
MONTH_BLOCK = (335, 106)
# The schedule side bar's buttons, from the top: monthly, daily summary,
# detailed daily list, weekly, multi-doctor.
SIDE_BAR = {"monthly": (22, 88), "daily": (22, 117), "detailed": (22, 146), "weekly": (22, 176),
            "multi-doctor": (22, 205)}
BLOCK_TEXT = "Day Block"
# The appointment document from the tool bar's add-schedule button: its
# Next (Dr.) button, minutes field, Save and (once saved) Recur; the
# Recurring Appointment window's occurrences field and OK.
ADD_APPOINTMENT = (169, 50)
APPOINTMENT_NEXT_DOCTOR = (195, 204)
APPOINTMENT_MINUTES = (420, 176)
APPOINTMENT_SAVE = (495, 155)
APPOINTMENT_RECUR = (425, 232)
RECUR_OCCURRENCES = (289, 342)
RECUR_OK = (397, 125)
# The No button of the question about an incomplete patient, over the
# appointment.
INCOMPLETE_NO = (274, 294)
MINUTES = "15"
FURTHER = 3


class StepFailure(Exception):
    pass


def _picture(road, view):
    picture = os.path.join(road.build, "road-schedule-%s.png" % view)
    if road.display and not xshot.screenshot(road.display, picture):
        raise StepFailure("no picture of the %s view could be taken" % view)


def _no_to_incomplete_patient(road):
    box = road.wait_window(r"^Incomplete patient information$")
    road.on_top(box)
    road.click(INCOMPLETE_NO)
    road.wait_gone(r"^Incomplete patient information$", box)


def book_and_recur(road):
    """An appointment for the patient added on the road: F9 on the surname
    picks the patient, Next (Dr.) the doctor's next free time, the minutes
    are typed and saved; Recur then makes it weekly for three more weeks.
    SCHEDULE holds the four, one series, a week apart at the same time."""
    patient = road.facts["road_patient"]
    road.click(ADD_APPOINTMENT)
    time.sleep(SETTLE)
    road.pick(lambda: road.key("F9"), r"^Lookup: Patients$", patient["SURNAME"].strip())
    road.click(APPOINTMENT_NEXT_DOCTOR)
    time.sleep(1.0)
    # Next may have filled in the doctor's usual length: it is typed over.
    road.click(APPOINTMENT_MINUTES)
    road.key("End", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
    road.type(MINUTES)
    road.click(APPOINTMENT_SAVE)
    # The patient added on the road has no health number: the appointment
    # asks whether to go back to it, and No saves.
    _no_to_incomplete_patient(road)
    key = patient["PATKEY"]

    def booked():
        return [a for a in road.rows("SCHEDULE") if a["PATIENT"] == key]
    first = road.wait_for("the patient's appointment in SCHEDULE", booked)
    if len(first) != 1 or first[0]["MINUTES"].strip() != MINUTES or first[0]["DATE"] < datetime.date.today():
        raise StepFailure("the booked appointment is stored as %s" % [dict(a) for a in first])
    time.sleep(1.0)
    road.click(APPOINTMENT_RECUR)
    # Recur saves the appointment first: the same question, the same No.
    _no_to_incomplete_patient(road)
    time.sleep(SETTLE)
    road.click(RECUR_OCCURRENCES)
    road.key("End", "BackSpace", "BackSpace", "BackSpace")
    road.type(str(FURTHER))
    road.key("Tab")
    road.click(RECUR_OK)
    road.answer(r"^Recurring Appointment Processing$")
    series = road.wait_for("the series in SCHEDULE", lambda: len(booked()) == 1 + FURTHER and booked())
    dates = sorted(a["DATE"] for a in series)
    week = datetime.timedelta(days=7)
    if (dates != [first[0]["DATE"] + n * week for n in range(1 + FURTHER)] or
            len({a["RECURID"] for a in series}) != 1 or not series[0]["RECURID"].strip() or
            len({a["START"] for a in series}) != 1):
        raise StepFailure("the series is stored as %s" % [(a["DATE"], a["START"], a["RECURID"]) for a in series])
    road.key("ctrl+F4")
    time.sleep(1.0)


def day_to_block(today=None):
    """A working day two weeks or more ahead, a Thursday: away from the demo
    practice's own block (a Wednesday of the next week)."""
    today = today or datetime.date.today()
    day = today + datetime.timedelta(days=14)
    return day + datetime.timedelta(days=(3 - day.weekday()) % 7)


def block_a_day(road):
    """The monthly view from the tool bar; the day to block typed into its
    date field, "Blk." and Enter to the default text: DOCTBLOC holds the
    doctor's block of that day."""
    road.click(SCHEDULE_BUTTON)
    time.sleep(SETTLE)
    day = day_to_block()
    road.click(MONTH_DATE)
    road.key("Home")
    road.type(day.strftime("%m%d%y"))
    road.key("Tab")
    time.sleep(1.0)
    road.click(MONTH_BLOCK)
    road.answer(r"^Blocking Operation$")
    provider = road.facts["doctor"]["PROVIDER"].strip()

    def block():
        return [b for b in road.rows("DOCTBLOC") if b["DOCTOR"].strip() == provider and b["DATE"] == day]
    found = road.wait_for("the block of %s in DOCTBLOC" % day, block)
    if len(found) != 1 or found[0]["TEXT"].strip() != BLOCK_TEXT:
        raise StepFailure("the blocked day is stored as %s" % [dict(b) for b in found])
    road.facts["blocked_day"] = day
    _picture(road, "monthly")


def schedule_views(road):
    """The daily summary, the detailed list, the week and the multi-doctor
    view from the side bar, each pictured, then all closed with Ctrl+F4."""
    for view in ("daily", "detailed", "weekly", "multi-doctor"):
        road.click(SIDE_BAR[view])
        time.sleep(SETTLE)
        _picture(road, view)
    for _ in range(5):
        road.key("ctrl+F4")
        time.sleep(1.0)
