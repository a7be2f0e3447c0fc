#!/usr/bin/env python3
"""Makes the in-game screen's art: the round button, its icons, the key and the hold ring.

Run from the repository root: python3 tools/assets/make-hud.py
Standard library only. Every shape is white (the lip of the round button a light grey) so that an
Image's colour tints it; edges are smoothed with 4x4 supersampling.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "ui", "hud")
SAMPLES = 4
WHITE = (255, 255, 255, 255)


def write_png(path, size, pixels, height=None):
    width, height = size, height or size
    rows = b"".join(b"\x00" + bytes(c for p in pixels[y * width:(y + 1) * width] for c in p) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def render(size, shade, height=None):
    """shade(u, v) -> colour or None; v from -1 to 1 over the height, up; u in the same units."""
    width, height = size, height or size
    pixels = []
    for py in range(height):
        for px in range(width):
            acc = [0.0] * 4
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = ((px + (sx + 0.5) / SAMPLES) * 2 - width) / height
                    v = 1 - (py + (sy + 0.5) / SAMPLES) / height * 2
                    colour = shade(u, v)
                    if colour is None:
                        continue
                    a = colour[3] / 255.0
                    for i in range(3):
                        acc[i] += colour[i] * a
                    acc[3] += a
            alpha = acc[3] / (SAMPLES * SAMPLES)
            if alpha <= 0:
                pixels.append((0, 0, 0, 0))
            else:
                pixels.append(tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(alpha * 255)),))
    return pixels


def in_triangle(u, v, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (v - p[1]) - (q[1] - p[1]) * (u - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def in_box(u, v, x0, y0, x1, y1, radius=0.0):
    dx = max(x0 + radius - u, 0, u - (x1 - radius))
    dy = max(y0 + radius - v, 0, v - (y1 - radius))
    return dx * dx + dy * dy <= radius * radius


def round_button(u, v):
    """A disc with a darker lip below it: the face sits 0.1 above the lip."""
    if math.hypot(u, v - 0.05) <= 0.93:
        return WHITE if v > -0.2 else (246, 248, 255, 255)
    if math.hypot(u, v + 0.03) <= 0.93:
        return (176, 176, 190, 255)
    return None


def restart(u, v):
    r = math.hypot(u, v)
    angle = math.degrees(math.atan2(v, u)) % 360
    # A ring open at the upper right, with its arrowhead pointing along the turn.
    if 0.48 <= r <= 0.76 and not (20 <= angle <= 75):
        return WHITE
    if in_triangle(u, v, (0.28, 0.62), (0.98, 0.62), (0.63, 0.05)):
        return WHITE
    return None


def home(u, v):
    if in_triangle(u, v, (-0.9, 0.05), (0.9, 0.05), (0, 0.85)):
        return WHITE
    if in_box(u, v, -0.6, -0.8, 0.6, 0.1, 0.08) and not in_box(u, v, -0.17, -0.81, 0.17, -0.25, 0.05):
        return WHITE
    return None


def skip(u, v):
    if in_triangle(u, v, (-0.85, 0.6), (-0.85, -0.6), (-0.1, 0)):
        return WHITE
    if in_triangle(u, v, (-0.15, 0.6), (-0.15, -0.6), (0.6, 0)):
        return WHITE
    if in_box(u, v, 0.62, -0.6, 0.82, 0.6, 0.05):
        return WHITE
    return None


def shop(u, v):
    body = in_box(u, v, -0.72, -0.8, 0.72, 0.3, 0.14)
    handle = 0.3 <= math.hypot(u, v - 0.3) <= 0.44 and v >= 0.3
    if body or handle:
        return WHITE
    return None


def garden(u, v):
    stem = in_box(u, v, -0.07, -0.85, 0.07, 0.1, 0.05)
    left = ((u + 0.38) / 0.42) ** 2 + ((v - 0.25) / 0.22) ** 2 <= 1 and u < 0
    right = ((u - 0.36) / 0.48) ** 2 + ((v - 0.45) / 0.26) ** 2 <= 1 and u > 0
    ground = in_box(u, v, -0.7, -0.9, 0.7, -0.72, 0.09)
    if stem or left or right or ground:
        return WHITE
    return None


def key(u, v):
    ring = 0.16 <= math.hypot(u + 0.5, v) <= 0.42
    shaft = in_box(u, v, -0.12, -0.09, 0.9, 0.09, 0.04)
    teeth = in_box(u, v, 0.5, -0.4, 0.64, 0, 0.03) or in_box(u, v, 0.74, -0.32, 0.88, 0, 0.03)
    if ring or shaft or teeth:
        return WHITE
    return None


def hold_ring(u, v):
    r = math.hypot(u, v)
    if 0.8 <= r <= 0.95:
        return WHITE
    if r <= 0.42:
        return (255, 255, 255, 90)
    return None


def pill(half_width):
    """A capsule as wide as the image with a faint sheen on its upper half."""
    def shade(u, v):
        dx = max(abs(u) - (half_width - 0.96), 0)
        if dx * dx + v * v > 0.96 * 0.96:
            return None
        return WHITE if v < 0.1 else (246, 248, 255, 255)
    return shade


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, shade, size in [("round_button", round_button, 160), ("icon_restart", restart, 96),
                              ("icon_home", home, 96), ("icon_skip", skip, 96), ("icon_shop", shop, 96),
                              ("icon_garden", garden, 96), ("icon_key", key, 96), ("hold_ring", hold_ring, 192)]:
        write_png(os.path.join(ROOT, name + ".png"), size, render(size, shade))
    write_png(os.path.join(ROOT, "pill.png"), 480, render(480, pill(480 / 136), 136), 136)


if __name__ == "__main__":
    main()
