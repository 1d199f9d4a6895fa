#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

"""Prints the text of a program's message box as a screen reader finds it.

Usage: read-box-text.py APPLICATION CAPTION

Waits up to 30 s for the application to show, on the accessibility bus, an alert whose name is
CAPTION, then prints the names of the alert's labels, one a line.
"""

import sys
import time

import pyatspi


def find_alert(application, caption):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != application:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.getRole() == pyatspi.ROLE_ALERT and window.name == caption:
                return window
    return None


def labels(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_LABEL:
            yield child.name
        yield from labels(child)


def main():
    application, caption = sys.argv[1], sys.argv[2]
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        alert = find_alert(application, caption)
        if alert is not None:
            for text in labels(alert):
                print(text)
            return 0
        time.sleep(0.2)
    print(f"no alert \"{caption}\" of {application} on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
