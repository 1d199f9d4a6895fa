#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

# Installs what is missing, builds a release build with the sample scripture database, and
# starts the program on it.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-packages \
  cmake g++ make pkg-config qt6-base-dev libgl-dev libsqlite3-dev \
  libsword-dev libzip-dev sword-text-web sword-text-sparv \
  fonts-noto-core fonts-noto-cjk

build=build-release
database="$PWD/$build/data/holybible_V1.88 25July25.db"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPUSTAKORA_BUILD_TESTS=OFF -DPUSTAKORA_BUILD_BENCH=OFF \
  "-DPUSTAKORA_DATABASE_PATH=$database"
cmake --build "$build" -j"$(nproc)"
exec "./$build/src/shell/pustakora"
