"""Road steps of the laboratory requisition closed as a clerk closes it:
by Ctrl+F4 when it is the only document open (no side bar; a change
typed asks "Record Changed" first) and by the close box of its caption.
Each a function of the Road object (road.py), run after the laboratory's
steps (clinical_steps.py names them in AFTER). Points are in the main
frame's client area as the program lays it out at its start size.
"""
import os
import time

import clinical_steps as clinical
import lab_steps
import xshot

# The requisition's navigation bar: Last.
REQUISITION_LAST = (277, 421)


def _fail(road, text):
    raise road.StepFailed(text)


def _open_requisition(road):
    road.click(clinical.FILE_MENU)
    road.key("a", "l")
    time.sleep(road.DOCUMENT_SETTLE)
    if lab_steps._bare_frame(road):
        _fail(road, "File > Add > Laboratory opened no requisition")


def _close_box(road):
    road.click(lab_steps.REQUISITION_CLOSE)
    time.sleep(road.DOCUMENT_SETTLE)
    if not lab_steps._bare_frame(road):
        road.click(lab_steps.MAXIMIZED_CLOSE)
        time.sleep(road.DOCUMENT_SETTLE)


def requisition_closed_by_keys(road):
    """A requisition opened alone: untouched, Ctrl+F4 closes it without a
    question; with a patient picked and a box checked, Ctrl+F4 asks "Record
    Changed" and No (Tab, Enter) closes it with nothing stored; Last shows
    the requisition sent earlier, which its close box closes without a
    question."""
    stored = len(road.rows("LABREQ"))
    _open_requisition(road)
    road.key("ctrl+F4")
    time.sleep(road.DOCUMENT_SETTLE)
    if clinical._shown(road, "Record Changed"):
        _fail(road, 'Ctrl+F4 on an untouched requisition asked "Record Changed"')
    lab_steps._no_document_left(road, "Ctrl+F4 on an untouched requisition")

    taken = [road.facts.get(k) for k in ("encounter_patient", "requisition_patient_key", "notes_patient")]
    patient = clinical._patient_to_pick(road, taken=taken, with_card=True)
    _open_requisition(road)
    clinical._pick_patient(road, clinical.REQUISITION_SURNAME, patient)
    road.click(lab_steps.BOX_CREATININE)
    time.sleep(0.5)
    road.key("ctrl+F4")
    clinical._answer_with(road, "Record Changed", "Tab", "Return")
    time.sleep(road.DOCUMENT_SETTLE)
    lab_steps._no_document_left(road, 'No to "Record Changed" after Ctrl+F4')
    if len(road.rows("LABREQ")) != stored:
        _fail(road, 'No to "Record Changed" stored the requisition')

    _open_requisition(road)
    road.click(REQUISITION_LAST)
    time.sleep(road.DOCUMENT_SETTLE)
    xshot.screenshot(road.display, os.path.join(road.build, "road-lab-keys-last.png"))
    _close_box(road)
    if clinical._shown(road, "Record Changed"):
        _fail(road, 'closing the sent requisition by its close box asked "Record Changed"')
    lab_steps._no_document_left(road, "closing the sent requisition by its close box")


STEPS = ["requisition_closed_by_keys"]
