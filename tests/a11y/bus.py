"""What the accessibility scripts share: finding the running program on the bus."""
import time

import pyatspi


def find_app(deadline):
    """The program's application object, once it shows on the bus; None after the deadline."""
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name in ("tarvelo", "Tarvelo"):
                return app
        time.sleep(0.2)
    return None
