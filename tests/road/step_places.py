"""Where a module's road steps run: each named before or after a step of
the road's list, or of the steps placed so (a step placed after a placed
step runs after that one)."""


def placed(road_steps, before=None, after=None):
    """The road's steps with the ones of before and after (a step's name to
    the steps that run in front of it, or behind it) in their places."""
    before = before or {}
    after = after or {}
    out = []

    def add(step):
        for earlier in before.get(step, []):
            add(earlier)
        out.append(step)
        for later in after.get(step, []):
            add(later)

    for step in road_steps:
        add(step)
    return out
