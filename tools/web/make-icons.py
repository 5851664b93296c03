#!/usr/bin/env python3
"""Draws the browser build's app icons: a cluster of seven hexes on the game's dark sky,
the middle and three neighbours in the player's blue, the rest in the first enemy's red,
the way a map looks halfway through a level. Standard library only (zlib for the PNG).

Usage: make-icons.py <output dir> [content dir]
Writes icon-192.png, icon-512.png, icon-maskable-512.png (a wider safe margin, for
launchers that cut the icon to a circle) and apple-touch-icon.png (180 px).
"""
import json
import math
import os
import struct
import sys
import zlib


def colour(c):
    return tuple(int(round(c[k] * 255)) for k in ("r", "g", "b"))


def factions(content):
    try:
        with open(os.path.join(content, "factions.json")) as f:
            g = json.load(f)["grouping"]
        return colour(g[0]["color"]), colour(g[1]["color"])
    except (OSError, KeyError, IndexError, ValueError):
        return (0, 114, 178), (220, 50, 47)


def inside_hex(px, py, cx, cy, r):
    # A pointy-top hexagon of circumradius r.
    dx, dy = abs(px - cx), abs(py - cy)
    w = r * math.sqrt(3) / 2
    return dx <= w and dy <= r and dx * 0.5 + dy * (math.sqrt(3) / 2) <= r * math.sqrt(3) / 2


def draw(size, margin, blue, red):
    sky = (20, 24, 36)
    rim = (240, 232, 214)
    scale = size * (1 - 2 * margin) / 2
    r = scale / 2.9
    centres = [(0, 0)]
    for k in range(6):
        a = math.radians(60 * k)
        centres.append((math.cos(a) * r * math.sqrt(3), math.sin(a) * r * math.sqrt(3)))
    fills = [blue, blue, red, red, blue, red, blue]
    rows = []
    samples = 3  # per axis, for smooth edges
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    px = x + (sx + 0.5) / samples - size / 2
                    py = y + (sy + 0.5) / samples - size / 2
                    c = sky
                    for (cx, cy), fill in zip(centres, fills):
                        if inside_hex(px, py, cx, cy, r * 0.98):
                            c = fill if inside_hex(px, py, cx, cy, r * 0.86) else rim
                            break
                    for i in range(3):
                        acc[i] += c[i]
            row += bytes(int(v / (samples * samples) + 0.5) for v in acc)
        rows.append(bytes(row))
    return rows


def png(path, size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1]
    content = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    blue, red = factions(content)
    os.makedirs(out, exist_ok=True)
    for name, size, margin in (("icon-192.png", 192, 0.04), ("icon-512.png", 512, 0.04),
                               ("icon-maskable-512.png", 512, 0.16), ("apple-touch-icon.png", 180, 0.08)):
        png(os.path.join(out, name), size, draw(size, margin, blue, red))


if __name__ == "__main__":
    main()
