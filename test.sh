#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Installs what is missing, builds, and runs the whole test suite. Exits non-zero on any failure.
# In CI (or with --sanitize) the suite runs a second time, built with clang's AddressSanitizer
# and UndefinedBehaviorSanitizer, which also builds and runs the fuzz targets. With --windows it
# then cross-builds the Windows program and runs its tests under Wine (tools/build-windows --test).
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-packages \
  cmake g++ clang libclang-rt-14-dev clang-format-14 make pkg-config \
  qt6-base-dev libgl-dev libsqlite3-dev sqlite3 \
  libgtest-dev libgmock-dev libbenchmark-dev \
  python3 libsword-dev libzip-dev libsword-utils sword-text-web sword-text-sparv sword-text-kjv diatheke \
  cups printer-driver-cups-pdf poppler-utils locales \
  xvfb xdotool x11-utils xauth libx11-dev icewm fonts-noto-core fonts-noto-cjk \
  dpkg-dev lintian desktop-file-utils appstream librsvg2-bin file python3-debian reuse qtattributionsscanner-qt5 \
  dbus dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0 \
  groff-base libxml2-utils polkitd

jobs=$(nproc)
sanitize=0
[ "${CI:-}" = "true" ] && sanitize=1
windows=0
for arg in "$@"; do
  case $arg in
    --sanitize) sanitize=1 ;;
    --windows) windows=1 ;;
  esac
done

# Prefix /usr: the tests make the Debian package from this build.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

if [ "$sanitize" = 1 ]; then
  CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPUSTAKORA_SANITIZE=ON \
    -DPUSTAKORA_BUILD_BENCH=OFF
  cmake --build build-asan -j"$jobs"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j"$jobs")
fi
if [ "$windows" = 1 ]; then
  # The Windows tests run under Wine as an unprivileged user (tools/wine-run), who must be able
  # to read the build; a checkout in a private folder (under /root, say) is built from a copy
  # that user can read, which goes away afterwards.
  if tools/wine-run --as-user test -r "$PWD/tools/build-windows"; then
    ./tools/build-windows --test
  else
    copy=$(mktemp -d /var/tmp/pustakora-windows.XXXXXX)
    trap 'rm -rf "$copy"' EXIT
    chmod 755 "$copy"
    git ls-files -z --cached --others --exclude-standard | tar -c --null -T - -f - | tar -x -C "$copy"
    host_build=$PWD/build
    (cd "$copy" && PUSTAKORA_HOST_BUILD="$host_build" ./tools/build-windows --test)
  fi
fi
echo "test.sh: all tests passed"
