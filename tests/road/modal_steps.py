"""A question that outlasts another window of the program: the About banner,
which closes by itself after six seconds, is up when the clerk deletes a
claim's default row with its row marker. The Delete Record question stays
up and on top after the banner has gone, and the clerk's Yes (Enter, or Y
typed) deletes the row. Steps of the Road object (road.py), after the
billing steps, whose claim helpers they use."""
import time

from billing_steps import CLAIM_FIRST_MARKER, WINDOW_MENU

# The banner's own time and the wait for its end, with room for a slow machine.
BANNER_WAIT = 30.0


class ModalSteps:
    def _shown(self):
        """Every window on the screen, the banner's too, which has no title."""
        return set(self.xdo("search", "--onlyvisible", "--name", "^").split())

    def _open_about(self):
        """Help > About from the menu bar (the Window menu, then the next
        menu to its right); answers the banner's window."""
        before = self._shown()
        self.click(WINDOW_MENU)
        self.key("Right", "a")
        # The menus' own windows are gone by then; the banner stays six seconds.
        time.sleep(1.5)
        came = self.wait_for("the About banner", lambda: self._shown() - before, timeout=10.0)
        if len(came) != 1:
            raise self.StepFailed("Help > About brought %d windows" % len(came))
        return came.pop()

    def _question_outlasts_banner(self, answer_key):
        self._new_claim("billing_default_row_deleted")
        banner = self._open_about()
        self.click(CLAIM_FIRST_MARKER)
        box = self.wait_window(r"^Delete Record$")
        self.wait_for("the About banner's end", lambda: banner not in self._shown(), timeout=BANNER_WAIT)
        time.sleep(1.0)
        if self.windows().get(box) != "Delete Record":
            raise self.StepFailed("the Delete Record question went with the About banner")
        self.answer(r"^Delete Record$", answer_key)
        time.sleep(0.5)
        claim, items = self._save_and_read("the row deleted under the banner", no_items=True)
        codes = [s["FEECODE"].strip() for s in items if s["FEECODE"].strip()]
        if codes:
            raise self.StepFailed("the row the clerk deleted while the banner closed was kept: %s" % codes)

    def modal_question_outlasts_banner_enter(self):
        self._question_outlasts_banner("Return")

    def modal_question_outlasts_banner_typed(self):
        self._question_outlasts_banner("y")


STEPS = ["modal_question_outlasts_banner_enter", "modal_question_outlasts_banner_typed"]
