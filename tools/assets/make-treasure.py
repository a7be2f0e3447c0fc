#!/usr/bin/env python3
"""Makes the treasure panel's art: the card, the closed box, the key and the row of three keys.

Run from the repository root: python3 tools/assets/make-treasure.py
Standard library only; it draws with the helpers of make-ui.py (4x4 supersampling, PNG writer)
and the same palette as the screens' coin.
"""
import importlib
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The shared drawing helpers live in make-ui.py, whose name is no module name, so load it by file.
sys.path.insert(0, HERE)
ui = importlib.import_module("make-ui")

WOOD, WOOD_DARK, WOOD_LIGHT = ui.hex_colour("#B0643A"), ui.hex_colour("#7E3F22"), ui.hex_colour("#CF8456")
GOLD, GOLD_DARK, GOLD_LIGHT = ui.hex_colour("#FFC93C"), ui.hex_colour("#B8741A"), ui.hex_colour("#FFF2B0")
HOLE = ui.hex_colour("#3A1E10")


def rounded(x, y, left, top, right, bottom, radius):
    dx = max(left + radius - x, 0, x - (right - radius))
    dy = max(top + radius - y, 0, y - (bottom - radius))
    return x >= left and x <= right and y >= top and y <= bottom and dx * dx + dy * dy <= radius * radius


def box(size=256):
    s = size / 256

    def shade(x, y):
        x, y = x / s, y / s
        lid = rounded(x, y, 20, 40, 236, 120, 34)
        body = rounded(x, y, 28, 112, 228, 232, 18)
        if not (lid or body):
            return None
        # Gold bands down the sides and round the lid's edge, a lock plate in the middle.
        if rounded(x, y, 104, 92, 152, 168, 10):
            if math.hypot(x - 128, y - 122) < 9 or (abs(x - 128) < 4 and 122 < y < 150):
                return HOLE
            return GOLD_LIGHT if y < 100 else GOLD
        if 40 < x < 58 or 198 < x < 216:
            return GOLD if y > 48 else GOLD_DARK
        if 112 <= y <= 124:
            return GOLD_DARK
        if lid:
            return WOOD_LIGHT if y < 64 else WOOD
        return WOOD_DARK if y > 214 or (int(y) - 112) % 40 < 4 else WOOD
    return ui.render(size, size, shade)


def key_shape(x, y, cx, cy, scale):
    """A gold key standing up: a ring bow on top, a shaft, two teeth. Colour or None."""
    x, y = (x - cx) / scale, (y - cy) / scale
    r = math.hypot(x, y + 30)
    if 12 < r < 30:
        return GOLD_LIGHT if x + y + 30 < -18 and r > 20 else GOLD
    if abs(x) < 7 and -4 < y < 48:
        return GOLD
    if 7 <= x < 22 and (30 < y < 38 or 42 < y < 50):
        return GOLD_DARK
    return None


def key(size=128):
    return ui.render(size, size, lambda x, y: key_shape(x, y, size / 2, size / 2 + 4, size / 128))


def keys(count=3, size=128):
    def shade(x, y):
        cell = int(x // size)
        return key_shape(x, y, cell * size + size / 2, size / 2 + 4, size / 128)
    return ui.render(count * size, size, shade)


def main():
    os.makedirs(ui.ROOT, exist_ok=True)
    # The card is drawn at half the panel's canvas size, so its corners stay round when stretched.
    ui.write_png(os.path.join(ui.ROOT, "card.png"), 500, 860, ui.rounded_rect(500, 860, 40))
    ui.write_png(os.path.join(ui.ROOT, "treasure_box.png"), 256, 256, box())
    ui.write_png(os.path.join(ui.ROOT, "key.png"), 128, 128, key())
    ui.write_png(os.path.join(ui.ROOT, "keys3.png"), 384, 128, keys())


if __name__ == "__main__":
    main()
