#!/usr/bin/env python3
"""Makes the skin art: ball, wall and theme thumbnails (128x128 PNG), the wall and theme
textures, the ball skin templates and the theme background materials.

Run from the repository root: python3 tools/assets/make-skins.py
Standard library only; PNGs are written with zlib + struct. The output is deterministic, so
running it again changes nothing unless this file changed.
"""
import json
import math
import os
import struct
import zlib

SIZE = 128
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

# The game's palette.
NAVY = "#1B2A41"
SLATE = "#3E5C76"
ACCENT = "#E8A33C"
GREEN = "#70C1B3"
RED = "#F25F5C"
GOLD = "#FFE066"
CREAM = "#F4EBD9"
SKY = "#9FD3F0"
PLUM = "#7A5A8C"
INK = "#0E1726"

BALL_RADIUS = 0.2  # world units, the ball collider's radius
# The skin is drawn at twice the collider: shot balls fly at 0.3 to 0.4 scale, where a skin the
# collider's size is a speck of a few pixels on a phone. The slack is forgiving, not misleading:
# a ball that seems to graze a wall still bounces off the wall's own edge.
SKIN_RADIUS = 2 * BALL_RADIUS
# The fill's share of the radius; the rest is the dark outline ring that keeps even a pale
# ball apart from a pale wall or background.
BODY_SHARE = 0.76
RIM_DARKNESS = 0.55


