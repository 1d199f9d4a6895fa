#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

"""The importer's polkit policy as the build configured it.

Usage: check-polkit-policy.py POLICY IMPORTER_PATH

Valid against polkit's own DTD (Debian's polkitd ships it); one action, run by pkexec for the
importer at its installed path; its description and message in English and in Indonesian, the
language of the window that asks; an administrator's password for every session, kept a while
for the active one.
"""
import subprocess
import sys
import xml.etree.ElementTree as ET

DTD = "/usr/share/polkit-1/policyconfig-1.dtd"
ACTION = "io.github.telvoranlab.pustakora.import"
LANG = "{http://www.w3.org/XML/1998/namespace}lang"
failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}", file=sys.stderr)


def main():
    policy, importer = sys.argv[1], sys.argv[2]
    valid = subprocess.run(["xmllint", "--noout", "--dtdvalid", DTD, policy], capture_output=True, text=True)
    if valid.returncode != 0:
        fail(f"not valid against {DTD}: {valid.stderr.strip()}")
    root = ET.parse(policy).getroot()
    actions = root.findall("action")
    if [a.get("id") for a in actions] != [ACTION]:
        fail(f"actions {[a.get('id') for a in actions]}, not [{ACTION}]")
        return
    action = actions[0]
    exec_paths = [a.text for a in action.findall("annotate") if a.get("key") == "org.freedesktop.policykit.exec.path"]
    if exec_paths != [importer]:
        fail(f"exec path {exec_paths}, not {importer}")
    for element in ("description", "message"):
        by_language = {e.get(LANG): (e.text or "").strip() for e in action.findall(element)}
        if set(by_language) != {None, "id"}:
            fail(f"{element} in {sorted(str(k) for k in by_language)}, not English and Indonesian (id)")
        elif not by_language[None] or not by_language["id"] or by_language[None] == by_language["id"]:
            fail(f"{element}: {by_language}")
    defaults = {e.tag: e.text for e in action.find("defaults")}
    wanted = {"allow_any": "auth_admin", "allow_inactive": "auth_admin", "allow_active": "auth_admin_keep"}
    if defaults != wanted:
        fail(f"defaults {defaults}, not {wanted}")


main()
if failures:
    sys.exit(1)
print(f"polkit policy: valid, {ACTION} runs {sys.argv[2]}, English and Indonesian")
