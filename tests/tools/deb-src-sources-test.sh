#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# tools/deb-src-sources on apt configurations made here: each case is a set of source files and
# the source-package entries they must give, byte for byte.
set -euo pipefail
tool=$(cd "$(dirname "$0")/../.." && pwd)/tools/deb-src-sources
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME: the files under $work/NAME/etc (sources.list, parts/*) against the expected
# $work/NAME/want.list and want.sources.
check() {
  local name=$1 dir=$work/$1
  mkdir -p "$dir/etc/parts" "$dir/out"
  printf 'Dir::Etc::SourceList "%s";\nDir::Etc::SourceParts "%s";\n' \
    "$dir/etc/sources.list" "$dir/etc/parts" > "$dir/apt.conf"
  APT_CONFIG=$dir/apt.conf "$tool" "$dir/out"
  for kind in list sources; do
    if ! cmp -s "$dir/want.$kind" "$dir/out/machine.$kind"; then
      echo "FAIL $name: machine.$kind"; diff "$dir/want.$kind" "$dir/out/machine.$kind" || true
      failures=$((failures + 1))
    fi
  done
}
case_dir() { mkdir -p "$work/$1/etc/parts"; cd "$work/$1"; }

# deb822: two stanzas, one of them deb and deb-src, a comment, an inline keyring over several
# lines, a stanza of binary packages only for another type, and a switched-off file.
case_dir deb822
cat > etc/parts/debian.sources <<'S'
Types: deb
# a snapshot of the archive
URIs: http://mirror.invalid/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://mirror.invalid/debian-security
Suites: bookworm-security
Components: main
Enabled: yes
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----
S
cat > etc/parts/other.sources <<'S'
Types: deb-src
URIs: http://sources.invalid/only
Suites: stable
Components: main
S
printf 'Types: deb\nURIs: http://off.invalid\nSuites: x\nComponents: main\n' > etc/parts/off.sources.disabled
: > want.list
cat > want.sources <<'S'
Types: deb-src
URIs: http://mirror.invalid/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://mirror.invalid/debian-security
Suites: bookworm-security
Components: main
Enabled: yes
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----
S
check deb822

# One-line lists: options kept, comments and existing deb-src lines left out, a .list in the
# folder read too, a line given twice written once.
case_dir oneline
cat > etc/sources.list <<'S'
# the main archive
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://proxy.invalid:3142/debian bookworm main non-free-firmware
deb-src http://proxy.invalid:3142/debian bookworm main
deb http://proxy.invalid:3142/debian-security bookworm-security main # security
S
printf 'deb [arch=amd64] http://extra.invalid/apt stable main\ndeb [arch=amd64] http://extra.invalid/apt stable main\n' \
  > etc/parts/extra.list
printf 'deb http://off.invalid/apt stable main\n' > etc/parts/extra.list.disabled
cat > want.list <<'S'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://proxy.invalid:3142/debian bookworm main non-free-firmware
deb-src http://proxy.invalid:3142/debian-security bookworm-security main
deb-src [arch=amd64] http://extra.invalid/apt stable main
S
: > want.sources
check oneline

# Nothing configured: both files empty.
case_dir none
: > want.list
: > want.sources
check none

[ "$failures" -eq 0 ] || exit 1
echo "deb-src-sources: all cases passed"
