#!/usr/bin/python3
"""Reads the running Tarvelo window through the accessibility bus, as a screen reader does,
and checks that each input and result is announced with the words of its label, that the
status panels are a status bar, and that the page tabs shown are the tabs on offer, in the
normal view and, after Help, About is chosen through the bus, in the About view."""
import sys
import time

import pyatspi

from bus import LIMIT, find_app

# Edit boxes carry their label's words as their name. An editable combo box is announced by its
# current text (so Qt does it), and its label comes through the "labelled by" relation.
EXPECTED = {
    "labelled by Video Rate:": pyatspi.ROLE_COMBO_BOX,
    "labelled by Sound Rate:": pyatspi.ROLE_COMBO_BOX,
    "labelled by Total Time (Min):": pyatspi.ROLE_COMBO_BOX,
    "labelled by Sound Format:": pyatspi.ROLE_COMBO_BOX,
    "Encoder options, click to copy": pyatspi.ROLE_TEXT,
    "720*576": pyatspi.ROLE_RADIO_BUTTON,
    "44100": pyatspi.ROLE_RADIO_BUTTON,
    "Stereo": pyatspi.ROLE_CHECK_BOX,
    "Video Size": pyatspi.ROLE_TEXT,
    "Audio Size": pyatspi.ROLE_TEXT,
    "Total Size": pyatspi.ROLE_TEXT,
    "Cd Size": pyatspi.ROLE_TEXT,
    "Actual File Size": pyatspi.ROLE_TEXT,
}


def walk(node, found, depth=0):
    if node is None or depth > 40:
        return
    try:
        name, role = node.name, node.getRole()
    except Exception:
        return
    found.setdefault(name, set()).add(role)
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for i in range(relation.getNTargets()):
                    label = relation.getTarget(i)
                    found.setdefault("labelled by " + label.name, set()).add(role)
    except Exception as error:
        found.setdefault("relation error " + str(error)[:60], set())
    for i in range(node.childCount):
        try:
            walk(node.getChildAtIndex(i), found, depth + 1)
        except Exception as error:
            found.setdefault("child error " + str(error)[:60], set())


def status_bars(node, bars, depth=0):
    """The status bars under node, each with the roles of its children."""
    if node is None or depth > 40:
        return
    try:
        if node.getRole() == pyatspi.ROLE_STATUS_BAR:
            bars.append([node.getChildAtIndex(i).getRole() for i in range(node.childCount)])
        for i in range(node.childCount):
            status_bars(node.getChildAtIndex(i), bars, depth + 1)
    except Exception:
        return


app = find_app(time.time() + LIMIT)
if app is None:
    print("FAIL: the program does not show on the accessibility bus")
    sys.exit(1)
found = {}
walk(app, found)
missing = [name for name, role in EXPECTED.items() if role not in found.get(name, set())]
if missing and "-v" in sys.argv:
    print(sorted(found.keys()))  # what a reader saw, to see what is missing
if missing:
    print("FAIL: not announced: " + ", ".join(missing))
    sys.exit(1)
# The three status panels sit in one object with the status-bar role, so that a reader's
# "read the status bar" finds them.
bars = []
status_bars(app, bars)
if bars != [[pyatspi.ROLE_LABEL] * 3]:
    print("FAIL: status bars and their children's roles: " + str(bars))
    sys.exit(1)

def find(node, role, name, depth=0):
    """The first object under node with that role and name."""
    if node is None or depth > 40:
        return None
    try:
        if node.getRole() == role and node.name == name:
            return node
        for i in range(node.childCount):
            hit = find(node.getChildAtIndex(i), role, name, depth + 1)
            if hit is not None:
                return hit
    except Exception:
        return None
    return None


def page_tabs(node, tabs, depth=0):
    """The names of the page tabs under node, as a reader lists them."""
    if node is None or depth > 40:
        return
    try:
        if node.getRole() == pyatspi.ROLE_PAGE_TAB:
            tabs.append(node.name)
        for i in range(node.childCount):
            page_tabs(node.getChildAtIndex(i), tabs, depth + 1)
    except Exception:
        return


def check_tabs(expected, view):
    tabs = []
    page_tabs(app, tabs)
    if tabs != expected:
        print("FAIL: page tabs in the %s view: %s" % (view, tabs))
        sys.exit(1)


check_tabs(["Calculate", "Audio", "Video"], "normal")
about = find(app, pyatspi.ROLE_MENU_ITEM, "About")
if about is None:
    print("FAIL: no menu item About")
    sys.exit(1)
about.queryAction().doAction(0)
deadline = time.time() + LIMIT
while True:
    tabs = []
    page_tabs(app, tabs)
    if tabs == ["About"] or time.time() > deadline:
        break
    time.sleep(0.2)
check_tabs(["About"], "About")
print("a11y: 1 passed, 0 failed")
