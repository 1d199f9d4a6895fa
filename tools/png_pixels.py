#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

"""Decodes the icon PNGs, and writes their pixels as a C++ source the program builds in.

Usage: png_pixels.py OUTPUT.cpp PNG...

Decoding three PNGs (inflating and unfiltering them) was the largest cost of the reader's
start-up before its greeting. The build runs this instead, so that the program hands Qt the
pixels ready made: each pixel as the 0xAARRGGBB word of QImage::Format_ARGB32, the format Qt's
own PNG reader gives these files, so that Qt goes on from exactly what it had before. The PNGs
stay the one source; tests/shell/ApplicationIconTest.cpp compares every pixel with Qt's decoding.
read_rgba also serves tests/packaging/check-icons.py.
"""

import os
import struct
import sys
import zlib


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
        elif kind in (b"gAMA", b"cHRM", b"sRGB", b"iCCP", b"tRNS", b"sBIT"):
            # Qt would tag or convert such pixels; these icons have none, and must keep it so.
            raise ValueError(f"{path}: has a {kind.decode()} chunk")
        pos += 12 + length
    if header is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError(f"{path}: not 8-bit RGBA non-interlaced (depth {depth}, colour {colour})")
    raw = zlib.decompress(idat)
    stride, bpp = width * 4, 4
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{path}: {len(raw)} bytes of image data for {width}x{height}")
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


def argb_words(rows):
    """The pixels as QImage::Format_ARGB32 words, 0xAARRGGBB, row after row."""
    for row in rows:
        for x in range(0, len(row), 4):
            r, g, b, a = row[x:x + 4]
            yield (a << 24) | (r << 16) | (g << 8) | b


def cpp_source(images):
    """images: (file name, width, height, rows) each."""
    out = ["// Generated at build time by tools/png_pixels.py from "
           + ", ".join(name for name, *_ in images) + ": do not edit.",
           '#include "shell/ApplicationIcon.h"', "", "namespace shell {", "namespace {"]
    for i, (_, width, height, rows) in enumerate(images):
        out.append(f"const std::uint32_t pixels{i}[{width * height}] = {{")
        words = list(argb_words(rows))
        for start in range(0, len(words), 8):
            out.append("    " + ", ".join(f"0x{w:08x}" for w in words[start:start + 8]) + ",")
        out.append("};")
    out.append("const ApplicationIconPixels images[] = {")
    for i, (_, width, height, _) in enumerate(images):
        out.append(f"    {{{width}, {height}, pixels{i}}},")
    out += ["};", "} // namespace", "",
            "std::span<const ApplicationIconPixels> applicationIconPixels()", "{", "    return images;",
            "}", "", "} // namespace shell", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    output, pngs = sys.argv[1], sys.argv[2:]
    images = [(os.path.basename(p), *read_rgba(p)) for p in pngs]
    text = cpp_source(images)
    # Written under a temporary name first: an interrupted build leaves no half a source.
    with open(output + ".tmp", "w", encoding="ascii") as f:
        f.write(text)
    os.replace(output + ".tmp", output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
