#!/usr/bin/env python3
"""Writes the game's own glTF meshes into content/meshes/ (run it again after changing one).

tapered_link: a frustum along y from -1 to 1 (the size of the built-in cylinder), radius 0.5
at the bottom and 0.32 at the top, with flat caps: the arm's links, thick at the joint they
hang from and thinner toward the next one.

knife_blade: a flat blade along z from 0 (the heel) to 1 (the point), its straight spine on
top at y = 0.5 and its edge curving up from y = -0.5 to the point, x from -0.5 to 0.5: scaled
by the knife to its length, height and thickness.

burner_nozzle: a frustum along z from 0 (radius 0.5, at the claw) to 1 (radius 0.3, the mouth).

flame: a teardrop along z from 0 (its round root, at the nozzle's mouth) to 1 (its tip),
radius 0.5 at its widest.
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


def lathe(profile, segments, axis_z=False):
    """A surface of revolution about y (or z) through the (radius, height) points of `profile`,
    bottom to top, with smooth normals; a zero radius closes it to a point."""
    positions, normals, indices = [], [], []
    rings = len(profile)
    for k, (r, h) in enumerate(profile):
        # The profile's tangent here, turned outward, is the normal's (radial, height) part.
        (r0, h0), (r1, h1) = profile[max(k - 1, 0)], profile[min(k + 1, rings - 1)]
        nr, nh = h1 - h0, -(r1 - r0)
        length = math.hypot(nr, nh) or 1.0
        nr, nh = nr / length, nh / length
        for i in range(segments + 1):
            a = 2 * math.pi * i / segments
            c, s = math.cos(a), math.sin(a)
            if axis_z:
                # About z, with the same handedness: x -> x, y -> z, z -> -y keeps the winding.
                positions.append((r * c, -r * s, h))
                normals.append((nr * c, -nr * s, nh))
            else:
                positions.append((r * c, h, r * s))
                normals.append((nr * c, nh, nr * s))
    for k in range(rings - 1):
        for i in range(segments):
            b0 = k * (segments + 1) + i
            t0, b1, t1 = b0 + segments + 1, b0 + 1, b0 + segments + 2
            indices += [b0, t0, b1, b1, t0, t1]
    return positions, normals, indices


def facing(a, b, c, outward):
    """The triangle (a, b, c) in the order that faces `outward`."""
    u = [b[k] - a[k] for k in range(3)]
    v = [c[k] - a[k] for k in range(3)]
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    return (a, b, c) if sum(n[k] * outward[k] for k in range(3)) > 0 else (a, c, b)


def flat_prism(outline):
    """A flat slab from x = -0.5 to 0.5 over a convex `outline` of (z, y) points, flat shaded."""
    positions, normals, indices = [], [], []

    def face(corners, normal):
        for tri in [corners[0:1] + corners[k:k + 2] for k in range(1, len(corners) - 1)]:
            for corner in facing(*tri, normal):
                indices.append(len(positions))
                positions.append(corner)
                normals.append(normal)

    for x in (-0.5, 0.5):
        face([(x, y, z) for z, y in outline], (1.0 if x > 0 else -1.0, 0.0, 0.0))
    cz = sum(z for z, _ in outline) / len(outline)
    cy = sum(y for _, y in outline) / len(outline)
    for (z0, y0), (z1, y1) in zip(outline, outline[1:] + outline[:1]):
        ny, nz = -(z1 - z0), y1 - y0
        if ny * (y0 - cy) + nz * (z0 - cz) < 0:
            ny, nz = -ny, -nz
        length = math.hypot(ny, nz)
        normal = (0.0, ny / length, nz / length)
        quad = [(-0.5, y0, z0), (0.5, y0, z0), (0.5, y1, z1), (-0.5, y1, z1)]
        face(quad, normal)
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
    write("knife_blade", *flat_prism([(0.0, 0.5), (0.78, 0.5), (1.0, 0.28), (0.88, -0.12), (0.66, -0.38),
                                      (0.32, -0.5), (0.0, -0.5)]))
    write("burner_nozzle", *lathe([(0.0, 0.0), (0.5, 0.0), (0.5, 0.0), (0.3, 1.0), (0.3, 1.0), (0.0, 1.0)], 20, axis_z=True))
    write("flame", *lathe([(0.0, 0.0), (0.3, 0.04), (0.46, 0.14), (0.5, 0.28), (0.42, 0.5), (0.26, 0.72),
                           (0.1, 0.9), (0.0, 1.0)], 16, axis_z=True))
