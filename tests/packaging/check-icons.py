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
import struct
import subprocess
import sys
import tempfile
import zlib

SIZES = (48, 128, 256)
# Largest difference of one channel value, and of the mean over all channel values.
MAX_CHANNEL_DIFF = 24
MAX_MEAN_DIFF = 0.5


def read_rgba(path):
    """Decodes an 8-bit RGBA, non-interlaced PNG (what rsvg-convert writes) to rows of bytes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError(f"{path}: not 8-bit RGBA non-interlaced (depth {depth}, colour {colour})")
    raw = zlib.decompress(idat)
    stride, bpp = width * 4, 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
            elif kind != 0:
                raise ValueError(f"{path}: unknown filter {kind}")
        rows.append(bytes(line))
        previous = line
    return width, height, rows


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
