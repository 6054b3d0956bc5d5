"""The rest of a practice's day after the claim's road: each step a function
of the Road object (road.py) from a topic's file, run in the order of
OFFICE_STEPS after the claim file is checked and before the keyboard walk
(which ends the program)."""
import time

import comms_steps
import reports_steps
import schedule_steps

# Every step's failure; the topics raise their own.
StepFailure = (schedule_steps.StepFailure, comms_steps.StepFailure, reports_steps.StepFailure)


# The Cancel button of the print options as they open over the frame.
PRINT_OPTIONS_CANCEL = (358, 374)


def close_batch_report(road):
    """The batch reports' print options, left up by the M.O.H. run, are
    cancelled with their Cancel button, one report after the other, until
    no more come; then the M.O.H. Batch window, which stays open with its
    log after a run, is closed with Ctrl+F4, so that the next document
    opens where the road's points expect it."""
    box = road.wait_window(r"^Batch Report$")
    for _ in range(6):
        road.on_top(box)
        road.click(PRINT_OPTIONS_CANCEL)
        road.wait_gone(r"^Batch Report$", box)
        try:
            box = road.wait_window(r"^Batch Report$", timeout=15.0)
        except road.StepFailed:
            road.key("ctrl+F4")
            time.sleep(1.0)
            return
    raise road.StepFailed("the batch reports' print options kept coming")


OFFICE_STEPS = [
    ("close_batch_report", close_batch_report),
    ("book_and_recur", schedule_steps.book_and_recur),
    ("block_a_day", schedule_steps.block_a_day),
    ("schedule_views", schedule_steps.schedule_views),
    *comms_steps.STEPS,
    *reports_steps.STEPS,
]
_BY_NAME = dict(OFFICE_STEPS)


def has(step):
    return step in _BY_NAME


def run(road, step):
    _BY_NAME[step](road)


def steps(road_steps):
    """The road's steps with the office's after the claim file's check, in
    front of the keyboard walk."""
    names = [name for name, _ in OFFICE_STEPS]
    if "keyboard_walk" in road_steps:
        at = road_steps.index("keyboard_walk")
        return road_steps[:at] + names + road_steps[at:]
    return road_steps + names
