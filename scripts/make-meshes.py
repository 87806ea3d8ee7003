#!/usr/bin/env python3
"""Writes the game's own glTF meshes into content/meshes/ (run it again after changing one).

tapered_link: a frustum along y from -1 to 1 (the size of the built-in cylinder), radius 0.5
at the bottom and 0.32 at the top, with flat caps: the arm's links, thick at the joint they
hang from and thinner toward the next one.
"""
import json
import math
import struct
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "content" / "meshes"


def frustum(bottom, top, segments):
    positions, normals, indices = [], [], []
    slope = (bottom - top) / 2.0  # the side's outward lean per unit of height
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        c, s = math.cos(a), math.sin(a)
        n = (c, slope, s)
        length = math.sqrt(sum(v * v for v in n))
        n = tuple(v / length for v in n)
        positions += [(bottom * c, -1.0, bottom * s), (top * c, 1.0, top * s)]
        normals += [n, n]
    for i in range(segments):
        b0, t0, b1, t1 = 2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3
        indices += [b0, t0, b1, b1, t0, t1]
    for y, radius, ny in ((-1.0, bottom, -1.0), (1.0, top, 1.0)):
        centre = len(positions)
        positions.append((0.0, y, 0.0))
        normals.append((0.0, ny, 0.0))
        for i in range(segments + 1):
            a = 2 * math.pi * i / segments
            positions.append((radius * math.cos(a), y, radius * math.sin(a)))
            normals.append((0.0, ny, 0.0))
        for i in range(segments):
            first, second = centre + 1 + i, centre + 2 + i
            indices += [centre, second, first] if ny < 0 else [centre, first, second]
    return positions, normals, indices


def write(name, positions, normals, indices):
    blob = b"".join(struct.pack("<3f", *p) for p in positions)
    blob += b"".join(struct.pack("<3f", *n) for n in normals)
    index_offset = len(blob)
    blob += b"".join(struct.pack("<H", i) for i in indices)
    blob += b"\0" * (-len(blob) % 4)
    count = len(positions)
    gltf = {
        "asset": {"version": "2.0", "generator": "robogrip scripts/make-meshes.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}]}],
        "buffers": [{"uri": name + ".bin", "byteLength": len(blob)}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": 0, "byteLength": 12 * count, "target": 34962},
            {"buffer": 0, "byteOffset": 12 * count, "byteLength": 12 * count, "target": 34962},
            {"buffer": 0, "byteOffset": index_offset, "byteLength": 2 * len(indices), "target": 34963},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3",
             "min": [min(p[k] for p in positions) for k in range(3)],
             "max": [max(p[k] for p in positions) for k in range(3)]},
            {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"},
        ],
    }
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / (name + ".bin")).write_bytes(blob)
    (OUT / (name + ".gltf")).write_text(json.dumps(gltf, indent=1) + "\n")


if __name__ == "__main__":
    write("tapered_link", *frustum(0.5, 0.32, 24))
