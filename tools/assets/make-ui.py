#!/usr/bin/env python3
"""Makes the screens' art: the flying coin, the button and panel shapes, the loading spinner.

Run from the repository root: python3 tools/assets/make-ui.py
Standard library only; shapes are drawn with 4x4 supersampling so their edges are smooth. The
button and panel shapes are white so that an Image's colour tints them.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "ui")
SAMPLES = 4


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(c for p in pixels[y * width:(y + 1) * width] for c in p) for y in range(height))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) or None at a sample point in pixel units, y down."""
    pixels = []
    for py in range(height):
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = shade(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if colour is None:
                        continue
                    a = colour[3] / 255.0
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha <= 0:
                pixels.append((0, 0, 0, 0))
            else:
                pixels.append(tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(alpha * 255)),))
    return pixels


def coin(size=96):
    c = size / 2
    rim, body, inner, shine, mark = (hex_colour("#B8741A"), hex_colour("#FFC93C"), hex_colour("#F0A81E"),
                                     hex_colour("#FFF2B0"), hex_colour("#D98C14"))

    def shade(x, y):
        r = math.hypot(x - c, y - c) / c
        if r > 0.98:
            return None
        if r > 0.86:
            return rim
        # A light crescent on the upper left makes it read as metal.
        if r > 0.62:
            return shine if (x - c) + (y - c) < -0.55 * c and r < 0.80 else body
        # A rounded five-point star pressed into the face.
        angle = math.atan2(y - c, x - c) + math.pi / 2
        star = 0.42 + 0.16 * math.cos(5 * angle)
        return mark if r < star else inner
    return render(size, size, shade)


def rounded_rect(width, height, radius, lip=0):
    """White rounded rectangle; `lip` pixels at the bottom are darker (a pressable edge)."""
    def inside(x, y, h):
        dx = max(radius - x, 0, x - (width - radius))
        dy = max(radius - y, 0, y - (h - radius))
        return dx * dx + dy * dy <= radius * radius

    def shade(x, y):
        if not inside(x, y, height):
            return None
        if lip and not inside(x, y, height - lip):
            return (176, 176, 190, 255)
        return (255, 255, 255, 255)
    return render(width, height, shade)


def spinner(size=128):
    c = size / 2

    def shade(x, y):
        r = math.hypot(x - c, y - c) / c
        if r > 0.95 or r < 0.62:
            return None
        angle = (math.atan2(x - c, -(y - c)) / (2 * math.pi)) % 1.0
        return (255, 255, 255, int(40 + 215 * angle))
    return render(size, size, shade)


def main():
    os.makedirs(ROOT, exist_ok=True)
    write_png(os.path.join(ROOT, "coin.png"), 96, 96, coin())
    write_png(os.path.join(ROOT, "button.png"), 240, 120, rounded_rect(240, 120, 48, lip=14))
    write_png(os.path.join(ROOT, "panel.png"), 192, 192, rounded_rect(192, 192, 56))
    write_png(os.path.join(ROOT, "spinner.png"), 128, 128, spinner())


if __name__ == "__main__":
    main()
