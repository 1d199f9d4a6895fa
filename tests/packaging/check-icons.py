#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

"""The checked-in PNG icons are the SVG icon rendered at their sizes.

Usage: check-icons.py ICON_DIR

The PNGs are kept in the repository so that no build needs an SVG renderer; this test renders
the SVG afresh with rsvg-convert and compares pixel by pixel, with a small tolerance for
renderer versions, so an edited SVG cannot ship with stale PNGs. tools/render-icons remakes them.
"""

import os
import subprocess
import sys
import tempfile

# The one PNG decoder of the tree, which also gives the program its icon's pixels; imported
# without leaving compiled bytecode in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from png_pixels import read_rgba  # noqa: E402

SIZES = (48, 128, 256)
# Largest difference of one channel value, and of the mean over all channel values.
MAX_CHANNEL_DIFF = 24
MAX_MEAN_DIFF = 0.5


def main():
    icon_dir = sys.argv[1]
    svg = os.path.join(icon_dir, "pustakora.svg")
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for size in SIZES:
            kept = os.path.join(icon_dir, f"pustakora-{size}.png")
            fresh = os.path.join(work, f"{size}.png")
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), svg, "-o", fresh],
                           check=True)
            kw, kh, krows = read_rgba(kept)
            fw, fh, frows = read_rgba(fresh)
            if (kw, kh) != (size, size):
                failures.append(f"pustakora-{size}.png is {kw}x{kh}")
                continue
            diffs = [abs(p - q) for kr, fr in zip(krows, frows) for p, q in zip(kr, fr)]
            worst, mean = max(diffs), sum(diffs) / len(diffs)
            print(f"{size}px: largest channel difference {worst}, mean {mean:.3f}")
            if worst > MAX_CHANNEL_DIFF or mean > MAX_MEAN_DIFF:
                failures.append(f"pustakora-{size}.png differs from the SVG rendered at {size}px "
                                f"(largest {worst}, mean {mean:.3f}); run tools/render-icons")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
