#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later


# The Debian package's polkit action for the importer as polkit itself reads it: pkaction asks
# a polkitd of the test's own, on a private system bus, in a mount namespace where the unpacked
# package's actions folder stands in for /usr/share/polkit-1/actions. So the machine's own
# actions, bus and polkitd stay as they are, and nothing is installed.
# Usage: check-polkit-action.sh OUTPUT_DIR IMPORTER_PATH
# Exits 77 (skipped) for a package without the importer, and where a mount namespace cannot be
# made (not root, or a container that forbids it).
set -euo pipefail
action=io.github.telvoranlab.pustakora.import

if [ "${PUSTAKORA_IN_NAMESPACE:-}" != 1 ]; then
  out=$1 importer=$2
  shopt -s nullglob
  debs=("$out"/pustakora_*.deb)
  [ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package in $out" >&2; exit 1; }
  list=$(dpkg-deb -c "${debs[0]}")
  if ! grep -q " \.$importer\$" <<<"$list"; then
    echo "skipped: the package has no $importer (built without libsword)"
    exit 77
  fi
  if ! unshare -m --propagation private true 2>/dev/null; then
    echo "skipped: no mount namespace here (needs root)"
    exit 77
  fi
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  dpkg-deb -x "${debs[0]}" "$unpacked"
  [ -f "$unpacked/usr/share/polkit-1/actions/$action.policy" ] ||
    { echo "FAIL: the package has no usr/share/polkit-1/actions/$action.policy" >&2; exit 1; }
  PUSTAKORA_IN_NAMESPACE=1 unshare -m --propagation private "$0" "$unpacked" "$importer"
  exit
fi
root=$1 importer=$2
actions=$root/usr/share/polkit-1/actions

work=$(mktemp -d)
# polkitd turns itself into user polkitd before it connects to the bus.
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mount --bind "$actions" /usr/share/polkit-1/actions
cat > "$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
# dbus-daemon warns that it may not raise its file limit; that is no matter here.
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile 2>/dev/null &
pids+=($!)
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/bus
for _ in $(seq 100); do [ -S "$work/bus" ] && break; sleep 0.1; done
/usr/lib/polkit-1/polkitd --no-debug >"$work/polkitd.log" 2>&1 &
pids+=($!)

# pkaction waits for polkitd without end if asked before polkitd owns its name.
for _ in $(seq 100); do
  dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.PolicyKit1 2>/dev/null |
    grep -q 'boolean true' && break
  sleep 0.1
done
report=$(timeout 20 pkaction --action-id "$action" --verbose) || report=""
echo "$report"
[ -n "$report" ] || { cat "$work/polkitd.log" >&2; fail "pkaction does not know $action"; exit 1; }

value() { sed -n "s/^  $1: *//p" <<<"$2"; }
[ "$(value annotation "$report")" = "org.freedesktop.policykit.exec.path -> $importer" ] ||
  fail "exec path: $(value annotation "$report") (expected $importer)"
[ "$(value 'implicit active' "$report")" = auth_admin_keep ] || fail "active: $(value 'implicit active' "$report")"
[ "$(value 'implicit inactive' "$report")" = auth_admin ] || fail "inactive: $(value 'implicit inactive' "$report")"
[ "$(value 'implicit any' "$report")" = auth_admin ] || fail "any: $(value 'implicit any' "$report")"
[ "$(value icon "$report")" = pustakora ] || fail "icon: $(value icon "$report")"
# pkaction asks for the actions without a locale, so it shows the English texts; the
# Indonesian ones are checked in the file itself (check-polkit-policy.py).
[[ "$(value message "$report")" == Authentication* ]] || fail "the message: $(value message "$report")"

[ "$failures" -eq 0 ] || exit 1
echo "polkit: $action runs $importer, auth_admin_keep for active sessions"
