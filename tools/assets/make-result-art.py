#!/usr/bin/env python3
"""Makes the result screen's art: the cheering emoji, the present box, the boss mark, the check
badge and the advert mark.

Run from the repository root: python3 tools/assets/make-result-art.py
Standard library only; it draws with make-ui.py's supersampled renderer and PNG writer.
"""
import importlib
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "content", "ui", "result")

# The shared drawing helpers live in make-ui.py, whose name is no module name, so load it by file.
sys.path.insert(0, HERE)
ui = importlib.import_module("make-ui")
hex_colour, render, write_png = ui.hex_colour, ui.render, ui.write_png

FACE, FACE_RIM, INK = hex_colour("#FFD43B"), hex_colour("#E8A317"), hex_colour("#5A3410")
BLUSH, WHITE, RED, STAR = hex_colour("#FF8A80", 200), hex_colour("#FFFFFF"), hex_colour("#E63946"), hex_colour("#FFB703")


def ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def star_shape(x, y, cx, cy, r):
    angle = math.atan2(y - cy, x - cx) + math.pi / 2
    return math.hypot(x - cx, y - cy) < r * (0.55 + 0.45 * abs(math.cos(2.5 * angle)))


def heart(x, y, cx, cy, s):
    u, v = (x - cx) / s, -(y - cy) / s + 0.25
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


def face(features, size=256):
    c = size / 2

    def shade(x, y):
        r = math.hypot(x - c, y - c) / c
        if r > 0.97:
            return None
        colour = features(x / size, y / size)
        if colour is not None:
            return colour
        if r > 0.90:
            return FACE_RIM
        # A soft highlight on the upper left.
        if ellipse(x / size, y / size, 0.33, 0.25, 0.16, 0.09):
            return hex_colour("#FFF3B0")
        return FACE
    return render(size, size, shade)


def grin(u, v):
    if ellipse(u, v, 0.36, 0.38, 0.06, 0.09) or ellipse(u, v, 0.64, 0.38, 0.06, 0.09):
        return INK
    if v > 0.56 and ellipse(u, v, 0.5, 0.56, 0.27, 0.24):
        return WHITE if v < 0.66 else hex_colour("#B5432A")
    if ellipse(u, v, 0.22, 0.6, 0.07, 0.045) or ellipse(u, v, 0.78, 0.6, 0.07, 0.045):
        return BLUSH
    return None


def star_eyes(u, v):
    if star_shape(u, v, 0.35, 0.4, 0.13) or star_shape(u, v, 0.65, 0.4, 0.13):
        return STAR
    if v > 0.6 and ellipse(u, v, 0.5, 0.6, 0.22, 0.2):
        return INK
    return None


def heart_eyes(u, v):
    if heart(u, v, 0.34, 0.4, 0.085) or heart(u, v, 0.66, 0.4, 0.085):
        return RED
    mouth = ellipse(u, v, 0.5, 0.6, 0.2, 0.16) and not ellipse(u, v, 0.5, 0.54, 0.22, 0.14)
    return INK if mouth else None


def cool(u, v):
    if 0.33 < v < 0.36 and 0.2 < u < 0.8:
        return INK
    if ellipse(u, v, 0.35, 0.4, 0.14, 0.09) or ellipse(u, v, 0.65, 0.4, 0.14, 0.09):
        return hex_colour("#1D1D2C")
    smile = ellipse(u, v, 0.52, 0.6, 0.2, 0.14) and not ellipse(u, v, 0.52, 0.55, 0.22, 0.13)
    return INK if smile else None


def wow(u, v):
    if ellipse(u, v, 0.35, 0.38, 0.07, 0.1) or ellipse(u, v, 0.65, 0.38, 0.07, 0.1):
        return INK
    if ellipse(u, v, 0.5, 0.66, 0.1, 0.12):
        return hex_colour("#7A2E1A")
    if ellipse(u, v, 0.22, 0.58, 0.07, 0.045) or ellipse(u, v, 0.78, 0.58, 0.07, 0.045):
        return BLUSH
    return None


def present(size=256):
    box, lid, ribbon = hex_colour("#E63946"), hex_colour("#FF5A66"), hex_colour("#FFD43B")

    def shade(x, y):
        u, v = x / size, y / size
        bow = ellipse(u, v, 0.38, 0.2, 0.13, 0.09) or ellipse(u, v, 0.62, 0.2, 0.13, 0.09)
        if bow:
            return ribbon
        if 0.26 <= v <= 0.42 and 0.1 <= u <= 0.9:
            return ribbon if 0.44 <= u <= 0.56 else lid
        if 0.42 < v <= 0.92 and 0.16 <= u <= 0.84:
            return ribbon if 0.44 <= u <= 0.56 else box
        return None
    return render(size, size, shade)


def boss(size=160):
    c = size / 2
    body, horn, eye = hex_colour("#7B2CBF"), hex_colour("#F4EBD9"), hex_colour("#FFD43B")

    def shade(x, y):
        u, v = x / size, y / size
        if (abs(u - 0.2) + (v - 0.08) * 0.5 < 0.12 and v < 0.35) or (abs(u - 0.8) + (v - 0.08) * 0.5 < 0.12 and v < 0.35):
            return horn
        if math.hypot(x - c, y - c * 1.1) / c > 0.8:
            return None
        if ellipse(u, v, 0.36, 0.5, 0.08, 0.06) or ellipse(u, v, 0.64, 0.5, 0.08, 0.06):
            return eye
        if 0.68 < v < 0.74 and 0.32 < u < 0.68:
            return horn
        return body
    return render(size, size, shade)


def check(size=128):
    c = size / 2
    green = hex_colour("#2EC4B6")

    def shade(x, y):
        r = math.hypot(x - c, y - c) / c
        if r > 0.96:
            return None
        u, v = x / size, y / size
        # Two strokes of the tick, as distances from segments.
        def near(ax, ay, bx, by, w):
            dx, dy = bx - ax, by - ay
            t = max(0, min(1, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
            return math.hypot(u - ax - t * dx, v - ay - t * dy) < w
        if near(0.28, 0.52, 0.44, 0.68, 0.07) or near(0.44, 0.68, 0.74, 0.34, 0.07):
            return WHITE
        return green
    return render(size, size, shade)


def advert(size=128):
    frame = hex_colour("#FFFFFF")

    def shade(x, y):
        u, v = x / size, y / size
        inside = 0.1 <= u <= 0.9 and 0.2 <= v <= 0.8
        if not inside:
            return None
        # A play triangle cut out of a white screen.
        if 0.4 <= u <= 0.66 and abs(v - 0.5) < (0.66 - u) * 0.75:
            return None
        return frame
    return render(size, size, shade)


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, features in (("emoji_grin", grin), ("emoji_star", star_eyes), ("emoji_heart", heart_eyes),
                           ("emoji_cool", cool), ("emoji_wow", wow)):
        write_png(os.path.join(ROOT, name + ".png"), 256, 256, face(features))
    write_png(os.path.join(ROOT, "present.png"), 256, 256, present())
    write_png(os.path.join(ROOT, "boss.png"), 160, 160, boss())
    write_png(os.path.join(ROOT, "check.png"), 128, 128, check())
    write_png(os.path.join(ROOT, "advert.png"), 128, 128, advert())


if __name__ == "__main__":
    main()
