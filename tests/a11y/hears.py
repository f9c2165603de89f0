#!/usr/bin/python3
"""Listens on the accessibility bus, as a screen reader does, for what the running Tarvelo
window says without the focus moving: the example typed into the three boxes through the bus
and Calculate pressed must be followed by a notification that becomes showing with the probable
total and the status line; a page chosen on the tab row, by one that names the page. Both are
what a reader speaks unasked (a notification that becomes showing)."""
import sys
import time

import pyatspi
from gi.repository import GLib

from bus import LIMIT, find_app

heard = []


def on_showing(event):
    try:
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            heard.append(event.source.name)
    except Exception as error:  # an object gone in the meantime
        heard.append("error " + str(error)[:60])


def find_all(node, test, found, depth=0):
    if node is None or depth > 40:
        return
    try:
        if test(node):
            found.append(node)
        for i in range(node.childCount):
            find_all(node.getChildAtIndex(i), test, found, depth + 1)
    except Exception:
        return


def labelled(node, words):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            if any(relation.getTarget(i).name == words for i in range(relation.getNTargets())):
                return True
    return False


def box(words):
    found = []
    find_all(app, lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX and labelled(n, words), found)
    return found[0]


def type_into(words, text):
    combo = box(words)
    edits = []
    find_all(combo, lambda n: n.getRole() == pyatspi.ROLE_TEXT, edits)
    edits[0].queryEditableText().setTextContents(text)


app = find_app(time.time() + LIMIT)
if app is None:
    print("FAIL: the program does not show on the accessibility bus")
    sys.exit(1)
pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
# As a reader does, so that the program tells of new names and none is read from a stale cache.
pyatspi.Registry.registerEventListener(lambda event: None, "object:property-change:accessible-name")
steps = []


def calculate():
    type_into("Video Rate:", "1500")
    type_into("Sound Rate:", "128")
    type_into("Total Time (Min):", "90")
    buttons = []
    find_all(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Calculate",
             buttons)
    buttons[0].queryAction().doAction(0)
    steps.append("calculate")
    return False


def audio_page():
    tabs = []
    find_all(app, lambda n: n.getRole() == pyatspi.ROLE_PAGE_TAB and n.name == "Audio", tabs)
    tabs[0].queryAction().doAction(0)
    steps.append("audio")
    return False


# Each step waits for what the one before it should be heard saying, never a fixed time, so that
# a loaded machine only makes the test slower; the limit in all at most.
deadline = time.time() + LIMIT


def next_step():
    if not steps:
        calculate()
    elif steps == ["calculate"] and heard:
        audio_page()
    elif steps == ["calculate", "audio"] and any(h.startswith("Audio page.") for h in heard):
        pyatspi.Registry.stop()
        return False
    if time.time() > deadline:
        pyatspi.Registry.stop()
        return False
    return True


GLib.timeout_add(200, next_step)
pyatspi.Registry.start()

expected = "Total Size = 1114 Mb, Cd Size 1063 Mb. DivX MPEG-5.00 Pro = 1024 Mb, MPEG Layer-3 = 90 Mb."
# A reader may read the name of the first notification only after the second has renamed it:
# each sentence must have been heard at least within what was heard.
if steps != ["calculate", "audio"] or not any(expected in h for h in heard) \
        or not any(h.startswith("Audio page.") for h in heard):
    print("FAIL: steps %s; heard %s; wanted %r and the Audio page" % (steps, heard, expected))
    sys.exit(1)
print("hears: 1 passed, 0 failed")
