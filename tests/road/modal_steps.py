"""A question that outlasts another window of the program: the About banner,
which closes by itself after six seconds, is up when the clerk closes a new
claim with Ctrl+F4. The Record Changed question stays up and on top after
the banner has gone, and the clerk's No (N typed, or Tab to No and Enter)
closes the claim without storing it. Steps of the Road object (road.py),
after the billing steps, whose claim helpers they use."""
import time

from billing_steps import WINDOW_MENU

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

    def _question_outlasts_banner(self, patient_of, *answer_keys):
        self._new_claim(patient_of)
        patient = self.facts["patient_billed"]
        before = self.facts["billing_claims"]
        banner = self._open_about()
        self.key("ctrl+F4")
        box = self.wait_window(r"^Record Changed$")
        if banner not in self._shown():
            print("road: the banner closed before the question came; the question was not put to the test")
        self.wait_for("the About banner's end", lambda: banner not in self._shown(), timeout=BANNER_WAIT)
        time.sleep(1.0)
        if self.windows().get(box) != "Record Changed":
            raise self.StepFailed("the Record Changed question went with the About banner")
        self.on_top(box, r"^Record Changed$")
        self.xdo("windowfocus", "--sync", box)
        self.key(*answer_keys)
        self.wait_gone(r"^Record Changed$", box)
        time.sleep(1.0)
        # The claim closed: Ctrl+F4 on the empty frame asks nothing.
        self.key("ctrl+F4")
        try:
            self.wait_window(r"^Record Changed$", timeout=5.0)
        except self.StepFailed:
            pass
        else:
            self.answer(r"^Record Changed$", "n")
            raise self.StepFailed("the claim the clerk closed with No stayed open")
        if len(self._claims_of(patient["PATKEY"])) != before:
            raise self.StepFailed("the claim the clerk closed with No was stored")

    def modal_question_outlasts_banner_typed(self):
        self._question_outlasts_banner("billing_default_row_deleted", "n")

    def modal_question_outlasts_banner_tab_enter(self):
        self._question_outlasts_banner("billing_blank_row_dropped", "Tab", "Return")


STEPS = ["modal_question_outlasts_banner_typed", "modal_question_outlasts_banner_tab_enter"]
