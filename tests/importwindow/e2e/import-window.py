#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

"""The import window end to end, then the reader on what it wrote.

Usage: import-window.py WINDOW-PROGRAM READER-PROGRAM DATABASE
DATABASE is the file the reader was built to read; it is made afresh from the reading windows'
end-to-end fixture. The window starts on an Arabic USFM folder with --database DATABASE, gets its
edition by keyboard and "Impor" by a mouse click, says what it wrote and closes on Escape; the
reader then finds the imported first verse by a lookup. Controls are found over AT-SPI by the
names a screen reader would read, and every one of the window's is checked to have one.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

HERE = pathlib.Path(__file__).resolve().parent
READER_FIXTURE = HERE.parent.parent / "shell" / "e2e" / "fixture.sql"
TITLE = "Tambah terjemahan"
FIRST_VERSE = "فِي الْبَدْءِ خَلَقَ اللهُ السَّمَاوَاتِ وَالأَرْضَ."
SECOND_VERSE = "وَكَانَتِ الأَرْضُ خَرِبَةً وَخَالِيَةً."

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, file=sys.stderr)


def pump(seconds):
    """Lets the AT-SPI events that arrived be delivered."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(find, what, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except GLib.GError:
            found = None  # something went away while we looked
        if found is not None and found is not False:
            return found
        pump(0.1)
    sys.exit(f"FAIL: no {what}")


def all_of(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from all_of(child)


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def top_level(app, name, roles=None):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is None or (roles and child.getRole() not in roles):
            continue
        if child.name == name and pyatspi.STATE_SHOWING in child.getState().getStates():
            return child
    return None


def named(window, role, name):
    for acc in all_of(window):
        if acc.getRole() == role and acc.name == name:
            return acc
    return None


def labelled(window, role, caption):
    for acc in all_of(window):
        if acc.getRole() != role:
            continue
        for relation in acc.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and any(
                    relation.getTarget(i).name == caption for i in range(relation.getNTargets())):
                return acc
    return None


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def enabled(acc):
    return pyatspi.STATE_ENABLED in acc.getState().getStates()


def click(acc):
    x, y, width, height = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", "1"],
                   check=True)


def keys(window_title, *names):
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{window_title}$", "windowfocus",
                    "--sync", "key", "--delay", "60", *names], check=True)


def box_text(app, caption):
    box = wait_for(lambda: top_level(app, caption, (pyatspi.ROLE_ALERT,)), f'box "{caption}"', 60)
    return box, "\n".join(a.name for a in all_of(box) if a.getRole() == pyatspi.ROLE_LABEL and a.name)


