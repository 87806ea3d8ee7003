#!/usr/bin/env python3
"""Adds the web app's own files to the browser version's folder and names the build in them:

    scripts/web-page-files.py OUT PAGE_DIR

- copies PAGE_DIR's manifest.webmanifest and sw.js into OUT;
- draws the app's icon (a gripper's claw on the game's colours) as icon-192.png, icon-512.png;
- writes the build's id (a hash of the program's files) into sw.js, so that a new build
  replaces the cached one, and the list of files the service worker keeps;
- writes the program's file sizes into index.html, for the page's progress bar (the browser
  counts decoded bytes, so the bar needs the sizes before compression).
"""
import hashlib
import json
import math
import os
import struct
import sys
import zlib

PROGRAM = ["robogrip.js", "robogrip.wasm", "robogrip.data"]
APP_FILES = ["manifest.webmanifest", "sw.js"]
ICON_SIZES = [192, 512]

BACKGROUND = (16, 20, 24)
DISC = (245, 166, 35)
CLAW = (40, 46, 54)


def png(width, height, rows):
    """A truecolour PNG from rows of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def icon_pixel(x, y):
    """The icon in unit coordinates (0..1, y down): an orange disc holding a claw of two
    fingers that close around a small cube."""
    dx, dy = x - 0.5, y - 0.5
    if math.hypot(dx, dy) > 0.46:
        return BACKGROUND
    wrist = abs(dx) < 0.06 and 0.12 < y < 0.36
    palm = abs(dx) < 0.22 and 0.32 < y < 0.42
    finger = 0.16 < abs(dx) < 0.24 and 0.40 < y < 0.70 and not (abs(dx) < 0.20 and y > 0.62)
    cube = abs(dx) < 0.10 and 0.54 < y < 0.74
    if wrist or palm or finger:
        return CLAW
    if cube:
        return (250, 250, 250)
    return DISC


def draw_icon(size):
    # Four samples a pixel keep the edges smooth.
    offsets = [(0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)]
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            samples = [icon_pixel((px + ox) / size, (py + oy) / size) for ox, oy in offsets]
            row.append(tuple(sum(s[i] for s in samples) // len(samples) for i in range(3)))
        rows.append(row)
    return png(size, size, rows)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web-page-files.py OUT PAGE_DIR")
    out, page = sys.argv[1], sys.argv[2]
    digest = hashlib.sha256()
    sizes = {}
    for name in PROGRAM:
        with open(os.path.join(out, name), "rb") as f:
            data = f.read()
        digest.update(data)
        sizes[name] = len(data)
    build = digest.hexdigest()[:16]

    for size in ICON_SIZES:
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(draw_icon(size))
    cached = ["./", "index.html"] + PROGRAM + APP_FILES + [f"icon-{s}.png" for s in ICON_SIZES]
    for name in APP_FILES:
        with open(os.path.join(page, name), encoding="utf-8") as f:
            text = f.read()
        text = text.replace("ROBOGRIP_BUILD_ID", build).replace('"ROBOGRIP_CACHED_FILES"', json.dumps(cached))
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            f.write(text)

    index = os.path.join(out, "index.html")
    with open(index, encoding="utf-8") as f:
        text = f.read()
    if '"ROBOGRIP_FILE_SIZES"' not in text:
        sys.exit(f"web-page-files.py: {index} has no \"ROBOGRIP_FILE_SIZES\" to fill in")
    text = text.replace('"ROBOGRIP_FILE_SIZES"', json.dumps(sizes))
    with open(index, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"  web app: build {build}, {len(cached)} files cached by the service worker")


if __name__ == "__main__":
    main()
