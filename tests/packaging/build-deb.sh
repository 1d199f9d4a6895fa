#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Makes the Debian package from this build into a folder of its own, so a package the
# developer made with `cpack -G DEB` in the build folder is left alone. gzip instead of the
# release's xz: the same files, about 15 s instead of two minutes for the sample database.
# Usage: build-deb.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cd "$build"
cpack -G DEB -B "$out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip
# The staging copy holds the whole sample database again; the package is what the tests read.
rm -rf "$out/_CPack_Packages"