def import_with_the_window(program, database, source):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    proc = subprocess.Popen([program, "--database", database, source], env=env)
    try:
        app = wait_for(lambda: application("pustakora-import-window"), "import window on the accessibility bus")
        window = wait_for(lambda: top_level(app, TITLE), f'window "{TITLE}"')

        # What a screen reader reads: a name on every control.
        controls = [a for a in all_of(window)
                    if a.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PROGRESS_BAR,
                                       pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_TEXT)
                    and a.parent.getRole() != pyatspi.ROLE_COMBO_BOX]  # a combo box's own list and field
        unnamed = [a.getRoleName() for a in controls if not a.name]
        check(not unnamed, f"controls without a name: {unnamed!r}")
        for role, name in [(pyatspi.ROLE_TEXT, "Sumber"), (pyatspi.ROLE_TEXT, "Yang ditemukan"),
                           (pyatspi.ROLE_PUSH_BUTTON, "Impor"), (pyatspi.ROLE_PUSH_BUTTON, "Batal"),
                           (pyatspi.ROLE_PROGRESS_BAR, "Kemajuan impor")]:
            check(named(window, role, name) is not None, f"no control named {name!r} (role {role})")
        # A combo box is read by its value; its caption comes through the labelled-by relation.
        for caption in ["Edisi:", "Nama kitab:"]:
            check(labelled(window, pyatspi.ROLE_COMBO_BOX, caption) is not None, f"no list labelled {caption!r}")

        # The source given on the command line is read before anything is written.
        found = named(window, pyatspi.ROLE_TEXT, "Yang ditemukan")
        wait_for(lambda: text_of(found).startswith("Format:"), "facts of the source")
        facts = text_of(found)
        check(FIRST_VERSE in facts, f"facts read {facts!r}")
        check("Kitab: 1" in facts and "Ayat: 2" in facts, f"facts read {facts!r}")
        impor = named(window, pyatspi.ROLE_PUSH_BUTTON, "Impor")
        check(not enabled(impor), '"Impor" before an edition is chosen')

        # The edition by keyboard: Alt+E to its list, Home for the main window's edition.
        keys(TITLE, "alt+e", "Home")
        wait_for(lambda: enabled(impor), '"Impor" enabled after choosing the edition')
        edition = labelled(window, pyatspi.ROLE_COMBO_BOX, "Edisi:")
        check(edition.name.startswith("Indonesia"), f"edition {edition.name!r}")

        # "Impor" by mouse. The label beside the progress says which book is being written.
        progress_book = [a for a in all_of(window)
                         if a.getRole() == pyatspi.ROLE_LABEL and a.description == "Kitab yang sedang ditulis"]
        check(len(progress_book) == 1, "no label describing the book being written")
        click(impor)
        box, said = box_text(app, TITLE)
        check(said.startswith("Indonesia telah diimpor: 2 baris, 1 kitab, 1 pasal."), f"box reads {said!r}")
        progress = named(window, pyatspi.ROLE_PROGRESS_BAR, "Kemajuan impor").queryValue()
        check(progress.currentValue == progress.maximumValue == 1,
              f"progress at {progress.currentValue} of {progress.maximumValue}")
        # The box has the window's caption too: keys go to it as the active window, not by title.
        subprocess.run(["xdotool", "key", "--delay", "60", "Return"], check=True)
        wait_for(lambda: top_level(app, TITLE, (pyatspi.ROLE_ALERT,)) is None, "box closing")

        # Escape closes the window, and the program with it.
        subprocess.run(["xdotool", "key", "--delay", "60", "Escape"], check=True)
        try:
            code = proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            sys.exit("FAIL: the window did not end on Escape")
        check(code == 0, f"the window ended with {code}")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def look_up_in_the_reader(program):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    proc = subprocess.Popen([program], env=env)
    try:
        app = wait_for(lambda: application("pustakora"), "reader on the accessibility bus")
        greeting = wait_for(lambda: top_level(app, "Information", (pyatspi.ROLE_ALERT,)), "greeting")
        press(named(greeting, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        main_window = wait_for(lambda: top_level(app, "TelvoranLAB Bible V1.888888", (pyatspi.ROLE_FRAME,)),
                               "main window")
        fields = {a.name: a for a in all_of(main_window) if a.getRole() == pyatspi.ROLE_TEXT}
        for name, value in {"Kitab": "Kejadian", "Pasal": "1", "Ayat": "1", "s/d": "2"}.items():
            fields[name].queryEditableText().setTextContents(value)
        pump(0.2)
        lookup = named(main_window, pyatspi.ROLE_PUSH_BUTTON, "Cari <<")
        press(lookup)
        listing = named(main_window, pyatspi.ROLE_TEXT, "Daftar ayat")

        def shown():
            # The listing wraps long lines (a line separator after the space where it broke).
            return text_of(listing).replace("\u2028", "\n").replace(" \n", " ")

        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and FIRST_VERSE not in shown():
            pump(0.1)
        check(f"Kejadian-1:1--{FIRST_VERSE}\n" in shown(), f"listing reads {shown()!r}")
        check(f"Kejadian-1:2--{SECOND_VERSE}\n" in shown(), f"listing reads {shown()!r}")
        check("Pada awal segala sesuatu" not in shown(), f"the old edition still shows: {shown()!r}")
    finally:
        proc.kill()
        proc.wait()


def main():
    window_program, reader_program, database = sys.argv[1:4]
    work = pathlib.Path(tempfile.mkdtemp())
    try:
        # The reading windows' fixture at the path the reader was built to read.
        pathlib.Path(database).parent.mkdir(parents=True, exist_ok=True)
        for leftover in [database, database + "-journal", database + "-wal", database + "-shm"]:
            if os.path.exists(leftover):
                os.remove(leftover)
        with open(READER_FIXTURE, "rb") as sql:
            subprocess.run(["sqlite3", database], stdin=sql, check=True)

        # An Arabic USFM folder under an Arabic name.
        source = work / "مصدر عربي"
        source.mkdir()
        (source / "01-GEN.usfm").write_text(
            f"\\id GEN\n\\c 1\n\\p\n\\v 1 {FIRST_VERSE}\n\\v 2 {SECOND_VERSE}\n", encoding="utf-8")

        pyatspi.Registry.getDesktop(0)
        import_with_the_window(window_program, database, str(source))
        left = [p for p in os.listdir(os.path.dirname(database))
                if p.startswith(os.path.basename(database) + "-")]
        check(not left, f"left beside the scripture file: {left!r}")
        look_up_in_the_reader(reader_program)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        sys.exit(f"{len(failures)} differences")
    print("import window end to end: passed")


if __name__ == "__main__":
    main()