def rgb(hex_color):
    value = hex_color.lstrip("#")
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def write_png(path, pixels):
    """pixels: rows of (r, g, b, a) floats in 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw.extend((int(round(max(0, min(255, c)))) for c in (r, g, b, a)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(
        b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(png)


def render(shader):
    """Samples shader(u, v) -> (rgb, alpha 0..1) at four points per pixel, u and v in 0..1
    with v up, for smooth edges."""
    rows = []
    offsets = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            r = g = b = a = 0.0
            for ox, oy in offsets:
                color, alpha = shader((x + ox) / SIZE, 1 - (y + oy) / SIZE)
                r += color[0] * alpha
                g += color[1] * alpha
                b += color[2] * alpha
                a += alpha
            if a > 0:
                row.append((r / a, g / a, b / a, a / 4 * 255))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def star_distance(x, y, points, outer, inner):
    """Positive inside a star centred on the origin, pointing up (straight edges)."""
    half = math.pi / points
    angle = math.atan2(x, y) % (2 * half)
    if angle > half:
        angle = 2 * half - angle
    d = math.hypot(x, y)
    px, py = d * math.cos(angle), d * math.sin(angle)
    tx, ty = outer, 0.0
    vx, vy = inner * math.cos(half), inner * math.sin(half)
    return (vx - tx) * (py - ty) - (vy - ty) * (px - tx)


# --- Balls ----------------------------------------------------------------------------------
# Each ball skin is a set of flat shapes drawn in the ball's circle; the thumbnail draws the
# same shapes, so the shop shows what the ball wears.

BALLS = [
    {"name": "Cream", "base": CREAM, "kind": "plain"},
    {"name": "Stripes", "base": ACCENT, "detail": CREAM, "kind": "stripes"},
    {"name": "Dots", "base": GREEN, "detail": CREAM, "kind": "dots"},
    {"name": "Star", "base": GOLD, "detail": NAVY, "kind": "star"},
    {"name": "Target", "base": RED, "detail": CREAM, "kind": "rings"},
    {"name": "Halves", "base": SKY, "detail": SLATE, "kind": "halves"},
    {"name": "Glow", "base": GOLD, "detail": ACCENT, "kind": "glow"},
    {"name": "Plum", "base": "#B08AC8", "detail": GOLD, "kind": "sparkles"},
]


def ball_shader(skin):
    base = rgb(skin["base"])
    detail = rgb(skin.get("detail", skin["base"]))
    kind = skin["kind"]
    rim = mix(base, rgb(INK), RIM_DARKNESS)

    def shade(u, v):
        x, y = (u - 0.5) * 2, (v - 0.5) * 2  # -1..1
        d = math.hypot(x, y)
        if d > 0.92:
            return base, 0.0
        color = base
        if kind == "stripes" and abs((y + 0.1 * x) * 2.5 % 1 - 0.5) < 0.18:
            color = detail
        elif kind == "dots":
            for cx, cy in ((0, 0), (-0.5, 0.45), (0.5, 0.45), (-0.5, -0.45), (0.5, -0.45)):
                if math.hypot(x - cx, y - cy) < 0.2:
                    color = detail
        elif kind == "star" and star_distance(x, y, 5, 0.7, 0.3) > 0:
            color = detail
        elif kind == "rings" and (d < 0.25 or 0.45 < d < 0.65):
            color = detail
        elif kind == "halves" and y < 0:
            color = detail
        elif kind == "glow":
            color = mix(detail, base, min(1, d / 0.8))
        elif kind == "sparkles":
            for cx, cy, r in ((-0.3, 0.25, 0.35), (0.4, -0.3, 0.25), (0.35, 0.45, 0.15)):
                if star_distance(x - cx, y - cy, 4, r, r * 0.35) > 0:
                    color = detail
        if d > 0.92 * BODY_SHARE:
            color = rim
        # A soft highlight at the top left reads as a ball rather than a disc.
        shine = max(0, 1 - math.hypot(x + 0.35, y - 0.4) / 0.35)
        return mix(color, (255, 255, 255), shine * 0.5), 1.0

    return shade


def circle(radius, color, order, position=(0, 0), segments=32):
    node = {"name": "Disc", "position": list(position), "components": [
        {"type": "CircleRenderer", "fields": {"m_Radius": round(radius, 4), "m_Segments": segments,
                                              "m_SortingOrder": order,
                                              "m_Material": {"colors": {"_Color": color}}}}]}
    return node


def sphere(radius, color, order, segments=12):
    """A ball part that keeps its round outline however the rolling skin is turned (a flat disc
    would turn edge-on). The shadow side only dims a little, so the fill stays bright."""
    return {"type": "MeshRenderer", "fields": {
        "m_Mesh": "SPHERE", "m_Size": [round(2 * radius, 4)] * 3, "m_Segments": segments,
        "m_SortingOrder": order,
        "m_Material": {"colors": {"_Color": color, "_HColor": "#FFFFFF", "_SColor": "#D9D9E0"}}}}


def ball_template(index, skin):
    r = SKIN_RADIUS
    base, detail = skin["base"], skin.get("detail", skin["base"])
    rim = "#%02X%02X%02X" % tuple(int(c) for c in mix(rgb(base), rgb(INK), RIM_DARKNESS))
    # The root's own renderer is the fill, the one the plain skin is tinted through; the darker
    # outline is a larger sphere drawn beneath it.
    root = {"name": "BallSkin%02d" % index, "components": [sphere(r * BODY_SHARE, base, 21)],
            "children": [{"name": "Rim", "components": [sphere(r, rim, 20)]}]}
    children = root["children"]
    kind = skin["kind"]
    if kind == "stripes":
        for i, y in enumerate((-0.4, 0.0, 0.4)):
            width = 2 * math.sqrt(max(0.0, BODY_SHARE ** 2 - y ** 2)) * r * 0.9
            children.append({"name": "Stripe%d" % i, "position": [0, round(y * r, 4)], "rotation": 90, "components": [
                {"type": "CapsuleRenderer", "fields": {"m_Size": [round(r * 0.28, 4), round(width, 4)],
                                                       "m_SortingOrder": 22,
                                                       "m_Material": {"colors": {"_Color": detail}}}}]})
    elif kind == "dots":
        for i, (cx, cy) in enumerate(((0, 0), (-0.5, 0.45), (0.5, 0.45), (-0.5, -0.45), (0.5, -0.45))):
            dot = circle(r * 0.2, detail, 22, (round(cx * r, 4), round(cy * r, 4)), 16)
            dot["name"] = "Dot%d" % i
            children.append(dot)
    elif kind == "star":
        children.append({"name": "Star", "components": [
            {"type": "StarRenderer", "fields": {"m_PointCount": 5, "m_OuterRadius": round(r * 0.7, 4),
                                                "m_InnerRadius": round(r * 0.3, 4), "m_SortingOrder": 22,
                                                "m_Material": {"colors": {"_Color": detail}}}}]})
    elif kind == "rings":
        ring = circle(r * 0.65, detail, 22)
        ring["name"] = "RingOuter"
        gap = circle(r * 0.45, base, 23)
        gap["name"] = "RingGap"
        eye = circle(r * 0.25, detail, 24, segments=20)
        eye["name"] = "Eye"
        children.extend([ring, gap, eye])
    elif kind == "halves":
        # The lower half: a half disc as a polygon.
        points = [[round(math.cos(math.pi + math.pi * i / 16) * r * BODY_SHARE, 4),
                   round(math.sin(math.pi + math.pi * i / 16) * r * BODY_SHARE, 4)] for i in range(17)]
        children.append({"name": "Lower", "components": [
            {"type": "PolygonRenderer", "fields": {"m_Points": points, "m_SortingOrder": 22,
                                                   "m_Material": {"colors": {"_Color": detail}}}}]})
    elif kind == "glow":
        for i, share in enumerate((0.6, 0.38)):
            tone = "#%02X%02X%02X" % tuple(int(c) for c in mix(rgb(detail), rgb(base), 0.5 - i * 0.5))
            ring = circle(r * share, tone, 22 + i)
            ring["name"] = "Glow%d" % i
            children.append(ring)
    elif kind == "sparkles":
        for i, (cx, cy, size) in enumerate(((-0.3, 0.25, 0.35), (0.4, -0.3, 0.25), (0.35, 0.45, 0.15))):
            children.append({"name": "Sparkle%d" % i, "position": [round(cx * r, 4), round(cy * r, 4)],
                             "components": [{"type": "StarRenderer", "fields": {
                                 "m_PointCount": 4, "m_OuterRadius": round(size * r, 4),
                                 "m_InnerRadius": round(size * r * 0.35, 4), "m_SortingOrder": 22,
                                 "m_Material": {"colors": {"_Color": detail}}}}]})
    return root


# --- Walls ----------------------------------------------------------------------------------
# A wall texture tiles along the wall (one tile per world unit), so each pattern wraps at the
# edges of its square.

WALLS = [
    {"name": "Slate", "kind": "plain", "base": SLATE, "detail": "#4F7090"},
    {"name": "Candy", "kind": "diagonal", "base": CREAM, "detail": RED},
    {"name": "Mint", "kind": "dots", "base": GREEN, "detail": CREAM},
    {"name": "Brick", "kind": "bricks", "base": ACCENT, "detail": "#B9771F"},
    {"name": "Wave", "kind": "wave", "base": SKY, "detail": SLATE},
    {"name": "Night", "kind": "stars", "base": NAVY, "detail": GOLD},
]


def wall_shader(skin):
    base, detail = rgb(skin["base"]), rgb(skin["detail"])
    kind = skin["kind"]

    def shade(u, v):
        color = base
        if kind == "plain":
            # A quiet bevel so even the default wall has a top and a bottom.
            color = mix(base, rgb(skin["detail"]), 1 - abs(v - 0.6) * 2) if abs(v - 0.6) < 0.5 else base
        elif kind == "diagonal" and ((u + v) * 4) % 1 < 0.5:
            color = detail
        elif kind == "dots":
            for cx, cy in ((0.25, 0.25), (0.75, 0.75), (0.25, 1.25), (1.25, 0.25), (0.75, -0.25), (-0.25, 0.75)):
                if math.hypot(u - cx, v - cy) < 0.13:
                    color = detail
        elif kind == "bricks":
            row = int(v * 4)
            shift = 0.25 if row % 2 else 0
            if (v * 4) % 1 < 0.12 or ((u + shift) * 2) % 1 < 0.06:
                color = detail
        elif kind == "wave" and abs(v - 0.5 - 0.15 * math.sin(u * 2 * math.pi * 2)) < 0.12:
            color = detail
        elif kind == "stars":
            for cx, cy, r in ((0.25, 0.3, 0.14), (0.72, 0.7, 0.1), (0.8, 0.2, 0.05), (0.3, 0.82, 0.05)):
                if star_distance((u - cx), (v - cy), 5, r, r * 0.42) > 0:
                    color = detail
        return color, 1.0

    return shade


# --- Themes ---------------------------------------------------------------------------------
# A theme is the background material: one texture stretched over the whole screen. The
# top-to-bottom gradient spans the texture once, so it must not be tiled (a tiled gradient
# meets its own other end in a hard seam); the pattern repeats PATTERN_ROWS times down the
# texture instead, which keeps its cells near square on a 9:16 screen.
PATTERN_ROWS = 2

THEMES = [
    {"name": "Deep", "top": "#24385A", "bottom": NAVY, "detail": "#2C4466", "kind": "plain"},
    {"name": "Dusk", "top": "#7A5A8C", "bottom": "#2E2447", "detail": "#F4EBD980", "kind": "dots"},
    {"name": "Lagoon", "top": "#70C1B3", "bottom": "#1E5F66", "detail": "#FFFFFF40", "kind": "waves"},
    {"name": "Ember", "top": "#F2A65A", "bottom": "#7A2E3A", "detail": "#FFE06660", "kind": "stars"},
]


def theme_shader(theme):
    top, bottom = rgb(theme["top"]), rgb(theme["bottom"])
    detail = rgb(theme["detail"][:7])
    strength = int(theme["detail"][7:9], 16) / 255 if len(theme["detail"]) > 7 else 1
    kind = theme["kind"]

    def shade(u, gradient_v):
        color = mix(bottom, top, gradient_v)
        v = (gradient_v * PATTERN_ROWS) % 1
        hit = False
        if kind == "plain":
            hit = ((u - v) * 6) % 1 < 0.08
        elif kind == "dots":
            for cx, cy in ((0.25, 0.25), (0.75, 0.75)):
                if math.hypot(u - cx, v - cy) < 0.06:
                    hit = True
        elif kind == "waves":
            hit = abs((v * 4) % 1 - 0.5 - 0.12 * math.sin(u * 4 * math.pi)) < 0.05
        elif kind == "stars":
            for cx, cy, r in ((0.3, 0.3, 0.09), (0.75, 0.72, 0.06)):
                if star_distance(u - cx, v - cy, 5, r, r * 0.42) > 0:
                    hit = True
        if hit:
            color = mix(color, detail, strength)
        return color, 1.0

    return shade


def rounded(shader, corner=0.16):
    """Rounds the corners of a square thumbnail."""

    def shade(u, v):
        color, alpha = shader(u, v)
        cx = min(max(u, corner), 1 - corner)
        cy = min(max(v, corner), 1 - corner)
        if math.hypot(u - cx, v - cy) > corner:
            return color, 0.0
        return color, alpha

    return shade


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as file:
        json.dump(data, file, indent=2)
        file.write("\n")


def main():
    ball_list, wall_list, theme_list = [], [], []
    for index, skin in enumerate(BALLS):
        thumbnail = "skins/balls/ball_%02d.png" % index
        write_png(os.path.join(ROOT, thumbnail), render(ball_shader(skin)))
        template = "skins/balls/BallSkin%02d" % index
        write_json(os.path.join(ROOT, template + ".json"), ball_template(index, skin))
        ball_list.append({"m_ThumbnailSprite": thumbnail, "m_Template": template})
    for index, skin in enumerate(WALLS):
        # The wall's picture is also its texture.
        thumbnail = "skins/walls/wall_%02d.png" % index
        write_png(os.path.join(ROOT, thumbnail), render(wall_shader(skin)))
        wall_list.append({"m_ThumbnailSprite": thumbnail})
    for index, theme in enumerate(THEMES):
        texture = "skins/themes/theme_%02d_tex.png" % index
        write_png(os.path.join(ROOT, texture), render(theme_shader(theme)))
        thumbnail = "skins/themes/theme_%02d.png" % index
        write_png(os.path.join(ROOT, thumbnail), render(rounded(theme_shader(theme))))
        material = "Theme%02d" % index
        write_json(os.path.join(ROOT, "materials", material + ".json"), {
            "colors": {"_Color": "#FFFFFF", "_HColor": "#FFFFFF", "_SColor": "#FFFFFF"},
            "textures": {"_MainTex": {"file": texture, "scale": [1, 1], "offset": [0, 0]}}})
        theme_list.append({"m_ThumbnailSprite": thumbnail, "m_Material": material, "texture": texture})
    return ball_list, wall_list, theme_list


if __name__ == "__main__":
    balls, walls, themes = main()
    print(json.dumps({"m_BallSkinList": balls, "m_WallSkinList": walls, "m_ThemeSkinList": themes}, indent=2))
