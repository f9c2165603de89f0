"""What the accessibility scripts share: finding the running program on the bus."""
import time

import pyatspi

# How long one wait for the program may take before the test fails: long, as a loaded machine
# or one under the sanitizers needs, since a passing test waits only as long as the program
# takes.
LIMIT = 30


def find_app(deadline):
    """The program's application object, once it shows on the bus; None after the deadline."""
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name in ("tarvelo", "Tarvelo"):
                return app
        time.sleep(0.2)
    return None
