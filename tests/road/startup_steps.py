"""The start-up's boxes: each comes alone and on top of the program's
windows, in the order raised, and the clerk answers them in turn.

The road's own steps answer the boxes (the security note, then the summary
of the error reports the sweep reads); Road.answer tells box_came of each
box as it comes, before it is answered, and check_startup_boxes, after the
last of them, looks at what was seen.
"""
import subprocess
from step_places import placed

# The boxes of a start on the demo practice, in the order they come.
STARTUP_BOXES = ["Security", "EDT Responses Processed"]

AFTER = {"answer_inbox_summary": ["check_startup_boxes"]}


def steps(road_steps):
    """The road's steps with these ones in their places."""
    return placed(road_steps, after=AFTER)


class StartupSteps:
    def stacked_windows(self):
        """The program's visible top-level windows with a title, topmost
        first (the X server's stacking order of the root's children)."""
        visible = self.windows()
        listing = subprocess.run(["xwininfo", "-root", "-children"], env=self.env, capture_output=True,
                                 text=True).stdout
        stacked = []
        for line in listing.splitlines():
            parts = line.split()
            if not parts or not parts[0].startswith("0x"):
                continue
            window = str(int(parts[0], 16))
            if window in visible:
                stacked.append(visible[window])
        return stacked

    def box_came(self, window, title):
        """Notes how the box stood when it came: on top, and alone."""
        stacked = self.stacked_windows()
        boxes = [name for name in stacked if not name.startswith("QIRA")]
        self.facts.setdefault("boxes", []).append((title.strip("^$"), stacked[:1], boxes))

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
