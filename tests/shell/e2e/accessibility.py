#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

"""What a screen reader finds in the running program, read over AT-SPI as Orca reads it.

Usage: accessibility.py PROGRAM
Runs inside a private D-Bus session on an X display; the program's scripture file must hold
the end-to-end fixture. Walks the greeting, the main window, a lookup's announcements, the
chooser's notice and the Hindi window, and fails with a message on the first difference.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CAPTIONS = ["Kitab", "Pasal", "Ayat", "s/d", "Isi ayat"]
BUTTONS = ["Cari <<", "Cari ayat", "Simpan", "Cetak"]
LISTING_NAME = "Daftar ayat"
COUNT_DESCRIPTION = "Jumlah ayat yang ditemukan"
STATUS_DESCRIPTION = "Keterangan pencarian terakhir"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, file=sys.stderr)


def all_of(acc):
    """acc and everything below it, depth first, in the order of the tree."""
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from all_of(child)


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def wait_for(find, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        pump(0.1)
    sys.exit(f"FAIL: no {what}")


def pump(seconds):
    """Lets the AT-SPI events that arrived be delivered."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "pustakora":
            return app
    return None


def top_level(app, role, name=None):
    for i in range(app.childCount):
        try:
            child = app.getChildAtIndex(i)
            if child is None or child.getRole() != role:
                continue
            if (name is None or child.name == name) and pyatspi.STATE_SHOWING in child.getState().getStates():
                return child
        except GLib.GError:
            continue  # a window that went away while we looked
    return None


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def box_says(app, text):
    """Checks the information box that is up reads text in full, and dismisses it."""
    box = wait_for(lambda: top_level(app, pyatspi.ROLE_ALERT, "Information"), f'box "{text}"')
    labels = [a.name for a in all_of(box) if a.getRole() == pyatspi.ROLE_LABEL and a.name]
    check(labels == [text], f"box reads {labels!r}, expected {text!r}")
    ok = [a for a in all_of(box) if a.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check([a.name for a in ok] == ["OK"], f"box buttons {[a.name for a in ok]!r}")
    press(ok[0])
    wait_for(lambda: None if top_level(app, pyatspi.ROLE_ALERT, "Information") else True, "box closing")


def check_reading_window(window, default_book):
    controls = list(all_of(window))
    inputs = [a for a in controls if a.getRole() == pyatspi.ROLE_TEXT and a.name != LISTING_NAME
              and a.parent.getRole() != pyatspi.ROLE_COMBO_BOX]
    names = sorted(a.name for a in inputs)
    check(names == sorted(CAPTIONS), f"{window.name}: inputs named {names!r}")
    by_name = {a.name: a for a in inputs}
    if "Kitab" in by_name:
        check(text_of(by_name["Kitab"]) == default_book,
              f"{window.name}: book field reads {text_of(by_name['Kitab'])!r}")
    for caption, acc in by_name.items():
        labelled_by = [t.name for r in acc.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                       for t in (r.getTarget(i) for i in range(r.getNTargets()))]
        check(labelled_by == [caption], f"{window.name}: {caption!r} labelled by {labelled_by!r}")

    listing = [a for a in controls if a.getRole() == pyatspi.ROLE_TEXT and a.name == LISTING_NAME]
    check(len(listing) == 1, f"{window.name}: no listing named {LISTING_NAME!r}")

    buttons = [a.name for a in controls if a.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check(buttons[:4] == BUTTONS, f"{window.name}: buttons {buttons!r}")

    count = [a for a in controls if a.getRole() == pyatspi.ROLE_LABEL and a.description == COUNT_DESCRIPTION]
    status = [a for a in controls if a.getRole() == pyatspi.ROLE_LABEL and a.description == STATUS_DESCRIPTION]
    check(len(count) == 1 and count[0].name == "0", f"{window.name}: count label {[a.name for a in count]!r}")
    check(len(status) == 1 and status[0].name == "--", f"{window.name}: status label {[a.name for a in status]!r}")
    return {a.name: a for a in controls if a.getRole() == pyatspi.ROLE_PUSH_BUTTON}, count, status


def main():
    program = sys.argv[1]
    # The registry first, so the program finds a screen reader's bus when it starts.
    pyatspi.Registry.getDesktop(0)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    proc = subprocess.Popen([program], env=env)
    try:
        app = wait_for(application, "application on the accessibility bus")
        box_says(app, "Telvoran LAB Kitab Suci Multi Bahasa V1.2.3.4.5.5.5, Enjoy :)")

        main_window = wait_for(lambda: top_level(app, pyatspi.ROLE_FRAME, "TelvoranLAB Bible V1.888888"),
                               "main window")
        buttons, count, status = check_reading_window(main_window, "Kejadian")
        chooser = [a for a in all_of(main_window) if a.getRole() == pyatspi.ROLE_COMBO_BOX]
        check([a.name for a in chooser] == ["Pilih bahasa"], f"chooser named {[a.name for a in chooser]!r}")
        check("Pilih" in buttons, "no button Pilih")

        # Lookups: each time the count and the status are announced once, with their final values
        # (a result longer than one rowset sets the count twice), even when they did not change.
        announced = []
        listener = lambda event: announced.append((event.source.description, event.source.name))
        pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name")
        fields = {a.name: a for a in all_of(main_window) if a.getRole() == pyatspi.ROLE_TEXT}
        lookups = [
            ({}, [(COUNT_DESCRIPTION, "4"), (STATUS_DESCRIPTION, "Kejadian 1:1-5")]),
            ({"Kitab": "Mazmur", "Pasal": "119", "s/d": "60"},
             [(COUNT_DESCRIPTION, "60"), (STATUS_DESCRIPTION, "Mazmur 119:1-60")]),
            ({}, [(COUNT_DESCRIPTION, "60"), (STATUS_DESCRIPTION, "Mazmur 119:1-60")]),
        ]
        for typed, expected in lookups:
            for name, value in typed.items():
                fields[name].queryEditableText().setTextContents(value)
            pump(0.2)
            announced.clear()
            press(buttons["Cari <<"])
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and len(announced) < len(expected):
                pump(0.1)
            pump(0.5)
            check(announced == expected, f"lookup {typed!r} announced {announced!r}")
        pyatspi.Registry.deregisterEventListener(listener, "object:property-change:accessible-name")
        listing = [a for a in all_of(main_window) if a.name == LISTING_NAME][0]
        check(text_of(listing).startswith("Mazmur pasal : 119 ayat : 1-60"),
              f"listing reads {text_of(listing)[:60]!r}")

        # The chooser by keyboard, as a screen reader user picks from the list: the second entry;
        # then its notice and the Hindi window.
        x, y, width, height = chooser[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "search", "--name", "^TelvoranLAB Bible V1.888888$", "windowfocus", "--sync",
                        "mousemove", "--sync", str(x + width // 4), str(y + height // 2), "click", "1"], check=True)
        pump(0.3)
        subprocess.run(["xdotool", "key", "--delay", "50", "Down", "Down"], check=True)
        pump(0.3)
        shown = [text_of(a) for a in all_of(chooser[0]) if a.getRole() == pyatspi.ROLE_TEXT]
        check(shown == ["Hindi"], f"chooser shows {shown!r}")
        press(buttons["Pilih"])
        box_says(app, "Anda menggunakan B.India")
        hindi = wait_for(lambda: top_level(app, pyatspi.ROLE_FRAME, "TelvoranLAB Bible Hindi"), "Hindi window")
        check_reading_window(hindi, "\u0909\u0924\u094D\u092A\u0924\u094D\u0924\u093F")
    finally:
        proc.kill()
        proc.wait()
    if failures:
        sys.exit(f"{len(failures)} differences")
    print("accessibility: passed")


if __name__ == "__main__":
    main()
