"""The start-up's boxes: each comes alone and on top of the program's
windows, in the order raised, and the clerk answers them in turn.

The road's own steps answer the boxes (the security note, then the summary
of the error reports the sweep reads); Road.answer notes how each box stood
as it came, before it is answered (Road.on_top), and check_startup_boxes,
after the last of them, looks at what was seen.
"""
from step_places import placed

# The boxes of a start on the demo practice, in the order they come.
STARTUP_BOXES = ["Security", "EDT Responses Processed"]

AFTER = {"answer_inbox_summary": ["check_startup_boxes"]}


def steps(road_steps):
    """The road's steps with these ones in their places."""
    return placed(road_steps, after=AFTER)


class StartupSteps:
    def check_startup_boxes(self):
        seen = self.facts.get("boxes", [])
        came = [title for title, _, _ in seen][:len(STARTUP_BOXES)]
        if came != STARTUP_BOXES:
            raise self.StepFailed("the start-up boxes came as %s, not %s" % (came, STARTUP_BOXES))
        for title, top, boxes in seen[:len(STARTUP_BOXES)]:
            if top != [title]:
                raise self.StepFailed('the box "%s" came under %s' % (title, top))
            if boxes != [title]:
                raise self.StepFailed('the box "%s" came with others up: %s' % (title, boxes))
